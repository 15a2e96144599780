/*
 * Runs single HTTP GET exchanges through libcurl, keeping the body either in memory (talHttpFetch)
 * or in the caller's download object (talHttpGetInto); both go through exchange. exchange calls
 * perform once per hop. perform parses the address with curl's own URL parser, sets up the easy
 * handle with automatic redirects off, and collects body, headers and cancellation through
 * takeBody, takeHeader and onProgress, which share one talTransfer. exchange then follows
 * redirects by hand, only to the same scheme, host and port, and only up to talMaxRedirects.
 * Failures end as French text in the response's error field, which talLogHttpOutcome logs.
 */
#include "core/talHttp.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include <curl/curl.h>
#include <wx/convauto.h>
#include <wx/log.h>

namespace {

// Counts the hops already followed: hop starts at 0, so redirects at hops 0 to 9 are followed, and
// the eleventh redirect (hop 10) is refused.
constexpr int talMaxRedirects = 10;

bool isRedirect(long status)
{
    // Other 3xx statuses, such as 304, are not hops: their answers are kept as final, and their
    // bodies are not skipped.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One exchange's state, seen by curl's callbacks.
struct talTransfer {
    CURL* curl = nullptr;
    std::string* body = nullptr;              // talHttpFetch: the body kept here
    talHttpDownload* download = nullptr;      // talHttpGetInto: the body written there
    // 0 means no limit. Otherwise takeBody stops the exchange as soon as the bytes would pass it.
    std::size_t maxBytes = 0;
    const std::atomic<bool>* cancel = nullptr;
    // perform resets this at each hop, so it counts only the current answer's body.
    unsigned long long received = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    std::string disposition;   // the answer's Content-Disposition
    unsigned long long announced = 0;   // the answer's Content-Length, 0 without one
    wxString address;   // the address asked in this exchange
};

long statusOf(CURL* curl)
{
    long status = 0;
    // Stays 0 when no status line has been received yet.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// A number of bytes as the user reads it: "10 octets", "1,5 Ko", "100 Mo".
wxString byteCount(unsigned long long bytes)
{
    // 0 and 1 take the singular. Example: 1536 bytes give 1.5, printed "1,5 Ko"; 1048576 bytes
    // give 1024 Ko, then 1.0 Mo, printed "1,0", trimmed to "1 Mo". Units stop at To, so larger
    // counts show as thousands of To.
    if (bytes < 1024)
        return wxString::Format(bytes > 1 ? "%llu octets" : "%llu octet", bytes);
    const char* const units[] = {"Ko", "Mo", "Go", "To"};
    double value = static_cast<double>(bytes) / 1024.0;
    size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < std::size(units)) {
        value /= 1024.0;
        ++unit;
    }
    wxString number = wxString::Format("%.1f", value);
    number.Replace(".", ",");
    if (number.EndsWith(",0"))
        number.RemoveLast(2);
    return number + " " + units[unit];
}

// What went wrong, in the program's words: the transfer library's own texts
// are English, and its numbers say nothing to the user.
wxString transferErrorText(CURLcode code, const talTransfer& transfer)
{
    // Describes a cut transfer by what arrived, adding the announced total when a Content-Length
    // was seen, e.g. "... après 512 Ko sur 2 Mo".
    const auto cut = [&transfer] {
        wxString text = wxString::FromUTF8("la connexion a été coupée après ") + byteCount(transfer.received);
        if (transfer.announced > 0)
            text += " sur " + byteCount(transfer.announced);
        return text;
    };
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return wxString::FromUTF8("le serveur n'a pas répondu à temps");
    case CURLE_COULDNT_RESOLVE_HOST: return wxString::FromUTF8("adresse du serveur introuvable");
    case CURLE_COULDNT_RESOLVE_PROXY: return wxString::FromUTF8("adresse du serveur mandataire (proxy) introuvable");
    case CURLE_COULDNT_CONNECT: return wxString::FromUTF8("connexion refusée ou impossible");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return wxString::FromUTF8("la connexion sécurisée (https) a échoué");
    case CURLE_GOT_NOTHING: return wxString::FromUTF8("le serveur n'a rien répondu");
    case CURLE_PARTIAL_FILE: return cut();
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        // A receive or send error reads as a cut, with its counts, once some bytes came or a
        // length was announced; with nothing at all it is a plain interruption.
        if (transfer.received > 0 || transfer.announced > 0)
            return cut();
        return wxString::FromUTF8("la connexion a été interrompue");
    case CURLE_WEIRD_SERVER_REPLY:
        // A status of 0 means not even the status line was understood; any other status means the
        // answer began and a header broke.
        if (statusOf(transfer.curl) == 0)
            return wxString::FromUTF8("la réponse du serveur est illisible");
        return wxString::FromUTF8("un en-tête de la réponse du serveur est illisible");
    case CURLE_OUT_OF_MEMORY:
        return wxString::FromUTF8("la réponse du serveur n'a pas pu être lue : un en-tête est trop long ou la "
                                  "mémoire manque");
    case CURLE_BAD_CONTENT_ENCODING: return wxString::FromUTF8("le contenu compressé de la réponse est illisible");
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return wxString::FromUTF8("l'adresse n'est pas une adresse web lisible");
    default: return wxString::FromUTF8("le transfert avec le serveur a échoué");
    }
}

using talCurlUrl = std::unique_ptr<CURLU, void (*)(CURLU*)>;

// A part of an address the transfer library has read; false when it has none.
bool urlPart(CURLU* url, CURLUPart which, unsigned int flags, std::string& text)
{
    char* value = nullptr;
    const bool found = curl_url_get(url, which, &value, flags) == CURLUE_OK && value;
    if (found)
        text = value;
    curl_free(value);
    return found;
}

// The address as the transfer library reads it, by its own parser, the one
// its requests use; null, refused, for anything but an absolute http or https
// address of a host, and for an address the library and a browser could read
// apart: one with a user name, a password or a zone, a "%" in its host, or
// holding a backslash (a browser reads "\\" as "/", the library as a
// character of a user name: "http://server\\@other/" is the server's for one,
// the other's for the other).
talCurlUrl readWebAddress(const wxString& url, talUrlOrigin& origin)
{
    talCurlUrl none(nullptr, curl_url_cleanup);
    if (url.Contains('\\'))
        return none;
    talCurlUrl handle(curl_url(), curl_url_cleanup);
    const wxScopedCharBuffer bytes = url.utf8_str();
    // utf8_str may hold no data when the text cannot be converted; that is refused like an address
    // the parser rejects.
    if (!handle || !bytes.data() || curl_url_set(handle.get(), CURLUPART_URL, bytes.data(), 0) != CURLUE_OK)
        return none;
    std::string scheme, host, port, credential;
    if (!urlPart(handle.get(), CURLUPART_SCHEME, 0, scheme) || !urlPart(handle.get(), CURLUPART_HOST, 0, host) ||
        !urlPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT, port))
        return none;
    // Finding any of these parts refuses the address; credential only receives the text found.
    for (const CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_ZONEID}) {
        if (urlPart(handle.get(), part, 0, credential))
            return none;
    }
    origin.scheme = wxString::FromUTF8(scheme).Lower();
    origin.host = wxString::FromUTF8(host).Lower();
    // A browser decodes a percent-escape in a host name, the library does not.
    if ((origin.scheme != "http" && origin.scheme != "https") || origin.host.empty() || origin.host.Contains("%") ||
        !wxString(port).ToLong(&origin.port))
        return none;
    // The parsed handle is returned so that perform's request uses this exact reading rather than
    // parsing the text again.
    return handle;
}

size_t takeBody(char* data, size_t size, size_t count, void* userData)
{
    auto* transfer = static_cast<talTransfer*>(userData);
    const size_t n = size * count;
    if (transfer->download && isRedirect(statusOf(transfer->curl)))
        return n;   // a redirect's own body is no part of the file
    // The check comes before counting: with maxBytes 1000 and 900 received, a 200-byte chunk is
    // refused whole, and none of it is kept.
    if (transfer->maxBytes && transfer->received + n > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;   // curl stops the exchange
    }
    transfer->received += n;
    if (transfer->download) {
        // A failed write into the caller's download stops the exchange the same way, but is
        // reported apart from a size overrun.
        if (!transfer->download->write(data, n)) {
            transfer->writeFailed = true;
            return 0;
        }
        // Updated after each chunk, so the caller can show progress while the transfer runs.
        transfer->download->received = transfer->received;
    } else {
        transfer->body->append(data, n);
    }
    return n;
}

// Compares ASCII letters without regard to case, as header names are case-insensitive; a text
// shorter than head never matches.
bool startsWithNoCase(const std::string& text, const char* head)
{
    const size_t length = std::strlen(head);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(head[i])))
            return false;
    }
    return true;
}

// Header lines arrive with their CRLF; an all-blank value gives an empty string.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

size_t takeHeader(char* data, size_t size, size_t count, void* userData)
{
    auto* transfer = static_cast<talTransfer*>(userData);
    // curl hands this callback one whole header line at a time, with its CRLF, including each
    // answer's status line.
    const std::string line(data, size * count);
    if (startsWithNoCase(line, "HTTP/")) {
        transfer->disposition.clear();   // the headers of a new answer (after a redirect)
        transfer->announced = 0;
    } else if (startsWithNoCase(line, "Content-Disposition:")) {
        transfer->disposition = trimmed(line.substr(std::strlen("Content-Disposition:")));
    } else if (startsWithNoCase(line, "Content-Length:") && !isRedirect(statusOf(transfer->curl))) {
        // substr(15) skips the 15 characters of "Content-Length:"; a value that is not a number
        // gives 0, read as no length.
        transfer->announced = std::strtoull(trimmed(line.substr(15)).c_str(), nullptr, 10);
        if (transfer->download)
            transfer->download->expected = transfer->announced;
    } else if (transfer->download && startsWithNoCase(line, "Set-Cookie:")) {
        // Each cookie is kept with the address that set it, redirect hops included.
        transfer->download->setCookies.push_back({transfer->address, trimmed(line.substr(11))});
    }
    // Returning less than the size given would make curl abort the transfer.
    return size * count;
}

int onProgress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* transfer = static_cast<const talTransfer*>(userData);
    // A non-zero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, which perform reports as
    // cancelled. The flag is polled, so a cancel takes effect at the next progress call.
    return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

wxString tooLargeText(std::size_t maxBytes)
{
    // Example: maxBytes 1048576 gives "1024 Ko"; a limit under 1024 bytes shows as 0 Ko.
    return wxString::Format(wxString::FromUTF8("la réponse dépasse %zu Ko"), maxBytes / 1024);
}

// One exchange, no redirect followed; the redirect's target in `location`.
void perform(CURL* curl, const wxString& url, const talHttpLimits& limits, curl_slist* headers,
             talTransfer& transfer, talHttpResponse& response, wxString& location)
{
    // The response starts fresh at each hop, so only the last answer's fields survive.
    response = talHttpResponse();
    response.url = url;
    // The address is read once, and the request made from that reading.
    talUrlOrigin asked;
    const talCurlUrl address = readWebAddress(url, asked);
    if (!address) {
        response.error = wxString::FromUTF8("adresse refusée : ") + url;
        return;
    }
    // Resetting drops the previous hop's options, its URL handle among them, before this hop's
    // options are set.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_CURLU, address.get());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // exchange follows redirects itself, checking each target's origin before asking it.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalSeconds);
    // With a stall limit, an exchange that stays below 1 byte per second for that many seconds
    // ends as timed out.
    if (limits.stallSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    }
    // Keeps curl from using signals for its timeouts, as fetches may run on threads other than the
    // main one.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (headers)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, takeHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // Progress reports must be switched on, or onProgress, and with it cancellation, is never
    // called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (limits.maxBytes)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));

    // Per-hop state is cleared so that a redirect's body or headers never mix into the final
    // answer's.
    if (transfer.body)
        transfer.body->clear();
    transfer.tooLarge = false;
    transfer.writeFailed = false;
    transfer.disposition.clear();
    transfer.announced = 0;
    transfer.received = 0;
    transfer.address = url;
    const CURLcode code = curl_easy_perform(curl);
    // The address the library actually asked is the one checked.
    char* effective = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK || !effective ||
        !talIsSameOrigin(wxString::FromUTF8(effective), url)) {
        if (transfer.body)
            transfer.body->clear();
        response.redirectRefused = true;
        response.location = wxString::FromUTF8(effective ? effective : "");
        response.error = wxString::FromUTF8("adresse jointe refusée : ") + response.location;
        return;
    }
    // Only a completed exchange reaches this point; its status, even 404, is left for the caller
    // to judge.
    if (code == CURLE_OK) {
        response.failed = false;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        char* target = nullptr;
        // The target is read only for a redirect status; an empty location tells exchange that the
        // answer is final.
        if (isRedirect(response.status) && curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &target) == CURLE_OK &&
            target)
            location = wxString::FromUTF8(target);
        return;
    }
    if (transfer.body)
        transfer.body->clear();
    // An overrun found by takeBody or by curl's size check reads as too large. The checks run in
    // this order, so too large wins over cancelled, and both win over a failed write.
    response.tooLarge = transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
    response.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
    response.writeFailed = transfer.writeFailed;
    if (response.tooLarge)
        response.error = tooLargeText(limits.maxBytes);
    else if (response.cancelled)
        response.error = wxString::FromUTF8("abandonnée");
    else if (response.writeFailed)
        response.error = wxString::FromUTF8("le fichier n'a pas pu être écrit");
    else
        response.error = transferErrorText(code, transfer);
}

// The exchange of both talHttpFetch and talHttpGetInto.
talHttpResponse exchange(const wxString& url, const talHttpLimits& limits, talHttpDownload* download,
                         const std::atomic<bool>* cancel)
{
    talHttpResponse response;
    // These errors name the curl call that failed, not a reason for the user.
    if (!talHttpReady()) {
        response.error = "curl_global_init";
        return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "curl_easy_init";
        return response;
    }
    curl_slist* headers = nullptr;
    // Only a download carries extra request headers; a plain fetch sends none.
    for (const std::string& line : download ? download->headers : std::vector<std::string>())
        headers = curl_slist_append(headers, line.c_str());
    std::string body;
    talTransfer transfer;
    transfer.curl = curl;
    // The in-memory body is used only when no download object takes the bytes.
    transfer.body = download ? nullptr : &body;
    transfer.download = download;
    transfer.maxBytes = limits.maxBytes;
    transfer.cancel = cancel;
    wxString current = url;
    for (int hop = 0;; ++hop) {
        wxString location;
        perform(curl, current, limits, headers, transfer, response, location);
        // An empty location means the last answer was final, whether it succeeded or not.
        if (location.empty())
            break;
        // A server sends its own pages; an address elsewhere, or the same host
        // without TLS, is not followed, nor one the caller refuses.
        wxString refused;
        // The origin test compares scheme, host and port, so a move from http to https on the same
        // host is refused too.
        if (hop >= talMaxRedirects || !talIsSameOrigin(current, location))
            refused = wxString::FromUTF8("redirection refusée vers ") + location;
        else if (download && download->refuseRedirect)
            refused = download->refuseRedirect(location);
        if (!refused.empty()) {
            // The refusal replaces the redirect answer's status and fields, keeping only the
            // address asked and the refused target.
            response = talHttpResponse();
            response.redirectRefused = true;
            response.url = current;
            response.location = location;
            response.error = refused;
            body.clear();
            break;
        }
        current = location;
    }
    // The name is known as soon as the answer's headers came, whether its body came whole or not.
    if (!response.redirectRefused)
        response.fileName = talContentDispositionName(transfer.disposition);
    // For a download the local body stays empty, so the response's body is empty too.
    response.body = std::move(body);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

// The bytes of a text whose "%XX" are decoded.
std::string percentDecoded(const std::string& text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        // A "%" without two hex digits after it is kept as it is: "50%" stays "50%", while "%41"
        // becomes "A".
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// A header's parameters: name (lower case) and value, a quoted value unquoted.
std::vector<std::pair<std::string, std::string>> headerParameters(const std::string& value)
{
    std::vector<std::pair<std::string, std::string>> parameters;
    // Everything before the first ";" (the disposition type) is skipped; only the parameters after
    // it are read.
    size_t at = value.find(';');
    while (at != std::string::npos && at < value.size()) {
        ++at;
        const size_t equals = value.find('=', at);
        const size_t nextSemicolon = value.find(';', at);
        // A segment without "=" is passed over: in "attachment; inline; filename=a", "inline" is
        // skipped.
        if (equals == std::string::npos || (nextSemicolon != std::string::npos && nextSemicolon < equals)) {
            at = nextSemicolon;
            continue;
        }
        std::string name = trimmed(value.substr(at, equals - at));
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t i = equals + 1;
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        std::string text;
        if (i < value.size() && value[i] == '"') {
            // A backslash escapes the next character; a missing closing quote takes the rest of
            // the value.
            for (++i; i < value.size() && value[i] != '"'; ++i) {
                if (value[i] == '\\' && i + 1 < value.size())
                    ++i;
                text += value[i];
            }
            // Anything between the closing quote and the next ";" is ignored.
            at = value.find(';', i);
        } else {
            const size_t end = value.find(';', i);
            text = trimmed(value.substr(i, end == std::string::npos ? std::string::npos : end - i));
            at = end;
        }
        parameters.emplace_back(name, text);
    }
    return parameters;
}

} // namespace

wxString talHttpResponse::text() const
{
    if (body.empty())
        return wxString();
    // wxConvAuto picks the encoding from a byte-order mark, otherwise reading UTF-8, with a
    // fallback when the bytes are not UTF-8.
    return wxString(body.data(), wxConvAuto(), body.size());
}

bool talParseUrlOrigin(const wxString& url, talUrlOrigin& origin)
{
    return readWebAddress(url, origin) != nullptr;
}

bool talIsSameOrigin(const wxString& a, const wxString& b)
{
    talUrlOrigin first, second;
    // Both addresses must pass readWebAddress: an address it refuses is never the same origin as
    // anything, not even itself.
    return talParseUrlOrigin(a, first) && talParseUrlOrigin(b, second) && first.scheme == second.scheme &&
           first.host == second.host && first.port == second.port;
}

bool talHttpReady()
{
    // Once per process, before any other curl call and before any thread fetches.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    // A failed initialisation is kept too: every later call returns false without trying again,
    // and exchange reports curl_global_init.
    return ready;
}

talHttpResponse talHttpFetch(const wxString& url, const talHttpLimits& limits, const std::atomic<bool>* cancel)
{
    return exchange(url, limits, nullptr, cancel);
}

talHttpResponse talHttpGetInto(const wxString& url, const talHttpLimits& limits, talHttpDownload& download,
                               const std::atomic<bool>* cancel)
{
    return exchange(url, limits, &download, cancel);
}

wxString talContentDispositionName(const std::string& value)
{
    wxString plain;
    for (const auto& [name, text] : headerParameters(value)) {
        // The extended form is returned as soon as it decodes to something; a plain filename
        // serves only as a fallback.
        if (name == "filename*") {
            // charset'language'bytes, the bytes encoded as %XX.
            const size_t first = text.find('\'');
            const size_t second = first == std::string::npos ? std::string::npos : text.find('\'', first + 1);
            // Without both quotes this parameter is skipped, and a plain name may still be used.
            if (second == std::string::npos)
                continue;
            std::string charset = text.substr(0, first);
            for (char& c : charset)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::string bytes = percentDecoded(text.substr(second + 1));
            // Any charset other than ISO-8859-1 is read as UTF-8: "UTF-8''r%C3%A9sum%C3%A9.pdf"
            // gives "résumé.pdf".
            const wxString decoded = charset == "iso-8859-1" ? wxString(bytes.data(), wxConvISO8859_1, bytes.size())
                                                             : wxString::FromUTF8(bytes.data(), bytes.size());
            // Bytes that are not valid UTF-8 give an empty string, so the loop goes on to later
            // parameters.
            if (!decoded.empty())
                return decoded;   // the encoded name wins
        } else if (name == "filename" && plain.empty()) {
            plain = wxString::FromUTF8(text.data(), text.size());
            // A plain name that is not valid UTF-8 is read as Latin-1 instead; only the first
            // plain filename is kept.
            if (plain.empty() && !text.empty())
                plain = wxString(text.data(), wxConvISO8859_1, text.size());
        }
    }
    return plain;
}

void talLogHttpOutcome(const wxString& url, const talHttpResponse& response)
{
    if (response.failed) {
        // Oversized answers and refused redirects are logged at message level; other failures,
        // such as timeouts, only at info level.
        if (response.tooLarge || response.redirectRefused)
            wxLogMessage(wxString::FromUTF8("Échec de la requête %s : %s"), url, response.error);
        else
            wxLogInfo(wxString::FromUTF8("Échec de la requête %s : %s"), url, response.error);
    } else if (response.status != 200) {
        // A completed final answer other than 200 is logged with its status; a 200 logs nothing.
        wxLogMessage(wxString::FromUTF8("Le serveur a répondu %ld à la requête %s"), response.status, url);
    }
}

