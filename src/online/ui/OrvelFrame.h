// The web shell: the one window of the online mode. A ribbon that the
// server's client UI description describes, over a notebook whose pages are
// web views on the server's web application.
#pragma once

#include <functional>
#include <memory>

#include <wx/frame.h>
#include <wx/string.h>

#include "ribbon/talSIdMap.h"

class wxBoxSizer;
class wxMenuBar;
class wxNotebook;
class wxRibbonBar;
class wxRibbonButtonBar;
class wxSysColourChangedEvent;
class wxWebView;
class wxWebViewEvent;
class wxXmlNode;

class OrvelFrame : public wxFrame {
public:
    OrvelFrame(wxFrame* parent, const wxString& title);
    ~OrvelFrame() override;

    // A new selected tab on the URL (after the full server address when
    // relative), titled `title` or the application's name. Its pages may post
    // messages to "wx_msg".
    wxWebView* addTab(const wxString& url, const wxString& title, bool relative);
    // The same with a web view made by wxWebView::New() and not created yet;
    // its pages get no "wx_msg".
    bool addTab(wxWebView* view, const wxString& url, const wxString& title, bool relative);
    // Closes the tab of that window and destroys its web view.
    bool closeTab(wxWindow* window);
    void closeCurrentTab();
    void closeAllTabs();
    // The current tab's web view, null without one.
    wxWebView* getCurrentWebview() const;

    void SetTitle(const wxString& title) override;

    // The ribbon of the last description fetched (talDefaultMenuData).
    bool setupDefaultUI();
    // The ribbon of a description text; on success the text becomes the current UI text.
    bool setupUI(const wxString& text);
    // The ribbon of the root > main > ui element of a description.
    bool setupUI(const wxXmlNode* root);
    // Builds the ribbon, the hidden menu bar and the command and label maps.
    bool loadUI(const wxXmlNode* ui);

    wxRibbonBar* getRibbon() const { return m_ribbon; }
    wxMenuBar* getHiddenMenuBar() const { return m_menuBar.get(); }
    wxNotebook* getNotebook() const { return m_notebook; }
    const talSIdMap& getCommandMap() const { return m_commands; }
    const talSIdMap& getLabelMap() const { return m_labels; }
    const wxString& getCurrentUIText() const { return m_uiText; }

    // Where a page's window on another site is shown: the desktop's browser.
    // Tests put a recorder in its place.
    static std::function<bool(const wxString&)> openInBrowser;

protected:
    void OnClose(wxCloseEvent& event);
    void onNewBrowserWindow(wxWebViewEvent& event);
    void onTitleChanged(wxWebViewEvent& event);
    void onWebError(wxWebViewEvent& event);
    void onResize(wxSizeEvent& event);
    void onColorChange(wxSysColourChangedEvent& event);

private:
    bool openTab(wxWebView* view, const wxString& url, const wxString& title, bool relative, bool bridge);
    bool addButton(const wxString& label, const wxString& help, int id, const wxBitmap& bitmap,
                   wxRibbonButtonBar* bar);
    bool addDropButton(const wxString& label, const wxString& help, int id, const wxBitmap& bitmap,
                       wxRibbonButtonBar* bar);

    wxNotebook* m_notebook = nullptr;
    wxBoxSizer* m_sizer = nullptr;
    talSIdMap m_commands;
    talSIdMap m_labels;
    wxRibbonBar* m_ribbon = nullptr;
    std::unique_ptr<wxMenuBar> m_menuBar;   // built beside the ribbon, never shown
    wxString m_uiText;

    wxDECLARE_EVENT_TABLE();
};
