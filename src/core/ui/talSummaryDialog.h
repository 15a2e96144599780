// The summary a long piece of work ends with (an import's lines left out, one
// a line): its text in a read-only box that scrolls, the window within the
// screen, so its OK button stays in sight however many lines there are.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class talSummaryDialog : public wxDialog {
public:
    talSummaryDialog(wxWindow* parent, const wxString& caption, const wxString& text);
    const wxString& getText() const { return m_text; }

private:
    wxString m_text;
};
