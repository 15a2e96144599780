// Every update the progress windows of long work showed while it lives, by
// title, with when and whether the window was busy then. Long work shows its
// progress after the delay given (0: at once), every update drawn by default.
#pragma once

#include <vector>

#include <wx/stopwatch.h>
#include <wx/string.h>
#include <wx/utils.h>

#include "document/ui/talAccountingDialogs.h"

class talShownProgress {
public:
    explicit talShownProgress(int delayMs, int redrawMs = 0)
        : m_delay(talProgressDialog::longWorkDelayMs), m_redraw(talProgressDialog::redrawIntervalMs)
    {
        talProgressDialog::longWorkDelayMs = delayMs;
        talProgressDialog::redrawIntervalMs = redrawMs;
        talProgressDialog::shownUpdateHook = [this](const wxString& title, int value, int range) {
            updates.push_back({title, value, range, m_watch.Time(), wxIsBusy()});
        };
    }
    ~talShownProgress()
    {
        talProgressDialog::shownUpdateHook = nullptr;
        talProgressDialog::longWorkDelayMs = m_delay;
        talProgressDialog::redrawIntervalMs = m_redraw;
    }
    talShownProgress(const talShownProgress&) = delete;
    talShownProgress& operator=(const talShownProgress&) = delete;

    struct Update {
        wxString title;
        int value;
        int range;
        long atMs;   // since the follower was made
        bool busy;   // the window showed the busy cursor
    };
    std::vector<Update> of(const wxString& title) const
    {
        std::vector<Update> shown;
        for (const Update& u : updates)
            if (u.title == title)
                shown.push_back(u);
        return shown;
    }
    std::vector<Update> updates;

private:
    int m_delay;
    int m_redraw;
    wxStopWatch m_watch;
};
