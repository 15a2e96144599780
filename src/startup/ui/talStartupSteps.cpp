/*
 * Start-up steps that ask the user through a talStartupPrompter and leave their answers in
 * globals: the start choice, the new document's system and path, the document to open, and the
 * online server and language. A cancelled dialog makes each step return false. The new-document
 * step sets talCurrentSystem first, so the template written at the end is that system's. The
 * online step keeps fetching the server's description, asking for the address and language after
 * each failure. It stores them only when something was asked, then opens the web shell.
 */
#include "startup/ui/talStartupSteps.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talHeldLog.h"
#include "online/talServer.h"
#include "online/talShellCommands.h"
#include "online/ui/OrvelFrame.h"
#include "online/ui/talHttpWait.h"
#include "online/ui/talSetServer.h"
#include "online/ui/talOnlineImages.h"
#include "startup/talStartup.h"
#include "startup/ui/talStartupPrompter.h"

bool talAskStartChoice(talStartupPrompter& prompter)
{
    wxConfigBase* config = wxConfigBase::Get();
    // A missing configuration or key gives 0, which talStartChoiceFromStored then maps; the same
    // key is written back below.
    const int preselected = talStartChoiceFromStored(config ? config->Read("lastSelection", 0L) : 0L);
    const int choice = prompter.chooseOne(talAppName, "Que voulez-vous faire ?", talStartChoices(), preselected);
    // A negative index means cancelled: nothing is applied and the stored selection stays as it
    // was.
    if (choice < 0)
        return false;
    talApplyStartChoice(choice);
    if (config) {
        config->Write("lastSelection", wxString::Format("%d", choice));
        config->Flush();
    }
    return true;
}

bool talAskNewDocument(talStartupPrompter& prompter)
{
    wxArrayString labels;
    for (const talNewDocumentSystem& system : talNewDocumentSystems())
        labels.Add(system.label);
    const int choice = prompter.chooseOne(talAppName, L"Veuillez choisir le référentiel comptable.", labels, 0);
    // The labels come from the same list in the same order, so a checked index is valid for
    // talNewDocumentSystems() below.
    if (choice < 0 || choice >= static_cast<int>(labels.size()))
        return false;
    const talNewDocumentSystem& system = talNewDocumentSystems()[choice];
    // This is set before the file dialog, so it stays changed even when that dialog is cancelled.
    talCurrentSystem = talSystem(system.planCode, system.modelCode);

    const wxString chosen = prompter.chooseNewFile(L"Créer un document comptable", talDocumentWildcard());
    if (chosen.empty())
        return false;
    // talNewDocumentPath may give a name other than the one typed; the confirmation below is asked
    // only in that case.
    talUserDocument = talNewDocumentPath(chosen);
    // The dialog asked about the name as typed; an existing file under the
    // completed name is another document and is not replaced without asking.
    if (talUserDocument != chosen && wxFileName::FileExists(talUserDocument)
        && !prompter.confirm(talAppName, wxString::Format(L"Le fichier \"%s\" existe déjà. Voulez-vous le remplacer?",
                                                          talUserDocument)))
        return false;
    return talWriteNewDocument(talNewDocumentTemplatePath(talCurrentSystem), talUserDocument);
}

bool talAskDocumentToOpen(talStartupPrompter& prompter)
{
    const wxString chosen = prompter.chooseExistingFile(talXTranslate("Select a file"), talDocumentWildcard());
    if (chosen.empty())
        return false;
    // Only the path is recorded here; nothing is read from the file.
    talUserDocument = chosen;
    return true;
}

OrvelFrame* talOpenWebShell()
{
    auto* frame = new OrvelFrame(nullptr, talAppName);
    frame->SetIcon(talGetIcon("a"));
    wxTheApp->SetTopWindow(frame);
    frame->addTab(wxString(), wxString(), true);   // the server's start page
    frame->Show();
    frame->Raise();
    return frame;
}

namespace {

// Why the server's description did not come, and what the user may do.
wxString startFailure(talOnlineStart outcome)
{
    // The full address is built once and quoted in every message below.
    const wxString server = wxString::FromUTF8("« ") + talGetFullServerAdress(wxString()) + wxString::FromUTF8(" »");
    switch (outcome) {
    case talOnlineStart::Failed:
        return wxString::FromUTF8("Le serveur ") + server + wxString::FromUTF8(" ne répond pas.") +
               talHttpsHint(talServerAddress);
    case talOnlineStart::Redirected:
        return wxString::FromUTF8("Le serveur ") + server +
               wxString::FromUTF8(" renvoie la demande vers une autre adresse : la description de l'espace en "
                                  "ligne n'est prise que sur le serveur lui-même.");
    case talOnlineStart::NotXml:
        return wxString::FromUTF8("La réponse du serveur ") + server +
               wxString::FromUTF8(" n'est pas une description de l'espace en ligne.");
    case talOnlineStart::NoDescription:
    // Loaded never reaches this function from talStartOnline, which leaves the loop first; both
    // cases share the language message.
    case talOnlineStart::Loaded:
        break;
    }
    return wxString::FromUTF8("Le serveur ") + server +
           wxString::FromUTF8(" ne propose pas l'espace en ligne dans la langue choisie (") +
           talLanguageName(talCurrentLanguage) + ").";
}

// The server's address and the language asked again; false when cancelled.
bool askServerAndLanguage(talStartupPrompter& prompter, const wxString& why)
{
    wxString address;
    if (!prompter.enterText(talXTranslate("Connexion au serveur"),
                            why + "\n\n" + talXTranslate("Veuillez saisir l'adresse du serveur."), talServerAddress,
                            address))
        return false;
    // Spaces are trimmed at both ends; a blank entry keeps the previous talServerAddress.
    address.Trim(true).Trim(false);
    if (!address.empty())
        talServerAddress = address;
    const talLanguageChoice choice = talInstalledLanguageChoice();
    // With no installed languages, only the address is asked and the language is left as it was.
    if (choice.names.empty())
        return true;
    const int chosen = prompter.chooseOne(talXTranslate(wxString::FromUTF8("Changement de langue")),
                                          wxString::FromUTF8("Veuillez choisir la langue de l'espace en ligne."),
                                          choice.names, choice.current);
    if (chosen < 0)
        return false;
    // The index into languages assumes names and languages run in parallel, as choice.current
    // does.
    talCurrentLanguage = choice.languages[static_cast<size_t>(chosen)].code;
    return true;
}

} // namespace

bool talStartOnline(talStartupPrompter& prompter)
{
    // This records whether the user answered at least once, so nothing is stored when the first
    // fetch succeeds.
    bool asked = false;
    for (;;) {
        // The wait shows over no window: the web shell opens once the server
        // has answered. What went wrong is said with the question.
        talHeldLog held;
        const talOnlineStart outcome = talFetchClientDescriptionAtStart(
            talWaitingFetcher(nullptr, talServerWaitMessage(talGetFullServerAdress(wxString()))));
        if (outcome == talOnlineStart::Loaded) {
            // The held log is released only on success; on failure the reason goes into the
            // question instead.
            held.release();
            break;
        }
        if (!askServerAndLanguage(prompter, startFailure(outcome)))
            return false;
        asked = true;
    }
    // For example, one failure followed by a success writes "server" and "locale" and flushes
    // them. The translations are then refreshed before the shell is created.
    if (asked) {
        if (wxConfigBase* config = wxConfigBase::Get()) {
            config->Write("server", talServerAddress);
            config->Write("locale", talCurrentLanguage);
            config->Flush();
        }
        updateTranslations();
    }
    talOpenWebShell();
    return true;
}
