// A small HTTP server on 127.0.0.1 that serves canned answers, so tests of the
// online mode never leave the machine. One thread accepts and answers. It also
// plays the hostile server: answers that never come, bodies that never end,
// redirects to wherever a test says.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/string.h>

class talStandInServer {
public:
    struct Answer {
        Answer(int status = 200, std::string contentType = "text/xml", std::string body = std::string(),
               bool silent = false, std::string headers = std::string(), std::string endless = std::string())
            : status(status)
            , contentType(std::move(contentType))
            , body(std::move(body))
            , silent(silent)
            , headers(std::move(headers))
            , endless(std::move(endless))
        {
        }
        int status;
        std::string contentType;
        std::string body;
        bool silent;           // accept the request and never answer (time-out tests)
        std::string headers;   // further header lines, each ending with "\r\n"
        // When not empty: after the body, this text again and again (blocks of
        // 64 KB, some 6 MB a second), with no length announced, until the
        // client goes away.
        std::string endless;
        // Milliseconds between the first KB of the body and the rest: a slow
        // server. The other requests are answered meanwhile, as a real
        // server answers two downloads at once. Held (talStandInServer::held):
        // the rest comes once the test lets it go (letHeldBodiesGo), or never.
        long bodyDelayMs = 0;
        // When not negative: the length announced in place of the body's, a
        // connection cut short once the body is sent.
        long long announcedLength = -1;
        static constexpr long held = -1;
    };

    // An answer that sends the client elsewhere (status 302).
    static Answer redirect(const std::string& location);

    talStandInServer();   // listening on an ephemeral port of 127.0.0.1
    ~talStandInServer();
    talStandInServer(const talStandInServer&) = delete;
    talStandInServer& operator=(const talStandInServer&) = delete;

    // The answer for a path ("/default/fr/client-c.xml"); other paths get 404.
    void answer(const std::string& path, const Answer& answer);
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    wxString address() const;
    std::vector<std::string> requestedPaths() const;
    // The head of each request (its request line and header lines), in the
    // order they came.
    std::vector<std::string> requestHeads() const;
    // How many bytes the endless answers sent in all.
    long long endlessBytesSent() const { return m_endlessSent; }
    // The rest of the bodies held, and of those held from now on, is sent.
    void letHeldBodiesGo() { m_letGo = true; }

    // A port of 127.0.0.1 where nothing listens.
    static int closedPort();

private:
    void run();
    void serve(int client);
    // Sends the answer and closes the connection.
    void sendAnswer(int client, Answer answer);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_letGo{false};
    std::atomic<long long> m_endlessSent{0};
    mutable std::mutex m_mutex;
    std::map<std::string, Answer> m_answers;
    std::vector<std::string> m_paths;
    std::vector<std::string> m_heads;
    std::vector<int> m_held;   // connections of silent answers, closed at the end
    std::thread m_thread;
    std::vector<std::thread> m_slow;   // the slow answers, each on a thread of its own
};
