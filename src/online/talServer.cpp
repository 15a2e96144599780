/*
 * Turns the configured server address into a base URL and loads the server's client UI description
 * into the program's globals. talGetFullServerAdress adds a port and a scheme chosen by
 * talIsLoopbackHost, and talFetchClientDescription builds the description's URL from it.
 * shouldWeWait fetches the description and hands the answer to talLoadClientDescription.
 * talSwitchServer wraps that sequence and saves, then on failure restores, the address, the menu
 * data and the stored "server" key. The state shared through globals is talServerAddress,
 * talDefaultMenuData, talConfigDoc and talUsingPublicServer.
 */
#include "online/talServer.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/arrstr.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "online/talClientUI.h"
#include "online/talClientXml.h"

namespace {

void storeServerKey(const wxString& address)
{
    // Get(false) creates no config object, so without an existing one the key is simply not
    // written.
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        config->Write("server", address);
        config->Flush();
    }
}

} // namespace

wxString talGetFullServerAdress(wxString address)
{
    if (address.empty()) {
        // Trim works in place, so the global itself loses its surrounding spaces.
        talServerAddress.Trim(true).Trim(false);
        address = talServerAddress;
    }
    const wxString lower = address.Lower();
    if (lower.StartsWith("http://") || lower.StartsWith("https://"))
        return address;
    // A bare IPv6 loopback is bracketed so that its colons are not read as a port: "::1" becomes
    // "[::1]" followed by ":" and the default port.
    if (address == "::1")
        address = "[::1]";
    wxString host = address.BeforeFirst('/');
    const bool bracketed = host.StartsWith("[");
    // For example, "[::1]:8080" is bracketed and holds "]:", so it has a port and its host is
    // "[::1]"; "host:8443" has a port and its host is "host".
    const bool hasPort = bracketed ? host.Contains("]:") : host.Contains(":");
    if (bracketed)
        host = host.BeforeFirst(']') + "]";
    else
        host = host.BeforeFirst(':');
    if (!hasPort)
        address += ":" + talDefaultServerPort;
    // A server on this machine seldom has a certificate; any other is reached over TLS.
    return (talIsLoopbackHost(host) ? "http://" : "https://") + address;
}

bool talIsLoopbackHost(const wxString& host)
{
    if (host.Lower() == "localhost" || host == "[::1]")
        return true;
    const wxArrayString parts = wxSplit(host, '.', '\0');
    if (parts.size() != 4 || parts[0] != "127")
        return false;
    for (const wxString& part : parts) {
        unsigned long value = 0;
        if (part.empty() || part.length() > 3 || !part.IsNumber() || !part.ToULong(&value) || value > 255)
            return false;
    }
    return true;
}

bool talIsOnServerOrigin(const wxString& url)
{
    return talIsSameOrigin(url, talGetFullServerAdress(wxString()));
}

bool isLocalServerInstalled()
{
    return wxFileName::FileExists(talExecutablePath + "/server");
}

bool talLoadClientDescription(const talHttpResponse& response)
{
    // The caller reports an answer that is no XML in its own words. A text
    // that makes no ribbon (a maintenance page, thousands of buttons) is no
    // description either: the window would open without its commands.
    wxXmlDocument doc;
    if (!talReadClientXml(response.body.data(), response.body.size(), doc, false))
        return false;
    const wxXmlNode* ui = talFindClientUINode(doc.GetRoot());
    if (!ui || !talClientUIWithinLimit(ui))
        return false;
    // The globals change only after every check has passed, so a bad answer leaves the previous
    // description in place.
    talDefaultMenuData = response.text();
    talConfigDoc = doc;
    return true;
}

talHttpResponse talFetchClientDescription(const talHttpFetcher& fetch, talHttpLimits limits)
{
    // The caller's limits are kept except for the byte cap, which is always the description's size
    // limit.
    limits.maxBytes = talClientTextLimit;
    // Left(2) keeps the language part of the code: "fr_FR" gives /default/fr/client-c.xml.
    return fetch(talGetFullServerAdress(wxString()) + "/default/" + talCurrentLanguage.Left(2) + "/client-c.xml",
                 limits);
}

bool shouldWeWait(const talHttpLimits& limits, const talHttpFetcher& fetch)
{
    talUsingPublicServer = talServerAddress == talPublicServerAddress;
    const talHttpResponse response = talFetchClientDescription(fetch, limits);
    // A failed transfer, any status other than 200, or a body that does not load all count as no
    // description.
    if (response.failed || response.status != 200)
        return true;
    return !talLoadClientDescription(response);
}
bool talSwitchServer(const wxString& entered, const wxString& fallback, const talHttpLimits& limits,
                     const talHttpFetcher& fetch)
{
    // Both values are kept so that a failed switch can put back the address and the menu data.
    const wxString previous = talServerAddress;
    const wxString previousMenuData = talDefaultMenuData;
    const bool changed = entered != previous;
    talServerAddress = entered.empty() ? fallback : entered;
    const bool local = isLocalServerInstalled();
    // With a local server the key is written before the fetch, and the server is restarted when
    // the entry differs from the previous address.
    if (local) {
        // The local server reads the address at its restart.
        storeServerKey(talServerAddress);
        if (changed)
            restartWebServer();
    }
    if (!shouldWeWait(limits, fetch)) {
        // Without a local server the key is written only after the description has loaded.
        if (!local)
            storeServerKey(talServerAddress);
        return true;
    }
    wxString text = "Impossible de se connecter au serveur \"" + talServerAddress + "\".";
    if (talUsingPublicServer)
        text += " " + talXTranslate("Verifiez votre connexion internet puis reessayez.");
    text += talHttpsHint(talServerAddress);
    wxLogMessage("%s", text);
    // The shell goes on with the server that worked.
    talServerAddress = previous;
    talDefaultMenuData = previousMenuData;
    if (local)
        storeServerKey(previous);
    return false;
}

wxString talHttpsHint(const wxString& address)
{
    // The hint is given only for an address typed without a scheme that resolves to https; a
    // loopback address resolves to http and gets none.
    const wxString lower = address.Lower();
    if (lower.StartsWith("http://") || lower.StartsWith("https://") ||
        !talGetFullServerAdress(address).StartsWith("https://"))
        return wxString();
    return wxString::FromUTF8(" L'adresse saisie sans « http:// » est jointe en https ; pour un serveur sans "
                              "certificat, saisissez-la avec « http:// » devant (par exemple http://") +
           address + ").";
}

void startServer(bool /*wait*/) {}
void stopServer() {}
void updateServer() {}
void restartWebServer() {}
