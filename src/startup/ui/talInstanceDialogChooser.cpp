#include "startup/ui/talInstanceDialogChooser.h"

#include <wx/choicdlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

int talInstanceDialogChooser::chooseYear(const wxString& caption, const wxString& message, const wxArrayString& years)
{
    // Asked in the midst of long work (a page made): no busy cursor over the question.
    const wxBusyCursorSuspender asking;
    wxSingleChoiceDialog dialog(m_parent, message, caption, years);
    if (dialog.ShowModal() != wxID_OK)
        return -1;
    return dialog.GetSelection();
}

bool talInstanceDialogChooser::confirmReplace(const wxString& caption, const wxString& message)
{
    const wxBusyCursorSuspender asking;
    return wxMessageBox(message, caption, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, m_parent) == wxYES;
}
