// The page area of the main window: a plain window whose docking manager shows
// one page at a time, maximised. Journal pages and report pages are its child
// windows; each window ever selected keeps its pane, hidden when another page
// is shown.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include <wx/aui/framemanager.h>
#include <wx/bitmap.h>
#include <wx/window.h>

#include "page/talPageBase.h"

class talPageArea : public wxWindow {
public:
    explicit talPageArea(wxWindow* parent);
    ~talPageArea() override;

    // Shows the window as the only page. A null window with the translated
    // label "Journal" runs command 2107 (the find-entries dialog) instead.
    void selectPage(wxWindow* page, const wxString& label, const wxString& second = wxString(),
                    const wxBitmap& bitmap = wxNullBitmap);
    // The label a page already selected is shown under from now on (a journal renamed).
    void relabel(wxWindow* page, const wxString& label);
    // The window of the first shown pane, or null.
    wxWindow* getCurrentPage() const;
    // The label the page shown was selected with ("" without a page).
    wxString getCurrentLabel() const;
    // The window itself when it is a page, else the page registered for it, or null.
    talPageBase* getPageBase(wxWindow* window) const;
    talPageBase* getCurrentPageBase() const { return getPageBase(getCurrentPage()); }
    // Records the page of a window that is not a page itself (a report page's web view).
    void registerPageBase(wxWindow* window, talPageBase* page);
    // True while the page map holds an entry for that window address.
    bool hasRegisteredPage(const wxWindow* window) const { return m_pageMap.count(const_cast<wxWindow*>(window)) > 0; }

    // Page commands on the page shown; nothing without a page interface.
    void closeCurrent();
    void closePage(wxWindow* window);
    void closeAll();

    wxAuiManager& getWindowManager() { return m_manager; }
    // How the page area runs a command id through the window's dispatch.
    void setCommandRunner(std::function<void(int)> runner) { m_runCommand = std::move(runner); }

private:
    void hidePane(wxAuiPaneInfo& pane);

    wxAuiManager m_manager;
    wxAuiPaneInfo m_centrePane;
    std::unordered_map<wxWindow*, talPageBase*> m_pageMap;
    std::unordered_map<const wxWindow*, wxString> m_labels;
    std::function<void(int)> m_runCommand;
    // Cleared when the area goes, for windows that outlive it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
