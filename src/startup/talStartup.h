// The display-free steps of start-up: the application description, the start
// choice, the new-document rules and the online start's client description.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "core/talHttp.h"

class talSystem;
class wxConfigBase;
class wxXmlDocument;
class wxXmlNode;

// Path of the application description: the resource folder, talAppCode, ".xml".
wxString talAppDescriptionPath();

// Loads the application description; false, with a message on standard error
// naming the file, when it is missing, not well-formed or its root is not "app".
bool talLoadAppDescription(const wxString& path, wxXmlDocument& description);

// Reads the root's attributes into the application identity, the server
// addresses ("https://" + domain) and debug mode.
void talReadAppDescription(const wxXmlNode* root);

// What the last run chose: the server ("server") and the language ("locale",
// else "currentLanguage"; a code such as "fr_FR", anything else is ignored).
// True when the language changed, so its translation table must be loaded.
bool talReadBackSettings(const wxConfigBase& config);

// The start choice is asked only in document mode with no request and no document.
bool talShouldAskStartChoice();
wxArrayString talStartChoices();
// The item preselected for a stored "lastSelection": anything outside the choices gives 0.
int talStartChoiceFromStored(long stored);
// Item 0 asks for a new document, 1 for an open dialog, 2 for the online mode.
void talApplyStartChoice(int choice);

// The accounting systems offered for a new document, in the order shown.
struct talNewDocumentSystem {
    wxString label;
    wxString planCode;
    wxString modelCode;
};
const std::vector<talNewDocumentSystem>& talNewDocumentSystems();

// The file dialogs' wildcard: talAppName " (*.talx)|*.talx|" talAppName " (*.tal)|*.tal".
wxString talDocumentWildcard();

// The name a new document is written under: kept when it ends with ".talx" or
// ".tal" as the document writer reads endings (in any case), otherwise with
// ".talx" appended.
wxString talNewDocumentPath(const wxString& chosen);

// The system's template.xml under davove-res.
wxString talNewDocumentTemplatePath(const talSystem& system);

// Writes the new document from the template; false, with a message, when the
// template is missing or the document could not be written.
bool talWriteNewDocument(const wxString& templatePath, const wxString& target);

// Outcome of the online start's request for the client UI description.
enum class talOnlineStart {
    Failed,          // no answer: "We could not join to the host." logged
    NotXml,          // answer 200 that is not XML: "We could not process the server's response." logged
    Loaded,          // answer 200 parsed into talConfigDoc
    NoDescription,   // another status: the web shell opens without the server's description
    Redirected,      // the server sent the request on to another origin: nothing taken
};
// Online start-up up to the window: marks this machine as no server, fetches
// the client UI description of the current language ("/default/fr/client-c.xml"
// in French) from the full server address, and reports. An answer past
// talClientTextLimit counts as none.
talOnlineStart talFetchClientDescriptionAtStart(const talHttpFetcher& fetch);
