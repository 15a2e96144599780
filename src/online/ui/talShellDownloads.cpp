#include "online/ui/talShellDownloads.h"

#include <webkit2/webkit2.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uri.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include "core/talGlobals.h"
#include "core/talHttp.h"
#include "core/talTextDirection.h"
#include "online/talServer.h"
#include "online/talShellCommands.h"
#include "online/talShellHooks.h"
#include "online/ui/talDownloadCookies.h"
#include "online/ui/talPageRequests.h"
#include "online/ui/talShellMessages.h"

wxDEFINE_EVENT(TAL_AFTER_DOWNLOAD_EVENT, wxCommandEvent);

namespace {

// The paths given to downloads under way, not written yet: no other takes them.
std::set<wxString> pathsInUse;

// A download that lasts shows its progress after this long.
constexpr long talQuietDownloadMs = 300;
// A server that sends nothing for this long has let the download go.
constexpr long talDownloadStallSeconds = 120;

wxString megabytes(unsigned long long bytes)
{
    return wxString::Format("%.1f Mo", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

struct talDownloadJob;

// The progress of the downloads of a window that last, all in one window:
// a download's name and bytes with the button that stops it, or, for
// several, how many and their bytes, the button stopping them all (a page
// that starts hundreds opens one window, not hundreds).
class talDownloadProgress : public wxDialog {
public:
    explicit talDownloadProgress(wxWindow* parent)
        : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Téléchargement"), wxDefaultPosition, wxDefaultSize,
                   wxCAPTION)
    {
        // Gone when its downloads end: never the parent of a box the toolkit shows meanwhile.
        SetExtraStyle(GetExtraStyle() | wxWS_EX_TRANSIENT);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_text = new wxStaticText(this, wxID_ANY, wxString());
        m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(360, -1));
        auto* stop = new wxButton(this, wxID_CANCEL, "Annuler");
        sizer->Add(m_text, wxSizerFlags().Border(wxALL, 10));
        sizer->Add(m_gauge, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 10));
        sizer->Add(stop, wxSizerFlags().Right().Border(wxALL, 10));
        SetSizerAndFit(sizer);
        stop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { stopAll(); });
        m_tick.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { show(); });
        CentreOnParent();
    }

    // The window of that window's downloads, made when `make` and there is none.
    static talDownloadProgress* of(wxWindow* parent, bool make)
    {
        for (wxWindow* child : parent->GetChildren()) {
            auto* shown = dynamic_cast<talDownloadProgress*>(child);
            if (shown && !shown->IsBeingDeleted())
                return shown;
        }
        if (!make)
            return nullptr;
        auto* shown = new talDownloadProgress(parent);
        shown->m_tick.Start(talQuietDownloadMs);
        shown->Show();
        return shown;
    }
    // Shown at once when it is the first; the others at the next tick, so
    // that hundreds added or ended together cost one look at them all.
    void add(talDownloadJob* job)
    {
        m_jobs.push_back(job);
        if (m_jobs.size() == 1)
            show();
    }
    // Gone with the last download.
    void remove(talDownloadJob* job)
    {
        m_jobs.erase(std::remove(m_jobs.begin(), m_jobs.end(), job), m_jobs.end());
        if (!m_jobs.empty())
            return;
        m_tick.Stop();
        Destroy();
    }
    void show();

private:
    void stopAll();

    std::vector<talDownloadJob*> m_jobs;
    wxStaticText* m_text;
    wxGauge* m_gauge;
    wxTimer m_tick;
};

wxString talEngineEnded()
{
    return wxString::FromUTF8("le moteur web s'est arrêté pendant le transfert");
}

wxString limitText(unsigned long long limit)
{
    return wxString::Format("%llu Mo", limit / (1024 * 1024));
}

// The last part of an address, decoded: the name the file would take from it.
wxString lastPartOf(const wxString& url)
{
    return wxURI::Unescape(url.BeforeFirst('#').BeforeFirst('?').AfterLast('/'));
}

// A download refused: said in the window of refusals with its name.
void sayRefused(wxWindow* window, const wxString& name, const wxString& why)
{
    talRefuse(window, talRefusalKind::download,
              wxString::FromUTF8("Téléchargement de ") +
                  talQuoted(name.empty() ? wxString::FromUTF8("fichier") : name) + wxString::FromUTF8(" refusé : ") +
                  why + ".");
}

// One download, from its start to its end, whether the engine or the program
// fetches it; the window may be gone by then.
struct talDownloadJob {
    talDownloadJob(wxWindow* window, const wxString& folder, unsigned long long limit)
        : window(window)
        , folder(folder)
        , limit(limit)
    {
        soon.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { showProgress(); });
        soon.StartOnce(talQuietDownloadMs);
    }
    wxWeakRef<wxWindow> window;
    wxString folder;
    unsigned long long limit;
    wxString path;   // where it is saved, once decided
    wxString name;   // what it is called, as said
    talDownloadKind kind = talDownloadKind::other;
    bool taken = false;     // decided: the file has its place
    bool failed = false;
    bool tooLarge = false;
    bool stopped = false;   // by the program or the user: a refusal, the limit, « Annuler »
    bool finished = false;
    bool fromEngine = false;
    std::function<void()> cancel;   // stops the transfer
    std::function<unsigned long long()> received;
    std::function<unsigned long long()> expected;
    wxWeakRef<talDownloadProgress> progress;
    wxTimer soon;   // shows the progress of a download that lasts, data or not

    ~talDownloadJob()
    {
        closeProgress();
        pathsInUse.erase(path);
        // The engine lets go of a download whose network process ended
        // without saying it failed: what was written goes, and the user is told.
        if (fromEngine && taken && !failed && !finished && !stopped) {
            talRemovePartialDownload(path);
            tellCutShort(talEngineEnded());
        }
    }
    wxString said() const { return talQuoted(name.empty() ? wxString::FromUTF8("fichier") : name); }
    void tellCutShort(const wxString& why) const
    {
        talTell(wxLOG_Error, wxString::FromUTF8("Le téléchargement de ") + said() +
                                 wxString::FromUTF8(" n'a pas abouti\u00A0: ") + why + ".");
    }
    // Refused: stopped, and said in the window of refusals with its name.
    void refuse(const wxString& why)
    {
        stop();
        sayRefused(window.get(), name, why);
    }
    void refuseAs(talRefusalKind kind, const wxString& text)
    {
        stop();
        talRefuse(window.get(), kind, text);
    }
    // Past the limit: stopped, and the user told the limit.
    void refuseSize()
    {
        tooLarge = true;
        stop();
        talTell(wxLOG_Error, wxString::FromUTF8("Le téléchargement de ") + said() +
                                 wxString::FromUTF8(" est arrêté : il dépasse la limite de ") + limitText(limit) + ".");
    }
    void stop()
    {
        stopped = true;
        closeProgress();
        if (cancel)
            cancel();
    }
    void showProgress()
    {
        if (failed || tooLarge || stopped || finished)
            return;
        if (!taken) {
            soon.StartOnce(talQuietDownloadMs);   // not taken yet: the engine has not asked where it goes
            return;
        }
        if (!progress && window) {
            progress = talDownloadProgress::of(window.get(), true);
            progress->add(this);
        }
    }
    void closeProgress()
    {
        soon.Stop();
        if (talDownloadProgress* shown = progress.get())
            shown->remove(this);
        progress = nullptr;
    }
    // Gives the file its place: a file read back (the server's description,
    // a ticket, known by the name the server sent, `sentName`, before the
    // program made it plain) its own name in a folder of its own, any other a
    // free name in the download folder. False, the user told, when the folder
    // cannot be made.
    bool place(const wxString& answeredBy, const wxString& sentName)
    {
        if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL)) {
            tellNoFolder();
            return false;
        }
        kind = talReadBackKind(answeredBy, sentName);
        if (kind != talDownloadKind::other) {
            // Read and removed at once: it keeps its own name in a folder of
            // its own, whatever else the server sends under that name meanwhile.
            const wxString own = talMakeReadBackFolder(folder);
            if (own.empty()) {
                tellNoFolder();
                return false;
            }
            path = own + "/" + talReadBackFileName(kind, name);
        } else {
            path = talFreeFileName(folder, name, [](const wxString& used) { return pathsInUse.count(used) > 0; });
        }
        pathsInUse.insert(path);
        taken = true;
        return true;
    }
    void tellNoFolder()
    {
        stop();
        talTell(wxLOG_Error, wxString::FromUTF8("Impossible de créer le dossier de téléchargement ") +
                                 talIsolated(folder) + ".");
    }
    // Saved: the window hears of it.
    void announce()
    {
        finished = true;
        closeProgress();
        if (wxWindow* shown = window.get()) {
            auto* event = new wxCommandEvent(TAL_AFTER_DOWNLOAD_EVENT);
            event->SetString(path);
            event->SetInt(static_cast<int>(kind));
            wxQueueEvent(shown, event);
        }
    }
};

void talDownloadProgress::show()
{
    unsigned long long received = 0;
    unsigned long long expected = 0;
    bool known = true;   // every size announced
    for (talDownloadJob* job : m_jobs) {
        received += job->received();
        const unsigned long long size = job->expected();
        known = known && size > 0;
        expected += size;
    }
    const wxString what = m_jobs.size() == 1 ? talIsolated(m_jobs.front()->name)
                                             : wxString::Format(wxString::FromUTF8("%zu téléchargements"),
                                                                m_jobs.size());
    if (known && expected > 0) {
        m_gauge->SetValue(static_cast<int>(std::min<unsigned long long>(100, received * 100 / expected)));
        m_text->SetLabel(what + " : " + megabytes(received) + " sur " + megabytes(expected));
    } else {
        m_gauge->Pulse();
        m_text->SetLabel(what + " : " + megabytes(received) + wxString::FromUTF8(" reçus"));
    }
}

void talDownloadProgress::stopAll()
{
    const std::vector<talDownloadJob*> jobs = m_jobs;
    for (talDownloadJob* job : jobs) {
        if (std::find(m_jobs.begin(), m_jobs.end(), job) != m_jobs.end())
            job->stop();
    }
}

// Why the shell does not take a download for that tab, empty when it does:
// its page must be the server's (a tab the program has just opened shows no
// page yet: `blankTab`).
wxString pageRefusal(wxWebView* view, bool& blankTab)
{
    if (!view)
        return wxString::FromUTF8("son onglet est fermé");
    const wxString page = view->GetCurrentURL();
    blankTab = page.empty() || page == wxWebViewDefaultURLStr;
    if (!blankTab && !talIsOnServerOrigin(page))
        return "la page " + talIsolated(page) + " n'est pas une page du serveur";
    return wxString();
}

wxString notFromServer(const wxString& address)
{
    return "le fichier " + talIsolated(address) + " ne vient pas du serveur";
}

wxString notAskedByServer(const wxString& address)
{
    // A frame of another site inside the server's page, going to one of the server's files.
    return "le fichier " + talIsolated(address) + wxString::FromUTF8(" n'est pas demandé par une page du serveur");
}

// Why the shell does not take a download of `address` the tab `view` asks
// for, empty when it does: the tab's page and the file are the server's, and
// a page of the server asked for it (`askedByServer`, told whether the tab is
// one the program has just opened that shows no page yet).
wxString linkRefusal(wxWebView* view, const wxString& address, const std::function<bool(bool)>& askedByServer)
{
    bool blankTab = false;
    wxString refused = pageRefusal(view, blankTab);
    if (refused.empty() && !talIsServerDownload(address))
        refused = notFromServer(address);
    if (refused.empty() && !askedByServer(blankTab))
        refused = notAskedByServer(address);
    return refused;
}

// ---------------------------------------------------------------- the program's own fetch

// A file the program fetches itself, on a thread of its own; what the thread
// shares with the window's.
struct talOwnFetch {
    talShellDownloads::Impl* shell = nullptr;   // null once the shell is gone
    std::unique_ptr<talDownloadJob> job;
    wxString address;
    wxString linkName;   // the link's download name, empty when it gives none
    wxString temporary;  // where the thread writes it
    int file = -1;
    talHttpDownload download;
    std::atomic<bool> cancel{false};
    unsigned long long limit = 0;   // the most bytes the file may hold
    talHttpResponse response;
    std::thread worker;
    WebKitCookieManager* cookies = nullptr;   // where the cookies its answers set go

    ~talOwnFetch()
    {
        if (cookies)
            g_object_unref(cookies);
    }
};

// The threads of the program's own fetches that run, started and not yet waited for.
std::atomic<int> runningFetches{0};

void tellFetchStep(const char* step)
{
    if (talDownloadFetchSteps)
        talDownloadFetchSteps(step);
}

// A file a page made, coming in parts from the program's script in its frame
// (which reads it while the page goes on), written as it comes into a hidden
// file of the download folder, renamed once whole.
struct talPageFile {
    std::unique_ptr<talDownloadJob> job;
    wxString address;     // its "blob:" address
    wxString sentName;    // the name the link gives it, before any cleaning
    wxString temporary;   // where its parts go
    int file = -1;
    unsigned long long received = 0;
    long long size = -1;   // as the script announced it, negative when unknown
    bool over = false;     // stopped, failed or saved: no part is taken any more
    wxLongLong lastPartAt;
    wxTimer watch;         // a page that stops sending, a tab closed meanwhile

    ~talPageFile() { drop(); }
    // What was written goes.
    void drop()
    {
        if (file >= 0)
            ::close(file);
        file = -1;
        if (!temporary.empty())
            wxRemoveFile(temporary);
        temporary.clear();
    }
    // Failed: nothing kept, the user told why.
    void fail(const wxString& why)
    {
        over = true;
        watch.Stop();
        drop();
        job->tellCutShort(why);
    }
};

} // namespace

std::function<void(const char* step)> talDownloadFetchSteps;

int talRunningDownloadFetches()
{
    return runningFetches.load();
}

struct talShellDownloads::Impl {
    wxWindow* window;
    std::function<wxWebView*(void*)> viewOf;
    std::function<wxString()> folder;
    std::function<unsigned long long()> limit;
    gulong handler = 0;
    // The files the program fetches itself, under way (queued ones included).
    std::vector<std::shared_ptr<talOwnFetch>> fetches;
    // Those ready to fetch beyond the ones running, started in turn as others end.
    std::deque<std::shared_ptr<talOwnFetch>> waiting;
    int running = 0;
    // The files pages made, coming in parts from the program's script, by number.
    std::map<long, std::unique_ptr<talPageFile>> pageFiles;
    long lastPageFile = 0;
    // The work of the program's own fetches on the window's thread (a file
    // taken, a fetch ended), done a few pieces at a time, each few in a turn
    // of the window's events of its own: hundreds of downloads started or
    // ended together never hold the window more than a moment.
    std::deque<std::function<void()>> turns;
    wxTimer pump;
};

namespace {

// The shells whose window lives.
std::vector<talShellDownloads::Impl*> liveShells;

talShellDownloads::Impl* shellOf(wxWebView* view)
{
    for (talShellDownloads::Impl* shell : liveShells) {
        if (view && shell->viewOf(view->GetNativeBackend()) == view)
            return shell;
    }
    return nullptr;
}

// How many pieces of the downloads' work one turn of the window's events does.
constexpr size_t talDownloadWorkPerTurn = 8;

// Does that work in a later turn of the window's events, after the work given before.
void inTurn(talShellDownloads::Impl* shell, std::function<void()> work)
{
    shell->turns.push_back(std::move(work));
    if (!shell->pump.IsRunning())
        shell->pump.StartOnce(1);
}

void doTurn(talShellDownloads::Impl* shell)
{
    for (size_t done = 0; done < talDownloadWorkPerTurn && !shell->turns.empty(); ++done) {
        const std::function<void()> work = std::move(shell->turns.front());
        shell->turns.pop_front();
        work();
    }
    if (!shell->turns.empty() && !shell->pump.IsRunning())
        shell->pump.StartOnce(1);
}

// Waits for the fetch's thread, when it runs.
void joinFetch(talOwnFetch& fetch)
{
    if (!fetch.worker.joinable())
        return;
    tellFetchStep("attente");
    fetch.worker.join();
    --runningFetches;
}

void forget(const std::shared_ptr<talOwnFetch>& fetch)
{
    joinFetch(*fetch);
    if (fetch->file >= 0)
        ::close(fetch->file);
    fetch->file = -1;
    if (!fetch->temporary.empty())
        wxRemoveFile(fetch->temporary);
    fetch->temporary.clear();
    if (talShellDownloads::Impl* shell = fetch->shell) {
        auto& fetches = shell->fetches;
        fetches.erase(std::remove(fetches.begin(), fetches.end(), fetch), fetches.end());
    }
    fetch->job.reset();
}

// Once the thread has ended and the cookies are kept: the file is saved
// under its name, or what went wrong said.
void settleFetch(const std::shared_ptr<talOwnFetch>& fetch)
{
    joinFetch(*fetch);
    talDownloadJob* job = fetch->job.get();
    const talHttpResponse& answer = fetch->response;
    if (!job || job->stopped || answer.cancelled || !job->window) {
        forget(fetch);   // « Annuler », the limit said, or the window gone
        return;
    }
    if (answer.redirectRefused) {
        // Checked as a navigation's redirect: another origin, or an address
        // naming no file. Without a name of the link's, the file is named
        // as the address it was sent to would have named it.
        if (fetch->linkName.empty())
            job->name = talPlainDownloadName(lastPartOf(answer.location));
        if (!talIsOnServerOrigin(answer.location))
            job->refuse(notFromServer(answer.location));
        else if (!talAddressNamesAPlainFile(answer.location))
            job->refuseAs(talRefusalKind::address, talNoFileAddressRefusal(answer.location));
        else
            job->tellCutShort(wxString::FromUTF8("le serveur le renvoie d'adresse en adresse sans fin"));
        forget(fetch);
        return;
    }
    if (answer.tooLarge) {
        job->refuseSize();
        forget(fetch);
        return;
    }
    if (answer.failed || answer.status != 200) {
        // Said under the name the server gave the file, when its headers came.
        if (!answer.fileName.empty() && talIsPlainName(answer.fileName))
            job->name = talPlainDownloadName(answer.fileName);
        job->tellCutShort(answer.writeFailed ? wxString::FromUTF8("le fichier n'a pas pu être écrit dans le dossier "
                                                                  "de téléchargement")
                          : answer.failed    ? answer.error
                                             : wxString::Format(wxString::FromUTF8("le serveur a répondu %ld"),
                                                                answer.status));
        forget(fetch);
        return;
    }
    // The name the server gives the file, else the link's, else the address's.
    if (!talIsPlainName(answer.fileName)) {
        job->refuseAs(talRefusalKind::download, talNoFileNameRefusal(answer.fileName));
        forget(fetch);
        return;
    }
    const wxString sent = !answer.fileName.empty()   ? answer.fileName
                          : !fetch->linkName.empty() ? fetch->linkName
                                                     : lastPartOf(answer.url);
    job->name = talPlainDownloadName(sent);
    ::close(fetch->file);
    fetch->file = -1;
    if (!job->place(answer.url, sent)) {
        forget(fetch);
        return;
    }
    if (!wxRenameFile(fetch->temporary, job->path, false)) {
        job->tellCutShort(wxString::FromUTF8("le fichier n'a pas pu être écrit dans le dossier de téléchargement"));
        talRemoveReadBack(job->path);   // the folder of its own, when it had one
        forget(fetch);
        return;
    }
    fetch->temporary.clear();
    job->announce();
    forget(fetch);
}

void startFetch(const std::shared_ptr<talOwnFetch>& fetch);

// The next fetches waiting, while fewer than talFetchesAtOnce run (one
// stopped meanwhile goes without starting).
void startWaiting(talShellDownloads::Impl* shell)
{
    while (shell->running < talFetchesAtOnce && !shell->waiting.empty()) {
        const std::shared_ptr<talOwnFetch> fetch = shell->waiting.front();
        shell->waiting.pop_front();
        if (!fetch->job || fetch->job->stopped || fetch->cancel) {
            forget(fetch);
            continue;
        }
        ++shell->running;
        startFetch(fetch);
    }
}

// Once the thread has ended: the next one waiting starts; the cookies its
// answers set reach the engine first, as the page's own request would have
// left them, then the file.
void finishFetch(const std::shared_ptr<talOwnFetch>& fetch)
{
    joinFetch(*fetch);
    if (talShellDownloads::Impl* shell = fetch->shell) {
        --shell->running;
        startWaiting(shell);
    }
    if (!fetch->shell || !fetch->cookies || fetch->download.setCookies.empty()) {
        settleFetch(fetch);
        return;
    }
    talKeepDownloadCookies(fetch->cookies, fetch->download.setCookies, [fetch] { settleFetch(fetch); });
}

// The cookies the engine keeps for the address, as a request's header.
struct talCookieAsk {
    std::shared_ptr<talOwnFetch> fetch;
};

void startFetch(const std::shared_ptr<talOwnFetch>& fetch)
{
    ++runningFetches;
    tellFetchStep("depart");
    fetch->worker = std::thread([fetch] {
        fetch->response = talHttpGetInto(fetch->address, talHttpLimits{15, 0, fetch->limit, talDownloadStallSeconds},
                                         fetch->download, &fetch->cancel);
        wxTheApp->CallAfter([fetch] {
            if (talShellDownloads::Impl* shell = fetch->shell)
                inTurn(shell, [fetch] { finishFetch(fetch); });
            else
                finishFetch(fetch);
        });
    });
}

void onCookies(GObject* manager, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<talCookieAsk> ask(static_cast<talCookieAsk*>(data));
    GList* cookies = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(manager), result, nullptr);
    std::string line;
    for (GList* item = cookies; item; item = item->next) {
        auto* cookie = static_cast<SoupCookie*>(item->data);
        line += (line.empty() ? "" : "; ") + std::string(soup_cookie_get_name(cookie)) + "=" +
                soup_cookie_get_value(cookie);
    }
    g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
    const std::shared_ptr<talOwnFetch>& fetch = ask->fetch;
    if (!fetch->shell || !fetch->job || fetch->job->stopped) {
        forget(fetch);
        return;
    }
    if (!line.empty())
        fetch->download.headers.push_back("Cookie: " + line);
    // Started in turn: a page that starts hundreds at once holds the window no longer than a few.
    fetch->shell->waiting.push_back(fetch);
    startWaiting(fetch->shell);
}

// Fetches the file at the address for the tab, the program's own request in
// place of the engine's: with the page's cookies, the page as referrer, each
// redirect checked before it is followed; the name is the server's, else the
// link's, else the address's.
void fetchForPage(talShellDownloads::Impl* shell, wxWebView* view, const wxString& address, const wxString& linkName,
                  const wxString& referrer)
{
    auto fetch = std::make_shared<talOwnFetch>();
    fetch->shell = shell;
    fetch->address = address;
    fetch->linkName = linkName;
    fetch->job = std::make_unique<talDownloadJob>(shell->window, shell->folder(), shell->limit());
    talDownloadJob* job = fetch->job.get();
    job->name = talPlainDownloadName(linkName.empty() ? lastPartOf(address) : linkName);
    shell->fetches.push_back(fetch);
    if (!wxFileName::DirExists(job->folder) && !wxFileName::Mkdir(job->folder, 0700, wxPATH_MKDIR_FULL)) {
        job->tellNoFolder();
        forget(fetch);
        return;
    }
    std::string pattern(wxString(job->folder + "/.telechargement-XXXXXX").fn_str());
    fetch->file = ::mkstemp(&pattern[0]);
    if (fetch->file < 0) {
        job->tellNoFolder();
        forget(fetch);
        return;
    }
    fetch->temporary = wxString(pattern.c_str(), wxConvFile);
    job->taken = true;
    job->cancel = [raw = fetch.get()] { raw->cancel = true; };
    job->received = [raw = fetch.get()] { return raw->download.received.load(); };
    job->expected = [raw = fetch.get()] { return raw->download.expected.load(); };
    fetch->download.write = [raw = fetch.get()](const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = ::write(raw->file, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    };
    // A redirect goes only where a navigation may go: an address naming a file.
    fetch->download.refuseRedirect = [](const wxString& target) {
        return talAddressNamesAPlainFile(target) ? wxString() : talNoFileAddressRefusal(target);
    };
    fetch->download.headers.push_back(std::string("User-Agent: ") + talUserAgent.utf8_string());
    if (!referrer.empty())
        fetch->download.headers.push_back(std::string("Referer: ") + referrer.BeforeFirst('#').utf8_string());
    // A file past the limit stops as it passes it, or at once when announced.
    fetch->limit = job->limit;
    auto* engineView = static_cast<WebKitWebView*>(view->GetNativeBackend());
    WebKitCookieManager* cookies =
        webkit_website_data_manager_get_cookie_manager(webkit_web_view_get_website_data_manager(engineView));
    fetch->cookies = WEBKIT_COOKIE_MANAGER(g_object_ref(cookies));
    webkit_cookie_manager_get_cookies(cookies, address.utf8_str(), nullptr, onCookies, new talCookieAsk{fetch});
}

// ---------------------------------------------------------------- the engine's downloads

wxString uriOf(WebKitURIRequest* request)
{
    return wxString::FromUTF8(request ? webkit_uri_request_get_uri(request) : "");
}

unsigned long long expectedLength(WebKitDownload* download)
{
    WebKitURIResponse* response = webkit_download_get_response(download);
    return response ? webkit_uri_response_get_content_length(response) : 0;
}

// An engine download: the job and what the engine's signals need.
struct talEngineJob {
    talShellDownloads::Impl* shell;
    std::unique_ptr<talDownloadJob> job;
};

// Why the shell does not take an engine download, empty when it does.
wxString refusalOf(talEngineJob* engine, WebKitDownload* download)
{
    talDownloadJob* job = engine->job.get();
    wxWebView* view = job->window ? engine->shell->viewOf(webkit_download_get_web_view(download)) : nullptr;
    WebKitURIRequest* request = webkit_download_get_request(download);
    const wxString address = uriOf(request);
    // Where the file comes from, first: the server may have sent it on to
    // another site (the request and the tab's address, while it loads, are
    // then that site's).
    WebKitURIResponse* response = webkit_download_get_response(download);
    const wxString from = wxString::FromUTF8(response ? webkit_uri_response_get_uri(response) : "");
    if (!talIsServerDownload(from) || !talIsServerDownload(address))
        return notFromServer(talIsServerDownload(from) ? address : from);
    bool blankTab = false;
    const wxString page = pageRefusal(view, blankTab);
    if (!page.empty())
        return page;
    if (!talIsDownloadAskedByServer(talAskerOf(request), address, blankTab))
        return notAskedByServer(address);
    return wxString();
}

// Where the engine asks for the file's name and place, before it writes
// anything: the shell decides both, from the answer and its own rules,
// whatever the page did to the link (its download name is only the engine's
// suggestion).
gboolean onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data)
{
    auto* engine = static_cast<talEngineJob*>(data);
    talDownloadJob* job = engine->job.get();
    WebKitURIResponse* response = webkit_download_get_response(download);
    const wxString served = talServedFileName(response);
    // The name the server gives the file, else the engine's.
    const wxString name = !served.empty() ? served : wxString::FromUTF8(suggested ? suggested : "");
    job->name = talPlainDownloadName(name);
    const wxString refused = refusalOf(engine, download);
    if (!refused.empty()) {
        job->refuse(refused);
        return TRUE;
    }
    if (!talIsPlainName(name)) {
        job->refuseAs(talRefusalKind::download, talNoFileNameRefusal(name));
        return TRUE;
    }
    if (expectedLength(download) > job->limit) {
        job->refuseSize();
        return TRUE;
    }
    const wxString from = wxString::FromUTF8(response ? webkit_uri_response_get_uri(response) : "");
    if (!job->place(from.empty() ? uriOf(webkit_download_get_request(download)) : from, name))
        return TRUE;
    webkit_download_set_destination(download, wxFileName::FileNameToURL(wxFileName(job->path)).utf8_str());
    return TRUE;
}

void onReceivedData(WebKitDownload* download, guint64, gpointer data)
{
    talDownloadJob* job = static_cast<talEngineJob*>(data)->job.get();
    if (job->tooLarge || job->failed || job->stopped)
        return;
    const unsigned long long received = webkit_download_get_received_data_length(download);
    if (received > job->limit) {
        job->refuseSize();
        return;
    }
}

void onFailed(WebKitDownload* download, GError* error, gpointer data)
{
    talDownloadJob* job = static_cast<talEngineJob*>(data)->job.get();
    job->failed = true;
    job->closeProgress();
    // What was written of it goes, under its name and the engine's name of a
    // file being written: a file cut short is no file (nor the folder of its
    // own a file read back was given).
    talRemovePartialDownload(job->path);
    if (job->stopped)
        return;   // said when it was stopped, or the user's own « Annuler »
    if (!job->taken && g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
        // Given up by the engine before it asked where the file goes (another
        // request of the page in its place).
        if (job->name.empty())
            job->name = talPlainDownloadName(lastPartOf(uriOf(webkit_download_get_request(download))));
        talRefuse(job->window.get(), talRefusalKind::download,
                  wxString::FromUTF8("Téléchargement de ") + job->said() +
                      wxString::FromUTF8(" abandonné par le moteur web avant son début."));
        wxLogVerbose("%s", wxString::FromUTF8(error->message));
        return;
    }
    // Cancelled neither by the user nor by the shell: the engine stopped it.
    const bool engineEnded =
        !error || g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
    const bool notWritten = g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_DESTINATION);
    job->tellCutShort(engineEnded ? talEngineEnded()
                      : notWritten ? wxString::FromUTF8("le fichier n'a pas pu être écrit dans le dossier de "
                                                        "téléchargement")
                                   : wxString::FromUTF8("la connexion au serveur s'est interrompue"));
    wxLogVerbose("%s", wxString::FromUTF8(error ? error->message : ""));
}

void onFinished(WebKitDownload*, gpointer data)
{
    talDownloadJob* job = static_cast<talEngineJob*>(data)->job.get();
    job->finished = true;
    job->closeProgress();
    if (job->failed || !job->taken || job->stopped)
        return;
    job->announce();
}

void deleteJob(gpointer data)
{
    delete static_cast<talEngineJob*>(data);
}

bool isWebAddress(const wxString& address)
{
    const wxString lower = address.Lower();
    return lower.StartsWith("http://") || lower.StartsWith("https://");
}

// A download the engine started from a link (not from a navigation's answer)
// is the program's to fetch: taken when the checks that the engine's own
// download would have had pass, refused and said otherwise.
// `named`: the name the answer gave, when the engine had the answer.
void takeOverEngineLink(talShellDownloads::Impl* shell, wxWebView* view, const wxString& address,
                        const talRequestAsker& asker, const wxString& named = wxString())
{
    const wxString refused = linkRefusal(
        view, address, [&](bool blankTab) { return talIsDownloadAskedByServer(asker, address, blankTab); });
    if (!refused.empty()) {
        sayRefused(shell->window, talPlainDownloadName(lastPartOf(address)), refused);
        return;
    }
    if (!talAddressNamesAPlainFile(address)) {
        talRefuse(shell->window, talRefusalKind::address, talNoFileAddressRefusal(address));
        return;
    }
    fetchForPage(shell, view, address, named, asker.referrer);
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data)
{
    auto* shell = static_cast<talShellDownloads::Impl*>(data);
    WebKitWebView* engineView = webkit_download_get_web_view(download);
    wxWebView* view = shell->viewOf(engineView);
    if (!view)
        return;   // another window's
    WebKitURIRequest* request = webkit_download_get_request(download);
    const wxString address = uriOf(request);
    if (isWebAddress(address) && !talIsAnsweredNavigation(engineView, address)) {
        // Started from a link: the engine would follow its redirects unseen,
        // and acts on the name the last one gives before anyone hears of it.
        // Stopped before it goes further; the program fetches it itself.
        webkit_download_cancel(download);
        inTurn(shell, [tab = wxWeakRef<wxWebView>(view), address, asker = talAskerOf(request)] {
            if (talShellDownloads::Impl* owner = shellOf(tab.get()))
                takeOverEngineLink(owner, tab.get(), address, asker);
        });
        return;
    }
    // Whether the shell takes it is decided where the engine asks for its
    // name and place: the answer is there then, and nothing is written yet.
    auto* engine = new talEngineJob{shell, std::make_unique<talDownloadJob>(shell->window, shell->folder(),
                                                                            shell->limit())};
    talDownloadJob* job = engine->job.get();
    job->fromEngine = true;
    job->cancel = [download] { webkit_download_cancel(download); };
    job->received = [download] { return webkit_download_get_received_data_length(download); };
    job->expected = [download] { return expectedLength(download); };
    g_object_set_data_full(G_OBJECT(download), "talliro-download", engine, deleteJob);
    g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), engine);
    g_signal_connect(download, "received-data", G_CALLBACK(onReceivedData), engine);
    g_signal_connect(download, "failed", G_CALLBACK(onFailed), engine);
    g_signal_connect(download, "finished", G_CALLBACK(onFinished), engine);
}

// A link a click asked for: refused and said, or fetched.
void takeLink(talShellDownloads::Impl* shell, wxWebView* view, const talDownloadLink& link)
{
    // A name that is no file name is refused whoever asks.
    if (!talIsPlainName(link.name)) {
        talRefuse(shell->window, talRefusalKind::download, talNoFileNameRefusal(link.name));
        return;
    }
    const wxString refused =
        linkRefusal(view, link.address, [&](bool) { return talIsOnServerOrigin(link.frameOrigin); });
    if (!refused.empty()) {
        sayRefused(shell->window, talPlainDownloadName(link.name.empty() ? lastPartOf(link.address) : link.name),
                   refused);
        return;
    }
    if (isWebAddress(link.address) && !talAddressNamesAPlainFile(link.address)) {
        talRefuse(shell->window, talRefusalKind::address, talNoFileAddressRefusal(link.address));
        return;
    }
    // Taken: fetched once the engine's call that brought the link has
    // returned (a refusal is said at once, so that a page refused ten
    // thousand times in a moment is refused as it asks).
    // (A file the page made comes from the program's script in parts: talBeginPageFile.)
    if (!isWebAddress(link.address))
        return;
    inTurn(shell, [tab = wxWeakRef<wxWebView>(view), link] {
        if (talShellDownloads::Impl* owner = shellOf(tab.get()))
            fetchForPage(owner, tab.get(), link.address, link.name, link.frameAddress);
    });
}

// ---------------------------------------------------------------- files pages make

// A page that sends nothing of its file for this long has let it go.
constexpr long talPageFileStallMs = talDownloadStallSeconds * 1000;

wxString pageFileName(const talDownloadLink& link)
{
    return talPlainDownloadName(link.name.empty() ? lastPartOf(link.address) : link.name);
}

talPageFile* pageFileOf(talShellDownloads::Impl* shell, long transfer)
{
    if (!shell)
        return nullptr;
    const auto found = shell->pageFiles.find(transfer);
    return found == shell->pageFiles.end() ? nullptr : found->second.get();
}

// Once the caller has returned: the transfer is forgotten (its window, its timer).
void forgetPageFile(talShellDownloads::Impl* shell, long transfer)
{
    wxTheApp->CallAfter([shell, transfer] {
        if (std::find(liveShells.begin(), liveShells.end(), shell) != liveShells.end())
            shell->pageFiles.erase(transfer);
    });
}

} // namespace

wxString talServedFileName(WebKitURIResponse* response)
{
    SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
    const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
    return disposition ? talContentDispositionName(disposition) : wxString();
}

void talTakeDownloadLink(wxWebView* view, const talDownloadLink& link)
{
    if (talShellDownloads::Impl* shell = shellOf(view))
        takeLink(shell, view, link);
}

void talTakeEngineAnswer(wxWebView* view, const wxString& address, const talRequestAsker& asker,
                         const wxString& named)
{
    talShellDownloads::Impl* shell = shellOf(view);
    if (!shell)
        return;
    // Where the file comes from, first: the server may have sent it on to
    // another site (the tab's address, while it loads, is then that site's).
    if (!talIsServerDownload(address)) {
        sayRefused(shell->window, talPlainDownloadName(named.empty() ? lastPartOf(address) : named),
                   notFromServer(address));
        return;
    }
    if (!talIsPlainName(named)) {
        talRefuse(shell->window, talRefusalKind::download, talNoFileNameRefusal(named));
        return;
    }
    inTurn(shell, [tab = wxWeakRef<wxWebView>(view), address, asker, named] {
        if (talShellDownloads::Impl* owner = shellOf(tab.get()))
            takeOverEngineLink(owner, tab.get(), address, asker, named);
    });
}

long talBeginPageFile(wxWebView* view, const talDownloadLink& link, long long size)
{
    talShellDownloads::Impl* shell = shellOf(view);
    if (!shell)
        return 0;
    if (!talIsPlainName(link.name)) {
        talRefuse(shell->window, talRefusalKind::download, talNoFileNameRefusal(link.name));
        return 0;
    }
    const wxString name = pageFileName(link);
    wxString refused = linkRefusal(view, link.address, [&](bool) { return talIsOnServerOrigin(link.frameOrigin); });
    if (refused.empty() && !link.address.Lower().StartsWith("blob:"))
        refused = notFromServer(link.address);
    if (!refused.empty()) {
        sayRefused(shell->window, name, refused);
        return 0;
    }
    auto file = std::make_unique<talPageFile>();
    file->job = std::make_unique<talDownloadJob>(shell->window, shell->folder(), shell->limit());
    file->address = link.address;
    file->sentName = link.name.empty() ? lastPartOf(link.address) : link.name;
    file->size = size;
    talDownloadJob* job = file->job.get();
    job->name = name;
    if (size > 0 && static_cast<unsigned long long>(size) > job->limit) {
        job->refuseSize();
        return 0;
    }
    if (!wxFileName::DirExists(job->folder) && !wxFileName::Mkdir(job->folder, 0700, wxPATH_MKDIR_FULL)) {
        job->tellNoFolder();
        return 0;
    }
    std::string pattern(wxString(job->folder + "/.telechargement-XXXXXX").fn_str());
    file->file = ::mkstemp(&pattern[0]);
    if (file->file < 0) {
        job->tellNoFolder();
        return 0;
    }
    file->temporary = wxString(pattern.c_str(), wxConvFile);
    const long transfer = ++shell->lastPageFile;
    job->taken = true;
    job->cancel = [raw = file.get(), shell, transfer] {
        raw->over = true;
        raw->watch.Stop();
        raw->drop();
        forgetPageFile(shell, transfer);
    };
    job->received = [raw = file.get()] { return raw->received; };
    job->expected = [raw = file.get()] { return raw->size > 0 ? static_cast<unsigned long long>(raw->size) : 0ULL; };
    file->lastPartAt = wxGetLocalTimeMillis();
    file->watch.Bind(wxEVT_TIMER, [raw = file.get(), shell, transfer, tab = wxWeakRef<wxWebView>(view)](wxTimerEvent&) {
        if (raw->over)
            return;
        if (!tab)
            raw->fail(wxString::FromUTF8("son onglet a été fermé pendant le transfert"));
        else if (wxGetLocalTimeMillis() - raw->lastPartAt > talPageFileStallMs)
            raw->fail(wxString::FromUTF8("la page a cessé de le transmettre"));
        else
            return;
        forgetPageFile(shell, transfer);
    });
    file->watch.Start(1000);
    shell->pageFiles[transfer] = std::move(file);
    return transfer;
}

bool talPageFilePart(wxWebView* view, long transfer, const std::string& bytes)
{
    talShellDownloads::Impl* shell = shellOf(view);
    talPageFile* file = pageFileOf(shell, transfer);
    if (!file || file->over)
        return false;
    file->lastPartAt = wxGetLocalTimeMillis();
    talDownloadJob* job = file->job.get();
    if (file->received + bytes.size() > job->limit) {
        job->refuseSize();   // stops it: nothing kept
        return false;
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file->file, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            file->fail(wxString::FromUTF8("le fichier n'a pas pu être écrit dans le dossier de téléchargement"));
            forgetPageFile(shell, transfer);
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    file->received += bytes.size();
    return true;
}

void talEndPageFile(wxWebView* view, long transfer)
{
    talShellDownloads::Impl* shell = shellOf(view);
    talPageFile* file = pageFileOf(shell, transfer);
    if (!file || file->over)
        return;
    forgetPageFile(shell, transfer);
    talDownloadJob* job = file->job.get();
    if (file->size >= 0 && file->received != static_cast<unsigned long long>(file->size)) {
        file->fail(wxString::FromUTF8("la page n'en a transmis que ") + megabytes(file->received) + " sur " +
                   megabytes(static_cast<unsigned long long>(file->size)));
        return;
    }
    file->over = true;
    file->watch.Stop();
    ::close(file->file);
    file->file = -1;
    if (!job->place(file->address, file->sentName)) {
        file->drop();
        return;
    }
    if (!wxRenameFile(file->temporary, job->path, false)) {
        file->fail(wxString::FromUTF8("le fichier n'a pas pu être écrit dans le dossier de téléchargement"));
        talRemoveReadBack(job->path);   // the folder of its own, when it had one
        return;
    }
    file->temporary.clear();
    job->announce();
}

void talPageFileFailed(wxWebView* view, long transfer, const talDownloadLink& link)
{
    talShellDownloads::Impl* shell = shellOf(view);
    if (!shell)
        return;
    const wxString why = wxString::FromUTF8("la page n'a pas pu transmettre le fichier qu'elle a préparé");
    if (transfer != 0) {
        if (talPageFile* file = pageFileOf(shell, transfer); file && !file->over) {
            file->fail(why);
            forgetPageFile(shell, transfer);
        }
        return;
    }
    // Before it began: told only of the server's own pages.
    const wxString name = pageFileName(link);
    const wxString refused =
        linkRefusal(view, link.address, [&](bool) { return talIsOnServerOrigin(link.frameOrigin); });
    if (!refused.empty()) {
        sayRefused(shell->window, name, refused);
        return;
    }
    talTell(wxLOG_Error, wxString::FromUTF8("Le téléchargement de ") +
                             talQuoted(name.empty() ? wxString::FromUTF8("fichier") : name) +
                             wxString::FromUTF8(" n'a pas abouti\u00A0: ") + why + ".");
}

talShellDownloads::talShellDownloads(wxWindow* window, std::function<wxWebView*(void*)> viewOf,
                                     std::function<wxString()> folder, std::function<unsigned long long()> limit)
    : m_impl(new Impl{window, std::move(viewOf), std::move(folder), std::move(limit), 0, {}, {}})
{
    talHttpReady();   // before a thread of the program fetches
    m_impl->pump.Bind(wxEVT_TIMER, [shell = m_impl](wxTimerEvent&) { doTurn(shell); });
    m_impl->handler = g_signal_connect(webkit_web_context_get_default(), "download-started",
                                       G_CALLBACK(onDownloadStarted), m_impl);
    liveShells.push_back(m_impl);
}

talShellDownloads::~talShellDownloads()
{
    g_signal_handler_disconnect(webkit_web_context_get_default(), m_impl->handler);
    liveShells.erase(std::remove(liveShells.begin(), liveShells.end(), m_impl), liveShells.end());
    // The program's own fetches stop: all are told first, then each is waited
    // for (each ends within a moment of being told, so the window goes at
    // once however many are under way); what they wrote goes.
    // Those waiting never start.
    std::vector<std::shared_ptr<talOwnFetch>> fetches;
    fetches.swap(m_impl->fetches);
    m_impl->waiting.clear();
    m_impl->pump.Stop();
    m_impl->turns.clear();
    for (const std::shared_ptr<talOwnFetch>& fetch : fetches) {
        fetch->shell = nullptr;
        fetch->cancel = true;
        tellFetchStep("arret");
    }
    for (const std::shared_ptr<talOwnFetch>& fetch : fetches)
        forget(fetch);
    delete m_impl;
}
