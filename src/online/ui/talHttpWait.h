// Work the window waits for without freezing (a fetch, a file read back): it
// runs on a thread of its own while a wait window with "Annuler" shows, so the
// program keeps drawing and the user may give up on a server that does not
// answer or a file that is slow to come.
#pragma once

#include <atomic>
#include <functional>

#include "core/talHttp.h"

class wxWindow;

// `work` on a second thread; past a moment, the wait window (over `parent`,
// none at start-up) shows `caption` and `message`, and its "Annuler" sets the
// flag `work` is given, for it to stop at its next look. False when the user
// gave up (`work` has ended all the same).
bool talRunWithWait(wxWindow* parent, const wxString& caption, const wxString& message,
                    const std::function<void(std::atomic<bool>& cancel)>& work);

// talHttpFetch on a second thread, its outcome logged (talLogHttpOutcome).
// The wait window (over `parent`, none at start-up) shows after a moment, with
// `message`; "Annuler" gives the fetch up (a failed, cancelled response).
talHttpResponse talHttpGetWithWait(wxWindow* parent, const wxString& url, const talHttpLimits& limits,
                                   const wxString& message);

// The same as a fetcher, for the online start and the server change.
talHttpFetcher talWaitingFetcher(wxWindow* parent, const wxString& message);
