// The posted general ledger, without its page: the opening balances and the
// entries of the working period posted into per-fiscal-year account arrays. The
// accounting controller owns one, the journal list posts to it and the report
// pages read it.
//
// A posting run is reset(), proceed() for every entry that is not deleted in the
// order of sortArticles, then endProcessing(). Year index j is element j of
// talExoYears / talExoFirstDays (0 the current year); F(j) is its first day.
//
//   balance-sheet array 0 ........ every date
//   balance-sheet array j >= 1 ... dates before F(j-1) (everything up to the end of year j)
//   income-statement array 0 ..... dates from F(0) on
//   income-statement array j >= 1  dates from F(j) to before F(j-1) (year j alone)
//
// Opening balances follow the same rule on the balance date, posted lines on the
// entry's value date; lines of SIG entries reach no income-statement array.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/datetime.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include "document/talArticle.h"
#include "document/talGrandLivreContent.h"

class wxXmlNode;
class talSettlements;

// What an account's lines of one fiscal year moved in cash: in every posted entry
// that moves the treasury (the accounts of class 5 but their impairment, 59),
// the cash its treasury lines paid out (credits) goes to its debit lines, the
// cash they received (debits) to its credit lines, each line at its own
// amount. Other lines on the treasury's side move none, but a charge or a
// product there (of classes 6 and 7 but disposals, allowances and reversals:
// a discount, an exchange difference, when the cash is on one side) moves
// cash at its own amount the other way, the lines it settles taking the cash
// with it. When the cash does not cover the lines of the other side, the
// lines that balance among themselves without it (a fixed asset leaving
// against its depreciation and book value, beside its price received) move
// none; the cash is spread over the lines in proportion to their amounts
// only where what is left is not covered (a purchase paid in part at once).
// An entry without a treasury line (a contribution in kind, a purchase on
// credit, a closing entry) moves no cash, nor does a transfer between
// treasury accounts to the lines booked beside it (isTransfer); one paid in
// part shows that part.
struct talCashMove {
    wxString number;
    double debit = 0.0;   // paid out against the account (positive)
    double credit = 0.0;  // received against it (positive)
};

// What the lines of a provision or impairment account (19, 29, 39, 49, 59) of
// one fiscal year moved against another account of their entries: each line
// spread over the lines of the other side (but those of such accounts) in
// proportion to their amounts. Tells an allowance or a reversal by the charge
// or product that took it (an HAO reversal 849 of a stock's impairment).
// The same record keeps what an entry between a working-capital account and
// an account the operating flows of the cash-flow statement do not read (a
// fixed asset, its supplier, the capital, a debt, the retained earnings, an
// allowance: outsideOperating) moved without cash, both ways: each line's amount less
// its cash share, spread over the other side's lines in proportion to theirs
// (getNonCashMoves): the VAT on an asset bought on credit (4451 against
// 4812) is told from the VAT paid, a supplier's debt turned into capital (401
// against 1013) from a debt paid.
struct talCounterMove {
    wxString number;
    wxString counterpart;
    double debit = 0.0;
    double credit = 0.0;
};

// Entries are posted in date order (sortArticles), their objects and lines
// lying all over the heap: before posting entries[next], asks memory for the
// entries a few turns ahead (each entry, then its list of lines, then its
// lines), so that they are in the cache when their turn comes.
void talPrefetchForPosting(const talArticleArray& entries, std::size_t next);

// Who posts the ledger (the journal list). A ledger that was only reset, or whose
// entries changed since its last run, is posted by it before anything is read.
class talLedgerPoster {
public:
    // Entries changed, or the period did, since the last posting run.
    virtual bool isPostPending() const = 0;
    // A whole posting run: reset, every entry, endProcessing.
    virtual void postNow() = 0;

protected:
    ~talLedgerPoster() = default;
};

class talGrandLivreData {
public:
    explicit talGrandLivreData(bool budgetGL = false);
    ~talGrandLivreData();
    talGrandLivreData(const talGrandLivreData&) = delete;
    talGrandLivreData& operator=(const talGrandLivreData&) = delete;

    // The document's chart and opening balances ("plan_comptable", "balances"), read at reset.
    void setNodes(wxXmlNode* planNode, wxXmlNode* balancesNode);

    // The book's balance date: the date of the fitting opening balance, read by
    // load(); today until one is read. The accounting controller's balance date.
    const wxDateTime& getBalanceDate() const { return m_balanceDate; }
    void setBalanceDate(const wxDateTime& date) { m_balanceDate = date; }

    // Empties the ledger and loads the opening balances.
    void reset();
    // Empties the sorted arrays and the containers (one per element of talExoYears).
    void resetComptes();
    // How many times the accounts were emptied for a new run: what was read of
    // them before is gone once this changes.
    std::uint64_t runs() const { return m_runs; }
    // Loads the opening balances from the first child of "balances" (may be null).
    void load(wxXmlNode* first);
    // Posts one entry when its value date lies from the balance date to the limit
    // day; clears balanced when it does not balance, described when it has no description.
    void proceed(talArticle& entry, bool& balanced, bool& described);
    // Fills and sorts the per-year arrays from the containers.
    void endProcessing(const wxString& filter);

    // The ledger's readers see it posted: when a poster is set and the ledger was
    // only reset, or its entries changed since the last run, it posts first. A
    // stale ledger cannot be read, whatever the command that reads it.
    void setPoster(talLedgerPoster* poster) { m_poster = poster; }
    std::vector<talAccountArray>& getAccounts()
    {
        bringUpToDate();
        return m_accounts;
    }
    std::vector<talAccountArray>& getResultAccounts()
    {
        bringUpToDate();
        return m_resultAccounts;
    }
    // Posted, and neither the entries nor the period changed since.
    bool isUpToDate() const { return m_posted && !(m_poster && m_poster->isPostPending()); }
    // Posts now when the ledger is not up to date (and a poster is set).
    void bringUpToDate();
    // Per fiscal year (index as the arrays), the accounts whose lines moved cash,
    // sorted by number.
    const std::vector<std::vector<talCashMove>>& getCashMoves()
    {
        bringUpToDate();
        return m_cashMoves;
    }
    // Per fiscal year, the provision accounts' moves by counterpart, sorted by
    // account number, then counterpart.
    const std::vector<std::vector<talCounterMove>>& getProvisionMoves()
    {
        bringUpToDate();
        return m_provisionMoves;
    }
    // Per fiscal year, the moves without cash between the accounts outside the
    // operating flows and the others, by account and counterpart, sorted as the
    // provisions' ones.
    const std::vector<std::vector<talCounterMove>>& getNonCashMoves()
    {
        bringUpToDate();
        return m_nonCashMoves;
    }
    // Per fiscal year, the cash paid to or received from a third-party account
    // read as what it settles (talSettlements): by account and the
    // counterpart it settled, sorted as the provisions' ones.
    const std::vector<std::vector<talCounterMove>>& getSettlementMoves()
    {
        bringUpToDate();
        return m_settlementMoves;
    }
    // Per fiscal year, the advances on fixed assets (25) an entry used for the
    // assets it brought in (21 to 24, debited beside the advance's credit,
    // past the two-line transfer the tags tell): the asset's line debited
    // with what moves to it, the advance's credited with what leaves it, each
    // against the other, sorted as the provisions' ones.
    const std::vector<std::vector<talCounterMove>>& getAdvanceTransfers()
    {
        bringUpToDate();
        return m_advanceTransfers;
    }
    talGrandLivreContent& getContent() { return m_content; }
    bool isBudgetGL() const { return m_budgetGL; }
    wxStringToStringHashMap getDebitSoldesInitiaux() const { return m_debitSoldesInitiaux; }
    wxStringToStringHashMap getCreditSoldesInitiaux() const { return m_creditSoldesInitiaux; }

private:
    // Accounts of one number in the year containers (index 2j: accounts of year j,
    // 2j + 1: its results), with each container's version when the account was found.
    struct Slots {
        std::vector<talAccount*> accounts;
        std::vector<std::uint64_t> versions;
        // The number starts with the capital prefix, or else with the fixed-asset one.
        bool capital = false;
        bool asset = false;
        bool treasury = false;
        bool provision = false;
        // Not read by the operating cash flows (outsideOperating).
        bool outsideOperating = false;
        // Read by its movements in the operating flows (the working capital,
        // the self-financing capacity's income statement, the treasury's
        // impairment): what it moves without cash against the accounts
        // outside them is kept (getNonCashMoves).
        bool movement = false;
        // A third party (class 4): a line may settle its balance whole.
        bool thirdParty = false;
        // The account's balance as posting reaches the entry (the opening
        // balance and the entries posted before).
        double balance = 0.0;
        // Read as what it settles (talSettlements::reads).
        bool settled = false;
        // What leaves the books with a fixed asset sold: the asset, its
        // depreciation and impairment (class 2), its book value (81, 654).
        bool leavesWithAnAsset = false;
        // Per fiscal year j, the cash its lines moved: debit at 2j, credit at 2j + 1.
        std::vector<double> cash;
    };

    // Reads the cash an entry of value date v moved against its other lines.
    // pairs: what the lines moved without cash is paired (pairWithoutCash)
    // even where the cash does not need it.
    void spreadCash(const talMouvementObjContainer& lines, std::size_t year, bool pairs);
    // An entry whose treasury lines balance among themselves (the cash
    // received, its treasury debits, is the cash paid, its credits), no
    // treasury account on both sides: a transfer from one treasury account to
    // another. Its other lines balance among themselves and move no cash (a
    // supplier set off against a customer in the entry that moves the bank's
    // money to the cash box).
    bool isTransfer(const talMouvementObjContainer& lines, double received, double paid) const;
    // Marks in m_withoutCash the smallest set of an entry's lines (neither
    // treasury nor carrying) that balances by itself and leaves each side's
    // other lines within its cash (the cash paid and received, the debit and
    // credit lines' totals): the cash then goes to the others whole. When no
    // set does, the largest set that balances by itself and leaves a line to
    // each side's cash: the cash is then shared over the others. A set made
    // of what leaves with a fixed asset sold alone (leavesWithAnAsset: the
    // asset out against its depreciation and book value) is set apart before
    // any other, whether the rest is within the cash or not; of sets of one
    // size, the one that takes the more such lines: a price or a cash equal
    // to the asset's gross value or its book value, or lines that balance by
    // chance, still leave the cash to the price.
    // None when no set balances, or the entry has more such lines than are
    // searched.
    // noCash: an entry without a treasury line, split in two sets that
    // balance each by itself (the smaller set apart), whatever the amounts.
    enum class SetApart { none, theRestWhole, theRestInPart };
    SetApart setApartWhatBalancesWithoutCash(double paid, double received, double debits, double credits,
                                             bool noCash = false);
    // Splits an entry without cash of lineCount lines so: a fixed asset sold
    // on credit leaves against its depreciation and book value, and the VAT
    // of its price rose against the buyer's debt alone.
    void splitWithoutCash(std::size_t lineCount);
    static constexpr std::size_t kMostWithoutCash = 10;
    // Spreads each provision line of an entry over the lines of its other side.
    void spreadProvisions(const talMouvementObjContainer& lines, std::size_t year);
    // Keeps what each pair of lines of an entry moved against each other
    // without cash (m_pairs) where one is read by movement and the other is
    // outside the operating flows.
    void spreadWithoutCash(const talMouvementObjContainer& lines, std::size_t year);
    // Pairs what the credit lines of an entry moved without cash (m_rest)
    // with its debit lines, up to what these have left (m_rest too), each
    // line with those of its own set (m_withoutCash) and, of those, first
    // the lines of its own account, then those of its kind of fixed asset
    // (an advance on intangible assets deducted from an invoice of software
    // and equipment goes with the software), then those that do not settle
    // their account's balance whole (settlesWhole), then those of the
    // operation (a customer set off meets the supplier of goods before the
    // supplier of fixed assets when both are settled whole), then the rest; within
    // each step in proportion to what they have left. Fills m_pairs and
    // takes what it pairs off m_rest.
    // fromCredits: the credit lines pair with the debit lines (else the
    // reverse); wholeLast: a line that settles its account whole is paired last.
    void pairWithoutCash(const talMouvementObjContainer& lines, bool fromCredits, bool wholeLast);
    // Whether line l settles its third-party account's balance whole (the
    // supplier of a fixed asset paid in full).
    bool settlesWhole(std::size_t l) const;
    // Hands the lines of the accounts read as what they settle to m_settlements
    // (talSettlements.cpp).
    void settle(const talMouvementObjContainer& lines, std::size_t year);

    const wxString& titleOf(const wxString& number);
    // The account of that number in the container, made when missing.
    talAccount& accountIn(talAccountObjContainer& container, const wxString& number);
    talAccount& slot(Slots& slots, std::size_t index, talAccountObjContainer& container, const wxString& number);

    talLedgerPoster* m_poster = nullptr;
    bool m_posted = false;
    bool m_bringingUpToDate = false;
    talGrandLivreContent m_content;
    std::vector<talAccountArray> m_accounts;
    std::uint64_t m_runs = 0;
    std::vector<talAccountArray> m_resultAccounts;
    wxXmlNode* m_planNode = nullptr;
    wxXmlNode* m_balancesNode = nullptr;
    bool m_budgetGL;
    wxStringToStringHashMap m_debitSoldesInitiaux;
    wxStringToStringHashMap m_creditSoldesInitiaux;
    wxDateTime m_balanceDate;
    // Titles looked up once per run; the chart does not change while posting.
    std::unordered_map<wxString, wxString, wxStringHash, wxStringEqual> m_titles;
    std::unordered_map<wxString, wxString> m_chartTitles;   // the chart's own, read on first need
    bool m_chartTitlesRead = false;
    // By the account number's one copy (talInternText): equal numbers, equal pointers.
    std::unordered_map<const wxString*, Slots> m_slots;
    // Per entry, reused: its lines' plain amounts and the containers its date posts to.
    std::vector<double> m_amounts;
    std::vector<char> m_plain;
    // Per line, what is left of it to pair (pairWithoutCash), and the pairs:
    // what a debit line and a credit line moved against each other without cash.
    std::vector<double> m_rest;
    struct Pair {
        std::size_t debit;
        std::size_t credit;
        double amount;
    };
    std::vector<Pair> m_pairs;
    // Opening balances by account number (one copy per text), read by the
    // slots as they are made.
    std::unordered_map<const wxString*, double> m_openingBalances;
    // Per line, its signed amount (debit positive) and its slots.
    std::vector<double> m_signed;
    std::vector<Slots*> m_lineSlots;
    // Per line, the cash it moved (spreadCash), without sign.
    std::vector<double> m_cashShare;
    // Per line, whether it carries what the cash leaves over (spreadCash).
    std::vector<char> m_carries;
    // Per line, whether it balances with other lines of its entry without cash (spreadCash),
    // and whether any does.
    std::vector<char> m_withoutCash;
    bool m_anySetApart = false;
    std::vector<std::vector<talCashMove>> m_cashMoves;
    struct PendingCounterMove {
        std::size_t year;
        const wxString* number;
        const wxString* counterpart;
        bool debit;
        double amount;
    };
    std::vector<PendingCounterMove> m_pendingProvisionMoves;
    std::vector<std::vector<talCounterMove>> m_provisionMoves;
    std::vector<PendingCounterMove> m_pendingAdvanceTransfers;
    std::vector<std::vector<talCounterMove>> m_advanceTransfers;
    // The advances of an entry whose fixed-asset accounts are debited and
    // credited, used for the assets it brings in (getAdvanceTransfers).
    void readAdvanceTransfers(const talMouvementObjContainer& lines, const wxDateTime& date);
    std::vector<PendingCounterMove> m_pendingNonCashMoves;
    std::vector<std::vector<talCounterMove>> m_nonCashMoves;
    std::unique_ptr<talSettlements> m_settlements;
    std::vector<std::vector<talCounterMove>> m_settlementMoves;
    // Folds the pending moves into one record per year, account and counterpart.
    static void fold(std::vector<PendingCounterMove>& pending, std::vector<std::vector<talCounterMove>>& moves);
    std::vector<std::size_t> m_targets;
    // Per line, the account of each target.
    std::vector<talAccount*> m_lineAccounts;
    // First instant after the working period's limit day, kept for the limit it was made from.
    wxDateTime m_limit;
    wxDateTime m_afterLimitDay;
};
