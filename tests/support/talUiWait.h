// Runs the toolkit's events until a condition holds, for window tests that wait
// on the web engine or on queued events.
#pragma once

#include <functional>

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

inline bool talRunUntil(const std::function<bool()>& done, long timeoutMs = 20000)
{
    wxStopWatch watch;
    while (!done()) {
        if (watch.Time() > timeoutMs)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return true;
}

// Lets pending events and paints run for a while.
inline void talRunFor(long ms)
{
    wxStopWatch watch;
    talRunUntil([&] { return watch.Time() > ms; }, ms + 1000);
}
