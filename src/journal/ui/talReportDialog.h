// A report the user reads and closes: its text in a read-only box that scrolls
// (the debug mode's balance-sheet test lists every account), with a Close button.
#pragma once

#include <wx/dialog.h>

class talReportDialog : public wxDialog {
public:
    enum { ID_TEXT = 2190 };
    talReportDialog(wxWindow* parent, const wxString& title, const wxString& text);
};

// Shows the report, modal.
void talShowReport(wxWindow* parent, const wxString& title, const wxString& text);
