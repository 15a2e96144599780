// The "View" tab of a journal page: the printable journal shown in a web view.
// The page makes it the first time the tab is shown.
#pragma once

#include "page/ui/talReportBase.h"

class talJrnView : public talReportBase {
public:
    talJrnView(wxWindow* parent, bool budget);

    // Shows the printable journal (relative names resolve under "memory:").
    void update(const wxString& xhtml);
};
