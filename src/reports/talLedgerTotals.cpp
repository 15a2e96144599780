/*
 * Copies the posted ledger's per-year arrays into sorted, parallel vectors of numbers and figures
 * so that report queries on an account-number prefix read a range instead of the ledger. build
 * fills every family and clears the rest, readAdvanceTransfers then adds the advance transfers,
 * and each query finds its year, takes the prefix range through talPrefixRange and adds one figure
 * per matching entry. The balance-sheet and income-statement families have one Year per fiscal
 * year. The cash and counterpart families keep their moves in the order given.
 */
#include "reports/talLedgerTotals.h"

#include <algorithm>

#include "document/talModelRules.h"

// lower_bound finds the first number not below the prefix, and every number that begins with the
// prefix sorts at or after it, so the forward walk stops at the first one that does not match. For
// {"401","4011","411"} and prefix "401" the range is [0,2). An empty prefix gives begin, and every
// number starts with it, so the range is the whole list.
std::pair<std::size_t, std::size_t> talPrefixRange(const std::vector<wxString>& sorted, const wxString& prefix)
{
    const auto first = std::lower_bound(sorted.begin(), sorted.end(), prefix,
                                        [](const wxString& number, const wxString& p) { return number.compare(p) < 0; });
    auto last = first;
    while (last != sorted.end() && last->StartsWith(prefix))
        ++last;
    return {static_cast<std::size_t>(first - sorted.begin()), static_cast<std::size_t>(last - sorted.begin())};
}

namespace {

// Checks the order with sortAccounts so that only an unsorted array pays for the sort.
bool sortedByNumber(const talAccountArray& accounts)
{
    return std::is_sorted(accounts.begin(), accounts.end(),
                          [](talAccount* a, talAccount* b) { return sortAccounts(&a, &b) < 0; });
}

}  // namespace

void talLedgerTotals::build(const std::vector<talAccountArray>& balanceSheet,
                            const std::vector<talAccountArray>& result,
                            const std::vector<std::vector<talCashMove>>& cash,
                            const std::vector<std::vector<talCounterMove>>& provisions,
                            const std::vector<std::vector<talCounterMove>>& nonCash,
                            const std::vector<std::vector<talCounterMove>>& settlements, bool openingYear)
{
    // Empties the advance transfers too, so readAdvanceTransfers has to come after build.
    clear();
    const auto fill = [](const std::vector<talAccountArray>& arrays, std::vector<Year>& years) {
        years.resize(arrays.size());
        for (std::size_t k = 0; k < arrays.size(); ++k) {
            Year& year = years[k];
            // Sorts a copy of the pointer array, so the ledger's own arrays keep their order.
            talAccountArray accounts = arrays[k];
            // The ledger sorts its arrays; a stable sort keeps accounts of one number in their order.
            if (!sortedByNumber(accounts))
                std::stable_sort(accounts.begin(), accounts.end(),
                                 [](talAccount* a, talAccount* b) { return sortAccounts(&a, &b) < 0; });
            // The four vectors are parallel: index a is the same account in each.
            year.numbers.resize(accounts.size());
            year.totals.resize(accounts.size());
            year.sides.resize(accounts.size());
            year.openingSides.resize(accounts.size());
            for (std::size_t a = 0; a < accounts.size(); ++a) {
                year.numbers[a] = accounts[a]->getNumber();
                accounts[a]->getYearTotals(static_cast<int>(k), year.totals[a]);
                // The sides are worked out once here so that a query with a side only compares
                // them.
                year.sides[a] = talSoldeTypeOf(year.totals[a].balance);
                year.openingSides[a] = talSoldeTypeOf(year.totals[a].opening);
            }
        }
    };
    fill(balanceSheet, m_balanceSheet);
    fill(result, m_result);
    // Needs both families to hold the same number of years; otherwise no year is added.
    if (openingYear && !m_balanceSheet.empty() && m_result.size() == m_balanceSheet.size()) {
        // Copies the last balance-sheet year and rebuilds each account's totals: its opening
        // becomes both opening and balance, and every other figure is what a fresh talYearTotals
        // holds.
        Year before = m_balanceSheet.back();
        bool held = false;
        for (std::size_t a = 0; a < before.numbers.size(); ++a) {
            talYearTotals totals;
            totals.opening = totals.balance = before.totals[a].opening;
            // Compares with exactly 0.0, so any opening that is not exactly zero counts as held.
            held = held || totals.opening != 0.0;
            before.totals[a] = totals;
            before.sides[a] = before.openingSides[a];
        }
        // A book without an opening balance has no year before.
        if (held) {
            m_balanceSheet.push_back(std::move(before));
            // The income-statement year pushed here is empty, so its prefix range is [0,0) and its
            // queries give 0. Pushing both keeps years() counting the new year.
            m_result.emplace_back();
        }
    }
    m_cash.resize(cash.size());
    // The numbers are taken in the moves' order and not sorted, so the binary search in
    // talPrefixRange needs the moves to come sorted by number.
    for (std::size_t k = 0; k < cash.size(); ++k) {
        m_cash[k].moves = cash[k];
        for (const talCashMove& move : cash[k])
            m_cash[k].numbers.push_back(move.number);
    }
    // Copies the three counterpart families in the same way, through pairs of source and
    // destination pointers.
    for (auto [from, to] : {std::make_pair(&provisions, &m_provisions), std::make_pair(&nonCash, &m_nonCash),
                            std::make_pair(&settlements, &m_settlements)}) {
        to->resize(from->size());
        for (std::size_t k = 0; k < from->size(); ++k) {
            (*to)[k].moves = (*from)[k];
            for (const talCounterMove& move : (*from)[k])
                (*to)[k].numbers.push_back(move.number);
        }
    }
}

void talLedgerTotals::clear()
{
    m_balanceSheet.clear();
    m_result.clear();
    m_cash.clear();
    m_provisions.clear();
    m_nonCash.clear();
    m_settlements.clear();
    m_advanceTransfers.clear();
}

const talLedgerTotals::Year* talLedgerTotals::year(bool result, int k) const
{
    // A year is only given when both families have index k; otherwise null, and the queries then
    // give 0 or an empty list.
    if (k < 0 || static_cast<std::size_t>(k) >= m_balanceSheet.size() || static_cast<std::size_t>(k) >= m_result.size())
        return nullptr;
    return &(result ? m_result : m_balanceSheet)[static_cast<std::size_t>(k)];
}

// sums is indexed by the tag bits: 0 for neither tag, V, R, and V|R for both. Virement takes
// sums[V] and sums[V|R], so an operation carrying both tags counts for Virement and for
// Reevaluation. NotVirement adds the untagged and reevaluation-only sums. All returns the separate
// total.
double talLedgerTotals::byTags(const double (&sums)[4], double all, Tags tags)
{
    constexpr int V = talYearTotals::kVirement;
    constexpr int R = talYearTotals::kReevaluation;
    switch (tags) {
    case Tags::Plain:
        return sums[0];
    case Tags::Virement:
        return sums[V] + sums[V | R];
    case Tags::Reevaluation:
        return sums[R] + sums[V | R];
    case Tags::NotVirement:
        return sums[0] + sums[R];
    case Tags::All:
        break;
    }
    return all;
}

template <class Value>
double talLedgerTotals::sum(bool result, int k, const wxString& prefix, Value value) const
{
    const Year* y = year(result, k);
    if (y == nullptr)
        return 0.0;
    const auto [first, last] = talPrefixRange(y->numbers, prefix);
    double total = 0.0;
    for (std::size_t a = first; a < last; ++a)
        total += value(*y, a);
    return total;
}

std::vector<std::pair<wxString, double>> talLedgerTotals::balances(bool result, int k, const wxString& prefix) const
{
    std::vector<std::pair<wxString, double>> out;
    const Year* y = year(result, k);
    if (y == nullptr)
        return out;
    const auto [first, last] = talPrefixRange(y->numbers, prefix);
    // Leaves out accounts whose balance side is zero.
    for (std::size_t a = first; a < last; ++a)
        if (y->sides[a] != TAL_SOLDE_ZERO)
            out.emplace_back(y->numbers[a], y->totals[a].balance);
    return out;
}

double talLedgerTotals::balance(bool result, int k, const wxString& prefix, talSoldeType side) const
{
    return sum(result, k, prefix, [side](const Year& y, std::size_t a) {
        // TAL_SOLDE_ZERO means no side filter. Take 4011 at +100 and 4012 at -30 with prefix
        // "401": no side gives 70, the debit side 100, and the credit side -30.
        return side == TAL_SOLDE_ZERO || y.sides[a] == side ? y.totals[a].balance : 0.0;
    });
}

double talLedgerTotals::opening(bool result, int k, const wxString& prefix, talSoldeType side) const
{
    return sum(result, k, prefix, [side](const Year& y, std::size_t a) {
        return side == TAL_SOLDE_ZERO || y.openingSides[a] == side ? y.totals[a].opening : 0.0;
    });
}

double talLedgerTotals::debit(bool result, int k, const wxString& prefix, Tags tags) const
{
    return sum(result, k, prefix, [tags](const Year& y, std::size_t a) {
        return byTags(y.totals[a].debitByTags, y.totals[a].debit, tags);
    });
}

double talLedgerTotals::credit(bool result, int k, const wxString& prefix, Tags tags) const
{
    // The stored credits are summed and the result negated, so a credit total reads zero or
    // negative.
    return -sum(result, k, prefix, [tags](const Year& y, std::size_t a) {
        return byTags(y.totals[a].creditByTags, y.totals[a].credit, tags);
    });
}

namespace {

template <class Value>
double cashSum(const std::vector<wxString>& numbers, const std::vector<talCashMove>& moves, const wxString& prefix,
               Value value)
{
    const auto [first, last] = talPrefixRange(numbers, prefix);
    double total = 0.0;
    for (std::size_t a = first; a < last; ++a)
        total += value(moves[a]);
    return total;
}

}  // namespace

double talLedgerTotals::cashDebit(int k, const wxString& prefix) const
{
    if (k < 0 || static_cast<std::size_t>(k) >= m_cash.size())
        return 0.0;
    const CashYear& y = m_cash[static_cast<std::size_t>(k)];
    return cashSum(y.numbers, y.moves, prefix, [](const talCashMove& m) { return m.debit; });
}

double talLedgerTotals::cashCredit(int k, const wxString& prefix) const
{
    if (k < 0 || static_cast<std::size_t>(k) >= m_cash.size())
        return 0.0;
    const CashYear& y = m_cash[static_cast<std::size_t>(k)];
    return -cashSum(y.numbers, y.moves, prefix, [](const talCashMove& m) { return m.credit; });
}

std::vector<std::pair<wxString, double>> talLedgerTotals::cashAccounts(int k, const wxString& prefix,
                                                                      int direction) const
{
    std::vector<std::pair<wxString, double>> out;
    if (k < 0 || static_cast<std::size_t>(k) >= m_cash.size())
        return out;
    const CashYear& y = m_cash[static_cast<std::size_t>(k)];
    const auto [first, last] = talPrefixRange(y.numbers, prefix);
    for (std::size_t a = first; a < last; ++a) {
        // Direction 1 keeps the debit, direction 2 the negated credit, and any other value debit
        // less credit. A debit of 50 and a credit of 20 give 50, -20 and 30. Results nil at the
        // document's precision are skipped.
        const double net = direction == 1   ? y.moves[a].debit
                           : direction == 2 ? -y.moves[a].credit
                                            : y.moves[a].debit - y.moves[a].credit;
        if (!talIsNilAtPrecision(net))
            out.emplace_back(y.numbers[a], net);
    }
    return out;
}

double talLedgerTotals::against(const std::vector<CounterYear>& years, int k, const wxString& prefix,
                                const wxString& counterpart, bool debit)
{
    if (k < 0 || static_cast<std::size_t>(k) >= years.size())
        return 0.0;
    const CounterYear& y = years[static_cast<std::size_t>(k)];
    const auto [first, last] = talPrefixRange(y.numbers, prefix);
    double total = 0.0;
    for (std::size_t a = first; a < last; ++a)
        if (y.moves[a].counterpart.StartsWith(counterpart))
            total += debit ? y.moves[a].debit : y.moves[a].credit;
    return total;
}

double talLedgerTotals::provisionAgainst(int k, const wxString& prefix, const wxString& counterpart, bool debit) const
{
    return against(m_provisions, k, prefix, counterpart, debit);
}

double talLedgerTotals::nonCashAgainst(int k, const wxString& prefix, const wxString& counterpart) const
{
    // Debits less credits, so the result is positive when debits exceed credits.
    return against(m_nonCash, k, prefix, counterpart, true) - against(m_nonCash, k, prefix, counterpart, false);
}

double talLedgerTotals::settledAs(int k, const wxString& prefix, const wxString& counterpart) const
{
    return against(m_settlements, k, prefix, counterpart, true) - against(m_settlements, k, prefix, counterpart, false);
}

void talLedgerTotals::readAdvanceTransfers(const std::vector<std::vector<talCounterMove>>& transfers)
{
    // assign drops transfers read earlier, so only the latest call counts.
    m_advanceTransfers.assign(transfers.size(), {});
    for (std::size_t k = 0; k < transfers.size(); ++k) {
        m_advanceTransfers[k].moves = transfers[k];
        for (const talCounterMove& move : transfers[k])
            m_advanceTransfers[k].numbers.push_back(move.number);
    }
}

double talLedgerTotals::advanceTransferred(int k, const wxString& prefix, bool in) const
{
    // Uses an empty counterpart, so every counterpart is taken; in selects the debit column,
    // otherwise the credit column.
    return against(m_advanceTransfers, k, prefix, wxString(), in);
}
