// Writing the CSV of the page on show: the page's ";" text, unchanged.
#pragma once

#include <wx/string.h>

// Writes the text to the file as UTF-8 without a byte-order mark, replacing
// what the file held. A file that cannot be opened or written logs
// "Imposible d'exporter les données." (error) and gives false.
bool talWriteCsvText(const wxString& path, const wxString& text);
