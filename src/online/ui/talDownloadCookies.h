// The cookies that the answers to a file the program fetched itself set,
// handed to the web engine as if the page had fetched the file: a page that
// waits for the usual « download done » cookie sees it, a session renewed on
// a download goes on.
#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

#include "core/talHttp.h"

typedef struct _WebKitCookieManager WebKitCookieManager;
typedef struct _SoupCookie SoupCookie;

// Adds the cookies to the engine's store; `done` runs on the window's thread
// once the engine has taken them all. One it refuses is logged after
// `refusal` (why, never the cookie's value).
void talGiveCookies(WebKitCookieManager* manager, const std::vector<SoupCookie*>& cookies, const wxString& refusal,
                    std::function<void()> done);

// Each cookie an answer from the server's origin set goes to the engine's
// store as the engine would have kept it (its domain, path, Secure, HttpOnly
// and expiry); a cookie for another site is not kept: a domain the answering
// host is not in, a public suffix ("com", "co.uk"), or any other domain than
// the address itself when the server is reached by its IP address. `done`
// runs on the window's thread once the engine holds them all.
void talKeepDownloadCookies(WebKitCookieManager* manager, const std::vector<talSetCookie>& cookies,
                            std::function<void()> done);
