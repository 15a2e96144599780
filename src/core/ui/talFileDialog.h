// The program's file dialog: the toolkit's, whose answer a window test can give.
// The native dialog hands out no path unless it really ran, so a test's
// wxModalDialogHook calls setAnswer and ends the dialog with wxID_OK; the
// program reads the choice with getPaths / getPath.
#pragma once

#include <wx/filedlg.h>

class talFileDialog : public wxFileDialog {
public:
    using wxFileDialog::wxFileDialog;

    void setAnswer(const wxArrayString& paths);
    // The chosen files (one for a save dialog).
    wxArrayString getPaths() const;
    wxString getPath() const;

private:
    wxArrayString m_answer;
    bool m_answered = false;
};
