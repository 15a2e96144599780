// The web engine's network process, where the session with the server lives:
// its cookies, the HttpOnly ones included, are in that process's memory only.
// When it ends (a page or an answer it could not handle), the engine starts
// another with an empty store, and the server's session would be gone without
// a word. The shell's window keeps its own record of the server's cookies as
// the engine holds them (the pages' and the downloads' alike, which all reach
// the engine's store), watches that process, and when it ends hands the
// cookies kept to the new one.
//
// The engine tells each change of its store ("changed") only to its first
// network process: once another has started, the record is read again at each
// page loaded and each download's cookies handed to the engine.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>

#include <wx/string.h>

// The engine's network process (a child of ours), 0 when none runs.
pid_t talEngineNetworkProcess();

class talEngineSession {
public:
    // What became of the session when the network process ended.
    enum class Outcome {
        restored,   // every cookie kept is back in the engine's store
        lost,       // some are not: the server may ask the user to sign in again
        none,       // no cookie of the server was kept
    };

    // `serverAddress` gives the address of the server whose cookies are kept;
    // `ended` runs on the window's thread each time the engine's network
    // process has ended, once the cookies kept were handed to the new one.
    talEngineSession(std::function<wxString()> serverAddress, std::function<void(Outcome)> ended);
    ~talEngineSession();
    talEngineSession(const talEngineSession&) = delete;
    talEngineSession& operator=(const talEngineSession&) = delete;

    // A page has loaded: what its answers set is read again, and the network
    // process, which runs, is watched unless it is already.
    void pageLoaded();
    // How many of the server's cookies are kept.
    size_t keptCookies() const;

    // What the engine's calls share with the window while it lives.
    struct State;

private:
    std::shared_ptr<State> m_state;
};
