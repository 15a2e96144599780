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

talHttpResponse talHttpGetWithWait(wxWindow* parent, const wxString& url, const talHttpLimits& limits,
                                   const wxString& message)
{
    talHttpReady();   // on this thread, before the other one fetches
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    talHttpResponse response;
    std::thread worker([&] {
        response = talHttpFetch(url, limits, &cancel);
        done = true;
    });
    wxStopWatch waited;
    while (!done && waited.Time() < talQuietWaitMs)
        wxMilliSleep(5);
    if (!done) {
        wxProgressDialog wait(wxString::FromUTF8("Connexion au serveur"), message, 100, parent,
                              wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
        while (!done) {
            if (!cancel && !wait.Pulse())
                cancel = true;   // the exchange stops at curl's next look
            wxMilliSleep(talWaitStepMs);
        }
    }
    worker.join();
    talLogHttpOutcome(url, response);
    return response;
}

talHttpFetcher talWaitingFetcher(wxWindow* parent, const wxString& message)
{
    return [parent, message](const wxString& url, const talHttpLimits& limits) {
        return talHttpGetWithWait(parent, url, limits, message);
    };
}
