#include "online/ui/OrvelFrame.h"

#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/sstream.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>
#include <wx/webview.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "ribbon/ui/wxRibbonMetroArtProvider.h"
#include "online/talClientUI.h"
#include "online/talServer.h"
#include "online/ui/talOnlineImages.h"
#include "online/ui/talWebViewWindows.h"

namespace {

constexpr long talShellRibbonStyle = wxBORDER_NONE | wxRIBBON_BAR_SHOW_PAGE_LABELS | wxRIBBON_BAR_SHOW_PAGE_ICONS |
                                     wxRIBBON_BAR_SHOW_PANEL_EXT_BUTTONS |
                                     wxRIBBON_BAR_SHOW_PANEL_MINIMISE_BUTTONS | wxRIBBON_BAR_SHOW_TOGGLE_BUTTON |
                                     wxRIBBON_BAR_SHOW_HELP_BUTTON;

// Ids below the first one the ribbon takes are the window's fixed commands.
bool isRibbonId(int id)
{
    return id > 20000;
}

void eraseRibbonIds(talSIdMap& map)
{
    for (auto it = map.begin(); it != map.end();) {
        if (isRibbonId(it->first))
            it = map.erase(it);
        else
            ++it;
    }
}

} // namespace

std::function<bool(const wxString&)> OrvelFrame::openInBrowser = [](const wxString& url) {
    return wxLaunchDefaultBrowser(url);
};

// clang-format off
wxBEGIN_EVENT_TABLE(OrvelFrame, wxFrame)
    EVT_CLOSE(OrvelFrame::OnClose)
    EVT_WEBVIEW_NEWWINDOW(wxID_ANY, OrvelFrame::onNewBrowserWindow)
    EVT_WEBVIEW_TITLE_CHANGED(wxID_ANY, OrvelFrame::onTitleChanged)
    EVT_WEBVIEW_ERROR(wxID_ANY, OrvelFrame::onWebError)
    EVT_SIZE(OrvelFrame::onResize)
    EVT_SYS_COLOUR_CHANGED(OrvelFrame::onColorChange)
wxEND_EVENT_TABLE()
// clang-format on

OrvelFrame::OrvelFrame(wxFrame* parent, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame")
{
    SetSize(1024, 630);
    m_sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_sizer);
    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "notebook");
    m_sizer->Add(m_notebook, 1, wxEXPAND);
    Centre(wxBOTH);
    Maximize();
    setupDefaultUI();
    Layout();   // the tab area has its size before the first tab is added
}

OrvelFrame::~OrvelFrame() = default;

void OrvelFrame::SetTitle(const wxString& title)
{
    wxFrame::SetTitle(title);
}

// ---------------------------------------------------------------- tabs

wxWebView* OrvelFrame::addTab(const wxString& url, const wxString& title, bool relative)
{
    wxWebView* view = wxWebView::New();
    if (!view || !openTab(view, url, title, relative, true))
        return nullptr;
    return view;
}

bool OrvelFrame::addTab(wxWebView* view, const wxString& url, const wxString& title, bool relative)
{
    return view && openTab(view, url, title, relative, false);
}

bool OrvelFrame::openTab(wxWebView* view, const wxString& url, const wxString& title, bool relative, bool bridge)
{
    const wxString target = relative ? talGetFullServerAdress(wxString()) + url : url;
    // The agent and the bridge must be in place before the first page loads.
    view->SetUserAgent(talUserAgent);
    if (!view->Create(m_notebook, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition, m_notebook->GetClientSize(),
                      wxBORDER_NONE, "wxWebView")) {
        delete view;
        return false;
    }
    view->SetUserAgent(talUserAgent);
    talRouteNewWindows(view);
    if (bridge)
        view->AddScriptMessageHandler("wx_msg");
    m_notebook->AddPage(view, title.empty() ? talAppName : title, true);
    view->LoadURL(target);
    return true;
}

bool OrvelFrame::closeTab(wxWindow* window)
{
    if (!window)
        return false;
    const int index = m_notebook->FindPage(window);
    // The page goes with its web view: nothing keeps running unseen.
    return index != wxNOT_FOUND && m_notebook->DeletePage(index);
}

void OrvelFrame::closeCurrentTab()
{
    closeTab(m_notebook->GetCurrentPage());
}

void OrvelFrame::closeAllTabs()
{
    m_notebook->DeleteAllPages();
}

wxWebView* OrvelFrame::getCurrentWebview() const
{
    return dynamic_cast<wxWebView*>(m_notebook->GetCurrentPage());
}

// ---------------------------------------------------------------- ribbon

bool OrvelFrame::setupDefaultUI()
{
    if (!talConfigDoc.IsOk()) {
        wxLogMessage("%s", "Fichier de configuration invalide.");
        return false;
    }
    return setupUI(talDefaultMenuData);
}

bool OrvelFrame::setupUI(const wxString& text)
{
    wxXmlDocument doc;
    bool parsed;
    {
        wxLogNull quiet;   // reported below in the program's words
        wxStringInputStream in(text);
        parsed = !text.empty() && doc.Load(in);
    }
    if (!parsed) {
        wxLogError("%s", "E4558 Noeud invailde");
        return false;
    }
    const bool built = setupUI(doc.GetRoot());
    if (built)
        m_uiText = text;
    return built;
}

bool OrvelFrame::setupUI(const wxXmlNode* root)
{
    const wxXmlNode* ui = talFindClientUINode(root);
    return ui && loadUI(ui);
}

bool OrvelFrame::addButton(const wxString& label, const wxString& help, int id, const wxBitmap& bitmap,
                           wxRibbonButtonBar* bar)
{
    if (!bar)
        return false;
    bar->AddButton(id, label, bitmap, help);
    return true;
}

bool OrvelFrame::addDropButton(const wxString& label, const wxString& help, int id, const wxBitmap& bitmap,
                               wxRibbonButtonBar* bar)
{
    if (!bar)
        return false;
    bar->AddDropdownButton(id, label, bitmap, help);
    return true;
}

bool OrvelFrame::loadUI(const wxXmlNode* ui)
{
    if (!ui)
        return false;
    wxWindowUpdateLocker frozen(this);
    if (!m_ribbon) {
        m_ribbon = new wxRibbonBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, talShellRibbonStyle);
        m_ribbon->SetArtProvider(new wxRibbonMetroArtProvider);
        m_sizer->Prepend(m_ribbon, 0, wxEXPAND);
    } else {
        m_ribbon->ClearPages();
    }
    // The entries of earlier builds would point at controls that are gone.
    eraseRibbonIds(m_commands);
    eraseRibbonIds(m_labels);

    const talClientUIPlan plan = talClientUIPlan::read(ui);
    if (plan.hasApp)
        talAppName = plan.app;
    for (const talClientMapEntry& entry : plan.entries) {
        m_commands[entry.id] = entry.command;
        if (entry.hasLabel)
            m_labels[entry.id] = entry.label;
    }

    for (const talClientPage& page : plan.pages) {
        auto* ribbonPage = new wxRibbonPage(m_ribbon, wxID_ANY, page.label, talGetBitmap(page.img));
        for (const talClientPanel& panel : page.panels) {
            long style = wxRIBBON_PANEL_MINIMISE_BUTTON;
            if (panel.extensionButton)
                style |= wxRIBBON_PANEL_EXT_BUTTON;
            auto* ribbonPanel = new wxRibbonPanel(ribbonPage, panel.id, panel.label, talGetBitmap(panel.img),
                                                  wxDefaultPosition, wxDefaultSize, style);
            auto* bar = new wxRibbonButtonBar(ribbonPanel);
            for (const talClientButton& button : panel.buttons) {
                if (button.dropDown)
                    addDropButton(button.label, wxString(), button.id, talGetBitmap(button.img), bar);
                else
                    addButton(button.label, wxString(), button.id, talGetBitmap(button.img), bar);
            }
        }
    }

    // The menu bar mirrors the ribbon for the window's menu events; it is never attached.
    m_menuBar = std::make_unique<wxMenuBar>();
    for (const talClientMenu& menu : plan.menus) {
        auto* pageMenu = new wxMenu(menu.label);
        for (const talClientSubMenu& sub : menu.subMenus) {
            auto* subMenu = new wxMenu(sub.title);
            for (const talClientMenuItem& item : sub.items) {
                auto* menuItem = new wxMenuItem(subMenu, item.id, item.label, wxString());
                menuItem->SetBitmap(talGetBitmap(item.img));
                subMenu->Append(menuItem);
            }
            pageMenu->AppendSubMenu(subMenu, sub.label);
        }
        m_menuBar->Append(pageMenu, menu.label);
    }

    m_ribbon->Realize();
    SendSizeEvent();
    return true;
}

// ---------------------------------------------------------------- events

void OrvelFrame::OnClose(wxCloseEvent& /*event*/)
{
    Destroy();
}

void OrvelFrame::onNewBrowserWindow(wxWebViewEvent& event)
{
    const wxString url = event.GetURL();
    if (talIsOnServerOrigin(url)) {
        const wxString title = url.Contains("pdf") ? wxString(L"Aperçu avant impression") : talAppName;
        addTab(wxWebView::New(), url, title, false);
        return;
    }
    // Pages of other sites are not the program's to show.
    const wxString lower = url.Lower();
    if (lower.StartsWith("http://") || lower.StartsWith("https://"))
        openInBrowser(url);
}

void OrvelFrame::onTitleChanged(wxWebViewEvent& event)
{
    auto* view = dynamic_cast<wxWebView*>(event.GetEventObject());
    if (!view)
        return;
    const int index = m_notebook->FindPage(view);
    if (index == wxNOT_FOUND)
        return;
    const wxString title = event.GetString();
    m_notebook->SetPageText(index, title.empty() || title.Contains("/") ? talAppName : title);
}

void OrvelFrame::onWebError(wxWebViewEvent& /*event*/)
{
    // The tab shows what the engine shows.
}

void OrvelFrame::onResize(wxSizeEvent& event)
{
    if (!m_ribbon) {
        event.Skip();   // the tab area follows the window
        return;
    }
    // Expanding the panels realises the ribbon and lays out the window.
    m_ribbon->ShowPanels(true);
}

void OrvelFrame::onColorChange(wxSysColourChangedEvent& event)
{
    if (m_ribbon) {
        // A new ribbon takes the colours of the new appearance.
        m_sizer->Detach(m_ribbon);
        m_ribbon->Destroy();
        m_ribbon = nullptr;
        if (m_uiText.empty())
            setupDefaultUI();
        else
            setupUI(m_uiText);
    }
    if (wxWebView* view = getCurrentWebview())
        view->Reload();
    event.Skip();
}
