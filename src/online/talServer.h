// Where the online mode's server is and whether it answers with a client UI description.
#pragma once

#include <wx/string.h>

#include "core/talHttp.h"

// The base URL for an address; an empty address stands for talServerAddress
// (which is trimmed in place). An address that begins with "http://" or
// "https://" in any letter case is kept as it is; any other gets ":" and
// talDefaultServerPort when it names no port, and "https://" in front, or
// "http://" for this machine (talIsLoopbackHost).
wxString talGetFullServerAdress(wxString address);

// 127.0.0.0/8 written as four numbers, "localhost" in any letter case, "[::1]".
bool talIsLoopbackHost(const wxString& host);

// True when the URL is an http or https address on the same scheme, host and
// port as the full server address: the only pages the program trusts.
bool talIsOnServerOrigin(const wxString& url);

// True when a file named "server" sits beside the executable.
bool isLocalServerInstalled();

// The current server's client description for the language, within the size a
// description may have.
talHttpResponse talFetchClientDescription(const talHttpFetcher& fetch, talHttpLimits limits = talHttpLimits());

// Fetches the client UI description of the current server and language into
// talDefaultMenuData and talConfigDoc; true when no usable description came
// back. The fetch stops once the answer passes talClientTextLimit.
bool shouldWeWait(const talHttpLimits& limits, const talHttpFetcher& fetch);

// Keeps an answer's body as talDefaultMenuData and reads it into talConfigDoc
// (talReadClientXml); false when it is not XML, too deep or too large, or
// makes no ribbon (no root > main > ui, more items than talClientUIItemLimit):
// both are then left as they were; only the limits are logged.
bool talLoadClientDescription(const talHttpResponse& response);

// Switches to the address the user entered (the fallback when the entry is
// empty) and fetches its client UI description. On success the address is kept
// and stored under "server"; otherwise "Impossible de se connecter au serveur
// ..." is logged and the previous address (and stored key) comes back.
bool talSwitchServer(const wxString& entered, const wxString& fallback,
                     const talHttpLimits& limits, const talHttpFetcher& fetch);

// For an address typed without a scheme that is reached over https: a
// sentence saying that "http://" may be typed in front for a server without
// a certificate; empty otherwise.
wxString talHttpsHint(const wxString& address);

// Hooks for a server installed beside the program; the web shell's commands
// call them. This build starts no local server, so they do nothing.
void startServer(bool wait);
void stopServer();
void updateServer();
void restartWebServer();
