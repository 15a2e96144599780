#include "online/ui/talDownloadCookies.h"

#include <webkit2/webkit2.h>

#include <wx/log.h>

#include "online/talServer.h"

namespace {

// The cookies handed to the engine and not stored yet, and what follows them.
struct talCookieHandOver {
    wxString refusal;
    std::function<void()> done;
    int pending = 1;   // the hand-over itself, until every cookie has gone
};

void oneLess(talCookieHandOver* handOver)
{
    if (--handOver->pending > 0)
        return;
    const std::function<void()> done = std::move(handOver->done);
    delete handOver;
    if (done)
        done();
}

void onCookieAdded(GObject* manager, GAsyncResult* result, gpointer data)
{
    auto* handOver = static_cast<talCookieHandOver*>(data);
    GError* error = nullptr;
    if (!webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(manager), result, &error)) {
        wxLogVerbose("%s", handOver->refusal + wxString::FromUTF8(error ? error->message : ""));
        g_clear_error(&error);
    }
    oneLess(handOver);
}

bool isIpAddress(const wxString& host)
{
    if (host.Contains(":"))
        return true;   // IPv6
    for (const wxUniChar c : host) {
        if (c != '.' && (c < '0' || c > '9'))
            return false;
    }
    return !host.empty();
}

// The cookie the header sets for that answer, null when it is another site's.
SoupCookie* cookieOf(const talSetCookie& set)
{
    if (!talIsOnServerOrigin(set.address))
        return nullptr;
    SoupURI* origin = soup_uri_new(set.address.utf8_str());
    if (!origin)
        return nullptr;
    // Null when its domain is not one the answering host is in.
    SoupCookie* cookie = soup_cookie_parse(set.value.c_str(), origin);
    const wxString host = wxString::FromUTF8(soup_uri_get_host(origin));
    soup_uri_free(origin);
    if (!cookie)
        return nullptr;
    const wxString domain = wxString::FromUTF8(soup_cookie_get_domain(cookie));
    // A Domain attribute (the leading dot) shares the cookie with every host
    // under it: never a public suffix, and nothing but the address itself
    // for a server reached by its IP address.
    if (domain.StartsWith(".") && (isIpAddress(host) || soup_tld_domain_is_public_suffix(domain.Mid(1).utf8_str()))) {
        soup_cookie_free(cookie);
        return nullptr;
    }
    return cookie;
}

} // namespace

void talGiveCookies(WebKitCookieManager* manager, const std::vector<SoupCookie*>& cookies, const wxString& refusal,
                    std::function<void()> done)
{
    auto* handOver = new talCookieHandOver{refusal, std::move(done)};
    for (SoupCookie* cookie : cookies) {
        ++handOver->pending;
        webkit_cookie_manager_add_cookie(manager, cookie, nullptr, onCookieAdded, handOver);
    }
    oneLess(handOver);
}

void talKeepDownloadCookies(WebKitCookieManager* manager, const std::vector<talSetCookie>& cookies,
                            std::function<void()> done)
{
    std::vector<SoupCookie*> kept;
    for (const talSetCookie& set : cookies) {
        SoupCookie* cookie = manager ? cookieOf(set) : nullptr;
        if (!cookie) {
            wxLogVerbose("%s", wxString::FromUTF8("Cookie d'un téléchargement refusé : il est d'un autre site (") +
                                   set.address + ").");
            continue;
        }
        kept.push_back(cookie);
    }
    if (kept.empty()) {
        if (done)
            done();
        return;
    }
    talGiveCookies(manager, kept, wxString::FromUTF8("Cookie d'un téléchargement non conservé : "),
                   [manager, done = std::move(done)] {
                       // Told as a change of the store: the engine tells it
                       // only while its first network process runs, and the
                       // shell keeps its own record of the server's cookies
                       // from it.
                       g_signal_emit_by_name(manager, "changed");
                       if (done)
                           done();
                   });
    for (SoupCookie* cookie : kept)
        soup_cookie_free(cookie);
}
