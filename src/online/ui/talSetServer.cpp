/*
 * Asks the user for a server address, switches to it while a wait window names the address, and on
 * success resets the frame's tabs, ribbon and start tab.
 */
#include "online/ui/talSetServer.h"

#include <wx/textdlg.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "online/talServer.h"
#include "online/ui/OrvelFrame.h"
#include "online/ui/talHttpWait.h"

bool setServer(OrvelFrame* frame, const wxString& fallback)
{
    wxTextEntryDialog dialog(frame, talXTranslate("Veuillez saisir l'adresse du serveur."),
                             talXTranslate("Connexion au serveur"), talServerAddress, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxString entered = dialog.GetValue();
    // Only the wait message uses this; talSwitchServer gets the raw entry and the fallback and
    // picks for itself.
    const wxString address = entered.empty() ? fallback : entered;
    if (!talSwitchServer(entered, fallback, talHttpLimits(), talWaitingFetcher(frame, talServerWaitMessage(address))))
        return false;
    // With a null frame, only the switch happens.
    if (frame) {
        frame->closeAllTabs();
        frame->showDescription(talDefaultMenuData);
        frame->addTab(wxString(), wxString(), true);
    }
    return true;
}

wxString talServerWaitMessage(const wxString& address)
{
    return wxString::FromUTF8("Connexion au serveur « ") + address + wxString::FromUTF8(" » en cours…");
}
