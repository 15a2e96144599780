#include "online/ui/OrvelFrame.h"

#include <algorithm>
#include <map>

#include <webkit2/webkit2.h>

#include <wx/accel.h>
#include <wx/bannerwindow.h>
#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/filepicker.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/notebook.h>
#include <wx/print.h>
#include <wx/recguard.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/sstream.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>
#include <wx/webview.h>
#include <wx/weakref.h>
#include <wx/xml/xml.h>

#include "core/talCalculator.h"
#include "core/talGlobals.h"
#include "core/talTextDirection.h"
#include "core/talTranslate.h"
#include "core/ui/talDialogFit.h"
#include "page/ui/talPdfExport.h"
#include "ribbon/ui/wxRibbonMetroArtProvider.h"
#include "online/talClientUI.h"
#include "online/talClientXml.h"
#include "online/talServer.h"
#include "online/talShellCommands.h"
#include "online/talShellHooks.h"
#include "online/talShellScripts.h"
#include "online/talTicket.h"
#include "online/ui/TicketPrintout.h"
#include "online/ui/talOnlineImages.h"
#include "online/ui/talEngineSession.h"
#include "online/ui/talHttpWait.h"
#include "online/ui/talPageBridge.h"
#include "online/ui/talPageRequests.h"
#include "online/ui/talSetServer.h"
#include "online/ui/talShellDownloads.h"
#include "online/ui/talShellMessages.h"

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

std::function<wxString(wxWindow*)> OrvelFrame::choosePdfFile = [](wxWindow* parent) {
    wxFileDialog dialog(parent, "Exporter en PDF", wxString(), "Export.pdf", "Documents PDF (*.pdf)|*.pdf",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
};

std::function<bool(wxWindow*, wxPrintout&, bool)> OrvelFrame::printTicket = [](wxWindow* parent, wxPrintout& ticket,
                                                                              bool prompt) {
    wxPrinter printer;
    return printer.Print(parent, &ticket, prompt) || wxPrinter::GetLastError() == wxPRINTER_CANCELLED;
};

std::function<void(wxWebView*)> OrvelFrame::printPage = talPrintPage;

// clang-format off
wxBEGIN_EVENT_TABLE(OrvelFrame, wxFrame)
    wx__DECLARE_EVT1(TAL_AFTER_DOWNLOAD_EVENT, wxID_ANY, wxCommandEventHandler(OrvelFrame::onAfterDownload))
    wx__DECLARE_EVT1(TAL_REFUSAL_EVENT, wxID_ANY, wxCommandEventHandler(OrvelFrame::onRefusal))
    EVT_CLOSE(OrvelFrame::OnClose)
    EVT_MENU(wxID_ANY, OrvelFrame::onClicBtn)
    EVT_BUTTON(wxID_ANY, OrvelFrame::onClicBtn)
    EVT_RIBBONBUTTONBAR_CLICKED(wxID_ANY, OrvelFrame::xonClicBtn)
    EVT_RIBBONPANEL_EXTBUTTON_ACTIVATED(wxID_ANY, OrvelFrame::xonClicExtBtn)
    EVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED(wxID_ANY, OrvelFrame::xonClicDropBtn)
    EVT_WEBVIEW_NEWWINDOW(wxID_ANY, OrvelFrame::onNewBrowserWindow)
    EVT_WEBVIEW_TITLE_CHANGED(wxID_ANY, OrvelFrame::onTitleChanged)
    EVT_WEBVIEW_NAVIGATING(wxID_ANY, OrvelFrame::onNavigating)
    EVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED(wxID_ANY, OrvelFrame::onScriptMessage)
    EVT_WEBVIEW_SCRIPT_RESULT(wxID_ANY, OrvelFrame::onScriptResult)
    wx__DECLARE_EVT1(TAL_PDF_SAVED_EVENT, wxID_ANY, wxWebViewEventHandler(OrvelFrame::onPdfSaved))
    EVT_WEBVIEW_ERROR(wxID_ANY, OrvelFrame::onWebError)
    EVT_RIBBONBAR_HELP_CLICK(wxID_ANY, OrvelFrame::onHelp)
    EVT_SIZE(OrvelFrame::onResize)
    EVT_SYS_COLOUR_CHANGED(OrvelFrame::onColorChange)
wxEND_EVENT_TABLE()
// clang-format on

OrvelFrame::OrvelFrame(wxFrame* parent, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame")
{
    SetSize(1024, 630);
    talShowLogInOneBox();
    m_sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_sizer);
    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "notebook");
    m_sizer->Add(m_notebook, 1, wxEXPAND);
    CreateStatusBar(1);   // where the pages' refusals are counted
    Centre(wxBOTH);
    Maximize();
    initAcceleratorTable();
    // Named after the program, before a description from the server renames it.
    m_downloadFolder = talShellDownloadFolder();
    setupDefaultUI();
    Layout();   // the tab area has its size before the first tab is added
    m_refusalsToSay.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { sayRefusals(); });
    m_downloadLimit = talDownloadLimit;
    m_downloads = std::make_unique<talShellDownloads>(
        this, [this](void* engineView) { return tabOf(engineView); }, [this] { return m_downloadFolder; },
        [this] { return m_downloadLimit; });
    m_engineSession = std::make_unique<talEngineSession>([] { return talGetFullServerAdress(wxString()); },
                                                         [this](talEngineSession::Outcome outcome) {
                                                             sayEngineSession(outcome);
                                                         });
    Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
        if (m_engineSession)
            m_engineSession->pageLoaded();
        event.Skip();
    });
}

OrvelFrame::~OrvelFrame() = default;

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
    // Each tab has a process of the engine: past the most, none opens (the
    // display and the memory would run out before the user could close any).
    if (m_notebook->GetPageCount() >= talMostTabs) {
        delete view;
        talRefuse(this, talRefusalKind::tab,
                  wxString::Format(wxString::FromUTF8("Onglet refusé\u00A0: %zu onglets sont déjà ouverts, le "
                                                      "plus que la fenêtre permet. Fermez-en un pour en ouvrir un "
                                                      "autre."),
                                   talMostTabs));
        return false;
    }
    const wxString target = relative ? talGetFullServerAdress(wxString()) + url : url;
    // The agent and the bridge must be in place before the first page loads.
    view->SetUserAgent(talUserAgent);
    // The tab area sizes its pages: a size given here would become the page's
    // least size, leaving no room for the row of tabs.
    if (!view->Create(m_notebook, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition, wxDefaultSize,
                      wxBORDER_NONE, "wxWebView")) {
        delete view;
        talTell(wxLOG_Error, wxString::FromUTF8("L'onglet n'a pas pu s'ouvrir\u00A0: le moteur web n'a pas démarré "
                                                "de processus pour sa page."));
        return false;
    }
    view->SetUserAgent(talUserAgent);
    talRoutePageRequests(view);
    if (bridge)
        talAddPageBridge(view);
    m_notebook->AddPage(view, title.empty() ? talAppName : title, true);
    view->LoadURL(target);
    return true;
}

bool OrvelFrame::closeTab(wxWindow* window)
{
    if (!window || m_notebook->FindPage(window) == wxNOT_FOUND)
        return false;
    // The key or the click that asked may come from that web view's own
    // handler, still on the stack: the tab goes once the event has returned.
    // The page goes with its web view: nothing keeps running unseen.
    CallAfter([this, tab = wxWeakRef<wxWindow>(window)] {
        if (!tab)
            return;
        const int index = m_notebook->FindPage(tab.get());
        if (index != wxNOT_FOUND)
            m_notebook->DeletePage(index);
    });
    return true;
}

void OrvelFrame::closeCurrentTab()
{
    closeTab(m_notebook->GetCurrentPage());
}

void OrvelFrame::closeAllTabs()
{
    // The tabs open now; one opened meanwhile stays.
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i)
        closeTab(m_notebook->GetPage(i));
}

wxWebView* OrvelFrame::getCurrentWebview() const
{
    return dynamic_cast<wxWebView*>(m_notebook->GetCurrentPage());
}

wxWebView* OrvelFrame::tabOf(void* engineView) const
{
    for (size_t i = 0; engineView && i < m_notebook->GetPageCount(); ++i) {
        auto* view = dynamic_cast<wxWebView*>(m_notebook->GetPage(i));
        if (view && view->GetNativeBackend() == engineView)
            return view;
    }
    return nullptr;
}

wxWebView* OrvelFrame::eventView(wxWebViewEvent& event) const
{
    // Script messages and results carry no object, only the view's id.
    if (auto* view = dynamic_cast<wxWebView*>(event.GetEventObject()))
        return m_notebook->FindPage(view) == wxNOT_FOUND ? nullptr : view;
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i) {
        wxWindow* page = m_notebook->GetPage(i);
        if (page->GetId() == event.GetId())
            return dynamic_cast<wxWebView*>(page);
    }
    return nullptr;
}

wxWebView* OrvelFrame::trustedView(wxWebViewEvent& event) const
{
    wxWebView* view = eventView(event);
    if (!view)
        return nullptr;
    if (!talIsOnServerOrigin(view->GetCurrentURL())) {
        wxLogVerbose(L"Réponse ignorée de la page %s, qui n'est pas une page du serveur.", view->GetCurrentURL());
        return nullptr;
    }
    return view;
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
    // An empty or malformed text is reported below in the program's words.
    if (text.empty() || !talReadClientXml(text, doc, false)) {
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
    if (!ui || !talClientUIWithinLimit(ui))
        return false;
    wxWindowUpdateLocker frozen(this);
    if (!m_ribbon) {
        m_ribbon = new wxRibbonBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, talShellRibbonStyle);
        m_ribbon->SetArtProvider(new wxRibbonMetroArtProvider);
        m_sizer->Prepend(m_ribbon, 0, wxEXPAND);
    } else {
        m_ribbon->ClearPages();
    }
    // The entries of earlier builds would point at controls that are gone;
    // their ids serve the new ribbon.
    eraseRibbonIds(m_commands);
    eraseRibbonIds(m_labels);
    m_ribbonIds.release();

    const talClientUIPlan plan = talClientUIPlan::read(ui, m_ribbonIds);
    if (plan.hasApp)
        talAppName = plan.app;
    for (const talClientMapEntry& entry : plan.entries) {
        m_commands[entry.id] = entry.command;
        if (entry.hasLabel)
            m_labels[entry.id] = entry.label;
    }

    // Each picture is read once per build, however many buttons show it.
    std::map<wxString, wxBitmap> pictures;
    auto picture = [&pictures](const wxString& name) -> const wxBitmap& {
        auto found = pictures.find(name);
        if (found == pictures.end())
            found = pictures.emplace(name, talGetBitmap(name)).first;
        return found->second;
    };
    for (const talClientPage& page : plan.pages) {
        auto* ribbonPage = new wxRibbonPage(m_ribbon, wxID_ANY, page.label, picture(page.img));
        for (const talClientPanel& panel : page.panels) {
            long style = wxRIBBON_PANEL_MINIMISE_BUTTON;
            if (panel.extensionButton)
                style |= wxRIBBON_PANEL_EXT_BUTTON;
            auto* ribbonPanel = new wxRibbonPanel(ribbonPage, panel.id, panel.label, picture(panel.img),
                                                  wxDefaultPosition, wxDefaultSize, style);
            auto* bar = new wxRibbonButtonBar(ribbonPanel);
            for (const talClientButton& button : panel.buttons) {
                if (button.dropDown)
                    addDropButton(button.label, wxString(), button.id, picture(button.img), bar);
                else
                    addButton(button.label, wxString(), button.id, picture(button.img), bar);
            }
        }
    }

    m_ribbon->Realize();
    SendSizeEvent();
    return true;
}

// ---------------------------------------------------------------- events

void OrvelFrame::OnClose(wxCloseEvent& /*event*/)
{
    // What the engine does while the window goes is no longer the window's.
    m_engineSession.reset();
    Destroy();
}

void OrvelFrame::onNewBrowserWindow(wxWebViewEvent& event)
{
    const wxString url = event.GetURL();
    // A page of the server in a tab loads as the program asked for it: only
    // the server's documents may ask for one, not a frame of another site
    // inside them.
    if (talIsOnServerOrigin(url) && !talIsOnServerOrigin(event.GetString())) {
        wxLogVerbose(L"Fenêtre refusée : %s n'est pas demandée par une page du serveur.", url);
        return;
    }
    // One click may ask several times (a link and its page's handlers, or a
    // handler asking for fifty windows): one window per click. The same
    // window asked again within a moment, and any other window a gesture asks
    // for less than a second after the gesture's last request with no new
    // press of the user between, open nothing; the next click is a gesture of
    // its own, however soon it comes.
    const wxLongLong now = wxGetLocalTimeMillis();
    const bool gesture = event.GetInt() != 0;
    const bool sameGesture =
        gesture && event.GetExtraLong() == m_lastGesturePress && now - m_lastGestureAt < 1000;
    if (gesture) {
        m_lastGestureAt = now;   // the gesture lasts while its requests keep coming
        m_lastGesturePress = event.GetExtraLong();
    }
    if ((url == m_lastWindowUrl && now - m_lastWindowAt < 2000) || sameGesture)
        return;
    m_lastWindowUrl = url;
    m_lastWindowAt = now;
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
    // A title past what a tab shows is cut: the tab would take the window's width.
    constexpr size_t talTabTitleChars = 60;
    wxString title = event.GetString();
    if (title.length() > talTabTitleChars)
        title = title.Left(talTabTitleChars - 1) + wxString::FromUTF8("…");
    m_notebook->SetPageText(index, title.empty() || title.Contains("/") ? talAppName : title);
}

void OrvelFrame::onWebError(wxWebViewEvent& event)
{
    // Otherwise the tab shows what the engine shows.
    if (event.GetTarget() != talPageProcessEnded)
        return;
    // The tab is blank and its page gone, with what was typed in it: the user
    // is told, and may have the page loaded again.
    wxWebView* ended = eventView(event);
    if (!ended)
        return;
    // Ended again soon after it was loaded again: it would end again.
    constexpr long talRepeatedEndMs = 60000;
    const wxLongLong now = wxGetLocalTimeMillis();
    bool repeated = false;
    for (auto it = m_reloadedAt.begin(); it != m_reloadedAt.end();) {
        if (it->first.get() == ended)
            repeated = now - it->second < talRepeatedEndMs;
        if (!it->first || it->first.get() == ended)
            it = m_reloadedAt.erase(it);
        else
            ++it;
    }
    const wxString title = m_notebook->GetPageText(static_cast<size_t>(m_notebook->FindPage(ended)));
    const wxString why = event.GetInt() == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? wxString(L"mémoire épuisée")
                                                                                   : wxString(L"arrêt du moteur web");
    auto reload = [this, tab = wxWeakRef<wxWebView>(ended), url = event.GetURL()] {
        if (wxWebView* view = tab.get()) {
            m_reloadedAt.emplace_back(view, wxGetLocalTimeMillis());
            view->LoadURL(url);
        }
    };
    if (repeated) {
        m_questions.askNoByDefault(
            L"Page arrêtée",
            wxString::Format(wxString::FromUTF8("La page «\u00A0%s\u00A0» s'arrête à répétition (%s)\u00A0: elle "
                                                "reste arrêtée. Ce qui y était saisi et pas encore enregistré est "
                                                "perdu.\n\nLa recharger peut l'arrêter de nouveau."),
                             title, why),
            "Recharger", wxString::FromUTF8("Laisser arrêtée"), reload);
        return;
    }
    m_questions.ask(L"Page arrêtée",
                    wxString::Format(L"La page « %s » s'est arrêtée (%s) : ce qui y était saisi et pas encore "
                                     L"enregistré est perdu.\n\nVoulez-vous la recharger ?",
                                     title, why),
                    reload);
}

void OrvelFrame::sayEngineSession(talEngineSession::Outcome outcome)
{
    const wxString ended = wxString::FromUTF8("Le moteur web a perdu sa connexion au serveur (son processus réseau "
                                              "s'est arrêté)");
    wxString text;
    switch (outcome) {
    case talEngineSession::Outcome::restored:
        text = ended + wxString::FromUTF8(". Votre session a été rétablie\u00A0: rechargez la page si elle ne "
                                          "répond plus.");
        break;
    case talEngineSession::Outcome::lost:
        text = ended + wxString::FromUTF8(". Votre session n'a pas pu être rétablie en entier\u00A0: si le "
                                          "serveur vous le demande, reconnectez-vous.");
        break;
    case talEngineSession::Outcome::none:
        text = ended + wxString::FromUTF8("\u00A0: rechargez la page si elle ne répond plus.");
        break;
    }
    talRefuse(this, talRefusalKind::session, text);
}

void OrvelFrame::onRefusal(wxCommandEvent& event)
{
    if (m_refusals.note(static_cast<talRefusalKind>(event.GetInt()), event.GetString(),
                        wxGetLocalTimeMillis().GetValue()))
        m_newRefusalToSay = true;
    m_lastRefusal = event.GetString();
    if (!m_refusalsToSay.IsRunning())
        m_refusalsToSay.StartOnce(talRefusalsTogetherMs);
}

void OrvelFrame::sayRefusals()
{
    talShowRefusals(m_refusalNotice, this, m_refusals.summary(), m_newRefusalToSay);
    m_newRefusalToSay = false;
    // Every one counted, said or not.
    SetStatusText(wxString::Format(wxString::FromUTF8("Demandes refusées\u00A0: %zu (la dernière\u00A0: %s)"),
                                   m_refusals.count(), m_lastRefusal.Left(300)));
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
        m_pendingColours = true;
        scheduleRibbon();
    }
    if (wxWebView* view = getCurrentWebview())
        view->Reload();
    event.Skip();
}

void OrvelFrame::showDescription(const wxString& text)
{
    if (m_hasPendingText ? text == m_pendingText : text == m_uiText)
        return;   // that ribbon is built, or about to be
    m_hasPendingText = true;
    m_pendingText = text;
    m_pendingFrom = m_messageFrom;
    scheduleRibbon();
}

void OrvelFrame::scheduleRibbon()
{
    if (m_ribbonCallQueued)
        return;
    m_ribbonCallQueued = true;
    // Never under the control that asked for it: its handler is still running.
    CallAfter(&OrvelFrame::buildPendingRibbon);
}

bool OrvelFrame::ribbonPending() const
{
    return m_pendingColours || m_hasPendingText;
}

void OrvelFrame::buildPendingRibbon()
{
    m_ribbonCallQueued = false;
    if (m_runningCommands > 0)
        return;   // the command's end schedules it again
    // What the build logs (a description refused, a missing attribute) shows at once.
    struct ShowLog {
        ~ShowLog() { talShowLogNow(); }
    } showLog;
    const bool recolour = m_pendingColours && m_ribbon;
    m_pendingColours = false;
    if (recolour) {
        m_sizer->Detach(m_ribbon);
        m_ribbon->Destroy();
        m_ribbon = nullptr;
    }
    if (m_hasPendingText) {
        m_hasPendingText = false;
        bool built = false;
        // A page may send the same broken text again and again: its error is told once.
        tellPageErrors(m_pendingFrom.get(), [&] {
            wxXmlDocument doc;
            built = talReadClientXml(m_pendingText, doc, true) && setupUI(doc.GetRoot());
        });
        if (built)
            m_uiText = m_pendingText;
        m_pendingText.clear();
        if (built || !recolour)
            return;   // built, or the ribbon stays as it was
    }
    if (!recolour)
        return;
    // The ribbon of the current text in the new colours.
    if (m_uiText.empty())
        setupDefaultUI();
    else
        setupUI(m_uiText);
}

// ---------------------------------------------------------------- commands

void OrvelFrame::initAcceleratorTable()
{
    std::vector<wxAcceleratorEntry> entries;
    for (const talShellAccelerator& a : talShellAccelerators()) {
        int flags = wxACCEL_NORMAL;
        if (a.ctrl)
            flags |= wxACCEL_CTRL;
        if (a.shift)
            flags |= wxACCEL_SHIFT;
        entries.emplace_back(flags, a.key, a.id);
        m_commands[a.id] = a.command;
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void OrvelFrame::clicBtn(int id)
{
    const wxString command = talSIdLookup(m_commands, id);
    if (command.empty())
        return;
    {
        // A command of the window is running: the ribbon stays as it is meanwhile.
        wxRecursionGuard running(m_runningCommands);
        runCommand(command, talSIdLookup(m_labels, id));
    }
    talShowLogNow();   // what the command logged
    if (m_runningCommands == 0 && ribbonPending())
        scheduleRibbon();
}

void OrvelFrame::runCommand(const wxString& command, const wxString& label)
{
    using A = talShellAction;
    switch (talClassifyShellCommand(command)) {
    case A::none: break;
    case A::showPage: showPage(command, label); break;
    case A::openDialog: clicOnLink(command, label); break;
    case A::addTab: addTab(wxString(), wxString(), true); break;
    case A::calculator: clicCalcBtn(); break;
    case A::closeCurrentTab: closeCurrentTab(); break;
    case A::closeAllTabs: closeAllTabs(); break;
    case A::cut: cutText(); break;
    case A::copy: copyText(); break;
    case A::paste: pasteText(); break;
    case A::help: showDoc(); break;
    case A::print: clicPrintBtn(); break;
    case A::printPdf: clicPrintPdfBtn(); break;
    case A::setup: clicSetupBtn(); break;
    case A::cleanCache: clicCleanCacheBtn(); break;
    case A::cleanClientCache: clicCleanClientCacheBtn(); break;
    case A::language: clicLanguageBtn(); break;
    case A::startServer: startServer(false); break;
    case A::updateServer: updateServer(); break;
    case A::stopServer: stopServer(); break;
    case A::changeServer: setServer(this, talServerAddress); break;
    case A::configBackup: configBackup(); break;
    case A::exportData: exportation(true); break;
    case A::restore: restoration(); break;
    }
}

void OrvelFrame::onClicBtn(wxCommandEvent& event)
{
    // A command runs once: handled here, its event goes no further. Passed
    // on, the toolkit would send a key's command again as a button, and again
    // from each window between the page that has the focus and this one.
    if (talSIdLookup(m_commands, event.GetId()).empty()) {
        event.Skip();   // none of the window's: another handler's
        return;
    }
    clicBtn(event.GetId());
}

void OrvelFrame::xonClicBtn(wxRibbonButtonBarEvent& event)
{
    onClicBtn(event);
}

void OrvelFrame::xonClicExtBtn(wxRibbonPanelEvent& event)
{
    onClicBtn(event);   // the panel's id
}

void OrvelFrame::xonClicDropBtn(wxRibbonButtonBarEvent& event)
{
    onClicBtn(event);   // the drop-down part runs the button's own command; no menu is shown
}

void OrvelFrame::onHelp(wxRibbonBarEvent& event)
{
    showDoc();
    event.Skip();
}

wxWebView* OrvelFrame::runInCurrentTab(const wxString& script, const wxString& path, const wxString& label)
{
    wxWebView* view = getCurrentWebview();
    if (!view) {
        addTab(path, label, true);
        return nullptr;
    }
    view->SetUserAgent(talUserAgent);
    view->RunScriptAsync(script);   // the result comes back as onScriptResult
    return view;
}

void OrvelFrame::showPage(const wxString& path, const wxString& label)
{
    wxWebView* view = runInCurrentTab(talPageScript(path), path, label);
    if (view && talDebuging) {
        view->EnableAccessToDevTools(true);
        webkit_web_inspector_show(webkit_web_view_get_inspector(static_cast<WebKitWebView*>(view->GetNativeBackend())));
    }
}

void OrvelFrame::clicOnLink(const wxString& link, const wxString& label)
{
    runInCurrentTab(talDialogScript(link), link, label);
}

void OrvelFrame::showDoc()
{
    showPage("/documentation/fr/manuel", "Manuel d'utilisation");
}

void OrvelFrame::print(bool pdf)
{
    wxWebView* view = getCurrentWebview();
    if (!view)
        return;
    if (!pdf) {
        printPage(view);
        return;
    }
    const wxString path = choosePdfFile(this);
    if (!path.empty())
        talPrintWebViewToPdf(view, path);   // reported by onPdfSaved
}

void OrvelFrame::clicPrintBtn()
{
    print(false);
}

void OrvelFrame::clicPrintPdfBtn()
{
    print(true);
}

void OrvelFrame::cutText()
{
    if (wxWebView* view = getCurrentWebview(); view && view->CanCut())
        view->Cut();
}

void OrvelFrame::copyText()
{
    if (wxWebView* view = getCurrentWebview(); view && view->CanCopy())
        view->Copy();
}

void OrvelFrame::pasteText()
{
    if (wxWebView* view = getCurrentWebview(); view && view->CanPaste())
        view->Paste();
}

void OrvelFrame::clicCalcBtn()
{
    if (!talStartCalculator())
        talTell(wxLOG_Message, talNoCalculatorMessage());
}

void OrvelFrame::clicSetupBtn()
{
    // The books are the server's: nothing of them is kept here to maintain.
    talTell(wxLOG_Message, L"Il n'y a pas de maintenance à faire sur cet ordinateur : les données sont tenues par le "
                           L"serveur. Pour vider le cache de l'application, utilisez Ctrl+L.");
}

void OrvelFrame::cleanCaches(bool server)
{
    if (server)
        clearServerCache();
    clearClientCache("erp");
    // The engine's caches of the server's pages; the session (cookies) stays.
    WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(webkit_web_context_get_default());
    webkit_website_data_manager_clear(
        data, static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE), 0,
        nullptr, nullptr, nullptr);
    talTell(wxLOG_Message, L"Le nettoyage du cache est terminé.");
}

void OrvelFrame::clicCleanCacheBtn()
{
    cleanCaches(true);
}

void OrvelFrame::clicCleanClientCacheBtn()
{
    cleanCaches(false);
}

void OrvelFrame::clicLanguageBtn()
{
    // Only the languages whose texts are installed; the current one chosen.
    const talLanguageChoice choice = talInstalledLanguageChoice();
    if (choice.names.empty())
        return;
    // French keys: with a language whose texts are not installed, the French shows, not the English keys.
    wxSingleChoiceDialog dialog(this, talXTranslate(L"Veuillez choisir une langue puis redémarrer le logiciel"),
                                talXTranslate(L"Changement de langue"), choice.names);
    dialog.SetSelection(choice.current);
    talShowEveryItem(dialog);
    if (dialog.ShowModal() != wxID_OK || dialog.GetSelection() < 0)
        return;
    talCurrentLanguage = choice.languages[static_cast<size_t>(dialog.GetSelection())].code;
    if (wxConfigBase* config = wxConfigBase::Get()) {
        config->Write("locale", talCurrentLanguage);
        config->Flush();
    }
}

void OrvelFrame::configBackup()
{
    wxDialog dialog(this, wxID_ANY, talXTranslate("Sauvegarde automatique"), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE, "dialog");
    auto* banner = new wxBannerWindow(&dialog, wxTOP);
    banner->SetText(talXTranslate("Configuration des sauvegardes"),
                    talXTranslate(L"Veuillez préciser la périodicité et le repertoire de sauvegarde."));
    const wxColour plain = wxSystemSettings::GetAppearance().IsDark() ? *wxBLACK : *wxWHITE;
    banner->SetGradient(plain, plain);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    auto* interval = new wxSpinCtrlDouble(&dialog, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                          wxSP_ARROW_KEYS, 0, 999, talBackupTime, 1, "wxSpinCtrlDouble");
    auto* folder = new wxDirPickerCtrl(&dialog, wxID_ANY, talBackupDir, "Select a directory", wxDefaultPosition,
                                       wxDefaultSize, wxDIRP_DIR_MUST_EXIST, wxDefaultValidator, "dirpicker");
    const wxSizerFlags cell = wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 5);
    grid->Add(new wxStaticText(&dialog, wxID_ANY, "Intervalle en heure:"), cell);
    grid->Add(interval, cell);
    grid->Add(new wxStaticText(&dialog, wxID_ANY, "Repertoire de sauvegarde:"), cell);
    grid->Add(folder, cell);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(banner, 1, wxEXPAND);
    sizer->Add(grid, wxSizerFlags().Expand().Border(wxALL, 5));
    // The program keeps these settings for the server; it runs no backup itself.
    sizer->Add(new wxStaticText(&dialog, wxID_ANY,
                                L"Ces réglages sont enregistrés pour le serveur, qui effectue les sauvegardes."),
               wxSizerFlags().Border(wxALL, 5));
    sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Right());
    dialog.SetSizerAndFit(sizer);
    dialog.Centre(wxBOTH);
    if (dialog.ShowModal() != wxID_OK)
        return;
    talBackupDir = folder->GetPath();
    talBackupTime = interval->GetValue();
    if (wxConfigBase* config = wxConfigBase::Get()) {
        config->Write("backup_dir", talBackupDir);
        config->Write("backup_time", talBackupTime);
        config->Flush();
    }
}

// ---------------------------------------------------------------- bridge

void OrvelFrame::onNavigating(wxWebViewEvent& event)
{
    const wxString url = event.GetURL();
    if (!talAddressNamesAPlainFile(url)) {
        // Were it a download, the engine would name the file outside any
        // folder and abort on it.
        event.Veto();
        talRefuse(this, talRefusalKind::address, talNoFileAddressRefusal(url));
        return;
    }
    if (!talIsFetchedNavigation(url))
        return;
    // A page of the server, a file of the server, asked for by a document of
    // the server (a frame of another site inside the page would otherwise
    // choose what the page takes): the request goes, and its answer says
    // which frame and which document asked.
    if (!talIsOnServerOrigin(url)) {
        event.Veto();
        wxLogVerbose(L"Adresse ignorée : %s n'est pas sur le serveur.", url);
        return;
    }
    if (!talIsOnServerOrigin(event.GetString())) {
        event.Veto();
        wxLogVerbose(L"Adresse ignorée : %s n'est pas demandée par une page du serveur.", url);
        return;
    }
    if (event.GetInt() == talBeforeRequest)
        return;
    // What a frame inside the page asked for (a sandboxed one names the page
    // as its referrer) is dropped.
    if (!talIsFetchAskedByServerPage({event.GetTarget(), event.GetString()}, event.GetInt() == talAnswerForMainFrame)) {
        event.Veto();
        wxLogVerbose(L"Adresse ignorée : %s n'est pas demandée par la page du serveur elle-même.", url);
        return;
    }
    // A text file is downloaded: read back when its name is a ticket's,
    // saved and kept otherwise.
    if (!url.EndsWith("client-c.xml"))
        return;
    // A description: the page that asked fetches it and posts the text back.
    event.Veto();
    // Once the engine has dropped the answer: dropping it stops what the page is loading.
    if (wxWebView* view = trustedView(event)) {
        CallAfter([tab = wxWeakRef<wxWebView>(view), url] {
            if (wxWebView* shown = tab.get())
                shown->RunScriptAsync(talFetchScript(url));
        });
    }
}

bool OrvelFrame::isHeard(wxWebView* view) const
{
    for (const wxWeakRef<wxWebView>& muted : m_mutedPages) {
        if (muted.get() == view)
            return false;
    }
    return true;
}

void OrvelFrame::tellPageErrors(wxWebView* from, const std::function<void()>& work)
{
    // Past the boxes of a minute, the user may stop listening to the page.
    if (!m_pageErrors.run(work) || !from)
        return;
    for (const wxWeakRef<wxWebView>& asked : m_askedToMute) {
        if (asked.get() == from)
            return;
    }
    m_askedToMute.emplace_back(from);
    const int index = m_notebook->FindPage(from);
    const wxString title = index == wxNOT_FOUND ? from->GetCurrentURL() : m_notebook->GetPageText(index);
    m_questions.ask(L"Erreurs répétées",
                    wxString::Format(L"La page « %s » envoie des erreurs sans arrêt.\n\nVoulez-vous ne plus écouter "
                                     L"cette page ? Ses messages seront ignorés jusqu'à la fermeture de l'onglet.",
                                     title),
                    [this, page = wxWeakRef<wxWebView>(from)] {
                        if (page)
                            m_mutedPages.push_back(page);
                    });
}

void OrvelFrame::onScriptMessage(wxWebViewEvent& event)
{
    wxWebView* view = trustedView(event);
    if (!view || !isHeard(view))
        return;
    if (event.GetInt() == talPageTextTooLarge) {
        // Refused by its length, as a page may send it again and again.
        tellPageErrors(view, [] { wxLogError("%s", talClientTextTooLargeMessage()); });
        return;
    }
    m_messageFrom = view;
    onAfterDownload(wxString(), event.GetString());
    m_messageFrom = nullptr;
}

void OrvelFrame::onScriptResult(wxWebViewEvent& event)
{
    if (event.IsError()) {
        wxLogVerbose(L"Échec d'un script de la page : %s", event.GetString());
        return;
    }
    const wxString result = event.GetString();
    if (talIsIgnoredScriptResult(result))
        return;
    wxWebView* view = trustedView(event);
    if (!view || !isHeard(view))
        return;
    wxLogVerbose("Reponse recu: %s", result);
    m_messageFrom = view;
    onAfterDownload(wxString(), result);
    m_messageFrom = nullptr;
}

void OrvelFrame::onAfterDownload(const wxString& path, const wxString& content,
                                 std::shared_ptr<const talTicketLayout> ticket)
{
    const talDownloadKind kind = talDownloadKindOf(path);
    if (kind == talDownloadKind::clientDescription) {
        showDescription(content);
        return;
    }
    if (kind == talDownloadKind::other)
        return;
    if (!ticket)
        ticket = std::make_shared<const talTicketLayout>(talReadTicket(content));
    if (kind == talDownloadKind::ticketPreview)
        previewTicket(ticket);
    else
        printTickets(ticket);
}

void OrvelFrame::previewTicket(const std::shared_ptr<const talTicketLayout>& ticket)
{
    // One after the other, in one window: the last ticket shows.
    m_ticketPrints.run([this, ticket] {
        const wxImage logo = talFetchTicketLogo(this, *ticket);
        if (wxWindow* shown = m_ticketPreview.get())
            shown->Destroy();
        auto* preview = new wxPrintPreview(new TicketPrintout(ticket, logo), new TicketPrintout(ticket, logo));
        auto* frame = new wxPreviewFrame(preview, this, L"Aperçu du ticket", wxDefaultPosition, wxDefaultSize,
                                         wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, "frame");
        frame->Centre(wxBOTH);
        frame->Initialize();
        frame->Show();
        m_ticketPreview = frame;
    });
}

void OrvelFrame::printTickets(const std::shared_ptr<const talTicketLayout>& ticket)
{
    // One at a time: a ticket that comes while another is printing (its
    // dialog open) waits for it.
    m_ticketPrints.run([this, ticket] {
        // A ticket of many rows goes on many pages: the user says whether to print it.
        const size_t rows = ticket->articles.size();
        if (rows > talTicketRowsWithoutQuestion) {
            wxMessageDialog question(this,
                                     talWrapToScreen(wxString::Format(L"Ce ticket compte %zu lignes d'articles et "
                                                                      L"s'imprimera sur plusieurs pages.\n\n"
                                                                      L"Voulez-vous l'imprimer ?",
                                                                      rows)),
                                     L"Impression du ticket", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxCENTRE);
            if (question.ShowModal() != wxID_YES)
                return;
        }
        TicketPrintout printout(ticket, talFetchTicketLogo(this, *ticket));
        const bool prompt = !printout.printWithoutDialog();
        // Without a printer, printing without the dialog would wait for one forever.
        if (!prompt && !talPrinterInstalled())
            talTell(wxLOG_Error, wxString::FromUTF8("Le ticket n'est pas imprimé : aucune imprimante n'est installée "
                                                    "sur cet ordinateur."));
        else if (!printTicket(this, printout, prompt))
            talTell(wxLOG_Error, wxString::FromUTF8("L'impression du ticket a échoué."));
        talShowLogNow();
    });
}

void OrvelFrame::announceSavedFile(const wxString& path)
{
    m_savedFiles.push_back(path);
    if (m_savedFiles.size() > 1)
        return;   // told with the first, whose turn has not come
    m_questions.inTurn([this](const talYesNoAsker& ask) {
        const std::vector<wxString> saved = std::move(m_savedFiles);
        m_savedFiles.clear();
        if (saved.size() == 1) {
            talAnnounceSavedFile(saved.front(), talIsDataFile(saved.front()), ask);
            return;
        }
        // Thirty files are one summary, not thirty questions.
        const talSavedFiles summary = talSummariseSavedFiles(saved);
        if (summary.folder.empty() || std::none_of(saved.begin(), saved.end(), talIsDataFile)) {
            talTell(wxLOG_Message, summary.text);
            return;
        }
        ask(wxString::FromUTF8("Téléchargements terminés"),
            summary.text + wxString::FromUTF8("\n\nVoulez-vous ouvrir le dossier\u00A0?"),
            [folder = summary.folder] { talOpenSavedFile(folder); });
    });
}

talYesNoAsker OrvelFrame::askInTurn()
{
    return [this](const wxString& caption, const wxString& text, std::function<void()> onYes) {
        m_questions.ask(caption, text, std::move(onYes));
    };
}

void OrvelFrame::onAfterDownload(wxCommandEvent& event)
{
    const wxString path = event.GetString();
    const auto kind = static_cast<talDownloadKind>(event.GetInt());
    if (kind == talDownloadKind::other) {
        announceSavedFile(path);
        return;
    }
    // A description or a ticket is a text of at most talClientTextLimit bytes,
    // as a page's message is: a larger file is not read. The read, and a
    // ticket's reading into rows, run off the window's thread, and the user
    // may give up on a file slow to come: given up, nothing of it is used.
    const bool isTicket = kind != talDownloadKind::clientDescription;
    wxString content;
    std::shared_ptr<const talTicketLayout> ticket;
    talReadBackOutcome outcome = talReadBackOutcome::cancelled;
    const bool waited = talRunWithWait(
        this, wxString::FromUTF8("Lecture du fichier"),
        wxString::FromUTF8("Lecture de ") + talQuoted(wxFileName(path).GetFullName()) + wxString::FromUTF8("…"),
        [&](std::atomic<bool>& cancel) {
            outcome = talReadBackText(path, cancel, content);
            if (outcome == talReadBackOutcome::read && isTicket && !cancel)
                ticket = std::make_shared<const talTicketLayout>(talReadTicket(content, &cancel));
        });
    if (!waited || outcome == talReadBackOutcome::cancelled) {
        talRemoveReadBack(path);
        return;
    }
    // A file that cannot be used is kept where the user finds it, and said.
    const auto keep = [&path](const wxString& why) {
        const wxFileName kept(talKeepReadBack(path));
        talTell(wxLOG_Error, why + wxString::FromUTF8("\n\nLe fichier est conservé dans le dossier ") +
                                 talQuoted(kept.GetPath()) + " sous le nom " + talQuoted(kept.GetFullName()) + ".");
    };
    if (outcome == talReadBackOutcome::tooLarge) {
        keep(talClientTextTooLargeMessage());
        return;
    }
    if (outcome == talReadBackOutcome::unreadable) {
        keep(wxString::FromUTF8("Le fichier ") + talQuoted(wxFileName(path).GetFullName()) +
             wxString::FromUTF8(" n'a pas pu être lu."));
        return;
    }
    if (kind == talDownloadKind::clientDescription && !talIsClientDescription(content)) {
        keep(talQuoted(wxFileName(path).GetFullName()) +
             wxString::FromUTF8(" n'est pas une description de l'interface que le programme puisse lire."));
        return;
    }
    talRemoveReadBack(path);
    onAfterDownload(path, content, ticket);
}

void OrvelFrame::onPdfSaved(wxWebViewEvent& event)
{
    talAnnouncePdfSaved(event, askInTurn());
}
