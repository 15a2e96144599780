/*
 * Shows one page at a time through the docking manager. selectPage gives a window a pane on first
 * use, hides every other pane and maximises the chosen one, so the current page is the first pane
 * still shown. Labels are kept per window for getCurrentLabel. The page map links windows that are
 * not pages themselves to their page, and an entry is dropped when its window is destroyed.
 * Closing only hides a pane and its window; nothing is destroyed.
 */
#include "page/ui/talPageArea.h"

#include <wx/aui/dockart.h>
#include <wx/settings.h>

#include "core/talTranslate.h"
#include "page/talPageBase.h"

talPageArea::talPageArea(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel")
{
    m_manager.SetManagedWindow(this);
    m_manager.SetFlags(wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_LIVE_RESIZE);
    const bool dark = wxSystemSettings::GetAppearance().IsDark();
    m_manager.GetArtProvider()->SetColour(
        wxAUI_DOCKART_BORDER_COLOUR, wxSystemSettings::GetColour(dark ? wxSYS_COLOUR_APPWORKSPACE : wxSYS_COLOUR_MENUBAR));
    m_centrePane.CaptionVisible(false).Centre().MaximizeButton(true).CloseButton(false).Maximize();
}

// The page windows' destroy handlers can run after this body and after the members are gone, so
// the shared flag is cleared first to keep them away from the map.
talPageArea::~talPageArea()
{
    *m_alive = false;
    m_manager.UnInit();
}

void talPageArea::hidePane(wxAuiPaneInfo& pane)
{
    pane.Hide();
    if (pane.window)
        pane.window->Hide();
}

void talPageArea::selectPage(wxWindow* page, const wxString& label, const wxString&, const wxBitmap&)
{
    // Without a window, only the translated "Journal" label does anything, and only once a command
    // runner is set.
    if (!page) {
        if (label == talXTranslate("Journal") && m_runCommand)
            m_runCommand(talPageFindEntriesId);
        return;
    }
    m_labels[page] = label;
    if (!page->IsShown())
        page->Show();
    bool known = false;
    wxAuiPaneInfoArray& panes = m_manager.GetAllPanes();
    // Each pane but the page's own is hidden, so at most one pane stays shown for getCurrentPage
    // to find.
    for (size_t i = 0; i < panes.size(); ++i) {
        if (panes[i].window == page)
            known = true;
        else
            hidePane(panes[i]);
    }
    if (!known)
        m_manager.AddPane(page, m_centrePane);
    m_manager.MaximizePane(m_manager.GetPane(page));
    m_manager.Update();
}

void talPageArea::relabel(wxWindow* page, const wxString& label)
{
    if (const auto it = m_labels.find(page); it != m_labels.end())
        it->second = label;
}

wxWindow* talPageArea::getCurrentPage() const
{
    // GetAllPanes has no const form, hence the const_cast; nothing is changed.
    const wxAuiPaneInfoArray& panes = const_cast<wxAuiManager&>(m_manager).GetAllPanes();
    for (size_t i = 0; i < panes.size(); ++i) {
        if (panes[i].IsShown())
            return panes[i].window;
    }
    return nullptr;
}

wxString talPageArea::getCurrentLabel() const
{
    const auto it = m_labels.find(getCurrentPage());
    return it == m_labels.end() ? wxString() : it->second;
}

talPageBase* talPageArea::getPageBase(wxWindow* window) const
{
    if (!window)
        return nullptr;
    // A window that is a page itself wins over any map entry.
    if (auto* page = dynamic_cast<talPageBase*>(window))
        return page;
    const auto it = m_pageMap.find(window);
    return it == m_pageMap.end() ? nullptr : it->second;
}

void talPageArea::registerPageBase(wxWindow* window, talPageBase* page)
{
    if (!window)
        return;
    // Registering a window again only replaces its page; the destroy handler is bound once.
    const bool known = m_pageMap.count(window) > 0;
    m_pageMap[window] = page;
    if (!known) {
        // A destroyed window must not leave its address behind for a later window.
        window->Bind(wxEVT_DESTROY, [this, window, alive = m_alive](wxWindowDestroyEvent& event) {
            if (*alive && event.GetEventObject() == window)
                m_pageMap.erase(window);
            event.Skip();
        });
    }
}

void talPageArea::closeCurrent()
{
    closePage(getCurrentPage());
}

void talPageArea::closePage(wxWindow* window)
{
    if (!window)
        return;
    wxAuiPaneInfo& pane = m_manager.GetPane(window);
    if (pane.IsOk())
        hidePane(pane);
}

void talPageArea::closeAll()
{
    wxAuiPaneInfoArray& panes = m_manager.GetAllPanes();
    for (size_t i = 0; i < panes.size(); ++i)
        hidePane(panes[i]);
}
