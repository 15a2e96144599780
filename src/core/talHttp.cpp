#include "core/talHttp.h"

#include <curl/curl.h>
#include <wx/convauto.h>
#include <wx/log.h>

namespace {

// What went wrong, in the program's words: the transfer library's own texts
// are English.
wxString transferErrorText(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return wxString::FromUTF8("le serveur n'a pas répondu à temps");
    case CURLE_COULDNT_RESOLVE_HOST: return wxString::FromUTF8("adresse du serveur introuvable");
    case CURLE_COULDNT_CONNECT: return wxString::FromUTF8("connexion refusée ou impossible");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION: return wxString::FromUTF8("la connexion sécurisée (https) a échoué");
    case CURLE_GOT_NOTHING: return wxString::FromUTF8("le serveur n'a rien répondu");
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return wxString::FromUTF8("la connexion a été interrompue");
    default: return wxString::Format(wxString::FromUTF8("erreur de transfert n° %d"), static_cast<int>(code));
    }
}

} // namespace

namespace {

constexpr int talMaxRedirects = 10;

struct talTransfer {
    std::string* body;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancel;
};

size_t appendBody(char* data, size_t size, size_t count, void* userData)
{
    auto* transfer = static_cast<talTransfer*>(userData);
    const size_t n = size * count;
    if (transfer->maxBytes && transfer->body->size() + n > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;   // curl stops the exchange
    }
    transfer->body->append(data, n);
    return n;
}

int onProgress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* transfer = static_cast<const talTransfer*>(userData);
    return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

bool isRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

wxString tooLargeText(std::size_t maxBytes)
{
    return wxString::Format(wxString::FromUTF8("la réponse dépasse %zu Ko"), maxBytes / 1024);
}

// One exchange, no redirect followed; the redirect's target in `location`.
void perform(CURL* curl, const wxString& url, const talHttpLimits& limits, talTransfer& transfer,
             talHttpResponse& response, wxString& location)
{
    const wxScopedCharBuffer urlBytes = url.utf8_str();
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.data());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (limits.maxBytes)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));

    response = talHttpResponse();
    transfer.body->clear();
    transfer.tooLarge = false;
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        response.failed = false;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        char* target = nullptr;
        if (isRedirect(response.status) && curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &target) == CURLE_OK &&
            target)
            location = wxString::FromUTF8(target);
        return;
    }
    transfer.body->clear();
    response.tooLarge = transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
    response.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
    if (response.tooLarge)
        response.error = tooLargeText(limits.maxBytes);
    else if (response.cancelled)
        response.error = wxString::FromUTF8("abandonnée");
    else
        response.error = transferErrorText(code);
}

} // namespace

wxString talHttpResponse::text() const
{
    if (body.empty())
        return wxString();
    return wxString(body.data(), wxConvAuto(), body.size());
}

bool talParseUrlOrigin(const wxString& url, talUrlOrigin& origin)
{
    const int schemeEnd = url.Find("://");
    if (schemeEnd == wxNOT_FOUND)
        return false;
    origin.scheme = url.Left(schemeEnd).Lower();
    if (origin.scheme != "http" && origin.scheme != "https")
        return false;
    wxString authority = url.Mid(schemeEnd + 3);
    const size_t end = authority.find_first_of("/?#\\");
    if (end != wxString::npos)
        authority.Truncate(end);
    // What comes before the last "@" is a user name, not the host.
    const int at = authority.Find('@', true);
    if (at != wxNOT_FOUND)
        authority = authority.Mid(at + 1);
    wxString port;
    if (authority.StartsWith("[")) {   // an IPv6 address
        const int close = authority.Find(']');
        if (close == wxNOT_FOUND)
            return false;
        origin.host = authority.Left(close + 1);
        port = authority.Mid(close + 1);
        if (!port.empty() && !port.StartsWith(":"))
            return false;
        port = port.Mid(1);
    } else {
        origin.host = authority.BeforeFirst(':', &port);
    }
    origin.host.MakeLower();
    if (origin.host.empty())
        return false;
    if (port.empty())
        origin.port = origin.scheme == "https" ? 443 : 80;
    else if (!port.IsNumber() || !port.ToLong(&origin.port))
        return false;
    return true;
}

bool talIsSameOrigin(const wxString& a, const wxString& b)
{
    talUrlOrigin first, second;
    return talParseUrlOrigin(a, first) && talParseUrlOrigin(b, second) && first.scheme == second.scheme &&
           first.host == second.host && first.port == second.port;
}

bool talHttpReady()
{
    // Once per process, before any other curl call and before any thread fetches.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

talHttpResponse talHttpFetch(const wxString& url, const talHttpLimits& limits, const std::atomic<bool>* cancel)
{
    talHttpResponse response;
    if (!talHttpReady()) {
        response.error = "curl_global_init";
        return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "curl_easy_init";
        return response;
    }
    std::string body;
    talTransfer transfer{&body, limits.maxBytes, false, cancel};
    wxString current = url;
    for (int hop = 0;; ++hop) {
        wxString location;
        perform(curl, current, limits, transfer, response, location);
        if (location.empty())
            break;
        // A server sends its own pages; an address elsewhere, or the same host
        // without TLS, is not followed.
        if (hop >= talMaxRedirects || !talIsSameOrigin(current, location)) {
            response = talHttpResponse();
            response.redirectRefused = true;
            response.error = wxString::FromUTF8("redirection refusée vers ") + location;
            body.clear();
            break;
        }
        current = location;
    }
    response.body = std::move(body);
    curl_easy_cleanup(curl);
    return response;
}

void talLogHttpOutcome(const wxString& url, const talHttpResponse& response)
{
    if (response.failed) {
        if (response.tooLarge || response.redirectRefused)
            wxLogMessage(wxString::FromUTF8("Échec de la requête %s : %s"), url, response.error);
        else
            wxLogInfo(wxString::FromUTF8("Échec de la requête %s : %s"), url, response.error);
    } else if (response.status != 200) {
        wxLogMessage(wxString::FromUTF8("Le serveur a répondu %ld à la requête %s"), response.status, url);
    }
}

