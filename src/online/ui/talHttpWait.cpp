#include "online/ui/talHttpWait.h"

#include <memory>
#include <thread>

#include <wx/progdlg.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace {

// A fetch of a nearby server ends before the eye sees a window come and go.
constexpr long talQuietWaitMs = 300;
constexpr long talWaitStepMs = 50;

} // namespace

bool talRunWithWait(wxWindow* parent, const wxString& caption, const wxString& message,
                    const std::function<void(std::atomic<bool>& cancel)>& work)
{
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work(cancel);
        done = true;
    });
    wxStopWatch waited;
    while (!done && waited.Time() < talQuietWaitMs)
        wxMilliSleep(5);
    if (!done) {
        wxProgressDialog wait(caption, message, 100, parent, wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
        // Given up, the window still answers until the work has stopped.
        while (!done) {
            if (!wait.Pulse())
                cancel = true;   // the work stops at its next look
            wxMilliSleep(talWaitStepMs);
        }
    }
    worker.join();
    return !cancel;
}

talHttpResponse talHttpGetWithWait(wxWindow* parent, const wxString& url, const talHttpLimits& limits,
                                   const wxString& message)
{
    talHttpReady();   // on this thread, before the other one fetches
    talHttpResponse response;
    talRunWithWait(parent, wxString::FromUTF8("Connexion au serveur"), message,
                   [&](std::atomic<bool>& cancel) { response = talHttpFetch(url, limits, &cancel); });
    talLogHttpOutcome(url, response);
    return response;
}

talHttpFetcher talWaitingFetcher(wxWindow* parent, const wxString& message)
{
    return [parent, message](const wxString& url, const talHttpLimits& limits) {
        return talHttpGetWithWait(parent, url, limits, message);
    };
}
