// Window tests of the web shell's commands and bridge: the stand-in server
// serving a start page with the page functions the shell calls, and the
// shell's modal dialogs answered one after the other.
#pragma once

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/config.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/fileconf.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include "core/talScriptText.h"
#include "online/ui/talShellDownloads.h"
#include "talWebShellFixture.h"
#include "talWebViewScript.h"

inline std::string description(const char* pageLabel)
{
    return std::string("<client><main><ui><page ui='x' label='") + pageLabel +
           "' img='new'><panel label='Caisse'>"
           "<button label='Tickets' img='print' sid='/page2'/>"
           "<button label='Clients' img='open' sid='#client'/>"
           "<button label='PDF' img='save' sid='PRINT_PDF'/>"
           "<button label='Minuscules' img='save' sid='print_pdf'/>"
           "<button label='Calc' img='save' sid='CALC'/>"
           "</panel></page></ui></main></client>";
}

// A header line that makes an answer a download of that name.
inline std::string attachment(const std::string& name)
{
    return "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
}

// A name or an address as the shell's sentences say it: isolated, so that
// its own direction cannot turn the sentence.
inline wxString talSaid(const wxString& name)
{
    return wxString(wxUniChar(0x2068)) + name + wxUniChar(0x2069);
}

// The files of a download folder, the folders of files read back included.
inline wxArrayString downloaded(const wxString& folder)
{
    wxArrayString files;
    if (wxDir::Exists(folder))
        wxDir::GetAllFiles(folder, &files, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    return files;
}

// The server's start page, with the page functions the shell calls.
inline const char kStartPage[] =
    "<html><head><title>Accueil</title><script>"
    "function getPage(p) { document.title = 'page:' + encodeURIComponent(p); }"
    "function showDialog(l) { document.title = 'dialog:' + encodeURIComponent(l); }"
    "</script></head><body><h1>Caisse</h1></body></html>";

// A page that knows neither function.
inline const char kPlainPage[] = "<html><head><title>Simple</title></head><body>x</body></html>";

// A page that posts a client UI description as soon as it loads, then takes
// its title "Poste": the window hears of the title after the message, so a
// test that sees the title knows the message has come.
inline std::string postingPage(const std::string& text)
{
    return "<html><head></head><body><script>window.wx_msg.postMessage(" +
           std::string(talJsStringLiteral(wxString::FromUTF8(text)).utf8_str()) +
           "); document.title = 'Poste';</script></body></html>";
}

// The files the window is told were saved, as it hears of each: what a test
// waits for before it looks at what was saved, however slowly they come.
class talSavedAnnouncements {
public:
    explicit talSavedAnnouncements(wxWindow* window) : m_window(window)
    {
        m_window->Bind(TAL_AFTER_DOWNLOAD_EVENT, &talSavedAnnouncements::heard, this);
    }
    ~talSavedAnnouncements() { m_window->Unbind(TAL_AFTER_DOWNLOAD_EVENT, &talSavedAnnouncements::heard, this); }
    size_t count() const { return m_count; }

private:
    void heard(wxCommandEvent& event)
    {
        ++m_count;
        event.Skip();
    }
    wxWindow* m_window;
    size_t m_count = 0;
};

// The program's own fetches of the files pages download, counted as each
// starts and as its thread is waited for: the file is then saved and
// announced, or what was written removed, in the same turn of the window's
// events (an answer that sets cookies waits for the engine to keep them
// first). A test that sees every fetch ended knows no more comes of them.
class talFetchEnds {
public:
    talFetchEnds()
    {
        talDownloadFetchSteps = [this](const char* step) {
            const std::string said = step;
            if (said == "depart")
                ++m_started;
            else if (said == "attente")
                ++m_ended;
        };
    }
    ~talFetchEnds() { talDownloadFetchSteps = nullptr; }
    talFetchEnds(const talFetchEnds&) = delete;
    talFetchEnds& operator=(const talFetchEnds&) = delete;
    int started() const { return m_started; }
    // Every fetch started has ended, and at least that many started.
    bool allEnded(int atLeast = 1) const { return m_started >= atLeast && m_ended == m_started; }

private:
    int m_started = 0;
    int m_ended = 0;
};

// The processes this one has started that have not been reaped yet (a
// process started within a command stays until the window's events reap it).
inline std::set<pid_t> talChildProcesses()
{
    std::set<pid_t> children;
    wxDir proc("/proc");
    wxString name;
    for (bool more = proc.GetFirst(&name, wxString(), wxDIR_DIRS); more; more = proc.GetNext(&name)) {
        long pid = 0;
        if (!name.ToLong(&pid))
            continue;
        // "pid (command) state ppid ...": the command may hold blanks and
        // parentheses. (The file says it is empty: read as a stream.)
        std::ifstream file(("/proc/" + name + "/stat").utf8_string());
        std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::istringstream rest(stat.substr(stat.rfind(')') + 1));
        std::string state;
        long parent = 0;
        if (stat.rfind(')') != std::string::npos && rest >> state >> parent && parent == ::getpid())
            children.insert(static_cast<pid_t>(pid));
    }
    return children;
}

inline std::set<pid_t> talNewOnes(const std::set<pid_t>& now, const std::set<pid_t>& before)
{
    std::set<pid_t> added;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::inserter(added, added.end()));
    return added;
}

// Answers the shell's modal dialogs: each is handed to the next answer.
class talShellDialogs : public wxModalDialogHook {
public:
    talShellDialogs() { Register(); }
    ~talShellDialogs() override { Unregister(); }

    std::deque<std::function<int(wxDialog*)>> answers;
    std::vector<wxString> asked;   // titles, and the message of message dialogs

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
            asked.push_back(message->GetCaption() + ": " + message->GetMessage());
        else if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            asked.push_back(files->GetMessage() + ": " + files->GetFilename());
        else
            asked.push_back(dialog->GetTitle());
        if (answers.empty())
            return wxID_CANCEL;
        const auto answer = answers.front();
        answers.pop_front();
        return answer(dialog);
    }
    void Exit(wxDialog*) override {}
};

class talShellCommandsTest : public talWebShellTest {
protected:
    void SetUp() override
    {
        talWebShellTest::SetUp();
        m_previousConfig = wxConfigBase::Set(
            new wxFileConfig("t", "t", tempDir() + "/config.ini", wxString(), wxCONFIG_USE_LOCAL_FILE));
        server.answer("/default/fr/client-c.xml", {200, "text/xml", description("Ventes")});
        server.answer("/", {200, "text/html", kStartPage});
        server.answer("/simple", {200, "text/html", kPlainPage});
    }
    void TearDown() override
    {
        talWebShellTest::TearDown();
        delete wxConfigBase::Set(m_previousConfig);
    }

    // The shell opened on the start page, its page loaded.
    void startAndLoad()
    {
        ASSERT_TRUE(start());
        ASSERT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; })) << tabText();
    }
    // The same, downloads going to a folder of the case; the folder.
    wxString startWithDownloadFolder()
    {
        startAndLoad();
        const wxString folder = tempDir() + "/telechargements";
        if (frame)
            frame->setDownloadFolder(folder);
        return folder;
    }
    wxString tabText() const
    {
        const int selection = frame->getNotebook()->GetSelection();
        return selection < 0 ? wxString() : frame->getNotebook()->GetPageText(selection);
    }

    // The user clicks the ribbon button of that label.
    void clickRibbon(const wxString& label, bool byMouse = false) { talClickRibbon(frame, label, byMouse); }
    // The user clicks into the middle of the page, which then has the focus
    // (as its own script says: false when it never gets it).
    bool clickIntoPage(wxWebView* view)
    {
        frame->Raise();
        wxUIActionSimulator user;
        user.MouseMove(view->ClientToScreen(wxPoint(view->GetSize().x / 2, view->GetSize().y / 2)));
        user.MouseClick();
        return talRunUntil([&] { return talWebViewText(view, "document.hasFocus()") == "true"; });
    }
    // The user presses the key of that accelerator id.
    void pressKey(int id)
    {
        wxCommandEvent key(wxEVT_MENU, id);
        key.SetEventObject(frame);
        frame->ProcessWindowEvent(key);
    }
    wxString ribbonPageLabel() const { return frame->getRibbon()->GetPage(0)->GetLabel(); }
    size_t requests(const std::string& path) const
    {
        const auto paths = server.requestedPaths();
        return static_cast<size_t>(std::count(paths.begin(), paths.end(), path));
    }

    talShellDialogs dialogs;

private:
    wxConfigBase* m_previousConfig = nullptr;
};

