// The posted ledger as the financial statements read it during one run: for
// every fiscal year of both families of arrays (balance sheet, income
// statement), the accounts sorted by number with their year totals, made in
// one pass over the operations. A query on an account-number prefix then costs
// a binary search and the accounts it matches, whatever the number of entries.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "document/talAccount.h"
#include "document/talGrandLivreData.h"

// The numbers of a list sorted as sortAccounts sorts accounts that begin with the
// prefix, as the index range [first, second). An empty prefix matches all.
std::pair<std::size_t, std::size_t> talPrefixRange(const std::vector<wxString>& sorted, const wxString& prefix);

class talLedgerTotals {
public:
    // Which of the year's operations a debit or credit total takes, by the ledger's tags.
    enum class Tags {
        All,
        Plain,         // neither "virement" nor "reevaluation"
        Virement,      // "virement"
        Reevaluation,  // "reevaluation"
        NotVirement    // not "virement"
    };

    // Reads the arrays of both families (index k: fiscal year k). The totals keep
    // what they need of the accounts: the ledger may be posted again meanwhile.
    // openingYear: the book's opening balance is dated the first day of its
    // oldest year; it is then the closing balance of the year before, which the
    // totals add as one more year (index: the number of arrays) whose balance
    // sheet is that balance and whose income statement is empty, as the year
    // before holds it when the balance is dated its last day.
    void build(const std::vector<talAccountArray>& balanceSheet, const std::vector<talAccountArray>& result,
               const std::vector<std::vector<talCashMove>>& cash,
               const std::vector<std::vector<talCounterMove>>& provisions,
               const std::vector<std::vector<talCounterMove>>& nonCash,
               const std::vector<std::vector<talCounterMove>>& settlements, bool openingYear = false);
    // The years the totals hold (both families).
    int years() const { return static_cast<int>(std::min(m_balanceSheet.size(), m_result.size())); }
    void clear();

    // A year exists when both families have it: a query on another gives 0.
    // result: the income-statement arrays, else the balance-sheet arrays.
    // The signed balance (debit positive) of the matching accounts; with a side
    // (0 debit, 1 credit) only the accounts whose balance lies on it.
    double balance(bool result, int year, const wxString& prefix, talSoldeType side = TAL_SOLDE_ZERO) const;
    // The same at the year's opening: the opening balance of the book, whatever
    // its date, with the operations dated before the year.
    double opening(bool result, int year, const wxString& prefix, talSoldeType side = TAL_SOLDE_ZERO) const;
    // The year's debits (positive) and credits (negated: zero or negative).
    double debit(bool result, int year, const wxString& prefix, Tags tags = Tags::All) const;
    double credit(bool result, int year, const wxString& prefix, Tags tags = Tags::All) const;
    // What the year's entries paid out (positive) and received (negated) in cash
    // against the matching accounts (talCashMove).
    double cashDebit(int year, const wxString& prefix) const;
    double cashCredit(int year, const wxString& prefix) const;
    // The matching accounts whose cash of year k is not nil, with what it
    // paid out less what it received (direction 0), what it paid out (1) or
    // what it received, negated (2), in number order.
    std::vector<std::pair<wxString, double>> cashAccounts(int year, const wxString& prefix, int direction = 0) const;
    // What the year's entries debited (positive) or credited (positive) to the
    // matching provision accounts against the accounts of the counterpart
    // prefix (talCounterMove).
    double provisionAgainst(int year, const wxString& prefix, const wxString& counterpart, bool debit) const;
    // What the year's entries on a fixed asset or its supplier moved, without
    // cash, on the matching accounts against the accounts of the counterpart
    // prefix: debits less credits (talGrandLivreData::getNonCashMoves).
    double nonCashAgainst(int year, const wxString& prefix, const wxString& counterpart) const;
    // What the year's entries paid out (positive) or received (negated) in
    // cash on the matching third-party accounts that settled what they were
    // booked against on the accounts of the counterpart prefix
    // (talGrandLivreData::getSettlementMoves).
    double settledAs(int year, const wxString& prefix, const wxString& counterpart) const;
    // The advances on fixed assets used for the assets an entry brought in
    // (talGrandLivreData::getAdvanceTransfers), read after build: what the
    // year's entries moved to the matching accounts from an advance (in), or
    // from the matching advances to an asset (not in), positive.
    void readAdvanceTransfers(const std::vector<std::vector<talCounterMove>>& transfers);
    double advanceTransferred(int year, const wxString& prefix, bool in) const;
    // The accounts of year k whose number begins with the prefix and whose
    // balance is not nil, with their balances, in number order.
    std::vector<std::pair<wxString, double>> balances(bool result, int year, const wxString& prefix) const;

private:
    struct Year {
        std::vector<wxString> numbers;
        std::vector<talYearTotals> totals;
        std::vector<talSoldeType> sides;
        std::vector<talSoldeType> openingSides;
    };

    const Year* year(bool result, int k) const;
    // The sum of value(year, index) over the accounts of year k that match the prefix.
    template <class Value>
    double sum(bool result, int k, const wxString& prefix, Value value) const;
    static double byTags(const double (&sums)[4], double all, Tags tags);

    std::vector<Year> m_balanceSheet;
    std::vector<Year> m_result;
    struct CashYear {
        std::vector<wxString> numbers;
        std::vector<talCashMove> moves;
    };
    std::vector<CashYear> m_cash;
    struct CounterYear {
        std::vector<wxString> numbers;
        std::vector<talCounterMove> moves;
    };
    std::vector<CounterYear> m_provisions;
    std::vector<CounterYear> m_nonCash;
    std::vector<CounterYear> m_settlements;
    std::vector<CounterYear> m_advanceTransfers;
    // The debits (debit) or credits of the moves of year k whose account and counterpart match.
    static double against(const std::vector<CounterYear>& years, int k, const wxString& prefix,
                          const wxString& counterpart, bool debit);
};
