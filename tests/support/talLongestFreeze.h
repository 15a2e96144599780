// The longest time the window did not handle its events while this lives: on
// the clock, and in the processor time of the window's thread (the longest
// piece of work that held the window, which a busy machine hardly changes).
// For the record: tests print these figures, they never compare them.
#pragma once

#include <time.h>

#include <algorithm>

#include <wx/stopwatch.h>
#include <wx/timer.h>

class talLongestFreeze {
public:
    talLongestFreeze() : m_lastWork(threadMs())
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            const long now = m_watch.Time();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            const double work = threadMs();
            m_longestWork = std::max(m_longestWork, work - m_lastWork);
            m_lastWork = work;
        });
        m_timer.Start(20);
    }
    long longest() const { return std::max(m_longest, m_watch.Time() - m_last); }
    double longestWork() const { return std::max(m_longestWork, threadMs() - m_lastWork); }

private:
    static double threadMs()
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }

    wxStopWatch m_watch;
    long m_last = 0;
    long m_longest = 0;
    double m_lastWork;
    double m_longestWork = 0;
    wxTimer m_timer;
};
