/*
 * Holds one ledger account's opening balance and operations, and answers the balance queries of
 * the reports. Each query walks the operation deque through forEachOperation, which prefetches a
 * few operations ahead, and adds signed amounts into a talExactSum, debits positive and credits
 * negative. The opening is parsed from its text and added on its own, under the filter's date rule
 * where a filter is given. Fiscal-year queries first check the year index with yearStart. The
 * container indexes accounts by number and renews a version number on each addition.
 */
#include "document/talAccount.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talModelRules.h"

namespace {

// D(i), the first day of fiscal year i; false (logged) when there is no such year.
bool yearStart(int i, wxDateTime& first)
{
    // Both ends are checked: a negative index or one past the table logs E3830 with the index and
    // the number of years.
    if (i < 0 || static_cast<std::size_t>(i) >= talExoFirstDays.size()) {
        wxLogError(wxString::FromUTF8("E3830 Exercice inexistant: indice %d sur %d exercice(s)"), i,
                   static_cast<int>(talExoFirstDays.size()));
        return false;
    }
    first = talExoFirstDays[static_cast<std::size_t>(i)];
    return true;
}

wxString absText(double value)
{
    // The absolute value: the side is reported separately by getSoldeType.
    return talDoubleToString(std::fabs(value));
}

}  // namespace

talSoldeType talSoldeTypeOf(double amount)
{
    // Tested before the sign, so a tiny nonzero residue that rounds to zero is not called debit or
    // credit.
    if (talIsNilAtPrecision(amount))
        return TAL_SOLDE_ZERO;
    return amount > 0 ? TAL_SOLDE_DEBIT : (amount < 0 ? TAL_SOLDE_CREDIT : TAL_SOLDE_ZERO);
}

talAccount::talAccount(const wxString& number, const wxString& name, const wxString& openingAmount,
                       talSoldeType openingSide, const wxString& openingDate)
    : m_number(number), m_name(name), m_openingAmount(openingAmount), m_openingSide(openingSide),
      m_openingDate(openingDate)
{
}

// The sorted view is not copied because its pointers point into the other account's operations.
talAccount::talAccount(const talAccount& other)
    : m_number(other.m_number),
      m_name(other.m_name),
      m_openingAmount(other.m_openingAmount),
      m_openingSide(other.m_openingSide),
      m_openingDate(other.m_openingDate),
      m_operations(other.m_operations)
{
    // The copy's sorted view is rebuilt by its next getOperationsList.
}

talOperationArray talAccount::getOperationsList()
{
    // Pointers into m_operations, so the result is tied to this account; each call clears and
    // rebuilds it.
    m_sortedView.clear();
    m_sortedView.reserve(m_operations.size());
    for (talOperation& operation : m_operations)
        m_sortedView.push_back(&operation);
    // sortOperations takes pointers to the elements, hence &a and &b; a negative result puts a
    // first.
    std::sort(m_sortedView.begin(), m_sortedView.end(),
              [](talOperation* a, talOperation* b) { return sortOperations(&a, &b) < 0; });
    return m_sortedView;
}

double talAccount::signedOpening() const
{
    const double amount = talReadAmount(m_openingAmount);
    // The side gives the sign: a debit opening of 120 gives +120 and a credit opening of 120 gives
    // -120.
    return m_openingSide == TAL_SOLDE_DEBIT ? amount : -amount;
}

double talAccount::filteredOpening(const talFilter& filter) const
{
    // An opening with no date counts as 0; if it still has an amount, the inconsistency is logged
    // as E323.
    if (m_openingDate.empty()) {
        if (!m_openingAmount.empty())
            wxLogError("%s", wxString::FromUTF8("E323 Incohérence interne. Le solde initial doit avoir une date"));
        return 0.0;
    }
    // A "flux" filter keeps the opening only when its date is within min..max, both inclusive. A
    // "stock" filter keeps it only when it is not after max. Any other kind keeps it.
    if (filter.kind() == "flux") {
        if (filter.hasMin() || filter.hasMax()) {
            const wxDateTime date = talStringToDate(m_openingDate);
            if ((filter.hasMin() && talCompareDates(date, filter.minDate()) < 0)
                || (filter.hasMax() && talCompareDates(date, filter.maxDate()) > 0))
                return 0.0;
        }
    } else if (filter.kind() == "stock") {
        if (filter.hasMax() && talCompareDates(talStringToDate(m_openingDate), filter.maxDate()) > 0)
            return 0.0;
    }
    return signedOpening();
}

namespace {

bool isDebit(const talOperation& operation)
{
    return operation.getMouvementType() == TAL_MVT_DEBIT;
}

// Calls each with every operation, asking early for the memory of one a few
// places on: an account's operations lie in small blocks all over the heap, and
// the exact sums' work per operation leaves the processor no room to run ahead.
template <typename Each>
void forEachOperation(const std::deque<talOperation>& operations, Each each)
{
    // The iterator starts 16 operations ahead. With fewer operations it reaches the end and no
    // prefetch is made.
    constexpr int kAhead = 16;
    auto ahead = operations.begin();
    for (int k = 0; k < kAhead && ahead != operations.end(); ++k)
        ++ahead;
    for (const talOperation& operation : operations) {
        if (ahead != operations.end()) {
            // Both the first and the last byte are fetched, since one operation may straddle two
            // cache lines.
            __builtin_prefetch(&*ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(&*ahead) + sizeof(talOperation) - 1);
            ++ahead;
        }
        each(operation);
    }
}

// The opening and the sum of operations, exactly, as a double.
double total(double opening, talExactSum& sum)
{
    // The opening is added last, after the operations already summed.
    sum.add(opening);
    return sum.value();
}

}  // namespace

double talAccount::balanceBefore(const wxDateTime& day) const
{
    talExactSum sum;
    // This opening counts whatever its date, with no filter rule.
    sum.add(signedOpening());
    // An invalid day gives just the opening.
    if (day.IsValid())
        addSignedBefore(day, talFilter(wxArrayString()), sum);
    return sum.value();
}

void talAccount::addSignedBefore(const wxDateTime& bound, const talFilter& filter, talExactSum& sum) const
{
    forEachOperation(m_operations, [&](const talOperation& operation) {
        // Strictly before the bound. The flag is set for every operation that isn't a debit, so
        // with debit positive those count negative.
        if (talCompareDates(operation.getDate(), bound) < 0 && operation.matches(filter))
            operation.addAmountTo(sum, !isDebit(operation));
    });
}

void talAccount::addSigned(const talFilter& filter, talExactSum& sum) const
{
    forEachOperation(m_operations, [&](const talOperation& operation) {
        if (operation.matches(filter))
            operation.addAmountTo(sum, !isDebit(operation));
    });
}

void talAccount::addSidesFrom(const wxDateTime& bound, const talFilter& filter, talExactSum& debit,
                              talExactSum& credit) const
{
    forEachOperation(m_operations, [&](const talOperation& operation) {
        // Keeps the operations on or after the bound that pass the filter. Movements that are
        // neither debit nor credit are skipped, and both sides are added as positive amounts.
        if (talCompareDates(operation.getDate(), bound) < 0 || !operation.matches(filter))
            return;
        if (operation.getMouvementType() == TAL_MVT_DEBIT)
            operation.addAmountTo(debit, false);
        else if (operation.getMouvementType() == TAL_MVT_CREDIT)
            operation.addAmountTo(credit, false);
    });
}

double talAccount::getSoldeDebutPeriodeAsDouble(const wxArrayString& filters) const
{
    const talFilter filter(filters);
    talExactSum sum;
    // Operations before the user's start date, plus the opening under the filter's date rule.
    addSignedBefore(talUserStartDate, filter, sum);
    return total(filteredOpening(filter), sum);
}

talSoldeType talAccount::getTypeSoldeDebutPeriode(const wxArrayString& filters) const
{
    const talFilter filter(filters);
    talExactSum sum;
    addSignedBefore(talUserStartDate, filter, sum);
    // The side takes the opening whatever its date, not under the filter.
    return talSoldeTypeOf(total(signedOpening(), sum));
}

double talAccount::getSoldeAsDouble(int i, const wxArrayString& filters) const
{
    wxDateTime first;
    // Only checks that year i exists; the balance sums every operation that passes the filter,
    // whatever its date.
    if (!yearStart(i, first))
        return 0.0;
    const talFilter filter(filters);
    talExactSum sum;
    addSigned(filter, sum);
    return total(filteredOpening(filter), sum);
}

wxString talAccount::getSolde(int i, const wxArrayString& filters) const
{
    wxDateTime first;
    if (!yearStart(i, first))
        return wxString();
    return absText(getSoldeAsDouble(i, filters));
}

talSoldeType talAccount::getSoldeType(int i, const wxArrayString& filters) const
{
    wxDateTime first;
    if (!yearStart(i, first))
        return TAL_SOLDE_ZERO;
    return talSoldeTypeOf(getSoldeAsDouble(i, filters));
}

void talAccount::getTotalDebitCredit(int i, const wxArrayString& filters, double* debit, double* credit) const
{
    talExactSum d;
    talExactSum c;
    wxDateTime first;
    // An unknown year leaves both totals at 0.
    if (yearStart(i, first))
        addSidesFrom(first, talFilter(filters), d, c);
    // Either pointer may be null, which skips that total.
    if (debit)
        *debit = d.value();
    if (credit)
        *credit = c.value();
}

void talAccount::getBalance(const wxArrayString& filters, double* initial, double* final, double* debit,
                            double* credit) const
{
    talExactSum init;
    talExactSum d;
    talExactSum c;
    init.add(signedOpening());
    const talFilter filter(filters);
    // Calendar days: from the first instant of the start day to the last instant of the limit day.
    const wxDateTime periodStart = talUserStartDate.IsValid() ? talUserStartDate.GetDateOnly() : wxDateTime();
    wxDateTime afterStartDay = periodStart;
    if (afterStartDay.IsValid())
        afterStartDay.Add(wxDateSpan::Day());
    wxDateTime afterLimitDay = talUserLimitDate.IsValid() ? talUserLimitDate.GetDateOnly() : wxDateTime();
    if (afterLimitDay.IsValid())
        afterLimitDay.Add(wxDateSpan::Day());
    forEachOperation(m_operations, [&](const talOperation& operation) {
        if (!operation.matches(filter))
            return;
        const wxDateTime& date = operation.getDate();
        // In the period means from the start of the start day up to, but not including, the day
        // after the limit.
        const bool inPeriod = talCompareDates(date, periodStart) >= 0 && talCompareDates(date, afterLimitDay) < 0;
        if (inPeriod) {
            if (operation.getMouvementType() == TAL_MVT_DEBIT)
                operation.addAmountTo(d, false);
            else if (operation.getMouvementType() == TAL_MVT_CREDIT)
                operation.addAmountTo(c, false);
        } else if (talCompareDates(date, afterStartDay) < 0) {
            operation.addAmountTo(init, !isDebit(operation));
        }
    });
    if (initial)
        *initial = init.value();
    if (debit)
        *debit = d.value();
    if (credit)
        *credit = c.value();
    if (final) {
        // The closing is initial + debits - credits, summed exactly and rounded once: 100 + 50 -
        // 30 = 120.
        talExactSum closing = init;
        closing.add(d);
        closing.subtract(c);
        *final = closing.value();
    }
}

bool talAccount::getYearTotals(int i, talYearTotals& totals) const
{
    // Reset first, so a missing year leaves every total at 0.
    totals = talYearTotals();
    wxDateTime first;
    if (!yearStart(i, first))
        return false;
    static const wxString virement = "virement";
    static const wxString reevaluation = "reevaluation";
    talExactSum before;
    talExactSum from;
    talExactSum debit;
    talExactSum credit;
    // Indexed by the tag bits: 0 for no tag, 1 virement, 2 reevaluation, 3 both.
    talExactSum debitByTags[4];
    talExactSum creditByTags[4];
    forEachOperation(m_operations, [&](const talOperation& operation) {
        // Operations dated before the year's first day count only toward the opening; later ones
        // count toward the balance and the year's sides.
        if (talCompareDates(operation.getDate(), first) < 0) {
            operation.addAmountTo(before, !isDebit(operation));
            return;
        }
        operation.addAmountTo(from, !isDebit(operation));
        const wxArrayString& tags = operation.getAttributes();
        int tagClass = 0;
        if (!tags.empty()) {
            // Tags are matched with case sensitivity (Index with bCase true).
            if (tags.Index(virement, true) != wxNOT_FOUND)
                tagClass |= talYearTotals::kVirement;
            if (tags.Index(reevaluation, true) != wxNOT_FOUND)
                tagClass |= talYearTotals::kReevaluation;
        }
        if (operation.getMouvementType() == TAL_MVT_DEBIT) {
            operation.addAmountTo(debit, false);
            operation.addAmountTo(debitByTags[tagClass], false);
        } else if (operation.getMouvementType() == TAL_MVT_CREDIT) {
            operation.addAmountTo(credit, false);
            operation.addAmountTo(creditByTags[tagClass], false);
        }
    });
    // The same opening and balance as getSoldeAsDouble.
    before.add(filteredOpening(talFilter(wxArrayString())));
    totals.opening = before.value();
    before.add(from);
    // The balance is the opening plus every operation from the year's first day on.
    totals.balance = before.value();
    totals.debit = debit.value();
    totals.credit = credit.value();
    for (int t = 0; t < 4; ++t) {
        totals.debitByTags[t] = debitByTags[t].value();
        totals.creditByTags[t] = creditByTags[t].value();
    }
    return true;
}

std::uint64_t talAccountObjContainer::Version::next()
{
    // One counter shared by every container, atomic and pre-incremented, so the values start at 1
    // and no value repeats in a run.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

talAccount& talAccountObjContainer::add(const talAccount& account)
{
    // Renewed before the account is stored, so holders of account pointers see a new version.
    m_version.renew();
    talAccount& stored = m_accounts.add(account);
    // Maps the number to the position just filled; a later account with the same number overwrites
    // the entry, so find returns the last one.
    m_byNumber[stored.getNumber()] = m_accounts.size() - 1;
    return stored;
}

talAccount* talAccountObjContainer::find(const wxString& number)
{
    const auto it = m_byNumber.find(number);
    return it == m_byNumber.end() ? nullptr : &m_accounts[it->second];
}

int sortAccounts(talAccount** a, talAccount** b)
{
    // A text comparison reduced to -1, 0 or 1, so "10" < "101" < "2".
    const int c = (*a)->getNumber().compare((*b)->getNumber());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void talSortAccounts(talAccountArray& accounts)
{
    std::sort(accounts.begin(), accounts.end(), [](talAccount* a, talAccount* b) { return sortAccounts(&a, &b) < 0; });
}
