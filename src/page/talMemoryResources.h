// Files that the web pages load as "memory:" + name from the in-memory file
// system: the report scripts and style sheets, and each page's filled template.
#pragma once

#include <wx/string.h>

// Reads dir/name as UTF-8 text (trimmed), translates its markers when the name
// ends in "xml" or "js", and registers it under the name. A missing file logs
// "Impossible de trouver " + path and registers nothing.
void addMemoryRessource(const wxString& dir, const wxString& name, const wxString& mimeType);

// Registers the text's UTF-8 bytes under the name, replacing a file already there.
void talAddMemoryText(const wxString& name, const wxString& text, const wxString& mimeType);

bool talMemoryFileExists(const wxString& name);
// Removes the file when it is there.
void talRemoveMemoryFile(const wxString& name);
