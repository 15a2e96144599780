// Work that must not overlap itself: a job given while another runs (its
// dialog open, the event loop turning under it) waits and runs after it, in
// the order the jobs came.
#pragma once

#include <deque>
#include <functional>
#include <utility>

class talOneAtATime {
public:
    void run(std::function<void()> job)
    {
        m_waiting.push_back(std::move(job));
        if (m_running)
            return;
        m_running = true;
        while (!m_waiting.empty()) {
            const std::function<void()> next = std::move(m_waiting.front());
            m_waiting.pop_front();
            next();
        }
        m_running = false;
    }

private:
    std::deque<std::function<void()>> m_waiting;
    bool m_running = false;
};
