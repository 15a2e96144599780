#include "core/talHttp.h"

#include <curl/curl.h>
#include <wx/convauto.h>
#include <wx/log.h>

namespace {

size_t appendBody(char* data, size_t size, size_t count, void* userData)
{
    static_cast<std::string*>(userData)->append(data, size * count);
    return size * count;
}

bool curlReady()
{
    // Once per process, before any other curl call; the program is single-threaded.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

} // namespace

wxString talHttpResponse::text() const
{
    if (body.empty())
        return wxString();
    return wxString(body.data(), wxConvAuto(), body.size());
}

talHttpResponse talHttpGet(const wxString& url, const talHttpLimits& limits)
{
    talHttpResponse response;
    if (!curlReady()) {
        response.error = "curl_global_init";
        wxLogInfo(L"Échec de la requête %s : %s", url, response.error);
        return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "curl_easy_init";
        wxLogInfo(L"Échec de la requête %s : %s", url, response.error);
        return response;
    }

    char errorText[CURL_ERROR_SIZE] = {0};
    const wxScopedCharBuffer urlBytes = url.utf8_str();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.data());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);

    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        response.error = errorText[0] ? wxString::FromUTF8(errorText)
                                      : wxString::FromUTF8(curl_easy_strerror(code));
        response.body.clear();
        wxLogInfo(L"Échec de la requête %s : %s (code curl %d)", url, response.error,
                  static_cast<int>(code));
    } else {
        response.failed = false;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        if (response.status != 200)
            wxLogMessage(L"Le serveur a répondu %ld à la requête %s", response.status, url);
    }
    curl_easy_cleanup(curl);
    return response;
}
