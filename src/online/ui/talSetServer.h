// Changing the server of the web shell.
#pragma once

#include <wx/string.h>

class OrvelFrame;

// Asks for the server's address ("Connexion au serveur") and switches to it
// (the fallback when the entry is empty). When the new server delivers its
// client UI description, the frame's tabs are closed, its ribbon is rebuilt
// from that description (once the command that asked has returned) and a tab
// opens on the server's start page; true.
// Otherwise the previous server stays in use; false.
bool setServer(OrvelFrame* frame, const wxString& fallback);

// What the wait window says while the server at that address is asked for its description.
wxString talServerWaitMessage(const wxString& address);
