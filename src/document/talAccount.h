// A ledger account: its opening balance and the operations posted to it, with the
// balance queries every report reads.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include "document/talModelRules.h"
#include "document/talObjContainer.h"
#include "document/talOperation.h"

// Side of a balance.
enum talSoldeType : std::int32_t {
    TAL_SOLDE_DEBIT = 0,
    TAL_SOLDE_CREDIT = 1,
    TAL_SOLDE_ZERO = 2
};

// What the financial statements read of an account for one fiscal year, made in
// one pass over its operations with no filter: the balance (getSoldeAsDouble)
// and the year's debits and credits (positive, from the year's first day on),
// in total and split by the ledger's two tags.
struct talYearTotals {
    // Index of a tag class: the bits below, set when the operation carries the tag.
    static constexpr int kVirement = 1;
    static constexpr int kReevaluation = 2;

    double balance = 0.0;
    // The balance at the year's opening: the opening balance, whatever its date,
    // and the operations dated before the year.
    double opening = 0.0;
    double debit = 0.0;
    double credit = 0.0;
    double debitByTags[4] = {};
    double creditByTags[4] = {};
};

// Queries take a fiscal-year index i: 0 the current year, 1 the year before... Its
// first day D(i) is talExoFirstDays[i]. An index out of range is logged and the
// query answers 0 (or the empty text).
class talAccount {
public:
    talAccount(const wxString& number, const wxString& name, const wxString& openingAmount,
               talSoldeType openingSide, const wxString& openingDate);
    talAccount(const talAccount& other);
    // Accounts are copied into the ledger's containers, never assigned.
    talAccount& operator=(const talAccount& other) = delete;

    const wxString& getNumber() const { return m_number; }
    const wxString& getName() const { return m_name; }
    const std::deque<talOperation>& getOperations() const { return m_operations; }

    // Appends a copy of the operation.
    void add(const talOperation& operation) { m_operations.push_back(operation); }
    void add(talOperation&& operation) { m_operations.push_back(std::move(operation)); }
    // A hint to the processor: the next operation is about to be added (posting
    // writes to hundreds of accounts in turn, each at its own end).
    void prepareAdd() const
    {
        if (m_operations.empty())
            return;
        const char* next = reinterpret_cast<const char*>(&m_operations.back() + 1);
        __builtin_prefetch(next, 1);
        __builtin_prefetch(next + sizeof(talOperation) - 1, 1);
    }
    // Every operation, sorted by date then record date; valid while the account is unchanged.
    talOperationArray getOperationsList();

    double getSoldeDebutPeriodeAsDouble(const wxArrayString& filters) const;
    talSoldeType getTypeSoldeDebutPeriode(const wxArrayString& filters) const;
    double getSoldeAsDouble(int i, const wxArrayString& filters) const;
    wxString getSolde(int i, const wxArrayString& filters) const;
    talSoldeType getSoldeType(int i, const wxArrayString& filters) const;
    void getTotalDebitCredit(int i, const wxArrayString& filters, double* debit, double* credit) const;
    void getBalance(const wxArrayString& filters, double* initial, double* final, double* debit,
                    double* credit) const;
    // False, with every total 0, when year i does not exist (logged as the queries do).
    bool getYearTotals(int i, talYearTotals& totals) const;
    // The signed balance (debit positive) at the start of the day: the opening and
    // every operation dated before it.
    double balanceBefore(const wxDateTime& day) const;

private:
    // The sums below are exact (talExactSum): an amount counts as the decimal it
    // was written as, so no cent is lost beside a large amount.
    double signedOpening() const;
    // The opening when it passes the filter's date rule (E323 when it has no date).
    double filteredOpening(const talFilter& filter) const;
    // Adds the signed operations passing the filter (debit positive), dated before
    // the bound, or all of them.
    void addSignedBefore(const wxDateTime& bound, const talFilter& filter, talExactSum& sum) const;
    void addSigned(const talFilter& filter, talExactSum& sum) const;
    void addSidesFrom(const wxDateTime& bound, const talFilter& filter, talExactSum& debit, talExactSum& credit) const;

    wxString m_number;
    wxString m_name;
    wxString m_openingAmount;
    talSoldeType m_openingSide;
    wxString m_openingDate;
    // A deque: posting appends hundreds of thousands of operations without moving any.
    std::deque<talOperation> m_operations;
    talOperationArray m_sortedView;
};

// Owning array of accounts with a look-up by number (the last account of a number wins).
class talAccountObjContainer {
public:
    // Changes whenever an account is added or removed, and differs between any two
    // containers (a copy gets its own): who keeps pointers to accounts checks it.
    std::uint64_t version() const { return m_version.value; }

    std::size_t size() const { return m_accounts.size(); }
    std::size_t GetCount() const { return m_accounts.size(); }
    bool empty() const { return m_accounts.empty(); }
    talAccount& operator[](std::size_t i) { return m_accounts[i]; }
    const talAccount& operator[](std::size_t i) const { return m_accounts[i]; }
    auto begin() { return m_accounts.begin(); }
    auto end() { return m_accounts.end(); }
    auto begin() const { return m_accounts.begin(); }
    auto end() const { return m_accounts.end(); }

    talAccount& add(const talAccount& account);
    // The last account of that number, or null.
    talAccount* find(const wxString& number);

private:
    // A number taken afresh at construction, copy, move and every change.
    struct Version {
        static std::uint64_t next();
        std::uint64_t value = next();
        Version() = default;
        Version(const Version&) : value(next()) {}
        Version& operator=(const Version&)
        {
            value = next();
            return *this;
        }
        void renew() { value = next(); }
    };

    talObjContainer<talAccount> m_accounts;
    std::unordered_map<wxString, std::size_t, wxStringHash, wxStringEqual> m_byNumber;
    Version m_version;
};

// Non-owning, sorted with sortAccounts.
using talAccountArray = std::vector<talAccount*>;

// By account number compared as text, character by character (10 < 101 < 2).
int sortAccounts(talAccount** a, talAccount** b);
void talSortAccounts(talAccountArray& accounts);

// The class of a signed amount: debit when positive, credit when negative, zero
// when it rounds to zero at the document's precision.
talSoldeType talSoldeTypeOf(double amount);
