// The one HTTP client of the program: a GET on libcurl with TLS verification
// on, bounded waiting and a bounded answer. The caller's thread waits for the
// answer; talHttpFetch may run on a thread of its own while the window waits.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

struct talHttpResponse {
    // No connection, no answer, a time-out, a TLS failure, an answer past its
    // limit, a redirect refused or a fetch given up: nothing came back.
    bool failed = true;
    bool tooLarge = false;    // the answer passed talHttpLimits::maxBytes
    bool cancelled = false;   // given up by whoever waited
    bool redirectRefused = false;   // sent to another origin, or to an address the caller refused
    bool writeFailed = false;       // the body could not be kept (talHttpGetInto)
    long status = 0;
    std::string body;   // the bytes as received (talHttpFetch)
    wxString error;     // what went wrong when failed
    wxString url;       // the address that answered, past the redirects followed
    wxString location;  // the address of a redirect refused
    wxString fileName;  // the name the answer gives its file (Content-Disposition), empty without one

    // The body as text: UTF-8, or the fallback encoding when it is not UTF-8.
    wxString text() const;
};

struct talHttpLimits {
    long connectSeconds = 15;
    long totalSeconds = 60;   // 0: no bound on the whole exchange
    // The most bytes the answer may hold (0: no bound): the exchange stops as
    // soon as it passes them, or at once when the server announces more.
    std::size_t maxBytes = 0;
    // An exchange that receives nothing for this long stops (0: no bound).
    long stallSeconds = 0;
};

// Scheme, host and port of an absolute http or https URL; the port is the
// scheme's own when none is written, the host in lower case.
struct talUrlOrigin {
    wxString scheme;
    wxString host;
    long port = 0;
};
// The origin as the transfer library reads the URL, by its own parser (the
// one every request of talHttp is made from). False for anything that is not
// an absolute http or https URL, and for a URL a browser and the library
// could read apart: one holding a backslash, a user name, a password or a
// zone.
bool talParseUrlOrigin(const wxString& url, talUrlOrigin& origin);
// Both URLs are read and have the same scheme, host and port.
bool talIsSameOrigin(const wxString& a, const wxString& b);

// Sends one GET for the URL (http or https only, read by talParseUrlOrigin:
// a URL it refuses is not asked) and waits for the whole answer, on any
// thread; logs nothing. Redirects are followed one at a time by the program,
// only to the URL's own origin (so never from https to http), and the address
// the library asked is checked again once it has answered. When `cancel` becomes true
// the exchange stops within a second or so. Call talHttpReady() once on the
// main thread before the first fetch on another thread.
talHttpResponse talHttpFetch(const wxString& url, const talHttpLimits& limits,
                             const std::atomic<bool>* cancel = nullptr);
bool talHttpReady();

// A cookie an answer sets: the address that answered and the header's value.
struct talSetCookie {
    wxString address;
    std::string value;
};

// A file fetched for the user: its body written as it comes, its progress
// readable from any thread while the exchange runs.
struct talHttpDownload {
    // Header lines sent with each request ("Cookie: a=b", "Referer: ...").
    std::vector<std::string> headers;
    // Asked of each address a redirect sends to (on the request's own origin),
    // before it is asked for: a text saying why not stops the exchange there
    // (redirectRefused, the address in `location`, the text in `error`).
    std::function<wxString(const wxString& target)> refuseRedirect;
    // The body's bytes as they come; false stops the exchange (writeFailed).
    // A redirect's own body is not given.
    std::function<bool(const char* data, std::size_t size)> write;
    std::atomic<unsigned long long> received{0};   // bytes of the body so far
    std::atomic<unsigned long long> expected{0};   // as the server announced them, 0 when it did not
    // The cookies each answer set (redirects included), for the caller to
    // keep once the exchange is over.
    std::vector<talSetCookie> setCookies;
};

// The exchange of talHttpFetch, the body given to `download.write` in place
// of the response's; the response names the address that answered and the
// name it gives its file (also when the body did not come whole).
talHttpResponse talHttpGetInto(const wxString& url, const talHttpLimits& limits, talHttpDownload& download,
                               const std::atomic<bool>* cancel = nullptr);

// The file name a Content-Disposition header value gives ("attachment;
// filename=..."; filename*=UTF-8''... preferred), decoded; empty when it
// gives none.
wxString talContentDispositionName(const std::string& value);

// What the log says of an exchange: a status other than 200 at message level,
// a failed exchange at info level (an answer past its limit or a redirect
// refused at message level: the server is at fault, not the network).
void talLogHttpOutcome(const wxString& url, const talHttpResponse& response);

// How a caller fetches: a fetch the window waits for (online/ui, talWaitingFetcher).
using talHttpFetcher = std::function<talHttpResponse(const wxString& url, const talHttpLimits& limits)>;
