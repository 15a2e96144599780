// One field of a ";"-separated text. A field holding the separator, a double
// quote or a line break is enclosed in double quotes, its own double quotes
// doubled, so that it stays one field in a spreadsheet; any other field is
// written as it is.
#pragma once

#include <wx/string.h>

wxString talCsvField(const wxString& text);
