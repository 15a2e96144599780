// What a report page needs of the main window it is shown in: the search text
// of the period toolbar and the posting of every journal to the ledger.
#pragma once

#include <wx/string.h>

class talReportHost {
public:
    virtual ~talReportHost() = default;
    // The text of the period toolbar's search box: the filter of the page's data.
    virtual wxString getSearchText() = 0;
    // Posts every journal to the general ledger again (after a period change).
    virtual void postAllJournals() = 0;
};
