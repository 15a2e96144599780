#include "online/talServer.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"

namespace {

struct talOrigin {
    wxString scheme;
    wxString host;
    long port = 0;
};

// Scheme, host and port of an absolute http or https URL; false for anything else.
bool parseOrigin(const wxString& url, talOrigin& origin)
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

void storeServerKey(const wxString& address)
{
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        config->Write("server", address);
        config->Flush();
    }
}

} // namespace

wxString talGetFullServerAdress(wxString address)
{
    if (address.empty()) {
        talServerAddress.Trim(true).Trim(false);
        address = talServerAddress;
    }
    const wxString lower = address.Lower();
    if (lower.StartsWith("http://") || lower.StartsWith("https://"))
        return address;
    if (!address.Contains(":"))
        address += ":" + talDefaultServerPort;
    return "https://" + address;
}

bool talIsOnServerOrigin(const wxString& url)
{
    talOrigin page, server;
    return parseOrigin(url, page) && parseOrigin(talGetFullServerAdress(wxString()), server)
           && page.scheme == server.scheme && page.host == server.host && page.port == server.port;
}

bool isLocalServerInstalled()
{
    return wxFileName::FileExists(talExecutablePath + "/server");
}

bool talLoadClientDescription(const talHttpResponse& response)
{
    talDefaultMenuData = response.text();
    wxMemoryInputStream bytes(response.body.data(), response.body.size());
    wxXmlDocument parsed;
    {
        wxLogNull quiet;   // the caller reports an unusable answer in its own words
        if (!parsed.Load(bytes))
            return false;
    }
    talConfigDoc = parsed;
    return true;
}

bool shouldWeWait(const talHttpLimits& limits)
{
    talUsingPublicServer = talServerAddress == talPublicServerAddress;
    const wxString url = talGetFullServerAdress(wxString()) + "/default/" + talCurrentLanguage.Left(2)
                         + "/client-" + "c" + ".xml";
    const talHttpResponse response = talHttpGet(url, limits);
    if (response.failed || response.status != 200)
        return true;
    return !talLoadClientDescription(response);
}

bool talSwitchServer(const wxString& entered, const wxString& fallback, const talHttpLimits& limits)
{
    const wxString previous = talServerAddress;
    const wxString previousMenuData = talDefaultMenuData;
    const bool changed = entered != previous;
    talServerAddress = entered.empty() ? fallback : entered;
    const bool local = isLocalServerInstalled();
    if (local) {
        // The local server reads the address at its restart.
        storeServerKey(talServerAddress);
        if (changed)
            restartWebServer();
    }
    if (!shouldWeWait(limits)) {
        if (!local)
            storeServerKey(talServerAddress);
        return true;
    }
    wxString text = "Impossible de se connecter au serveur \"" + talServerAddress + "\".";
    if (talUsingPublicServer)
        text += " " + talXTranslate("Verifiez votre connexion internet puis reessayez.");
    wxLogMessage("%s", text);
    // The shell goes on with the server that worked.
    talServerAddress = previous;
    talDefaultMenuData = previousMenuData;
    if (local)
        storeServerKey(previous);
    return false;
}

void startServer(bool /*wait*/) {}
void stopServer() {}
void updateServer() {}
void restartWebServer() {}
