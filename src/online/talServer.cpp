#include "online/talServer.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talHttp.h"

wxString talGetFullServerAdress(wxString address)
{
    if (address.empty()) {
        talServerAddress.Trim(true).Trim(false);
        address = talServerAddress;
    }
    if (address.Lower().StartsWith("http"))
        return address;
    if (!address.Contains(":"))
        address += ":" + talDefaultServerPort;
    return "http://" + address;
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

bool shouldWeWait()
{
    talUsingPublicServer = talServerAddress == talPublicServerAddress;
    const wxString url = talGetFullServerAdress(wxString()) + "/default/" + talCurrentLanguage.Left(2)
                         + "/client-" + "c" + ".xml";
    const talHttpResponse response = talHttpGet(url);
    if (response.failed || response.status != 200)
        return true;
    return !talLoadClientDescription(response);
}

void startServer(bool /*wait*/) {}
void stopServer() {}
void updateServer() {}
void restartWebServer() {}
