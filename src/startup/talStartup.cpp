#include "startup/talStartup.h"

#include <cstdio>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talFileReaders.h"
#include "core/talHttp.h"
#include "core/talSystem.h"
#include "core/talTranslate.h"
#include "document/talContainers.h"
#include "document/talDocumentLoading.h"
#include "document/talFileFormat.h"
#include "document/talNotesInstances.h"
#include "online/talClientXml.h"
#include "online/talServer.h"

namespace {

// Before the configuration store and the log windows exist, standard error is
// the one place a failed start can explain itself.
void tellStandardError(const wxString& text)
{
    std::fputs((text + "\n").utf8_str().data(), stderr);
    std::fflush(stderr);
}

// A new document has no notes to copy from: its notes start blank.
class talBlankNotesChooser : public talInstanceChooser {
public:
    int chooseYear(const wxString&, const wxString&, const wxArrayString&) override { return -1; }
};

wxString attribute(const wxXmlNode* node, const char* name)
{
    return node->GetAttribute(name, wxString());
}

} // namespace

wxString talAppDescriptionPath()
{
    return talResourceDir() + wxFileName::GetPathSeparator() + talAppCode + ".xml";
}

bool talLoadAppDescription(const wxString& path, wxXmlDocument& description)
{
    if (!wxFileName::FileExists(path)) {
        tellStandardError(wxString(L"Description de l'application introuvable : ") + path);
        return false;
    }
    bool loaded;
    {
        wxLogNull quiet;   // reported below in one line naming the file
        loaded = description.Load(path);
    }
    if (!loaded || !description.IsOk()) {
        tellStandardError(wxString(L"Description de l'application illisible (XML mal formé) : ") + path);
        return false;
    }
    if (description.GetRoot()->GetName() != "app") {
        tellStandardError(wxString(L"Description de l'application invalide (racine autre que « app ») : ")
                          + path);
        return false;
    }
    return true;
}

void talReadAppDescription(const wxXmlNode* root)
{
    talAppName = attribute(root, "name");
    talAppOrgName = attribute(root, "company");
    talAppDomain = attribute(root, "domain");
    talAppVersion = attribute(root, "version");
    talPublicServerAddress = "https://" + talAppDomain;
    talServerAddress = talPublicServerAddress;
    if (attribute(root, "debug") == "true" || talAppVersion.EndsWith("d"))
        talDebuging = true;
}

bool talReadBackSettings(const wxConfigBase& config)
{
    wxString server;
    if (config.Read("server", &server) && !server.Trim(true).Trim(false).empty())
        talServerAddress = server;

    // The language names a folder of the resource folder: a code and nothing else.
    static const wxRegEx code("^[a-z]{1,3}(_[A-Z]{2})?$");
    wxString language;
    if (!config.Read("locale", &language))
        config.Read("currentLanguage", &language);
    if (language.empty() || language == talCurrentLanguage || !code.Matches(language))
        return false;
    talCurrentLanguage = language;
    return true;
}

bool talShouldAskStartChoice()
{
    return talOffLine && !talRequestNewFile && !talRequestOpenFile && talUserDocument.empty();
}

wxArrayString talStartChoices()
{
    wxArrayString choices;
    choices.Add(L"Créer un document comptable");
    choices.Add(L"Ouvrir un document comptable");
    choices.Add(L"Travailler en ligne");
    return choices;
}

int talStartChoiceFromStored(long stored)
{
    return stored >= 0 && stored < static_cast<long>(talStartChoices().size()) ? static_cast<int>(stored) : 0;
}

void talApplyStartChoice(int choice)
{
    switch (choice) {
    case 0: talRequestNewFile = true; break;
    case 1: talRequestOpenFile = true; break;
    case 2: talOffLine = false; break;
    default: break;
    }
}

const std::vector<talNewDocumentSystem>& talNewDocumentSystems()
{
    static const std::vector<talNewDocumentSystem> systems = {
        {L"SYSCOHADA Révisé - Système Normal", "SYSCOHADA2017_CG", "SYSCOHADA2017_SN"},
        {L"SYSCOHADA Révisé - Système Minimal de Trésorerie", "SYSCOHADA2017_CG", "SYSCOHADA2017_SMT"},
        {L"SYCEBNL - Associations et Ordres Professionnels", "SYCEBNL_CG", "SYCEBNL_AOP"},
        {L"SYCEBNL - Projets de Développement et Assimilés", "SYCEBNL_CG", "SYCEBNL_PDA"},
    };
    return systems;
}

wxString talDocumentWildcard()
{
    return talAppName + " (*.talx)|*.talx|" + talAppName + " (*.tal)|*.tal";
}

wxString talNewDocumentPath(const wxString& chosen)
{
    // The writer picks the container by the final extension, ".tal" or ".talx"
    // in any case: any other name would give a file it cannot write.
    if (talContainerKindOf(chosen) != talContainerKind::None)
        return chosen;
    return chosen + ".talx";
}

wxString talNewDocumentTemplatePath(const talSystem& system)
{
    const wxString sep = wxFileName::GetPathSeparator();
    return talResourceDir() + sep + "davove-res" + sep + system.getTemplateDir() + "template.xml";
}

bool talWriteNewDocument(const wxString& templatePath, const wxString& target)
{
    if (!wxFileName::FileExists(templatePath)) {
        wxLogError(L"Modèle de document introuvable : %s", templatePath);
        return false;
    }
    // The template is completed as opening completes a document (the SIG
    // journals, this year's opening balances, the notes instances, ...) before
    // it is written, so the new document opens as one the program saved:
    // unmodified.
    talFileFormat document;
    talLoadedDocument loaded;
    talBlankNotesChooser blankNotes;
    if (!document.setXmlDoc(getFileContent(templatePath)) || !talLoadDocumentData(document, blankNotes, loaded)
        || !document.saveFile(target)) {
        wxLogError(L"Impossible de créer le document comptable \"%s\".", target);
        return false;
    }
    return true;
}

talOnlineStart talFetchClientDescriptionAtStart(const talHttpFetcher& fetch)
{
    talIsServerMachine = false;
    const talHttpResponse response = talFetchClientDescription(fetch);
    if (response.redirectRefused)   // said by the fetch's log
        return talOnlineStart::Redirected;
    if (response.failed) {
        wxLogMessage("%s", talXTranslate("We could not join to the host."));
        return talOnlineStart::Failed;
    }
    if (response.status != 200)
        return talOnlineStart::NoDescription;
    if (!talLoadClientDescription(response)) {
        wxLogMessage("%s", talXTranslate("We could not process the server's response."));
        return talOnlineStart::NotXml;
    }
    return talOnlineStart::Loaded;
}
