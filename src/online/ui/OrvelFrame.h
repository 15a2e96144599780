// The web shell: the one window of the online mode. A ribbon that the
// server's client UI description describes, over a notebook whose pages are
// web views on the server's web application.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/longlong.h>
#include <wx/recguard.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/webview.h>

#include "core/talOneAtATime.h"
#include "online/ui/talEngineSession.h"
#include "online/ui/talShellMessages.h"
#include "page/ui/talSavedFile.h"
#include "ribbon/talButtonIds.h"
#include "ribbon/talSIdMap.h"

class talShellDownloads;
class wxBoxSizer;
class wxNotebook;
struct talTicketLayout;
class wxPrintout;
class wxRibbonBar;
class wxRibbonBarEvent;
class wxRibbonButtonBar;
class wxRibbonButtonBarEvent;
class wxRibbonPanelEvent;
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
    // Closes the tab of that window and destroys its web view, once the event
    // that asked has returned; false when the window is no tab.
    bool closeTab(wxWindow* window);
    void closeCurrentTab();
    void closeAllTabs();
    // The current tab's web view, null without one.
    wxWebView* getCurrentWebview() const;

    // The ribbon of the last description fetched (talDefaultMenuData).
    bool setupDefaultUI();
    // The ribbon of a description text; on success the text becomes the current UI text.
    bool setupUI(const wxString& text);
    // The ribbon of the root > main > ui element of a description.
    bool setupUI(const wxXmlNode* root);
    // Builds the ribbon and the command and label maps.
    bool loadUI(const wxXmlNode* ui);
    // The ribbon of a description that came from the server after the window
    // opened: built once the event that brought it has returned and no ribbon
    // command (with its dialogs) is running; until then the latest one waits.
    void showDescription(const wxString& text);

    // Runs the command of an id: a server page ("/..."), a page dialog
    // ("#...") or a keyword; an id without command does nothing.
    void clicBtn(int id);
    // The ten fixed accelerators and their commands.
    void initAcceleratorTable();

    // A server page in the current tab through the page's getPage, or a new tab on it.
    void showPage(const wxString& path, const wxString& label);
    // A page dialog in the current tab through the page's showDialog, or a new tab on it.
    void clicOnLink(const wxString& link, const wxString& label);
    // What a page or a download brought: a client UI description rebuilds the
    // ribbon, a ticket file is previewed or printed (by the path's ending),
    // as `ticket` reads it when given (read from `content` otherwise).
    void onAfterDownload(const wxString& path, const wxString& content,
                         std::shared_ptr<const talTicketLayout> ticket = nullptr);

    void showDoc();
    void print(bool pdf);
    void clicPrintBtn();
    void clicPrintPdfBtn();
    void cutText();
    void copyText();
    void pasteText();
    void clicCalcBtn();
    void clicSetupBtn();
    void clicCleanCacheBtn();
    void clicCleanClientCacheBtn();
    void clicLanguageBtn();
    void configBackup();

    // Where downloads are saved (the application's folder in the user's downloads).
    void setDownloadFolder(const wxString& folder) { m_downloadFolder = folder; }
    const wxString& getDownloadFolder() const { return m_downloadFolder; }
    // The most bytes a download may hold (talDownloadLimit).
    void setDownloadLimit(unsigned long long bytes) { m_downloadLimit = bytes; }

    wxRibbonBar* getRibbon() const { return m_ribbon; }
    wxNotebook* getNotebook() const { return m_notebook; }
    const talSIdMap& getCommandMap() const { return m_commands; }
    const talSIdMap& getLabelMap() const { return m_labels; }
    const wxString& getCurrentUIText() const { return m_uiText; }
    // The session with the server the window keeps beside the engine's; null
    // once the window closes.
    const talEngineSession* getEngineSession() const { return m_engineSession.get(); }

    // Where a page's window on another site is shown: the desktop's browser.
    // Tests put a recorder in its place.
    static std::function<bool(const wxString&)> openInBrowser;
    // The file the current page is saved to as PDF ("Exporter en PDF"), empty
    // when cancelled. Tests put an answer in its place.
    static std::function<wxString(wxWindow*)> choosePdfFile;
    // How a ticket goes to paper: the desktop's printer, through the print
    // dialog when `prompt`; false when printing failed. Tests print into a file.
    static std::function<bool(wxWindow*, wxPrintout&, bool prompt)> printTicket;
    // How the current page goes to paper: the engine's print dialog. Tests
    // count the dialogs in its place.
    static std::function<void(wxWebView*)> printPage;

protected:
    void onClicBtn(wxCommandEvent& event);
    void xonClicBtn(wxRibbonButtonBarEvent& event);
    void xonClicExtBtn(wxRibbonPanelEvent& event);
    void xonClicDropBtn(wxRibbonButtonBarEvent& event);
    void onHelp(wxRibbonBarEvent& event);
    void onNavigating(wxWebViewEvent& event);
    void onScriptMessage(wxWebViewEvent& event);
    void onScriptResult(wxWebViewEvent& event);
    void onPdfSaved(wxWebViewEvent& event);
    void onAfterDownload(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void onNewBrowserWindow(wxWebViewEvent& event);
    void onTitleChanged(wxWebViewEvent& event);
    void onWebError(wxWebViewEvent& event);
    // A refusal (TAL_REFUSAL_EVENT): kept, and said in the window of refusals
    // with those that come within talRefusalsTogetherMs.
    void onRefusal(wxCommandEvent& event);
    void onResize(wxSizeEvent& event);
    void onColorChange(wxSysColourChangedEvent& event);

private:
    // The tab an event of a web view comes from.
    wxWebView* eventView(wxWebViewEvent& event) const;
    // The same, only when its page is on the server's origin.
    wxWebView* trustedView(wxWebViewEvent& event) const;
    wxWebView* tabOf(void* engineView) const;
    void runCommand(const wxString& command, const wxString& label);
    // False once the user chose not to listen to that page any more.
    bool isHeard(wxWebView* view) const;
    // Tells what the work logs about a page's text, within the boxes a minute
    // allows; past them, offers once to stop listening to the page.
    void tellPageErrors(wxWebView* from, const std::function<void()>& work);
    // The most article rows a ticket prints without a question (some three pages of A4).
    static constexpr size_t talTicketRowsWithoutQuestion = 80;
    // Prints the ticket, after those already waiting; one of more rows only
    // when the user says so (« Non » by default).
    void printTickets(const std::shared_ptr<const talTicketLayout>& ticket);
    // Shows the ticket in the ticket preview window, in place of the one shown.
    void previewTicket(const std::shared_ptr<const talTicketLayout>& ticket);
    // Says where a download was saved and, for a data file, offers to open
    // it, in turn with the window's questions; the files saved while one is
    // open are told together after it.
    void announceSavedFile(const wxString& path);
    // The window's questions, asked one at a time.
    talYesNoAsker askInTurn();
    void cleanCaches(bool server);
    // Runs a page script in the current tab, or opens a tab on the path when
    // there is none (null then).
    wxWebView* runInCurrentTab(const wxString& script, const wxString& path, const wxString& label);
    bool openTab(wxWebView* view, const wxString& url, const wxString& title, bool relative, bool bridge);
    bool addButton(const wxString& label, const wxString& help, int id, const wxBitmap& bitmap,
                   wxRibbonButtonBar* bar);
    bool addDropButton(const wxString& label, const wxString& help, int id, const wxBitmap& bitmap,
                       wxRibbonButtonBar* bar);
    // A ribbon rebuild waiting for the window to be free of ribbon commands.
    void scheduleRibbon();
    bool ribbonPending() const;
    void buildPendingRibbon();

    wxNotebook* m_notebook = nullptr;
    wxBoxSizer* m_sizer = nullptr;
    talSIdMap m_commands;
    talSIdMap m_labels;
    talButtonIds m_ribbonIds;   // the ids of the ribbon shown
    wxRibbonBar* m_ribbon = nullptr;
    wxString m_uiText;
    wxRecursionGuardFlag m_runningCommands = 0;   // ribbon, menu and key commands on the stack
    bool m_pendingColours = false;   // a new ribbon for new system colours
    bool m_hasPendingText = false;   // a description to build
    wxString m_pendingText;
    bool m_ribbonCallQueued = false;
    wxString m_downloadFolder;
    unsigned long long m_downloadLimit;
    std::unique_ptr<talShellDownloads> m_downloads;
    std::unique_ptr<talEngineSession> m_engineSession;
    talOneAtATime m_ticketPrints;   // in the order the tickets came
    wxWeakRef<wxWindow> m_ticketPreview;
    talQuestions m_questions{this};
    std::vector<wxString> m_savedFiles;   // downloads saved and not told yet
    talToldOnceWhileRepeated m_pageErrors;   // what a page's texts cause
    wxWeakRef<wxWebView> m_messageFrom;       // the page whose text is being handled
    wxWeakRef<wxWebView> m_pendingFrom;       // the page of the description waiting
    std::vector<wxWeakRef<wxWebView>> m_mutedPages;    // pages the user no longer listens to
    std::vector<wxWeakRef<wxWebView>> m_askedToMute;   // asked once per page
    // The refusals that come within this long of one another are said
    // together: a page that asks thousands of times in a moment lays the
    // window out a few times, not thousands.
    static constexpr int talRefusalsTogetherMs = 250;
    // Says that the engine's network process ended, and what became of the
    // session, in the window of refusals.
    void sayEngineSession(talEngineSession::Outcome outcome);
    // Says the refusals kept in the window of refusals and the status line.
    void sayRefusals();
    talRefusalRecord m_refusals;
    wxWeakRef<wxWindow> m_refusalNotice;
    wxTimer m_refusalsToSay;
    bool m_newRefusalToSay = false;   // one not said within the quiet period came
    wxString m_lastRefusal;
    // The pages loaded again after their process ended, and when.
    std::vector<std::pair<wxWeakRef<wxWebView>, wxLongLong>> m_reloadedAt;
    wxString m_lastWindowUrl;   // the last window a page asked for, and when
    wxLongLong m_lastWindowAt = 0;
    wxLongLong m_lastGestureAt = 0;   // when the user's gesture last asked for a window
    long m_lastGesturePress = -1;      // and the user's press it came from

    wxDECLARE_EVENT_TABLE();
};
