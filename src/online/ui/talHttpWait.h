// A fetch the window waits for without freezing: the exchange runs on a
// thread of its own while a wait window with "Annuler" shows, so the program
// keeps drawing and the user may give up on a server that does not answer.
#pragma once

#include "core/talHttp.h"

class wxWindow;

// talHttpFetch on a second thread, its outcome logged as talHttpGet logs it.
// The wait window (over `parent`, none at start-up) shows after a moment, with
// `message`; "Annuler" gives the fetch up (a failed, cancelled response).
talHttpResponse talHttpGetWithWait(wxWindow* parent, const wxString& url, const talHttpLimits& limits,
                                   const wxString& message);

// The same as a fetcher, for the online start and the server change.
talHttpFetcher talWaitingFetcher(wxWindow* parent, const wxString& message);
