// The ribbon of the web shell as the server's client UI description asks for
// it: read once into a plan of ribbon pages, panels and buttons (sparse pages
// and panels already merged) and the entries of the command and label maps.
// The window builds its controls from the plan.
//
// Every panel, button, drop-down button and child of a drop-down button that
// is kept takes the next id of the ribbon's talButtonIds (a drop-down button
// before its children); an element for which no id is left is left out. Elements marked debug="true" are kept only in debug mode, panels
// marked server="true" only on a server machine, and a page needs a `ui`
// attribute. Missing attributes are logged with their codes and read as empty.
#pragma once

#include <vector>

#include <wx/string.h>

#include "ribbon/talButtonIds.h"

class wxXmlNode;

struct talClientButton {
    int id = 0;
    wxString label;   // translated
    wxString img;     // image name as the server wrote it
    bool dropDown = false;
};

struct talClientPanel {
    int id = 0;
    wxString label;   // translated
    wxString img;
    bool extensionButton = false;   // the panel has a command
    std::vector<talClientButton> buttons;
};

struct talClientPage {
    wxString label;   // translated
    wxString img;
    std::vector<talClientPanel> panels;
};

// An id with a command; buttons also give the map their translated label.
struct talClientMapEntry {
    int id = 0;
    wxString command;
    bool hasLabel = false;
    wxString label;
};

struct talClientUIPlan {
    bool hasApp = false;
    wxString app;   // the `ui` element's app attribute: the application's name
    std::vector<talClientPage> pages;
    std::vector<talClientMapEntry> entries;   // in the order the ids were taken

    // Reads a `ui` element (not null) by the grammar's one reader
    // (talUIDescription) with the web shell's rules, its ids taken from `ids`.
    static talClientUIPlan read(const wxXmlNode* ui, talButtonIds& ids);
};

// The most pages, panels and buttons a description may declare: a ribbon of
// some hundred buttons is large, and the ids of the window are few.
constexpr size_t talClientUIItemLimit = 2000;
// False, with "La description de l'interface compte plus de ..." logged at
// error level, when the `ui` element declares more.
bool talClientUIWithinLimit(const wxXmlNode* ui);

// Whether a text is a client UI description a ribbon can be built from
// (XML within the bounds of talReadClientXml, a `ui` element within the item
// limit); nothing is logged.
bool talIsClientDescription(const wxString& text);

// The first `ui` child of the first `main` child of the root that has one;
// null with "Erreur 5223:  Impossible de charger l'interface de l'application."
// for a null root or when there is none.
const wxXmlNode* talFindClientUINode(const wxXmlNode* root);

// The picture file of an image name: img/<name>.png in the resource folder.
// A name from the server is a plain name: one holding "/" or ".." (or empty)
// gives the fallback picture "a".
wxString talClientImagePath(const wxString& name);
// The fallback picture, img/a.png.
wxString talFallbackImagePath();
