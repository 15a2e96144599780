/*
 * Runs a loopback HTTP/1.1 server: the constructor binds an ephemeral port and starts one thread
 * whose run loop accepts connections and serves each in turn. serve reads the request head,
 * records its path and head, and picks the answer registered for that path or a 404; answers,
 * paths and heads are shared with the test's thread under m_mutex. Silent answers keep the
 * connection open until destruction, delayed ones are sent from a thread of their own, and
 * sendAnswer writes head and body and closes. The destructor sets m_stop, which the accept loop
 * and the slow and endless sending loops check, then joins every thread.
 */
#include "talStandInServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// Port 0 lets the kernel pick a free port, which getsockname then reads back; port is left
// untouched when socket, bind or listen fails.
int listenOnLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Unknown statuses get the phrase "Status"; only the reason phrase comes from here, and the number
// sent is always the answer's own.
const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// False once the client is gone.
bool sendAll(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a closed peer give an error here instead of a SIGPIPE that would end
        // the test process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

// When no socket could be made, no thread starts and the port stays 0.
talStandInServer::talStandInServer()
{
    m_listen = listenOnLoopback(m_port);
    if (m_listen >= 0)
        m_thread = std::thread([this] { run(); });
}

// m_stop is set first so that the accept loop, the waits of held bodies and the endless sends all
// end; m_thread is joined before m_slow because only serve, on that thread, adds to m_slow.
talStandInServer::~talStandInServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (std::thread& slow : m_slow)
        slow.join();
    for (int fd : m_held)
        ::close(fd);
    if (m_listen >= 0)
        ::close(m_listen);
}

talStandInServer::Answer talStandInServer::redirect(const std::string& location)
{
    return Answer(302, "text/plain", "ailleurs", false, "Location: " + location + "\r\n");
}

// A later call for the same path replaces the earlier answer; the lock is needed because the
// serving thread reads m_answers.
void talStandInServer::answer(const std::string& path, const Answer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[path] = answer;
}

wxString talStandInServer::address() const
{
    return wxString::Format("http://127.0.0.1:%d", m_port);
}

std::vector<std::string> talStandInServer::requestedPaths() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths;
}

std::vector<std::string> talStandInServer::requestHeads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_heads;
}

// The port was free a moment ago and its socket is now closed, so a connection to it is refused.
int talStandInServer::closedPort()
{
    int port = 0;
    const int fd = listenOnLoopback(port);
    if (fd >= 0)
        ::close(fd);   // nothing listens there any more
    return port;
}

void talStandInServer::run()
{
    while (!m_stop) {
        pollfd pfd{m_listen, POLLIN, 0};
        // The 50 ms timeout lets the loop notice m_stop within about that time even when no client
        // comes.
        if (::poll(&pfd, 1, 50) <= 0)
            continue;
        const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
            serve(client);
    }
}

void talStandInServer::serve(int client)
{
    std::string request;
    char buffer[4096];
    // Reads until the blank line that ends the head, 64 KB, 2 s of silence or a closed connection;
    // any body after the head is not read.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd pfd{client, POLLIN, 0};
        if (::poll(&pfd, 1, 2000) <= 0)
            break;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    std::string path;
    const size_t first = request.find(' ');
    // Example: "GET /a.xml HTTP/1.1" has spaces at 3 and 10, so the path is the 6 characters
    // "/a.xml" between them; with fewer than two spaces the recorded path is empty.
    const size_t second = first == std::string::npos ? std::string::npos : request.find(' ', first + 1);
    if (second != std::string::npos)
        path = request.substr(first + 1, second - first - 1);

    Answer reply;
    reply.status = 404;
    reply.contentType = "text/plain";
    reply.body = "not found";
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paths.push_back(path);
        // The head without its blank line; when no blank line came, the whole text read is
        // recorded.
        m_heads.push_back(request.substr(0, request.find("\r\n\r\n")));
        const auto found = m_answers.find(path);
        if (found != m_answers.end())
            reply = found->second;
        // A silent answer keeps the socket open and unanswered until the destructor closes it.
        if (reply.silent) {
            m_held.push_back(client);
            return;
        }
    }
    if (reply.bodyDelayMs != 0) {
        // The reply is captured by value, so the thread has its own copy, and this thread goes
        // back to accepting other requests.
        m_slow.emplace_back([this, client, reply] { sendAnswer(client, reply); });
        return;
    }
    sendAnswer(client, reply);
}

void talStandInServer::sendAnswer(int client, Answer reply)
{
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    // announcedLength takes precedence; an endless answer gets no Content-Length, so the client
    // can only read until the connection closes.
    if (reply.announcedLength >= 0)
        head += "Content-Length: " + std::to_string(reply.announcedLength) + "\r\n";
    else if (reply.endless.empty())
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += reply.headers;
    head += "Connection: close\r\n\r\n";
    // Only a body over 1 KB is split: the head and the first 1024 bytes go out, then the wait,
    // then the rest; a shorter body goes out with its head at once.
    if (reply.bodyDelayMs != 0 && reply.body.size() > 1024 && sendAll(client, head + reply.body.substr(0, 1024))) {
        head.clear();
        reply.body.erase(0, 1024);
        const bool held = reply.bodyDelayMs == Answer::held;
        // Steps of 10 ms: a delay of 500 waits 50 steps; a held body waits for m_letGo instead,
        // and either wait ends early on m_stop.
        for (long waited = 0; (held ? !m_letGo : waited < reply.bodyDelayMs) && !m_stop; waited += 10)
            ::usleep(10000);
    }
    if (sendAll(client, head + reply.body) && !reply.endless.empty()) {
        // Whole blocks of the repeated text, until the client closes.
        std::string block;
        // Example: endless "abc" is repeated 21846 times, a block of 65538 bytes, so each block
        // holds only whole repeats.
        while (block.size() < 65536)
            block += reply.endless;
        // About 6 MB a second: as a real server over a fast network, and no more
        // than a test's folder should take before the client gives up.
        while (!m_stop && sendAll(client, block)) {
            // Atomic because endlessBytesSent reads it from the test's thread.
            m_endlessSent += static_cast<long long>(block.size());
            ::usleep(10000);
        }
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
}
