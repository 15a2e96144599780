#include "startup/ui/talStartupSteps.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "online/ui/OrvelFrame.h"
#include "online/ui/talOnlineImages.h"
#include "startup/talStartup.h"
#include "startup/ui/talStartupPrompter.h"

bool talAskStartChoice(talStartupPrompter& prompter)
{
    wxConfigBase* config = wxConfigBase::Get();
    const int preselected = talStartChoiceFromStored(config ? config->Read("lastSelection", 0L) : 0L);
    const int choice = prompter.chooseOne(talAppName, "Que voulez-vous faire ?", talStartChoices(), preselected);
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
    if (choice < 0 || choice >= static_cast<int>(labels.size()))
        return false;
    const talNewDocumentSystem& system = talNewDocumentSystems()[choice];
    talCurrentSystem = talSystem(system.planCode, system.modelCode);

    const wxString chosen = prompter.chooseNewFile(L"Créer un document comptable", talDocumentWildcard());
    if (chosen.empty())
        return false;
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
