// Which entries a journal page shows, and in which order: those that match its
// search text and whose value date lies in the working period (not before the
// opening balance's date, the current fiscal year's first day or the period's
// start; not after the period's end, whatever the time of day), by value date
// then record date.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "document/talArticle.h"

// The search text, lower-cased once for a whole rebuild.
class talEntrySearch {
public:
    explicit talEntrySearch(const wxString& filter);
    // Empty text, description containing it whatever the case, or talArticle::search
    // (account, amount text or label of a line, case-sensitive).
    bool matches(const talArticle& entry) const;

private:
    wxString m_filter;
    wxString m_lower;
};

struct talEntryWindow {
    wxDateTime balanceDate;   // invalid: no controller, no bound
    wxDateTime start;         // talUserStartDate
    wxDateTime limit;         // talUserLimitDate

    // The window of the program's working period, with the controller's balance
    // date when there is one.
    static talEntryWindow current(const wxDateTime& balanceDate);

    // The bounds as instants, worked out once for a whole rebuild.
    class Bounds {
    public:
        explicit Bounds(const talEntryWindow& window);
        // An entry without value date is outside every window that has a bound.
        bool contains(const wxDateTime& valueDate) const;

    private:
        bool m_hasLower = false;
        bool m_hasUpper = false;
        wxLongLong m_lower;
        wxLongLong m_upperExclusive;   // the start of the day after the period's end
    };
    bool contains(const wxDateTime& valueDate) const { return Bounds(*this).contains(valueDate); }
};

