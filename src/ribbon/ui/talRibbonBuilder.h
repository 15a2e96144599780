// Builds the ribbon, the menu bar and the panel toolbars of a main window from
// its parsed UI description.
#pragma once

#include <vector>

#include <wx/string.h>

#include "ribbon/talUIDescription.h"

class wxAuiToolBar;
class wxBitmap;
class wxBitmapButton;
class wxMenu;
class wxMenuBar;
class wxRibbonBar;
class wxRibbonButtonBar;
class wxSizer;
class wxWindow;

class talRibbonBuilder {
public:
    // The window whose sizer receives the ribbon (prepended) and the panel
    // toolbars (right under the ribbon, where the user sees them).
    talRibbonBuilder(wxWindow* frame, wxSizer* sizer);

    // A ribbon child of the frame with the window's styles and the flat art,
    // prepended to the sizer, with the document button on it.
    wxRibbonBar* createRibbon();
    // The document button (id 2116) at the left end of the tab row; hidden
    // under the classic skin.
    static wxBitmapButton* createDocumentButton(wxRibbonBar* ribbon);

    // Adds the description's pages to the ribbon (created at the first page
    // when null) and the menu bar, and builds the panel toolbars. Returns the
    // ribbon, realised and shown, or null when there was none and no page.
    wxRibbonBar* build(const talUIDescription& ui, wxRibbonBar* ribbon, wxMenuBar* menuBar,
                       std::vector<wxAuiToolBar*>& toolBars);

    // One command in each container given: a menu item (a drop-down item
    // opening subMenu when given), a toolbar tool (with a drop-down arrow for a
    // subMenu) and a ribbon button.
    static void addButton(const wxString& label, const wxString& help, int id, const wxBitmap& bitmap, wxMenu* menu,
                          wxAuiToolBar* toolBar, wxRibbonButtonBar* buttonBar, wxMenu* subMenu);

    // The picture of that name from the resource folder's img folder; empty when
    // missing or unreadable.
    static wxBitmap loadBitmap(const wxString& name);
    // The picture at 16 x 16 (an image list refuses any other size); a transparent
    // one when the file is missing.
    static wxBitmap loadSmallBitmap(const wxString& name);

private:
    void placeToolBar(wxRibbonBar* ribbon, wxAuiToolBar* toolBar);

    wxWindow* m_frame;
    wxSizer* m_sizer;
};
