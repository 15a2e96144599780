/*
 * Implements a page's search test and its date window. The window takes the controller's balance
 * date and the program's period globals. Bounds turns them into instants once, so testing each
 * entry costs at most two comparisons.
 */
#include "journal/talEntryFilter.h"

#include "core/talGlobals.h"

// The lower-cased copy is made once here, so matches does not lower the filter again for every
// entry.
talEntrySearch::talEntrySearch(const wxString& filter) : m_filter(filter), m_lower(filter.Lower()) {}

bool talEntrySearch::matches(const talArticle& entry) const
{
    if (m_filter.empty())
        return true;
    return entry.getDescription().Lower().Contains(m_lower) || entry.search(m_filter);
}

talEntryWindow talEntryWindow::current(const wxDateTime& balanceDate)
{
    talEntryWindow window;
    window.balanceDate = balanceDate;
    window.start = talUserStartDate;
    window.limit = talUserLimitDate;
    return window;
}

talEntryWindow::Bounds::Bounds(const talEntryWindow& window)
{
    // A period of several years shows them all, as the trial balance of that period counts them.
    for (const wxDateTime* lower : {&window.balanceDate, &window.start}) {
        if (!lower->IsValid())
            continue;
        if (!m_hasLower || lower->GetValue() > m_lower)
            m_lower = lower->GetValue();
        m_hasLower = true;
    }
    if (window.limit.IsValid()) {
        m_hasUpper = true;
        // The end's date-only value plus one day, tested strictly, keeps an entry at 23:59 on the
        // last day inside the window.
        m_upperExclusive = (window.limit.GetDateOnly() + wxDateSpan::Day()).GetValue();
    }
}

bool talEntryWindow::Bounds::contains(const wxDateTime& valueDate) const
{
    if (!valueDate.IsValid())
        return !m_hasLower && !m_hasUpper;
    const wxLongLong when = valueDate.GetValue();
    if (m_hasLower && when < m_lower)
        return false;
    return !m_hasUpper || when < m_upperExclusive;
}
