#include "journal/talEntryFilter.h"

#include "core/talGlobals.h"
#include "document/talArticle.h"
#include "document/talModelRules.h"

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
    window.firstDay = talExoFirstDays.empty() ? balanceDate : talExoFirstDays.front();
    window.start = talUserStartDate;
    window.limit = talUserLimitDate;
    return window;
}

bool talEntryWindow::contains(const wxDateTime& valueDate) const
{
    for (const wxDateTime* lower : {&balanceDate, &firstDay, &start}) {
        if (lower->IsValid() && talCompareDates(valueDate, *lower) < 0)
            return false;
    }
    if (limit.IsValid()) {
        if (!valueDate.IsValid())
            return false;
        if (valueDate.IsLaterThan(limit) && !valueDate.IsSameDate(limit))
            return false;
    }
    return true;
}
