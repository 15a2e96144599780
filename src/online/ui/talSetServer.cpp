#include "online/ui/talSetServer.h"

#include <wx/textdlg.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "online/talServer.h"
#include "online/ui/OrvelFrame.h"

bool setServer(OrvelFrame* frame, const wxString& fallback)
{
    wxTextEntryDialog dialog(frame, talXTranslate("Veuillez saisir l'adresse du serveur."),
                             talXTranslate("Connexion au serveur"), talServerAddress, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    if (!talSwitchServer(dialog.GetValue(), fallback))
        return false;
    if (frame) {
        frame->closeAllTabs();
        frame->showDescription(talDefaultMenuData);
        frame->addTab(wxString(), wxString(), true);
    }
    return true;
}
