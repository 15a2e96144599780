// Where the online mode's server is and whether it answers with a client UI description.
#pragma once

#include <wx/string.h>

struct talHttpResponse;

// The base URL for an address; an empty address stands for talServerAddress
// (which is trimmed in place). An address starting with "http" in any case is
// kept as it is; any other gets ":" and talDefaultServerPort when it names no
// port, and "http://" in front.
wxString talGetFullServerAdress(wxString address);

// True when a file named "server" sits beside the executable.
bool isLocalServerInstalled();

// Fetches the client UI description of the current server and language into
// talDefaultMenuData and talConfigDoc; true when no usable description came back.
bool shouldWeWait();

// Keeps an answer's body as talDefaultMenuData and parses it into talConfigDoc;
// false when it is not XML (talConfigDoc is then left as it was).
bool talLoadClientDescription(const talHttpResponse& response);

// Hooks for a server installed beside the program; the web shell's commands
// call them. This build starts no local server, so they do nothing.
void startServer(bool wait);
void stopServer();
void updateServer();
void restartWebServer();
