// Runs the toolkit's events until a condition holds, for window tests that wait
// on the web engine or on queued events. A wait is for the thing waited for:
// its bound only stops a hang, however slowly a busy machine runs (false then):
// five minutes, for what takes seconds on a quiet machine and has been seen
// to take twenty times as long on a busy one.
#pragma once

#include <functional>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

inline bool talRunUntil(const std::function<bool()>& done, long timeoutMs = 300000)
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

// OK as its button does it: the validators, then TransferDataFromWindow.
inline void talPressOK(wxDialog* dialog)
{
    wxWindow* button = dialog->FindWindow(wxID_OK);
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(ok);
    talRunFor(20);
}

// Destroys a top-level window and lets it go from the screen, so a later
// picture of the virtual screen does not show it.
inline void talDestroyWindow(wxWindow* window)
{
    window->Destroy();
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessIdle();
        talRunFor(5);
    }
}
