// Writing the CSV of the page on show: the page's ";" text, unchanged, and what
// the reports' texts share so that a spreadsheet of the user's language reads them.
#pragma once

#include <wx/string.h>

// Writes the text to the file as UTF-8 without a byte-order mark, replacing
// what the file held. A file that cannot be opened or written logs
// "Imposible d'exporter les données." (error) and gives false.
bool talWriteCsvText(const wxString& path, const wxString& text);

// An amount of a CSV text: rounded to the document's precision, with the decimal
// mark of the user's locale and no digit grouping; empty for zero.
wxString talCsvAmount(double amount);
