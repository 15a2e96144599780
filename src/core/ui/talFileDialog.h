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
    // The chosen file with the extension (".pdf") added unless its name
    // already ends so, in any letter case. The dialog asked before replacing
    // the name as typed; a name the extension was added to that is already a
    // file is asked about here, under the caption: "" when the user keeps it
    // (or chose nothing).
    wxString getPathWithExtension(const wxString& extension, const wxString& caption) const;
    // The same with the extension of the file type chosen in the dialog; a name
    // that ends with the extension of any of its types is kept as typed.
    wxString getPathOfChosenType(const wxString& caption) const;
    // The name with the extension added unless it already ends so (in any case).
    static wxString withExtension(const wxString& typed, const wxString& extension);

private:
    wxArrayString m_answer;
    bool m_answered = false;
};
