// The UI description of a main window, read from the `ui` element of the
// configuration document into a plain tree that the window builders walk.
//
// Reading numbers the commands from talNextButtonId (first id 20001, never
// reused within the process) and fills the command and label maps through which
// the window dispatches every click. Elements marked debug="true" are read only
// in debug mode; missing attributes are logged and read as empty.
#pragma once

#include <vector>

#include <wx/string.h>

#include "ribbon/talSIdMap.h"

class wxXmlDocument;
class wxXmlNode;

// The document button a ribbon is created with; fixed ids like it lie below the
// ids reading hands out.
constexpr int talDocumentButtonId = 2116;

// A button, a drop button or a sub-button of a drop button.
struct talUIButton {
    int id = 0;
    wxString label;     // as written; translated where it is shown
    wxString help;      // sub-buttons only
    wxString img;       // picture name under img/
    wxString command;   // empty: the button does nothing
    bool dropButton = false;
    std::vector<talUIButton> subButtons;   // drop buttons only, in document order
};

struct talUIPanel {
    int id = 0;
    wxString label;
    wxString img;       // "a" when the description names none
    wxString command;   // extension button's command, empty for none
    bool useToolBar = false;
    std::vector<talUIButton> buttons;
};

struct talUIPage {
    wxString label;
    wxString img;
    std::vector<talUIPanel> panels;
};

class talUIDescription {
public:
    // The first `ui` child of the first `main` child of the root that has one.
    // Null without a message when the document is not loaded; null with
    // "E424a Configuration XML invalide" when it is loaded but holds none.
    static wxXmlNode* findUINode(const wxXmlDocument& config);

    // Reads a `ui` element. A null element logs "E361 Noeud UI non initialisé"
    // and gives an empty description. Ids are taken even for elements whose
    // command is empty; only elements with a command enter the maps.
    static talUIDescription read(const wxXmlNode* ui, talSIdMap& commands, talSIdMap& labels);

    std::vector<talUIPage> pages;
};

// Path of the picture named `name` in the resource folder's img folder.
wxString talImagePath(const wxString& name);
