/*
 * Turns a parsed UI description into widgets: each page becomes a ribbon page and a menu, each
 * panel a ribbon panel with a button bar, a submenu and, when asked, an AUI toolbar, and each
 * button an entry in all of those through addButton. When the caller passes no ribbon, build
 * creates one at the first page through createRibbon, which also prepends it to the sizer and puts
 * the document button on it. placeToolBar inserts each panel toolbar after the ribbon and after
 * the toolbars already there, so they stack in document order, and build hands them back in
 * toolBars. Pictures are looked up by name through talImagePath. A missing picture gives an empty
 * bitmap, which orBlank turns into a transparent square wherever the ribbon or a toolbar needs
 * one.
 */
#include "ribbon/ui/talRibbonBuilder.h"

#include <wx/aui/auibar.h>
#include <wx/bmpbuttn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "ribbon/ui/wxRibbonMetroArtProvider.h"

namespace {

// Page labels, page icons, panel extension and minimise buttons, toggle and help buttons.
constexpr long talRibbonStyle = wxRIBBON_BAR_SHOW_PAGE_LABELS | wxRIBBON_BAR_SHOW_PAGE_ICONS |
                                wxRIBBON_BAR_SHOW_PANEL_EXT_BUTTONS | wxRIBBON_BAR_SHOW_PANEL_MINIMISE_BUTTONS |
                                wxRIBBON_BAR_SHOW_TOGGLE_BUTTON | wxRIBBON_BAR_SHOW_HELP_BUTTON;
// Pins the combined flag value, so any change to the flag list above shows at compile time.
static_assert(talRibbonStyle == 219, "ribbon style of the main window");

// Loads a PNG and scales it to a size x size square, or returns an invalid bitmap when the file is
// missing or unreadable; the scale factor 1.0 keeps the result in physical pixels.
wxBitmap scaled(const wxString& name, int size)
{
    wxImage image;
    const wxString path = talImagePath(name);
    // Testing for the file first means a missing picture simply gives an empty bitmap, without
    // LoadFile being tried on it.
    if (!wxFileName::FileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_PNG))
        return wxBitmap();
    return wxBitmap(image.Scale(size, size, wxIMAGE_QUALITY_HIGH), -1, 1.0);
}

// The ribbon refuses buttons without picture: a missing picture shows as an empty square.
wxBitmap orBlank(const wxBitmap& bitmap)
{
    if (bitmap.IsOk())
        return bitmap;
    // InitAlpha adds an alpha channel, and every pixel's alpha is then set to 0, giving a fully
    // transparent 32 x 32 picture.
    wxImage blank(32, 32);
    blank.InitAlpha();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            blank.SetAlpha(x, y, 0);
    return wxBitmap(blank);
}

}   // namespace

talRibbonBuilder::talRibbonBuilder(wxWindow* frame, wxSizer* sizer)
    : m_frame(frame)
    , m_sizer(sizer)
{
}

// An empty name returns an invalid bitmap without touching the disk; a picture that loads is kept
// at its file size, unscaled.
wxBitmap talRibbonBuilder::loadBitmap(const wxString& name)
{
    wxImage image;
    const wxString path = talImagePath(name);
    if (name.empty() || !image.LoadFile(path, wxBITMAP_TYPE_PNG))
        return wxBitmap();
    return wxBitmap(image);
}

// The result is always 16 x 16: transparent when loading fails, scaled down or up when the file
// has another size, returned as loaded when it is already 16 x 16.
wxBitmap talRibbonBuilder::loadSmallBitmap(const wxString& name)
{
    wxBitmap bitmap = loadBitmap(name);
    if (!bitmap.IsOk()) {
        wxImage blank(16, 16);
        blank.InitAlpha();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                blank.SetAlpha(x, y, 0);
        return wxBitmap(blank);
    }
    if (bitmap.GetWidth() != 16 || bitmap.GetHeight() != 16)
        return wxBitmap(bitmap.ConvertToImage().Scale(16, 16, wxIMAGE_QUALITY_HIGH));
    return bitmap;
}

wxBitmapButton* talRibbonBuilder::createDocumentButton(wxRibbonBar* ribbon)
{
    // The normal picture is 16 px, the hover picture 20 px and the pressed picture 22 px, all on a
    // 52 x 22 button, so the picture grows as the mouse moves over it and presses.
    auto* button = new wxBitmapButton(ribbon, talDocumentButtonId, scaled("clic", 16), wxDefaultPosition,
                                      wxSize(52, 22), 0, wxDefaultValidator, "button");
    button->SetBitmapCurrent(scaled("hover", 20));
    button->SetBitmapPressed(scaled("clic", 22));
    // Created in every case, with the ribbon as parent, but visible only when talSkin is not
    // "classic_skin".
    button->Show(talSkin != "classic_skin");
    return button;
}

wxRibbonBar* talRibbonBuilder::createRibbon()
{
    auto* ribbon = new wxRibbonBar(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, talRibbonStyle);
    ribbon->SetArtProvider(new wxRibbonMetroArtProvider);
    // Prepend makes the ribbon the sizer's first item; without a sizer the ribbon is created but
    // not laid out here.
    if (m_sizer)
        m_sizer->Prepend(ribbon, 0, wxEXPAND);
    createDocumentButton(ribbon);
    return ribbon;
}

void talRibbonBuilder::addButton(const wxString& label, const wxString& help, int id, const wxBitmap& bitmap,
                                 wxMenu* menu, wxAuiToolBar* toolBar, wxRibbonButtonBar* buttonBar, wxMenu* subMenu)
{
    // The item is always built; with no menu to take it, it is deleted straight away.
    auto* item = new wxMenuItem(menu, id, label, help, wxITEM_NORMAL, subMenu);
    // An item that opens a submenu gets no picture.
    if (!subMenu && bitmap.IsOk())
        item->SetBitmap(bitmap);
    if (menu)
        menu->Append(item);
    else
        delete item;
    if (toolBar) {
        toolBar->AddTool(id, label, bitmap.IsOk() ? bitmap : orBlank(bitmap), help);
        // The tool only gets a drop-down arrow; no menu is attached to the toolbar here.
        if (subMenu)
            toolBar->SetToolDropDown(id, true);
    }
    if (buttonBar)
        buttonBar->AddButton(id, label, orBlank(bitmap), help);
}

void talRibbonBuilder::placeToolBar(wxRibbonBar* ribbon, wxAuiToolBar* toolBar)
{
    if (!m_sizer)
        return;
    // Right under the ribbon and the panel toolbars already placed there.
    const wxSizerItemList& items = m_sizer->GetChildren();
    // Stays 0 when the ribbon is not in the sizer, so the toolbar then goes at the top, after any
    // toolbars there. Example: with the children [ribbon, tb1, canvas], index becomes 1, the loop
    // below skips tb1, and the new toolbar is inserted at 2, before canvas.
    size_t index = 0;
    size_t i = 0;
    for (const wxSizerItem* item : items) {
        if (item->GetWindow() == ribbon) {
            index = i + 1;
            break;
        }
        ++i;
    }
    while (index < items.size() && dynamic_cast<wxAuiToolBar*>(m_sizer->GetItem(index)->GetWindow()))
        ++index;
    m_sizer->Insert(index, toolBar, 0, wxEXPAND);
}

wxRibbonBar* talRibbonBuilder::build(const talUIDescription& ui, wxRibbonBar* ribbon, wxMenuBar* menuBar,
                                     std::vector<wxAuiToolBar*>& toolBars)
{
    for (const talUIPage& page : ui.pages) {
        const wxString pageLabel = talXTranslate(page.label);
        // The leading "&" makes the page label's first letter the menu's mnemonic.
        auto* pageMenu = new wxMenu("&" + pageLabel);
        // A ribbon is created only once there is a page, so an empty description with no ribbon
        // passed in creates none.
        if (!ribbon)
            ribbon = createRibbon();
        auto* ribbonPage = new wxRibbonPage(ribbon, wxID_ANY, pageLabel, loadBitmap(page.img));
        for (const talUIPanel& panel : page.panels) {
            const wxString panelLabel = talXTranslate(panel.label);
            auto* panelMenu = new wxMenu(panelLabel);
            pageMenu->AppendSubMenu(panelMenu, panelLabel, wxString());
            long style = wxRIBBON_PANEL_MINIMISE_BUTTON;
            // The extension button is shown only for a panel with a command.
            if (!panel.command.empty())
                style |= wxRIBBON_PANEL_EXT_BUTTON;
            auto* ribbonPanel = new wxRibbonPanel(ribbonPage, panel.id, panelLabel, orBlank(loadBitmap(panel.img)),
                                                  wxDefaultPosition, wxDefaultSize, style);
            auto* buttonBar = new wxRibbonButtonBar(ribbonPanel);
            wxAuiToolBar* toolBar = nullptr;
            if (panel.useToolBar)
                toolBar = new wxAuiToolBar(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_TEXT);
            for (const talUIButton& button : panel.buttons) {
                wxMenu* dropMenu = nullptr;
                if (button.dropButton) {
                    dropMenu = new wxMenu;
                    // Sub-buttons show their labels as written.
                    for (const talUIButton& sub : button.subButtons)
                        addButton(sub.label, sub.help, sub.id, loadBitmap(sub.img), dropMenu, toolBar, nullptr,
                                  nullptr);
                }
                // The drop button's submenu, if any, goes both to its item in the panel menu and
                // to the drop-down arrow of its tool.
                addButton(talXTranslate(button.label), wxString(), button.id, loadBitmap(button.img), panelMenu,
                          toolBar, buttonBar, dropMenu);
            }
            if (toolBar) {
                // Realize runs before the toolbar is inserted, so the sizer gets its final size.
                toolBar->Realize();
                placeToolBar(ribbon, toolBar);
                toolBars.push_back(toolBar);
            }
        }
        // The menus are built even without a menu bar and then deleted.
        if (menuBar)
            menuBar->Append(pageMenu, pageLabel);
        else
            delete pageMenu;
    }
    if (ribbon) {
        // Realise lays out the pages added above, and Show makes a ribbon created hidden or
        // earlier visible.
        ribbon->Realise();
        ribbon->Show();
    }
    if (m_sizer)
        m_sizer->Layout();
    return ribbon;
}
