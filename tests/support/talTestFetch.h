// How the tests without a window fetch: the program's fetch (talHttpFetch) on
// the calling thread, its outcome logged as the window's fetch logs it once it
// has waited (talHttpGetWithWait); no wait window can show without a display.
#pragma once

#include "core/talHttp.h"

inline talHttpResponse talTestFetch(const wxString& url, const talHttpLimits& limits = talHttpLimits())
{
    talHttpResponse response = talHttpFetch(url, limits);
    talLogHttpOutcome(url, response);
    return response;
}
