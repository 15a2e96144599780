// A named pipe (FIFO) made for a test, that nobody writes to: a reader that
// opens it waits for a writer forever. So that a test of code that should never
// open it cannot hang the suite, a watch opens it for writing (and closes it at
// once) when a reader has waited there longer than it may, and tells so.
#pragma once

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/string.h>

class talNamedPipe {
public:
    // The pipe at the path; a reader held there longer than `patience` is let go.
    explicit talNamedPipe(const wxString& path, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : m_path(path.utf8_string())
    {
        m_made = ::mkfifo(m_path.c_str(), 0644) == 0;
        if (m_made)
            m_watch = std::thread([this, patience] { watch(patience); });
    }
    ~talNamedPipe()
    {
        m_stop = true;
        if (m_watch.joinable())
            m_watch.join();
        if (m_made)
            ::unlink(m_path.c_str());
    }
    talNamedPipe(const talNamedPipe&) = delete;
    talNamedPipe& operator=(const talNamedPipe&) = delete;

    bool made() const { return m_made; }
    // True when a reader waited on the pipe and had to be let go.
    bool readerWasHeld() const { return m_held; }

private:
    void watch(std::chrono::milliseconds patience)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            // Opening for writing without waiting succeeds only while a reader is there.
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_held = true;
                ::close(fd);
            }
        }
    }

    std::string m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_held{false};
    std::thread m_watch;
};
