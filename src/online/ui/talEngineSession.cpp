#include "online/ui/talEngineSession.h"

#include <dirent.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glib-unix.h>
#include <webkit2/webkit2.h>

#include <wx/log.h>

#include "online/talServer.h"
#include "online/ui/talDownloadCookies.h"

namespace {

// The name the engine's network process runs under, as the system keeps it
// (cut to 15 characters).
constexpr const char talNetworkProcessName[] = "WebKitNetworkPr";

// The name, state and parent of a process, from its /proc stat line; false
// when it is gone.
bool readProcess(const std::string& pid, std::string& name, char& state, pid_t& parent)
{
    std::ifstream file("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return false;
    // "pid (name) state parent ...": the name may hold blanks and parentheses.
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 1));
    long parentId = 0;
    if (!(rest >> state >> parentId))
        return false;
    parent = static_cast<pid_t>(parentId);
    return true;
}

// Whether that process is the engine's network process, a child of ours
// still running (a process ended and not yet reaped runs no more).
bool isEngineNetworkProcess(const std::string& pid, pid_t self)
{
    std::string name;
    char state = 0;
    pid_t parent = 0;
    return readProcess(pid, name, state, parent) && parent == self && state != 'Z' && name == talNetworkProcessName;
}

} // namespace

pid_t talEngineNetworkProcess()
{
    const pid_t self = getpid();
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    pid_t found = 0;
    while (const dirent* entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos &&
            isEngineNetworkProcess(pid, self)) {
            found = static_cast<pid_t>(std::atol(pid.c_str()));
            break;
        }
    }
    closedir(proc);
    return found;
}

struct talEngineSession::State {
    std::function<wxString()> serverAddress;
    std::function<void(talEngineSession::Outcome)> ended;
    WebKitCookieManager* manager = nullptr;
    gulong changedHandler = 0;
    bool closed = false;   // the window has gone: the engine's answers still coming are dropped
    // The server's cookies as the engine last said it held them, each owned.
    std::vector<SoupCookie*> cookies;
    unsigned asked = 0;   // the latest reading of the engine's store asked for
    // The network process watched: its number, its descriptor, which becomes
    // readable when it ends (the engine's own watch reaps it), and the watch.
    pid_t pid = 0;
    int process = -1;
    guint processWatch = 0;
    // From the end of a network process until the cookies kept are back in
    // the new one's store: the process that ended, the engine asked whether
    // it runs a new one, and the next time it is asked.
    bool restoring = false;
    pid_t endedPid = 0;
    int asks = 0;
    guint nextAsk = 0;

    // True once the process watched has ended (its end may not be handled yet).
    bool processEnded() const
    {
        pollfd end{process, POLLIN, 0};
        return process >= 0 && poll(&end, 1, 0) > 0;
    }

    ~State() { forget(); }
    void forget()
    {
        for (SoupCookie* cookie : cookies)
            soup_cookie_free(cookie);
        cookies.clear();
    }
};

namespace {

using talSessionState = std::shared_ptr<talEngineSession::State>;
using talOutcome = talEngineSession::Outcome;

// How often, and how long apart, the engine is asked whether a new network
// process runs after one ended (the engine learns it some time after the
// system does): some thirty seconds in all.
constexpr int talMostAsks = 600;
constexpr guint talAskEveryMs = 50;

// A reading of the engine's cookies asked for, by whom, and for a reading
// that checks the cookies given back to the engine, how many were given.
struct talCookieReading {
    talSessionState state;
    unsigned number;
    bool checksReturn = false;
};

// The engine's cookies of the server's host (any path), the HttpOnly ones
// included, copied.
std::vector<SoupCookie*> serverCookies(GList* all, const wxString& serverAddress)
{
    std::vector<SoupCookie*> kept;
    SoupURI* server = soup_uri_new(serverAddress.utf8_str());
    const char* host = server ? soup_uri_get_host(server) : nullptr;
    for (GList* item = all; host && item; item = item->next) {
        auto* cookie = static_cast<SoupCookie*>(item->data);
        if (soup_cookie_domain_matches(cookie, host))
            kept.push_back(soup_cookie_copy(cookie));
    }
    if (server)
        soup_uri_free(server);
    return kept;
}

bool hasExpired(SoupCookie* cookie)
{
    SoupDate* expires = soup_cookie_get_expires(cookie);
    return expires && soup_date_is_past(expires);
}

// Whether the engine's store holds every cookie kept that has not expired.
bool holdsAll(const std::vector<SoupCookie*>& kept, const std::vector<SoupCookie*>& held)
{
    for (SoupCookie* cookie : kept) {
        if (hasExpired(cookie))
            continue;
        bool found = false;
        for (SoupCookie* engine : held)
            found = found || soup_cookie_equal(cookie, engine);
        if (!found)
            return false;
    }
    return true;
}

void watchProcess(const talSessionState& state);

void onCookiesRead(GObject* manager, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<talCookieReading> reading(static_cast<talCookieReading*>(data));
    GError* error = nullptr;
    GList* all = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(manager), result, &error);
    const talSessionState& state = reading->state;
    std::vector<SoupCookie*> held = serverCookies(all, state->serverAddress());
    g_list_free_full(all, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
    const bool read = !error && !state->closed;
    g_clear_error(&error);
    // What became of the cookies given back is said once the engine tells
    // what it holds.
    std::function<void()> say;
    if (reading->checksReturn && !state->closed) {
        const talOutcome outcome = state->cookies.empty()       ? talOutcome::none
                                   : read && holdsAll(state->cookies, held) ? talOutcome::restored
                                                                            : talOutcome::lost;
        say = [state, outcome] { state->ended(outcome); };
    }
    // Only the latest reading tells what the engine holds now; none made by a
    // network process that has ended, or by the new one before the cookies
    // kept are back in it (its store is empty), replaces them.
    const bool current = read && reading->number == state->asked && !state->restoring && !state->processEnded();
    if (current) {
        state->forget();
        state->cookies = std::move(held);
    } else {
        for (SoupCookie* cookie : held)
            soup_cookie_free(cookie);
    }
    // A network process answered: it runs.
    if (current)
        watchProcess(state);
    if (say)
        say();
}

void readCookies(const talSessionState& state, bool checksReturn = false)
{
    webkit_cookie_manager_get_all_cookies(state->manager, nullptr, onCookiesRead,
                                          new talCookieReading{state, ++state->asked, checksReturn});
}

void onCookiesChanged(WebKitCookieManager*, gpointer data)
{
    readCookies(*static_cast<talSessionState*>(data));
}

// The new network process runs: it gets the cookies kept that have not
// expired, then the record follows the new store, which is checked, and its
// reading watches the new process.
void restore(const talSessionState& state)
{
    std::vector<SoupCookie*> given;
    for (SoupCookie* cookie : state->cookies) {
        if (!hasExpired(cookie))
            given.push_back(cookie);
    }
    talGiveCookies(state->manager, given, wxString::FromUTF8("Cookie de la session non rendu au moteur web : "),
                   [state] {
                       state->restoring = false;
                       if (!state->closed)
                           readCookies(state, true);
                   });
}

void askForNewProcess(const talSessionState& state);

// The engine answered: until it knows that its network process ended, what
// it is asked goes to the process that ended and is lost, answered as done.
// Once it runs a new one (asking it starts one), the cookies go there.
void onEngineAnswered(GObject* manager, GAsyncResult* result, gpointer data)
{
    const std::unique_ptr<talSessionState> state(static_cast<talSessionState*>(data));
    GList* all = webkit_website_data_manager_fetch_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result, nullptr);
    g_list_free_full(all, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
    if ((*state)->closed)
        return;
    const pid_t now = talEngineNetworkProcess();
    if (now && now != (*state)->endedPid) {
        restore(*state);
        return;
    }
    if (++(*state)->asks >= talMostAsks) {
        // No new process: nothing went back.
        (*state)->restoring = false;
        readCookies(*state, true);
        return;
    }
    (*state)->nextAsk = g_timeout_add_full(
        G_PRIORITY_DEFAULT, talAskEveryMs,
        [](gpointer data) {
            const talSessionState& state = *static_cast<talSessionState*>(data);
            state->nextAsk = 0;
            if (!state->closed)
                askForNewProcess(state);
            return G_SOURCE_REMOVE;
        },
        new talSessionState(*state), [](gpointer data) { delete static_cast<talSessionState*>(data); });
}

void askForNewProcess(const talSessionState& state)
{
    webkit_website_data_manager_fetch(webkit_web_context_get_website_data_manager(webkit_web_context_get_default()),
                                      WEBKIT_WEBSITE_DATA_COOKIES, nullptr, onEngineAnswered,
                                      new talSessionState(state));
}

gboolean onProcessEnded(gint, GIOCondition, gpointer data)
{
    // A copy: the watch's own goes with the watch.
    const talSessionState state = *static_cast<talSessionState*>(data);
    close(state->process);
    state->process = -1;
    state->processWatch = 0;
    if (!state->closed) {
        state->restoring = true;
        state->endedPid = state->pid;
        state->asks = 0;
        askForNewProcess(state);
    }
    return G_SOURCE_REMOVE;
}

void watchProcess(const talSessionState& state)
{
    if (state->closed || state->processWatch || state->restoring)
        return;
    const pid_t pid = talEngineNetworkProcess();
    if (!pid)
        return;
    const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (process < 0)
        return;
    // The number still that process once it is held: not one it left
    // behind, given to another process meanwhile.
    if (!isEngineNetworkProcess(std::to_string(pid), getpid())) {
        close(process);
        return;
    }
    state->pid = pid;
    state->process = process;
    state->processWatch = g_unix_fd_add_full(G_PRIORITY_DEFAULT, process, G_IO_IN, onProcessEnded,
                                             new talSessionState(state),
                                             [](gpointer data) { delete static_cast<talSessionState*>(data); });
}

} // namespace

talEngineSession::talEngineSession(std::function<wxString()> serverAddress, std::function<void(Outcome)> ended)
    : m_state(std::make_shared<State>())
{
    m_state->serverAddress = std::move(serverAddress);
    m_state->ended = std::move(ended);
    m_state->manager = webkit_website_data_manager_get_cookie_manager(
        webkit_web_context_get_website_data_manager(webkit_web_context_get_default()));
    m_state->changedHandler = g_signal_connect_data(
        m_state->manager, "changed", G_CALLBACK(onCookiesChanged), new talSessionState(m_state),
        [](gpointer data, GClosure*) { delete static_cast<talSessionState*>(data); }, GConnectFlags(0));
    readCookies(m_state);
}

talEngineSession::~talEngineSession()
{
    // An end of the engine's process from now on is none of the window's.
    m_state->closed = true;
    g_signal_handler_disconnect(m_state->manager, m_state->changedHandler);
    if (m_state->processWatch)
        g_source_remove(m_state->processWatch);
    if (m_state->nextAsk)
        g_source_remove(m_state->nextAsk);
    if (m_state->process >= 0)
        close(m_state->process);
}

void talEngineSession::pageLoaded()
{
    readCookies(m_state);
}

size_t talEngineSession::keptCookies() const
{
    return m_state->cookies.size();
}
