/*
 * Each method builds a toolkit dialog with no parent, shows it modally and turns any answer other
 * than OK or Yes into a cancel result (-1, an empty path or false), so start-up can tell a refusal
 * from a choice.
 */
#include "startup/ui/talStartupPrompter.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "core/ui/talDialogFit.h"

int talStartupPrompter::chooseOne(const wxString& caption, const wxString& message, const wxArrayString& items,
                                  int preselected)
{
    wxSingleChoiceDialog dialog(nullptr, message, caption, items);
    talShowEveryItem(dialog);
    // The preselected index is applied before the dialog is shown, so it is the item highlighted
    // on opening.
    dialog.SetSelection(preselected);
    if (dialog.ShowModal() != wxID_OK)
        return -1;
    return dialog.GetSelection();
}

wxString talStartupPrompter::chooseNewFile(const wxString& message, const wxString& wildcard)
{
    // The overwrite prompt means an existing file is only returned once the user has agreed to
    // replace it.
    wxFileDialog dialog(nullptr, message, wxString(), wxString(), wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return dialog.GetPath();
}

wxString talStartupPrompter::chooseExistingFile(const wxString& message, const wxString& wildcard)
{
    wxFileDialog dialog(nullptr, message, wxString(), wxString(), wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return dialog.GetPath();
}

bool talStartupPrompter::enterText(const wxString& caption, const wxString& message, const wxString& initial,
                                   wxString& entered)
{
    wxTextEntryDialog dialog(nullptr, message, caption, initial, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // On cancel, `entered` is left as the caller passed it.
    entered = dialog.GetValue();
    return true;
}

bool talStartupPrompter::confirm(const wxString& caption, const wxString& message)
{
    wxMessageDialog dialog(nullptr, message, caption, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    // With No as the default button, pressing Enter without choosing answers false.
    return dialog.ShowModal() == wxID_YES;
}
