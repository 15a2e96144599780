// The one HTTP client of the program: a synchronous GET on libcurl with TLS
// verification on and bounded waiting. The caller's thread waits for the answer.
#pragma once

#include <string>

#include <wx/string.h>

struct talHttpResponse {
    // No connection, no answer, a time-out or a TLS failure: nothing came back.
    bool failed = true;
    long status = 0;
    std::string body;   // the bytes as received
    wxString error;     // what went wrong when failed

    // The body as text: UTF-8, or the fallback encoding when it is not UTF-8.
    wxString text() const;
};

struct talHttpLimits {
    long connectSeconds = 15;
    long totalSeconds = 60;
};

// Sends one GET for the URL (http or https only) and waits for the whole answer.
// A status other than 200 is logged at message level; a failed exchange at info level.
talHttpResponse talHttpGet(const wxString& url, const talHttpLimits& limits = talHttpLimits());
