// The UI description of a main window, read from the `ui` element of the
// configuration document into a plain tree that the window builders walk.
//
// The one reader of this grammar; each window gives it its rules. Under the
// main window's, reading numbers the commands from talNextButtonId (first id
// 20001, never reused within the process) and fills the command and label maps
// through which the window dispatches every click. Elements marked debug="true" are read only
// in debug mode; missing attributes are logged and read as empty.
#pragma once

#include <functional>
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

// What the windows that read the grammar do differently. Left as constructed,
// the rules are the main window's: ids from talNextButtonId, labels as written,
// the panel's `append` joined to `url` commands, a drop button's children read
// as sub-buttons before it.
struct talUIReadRules {
    // The next id; 0 when none is left: the element is then left out. Empty:
    // the next value of talNextButtonId.
    std::function<int()> takeId;
    // Called, in the order the ids are taken, for each element whose command
    // is not empty, with the translated label of a button, drop button or
    // sub-button (null for a panel).
    std::function<void(int id, const wxString& command, const wxString* label)> enter;
    // The label as read (its messages quote it so); null: as written.
    wxString (*shapeLabel)(const wxString&) = nullptr;
    // The web shell's additions: a page without a `ui` attribute is left out,
    // and so is a page marked debug="true" outside debug mode; a panel marked
    // server="true" is kept only on a server machine.
    bool shellAdditions = false;
    // The panel's `append` is read and joined to its own command and to the
    // `url` commands of its buttons and sub-buttons.
    bool readAppend = true;
    // A drop button's command is its `sid` alone, without message E362h.
    bool dropButtonSidOnly = false;
    // A drop button's children are its `button` elements, read as buttons
    // once the drop button has its id; otherwise every child node is a
    // sub-button, numbered before the drop button.
    bool childrenAsButtons = false;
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
    // The same with the rules of another window.
    static talUIDescription read(const wxXmlNode* ui, const talUIReadRules& rules);

    std::vector<talUIPage> pages;
};

// Path of the picture named `name` in the resource folder's img folder.
wxString talImagePath(const wxString& name);
