// One field of a ";"-separated text. A field holding the separator, a double
// quote or a line break is enclosed in double quotes, its own double quotes
// doubled, so that it stays one field in a spreadsheet; any other field is
// written as it is.
//
// A text a spreadsheet would run as a formula (one beginning with "=", "+", "-"
// or "@", other than a plain number such as "-1234,50") is written after an
// apostrophe, so that it shows as text; a text that begins with apostrophes
// before such a character takes one more, so that removing one apostrophe
// always gives the text back.
#pragma once

#include <wx/string.h>

wxString talCsvField(const wxString& text);

// The text with the apostrophe that keeps a spreadsheet from running it, when it needs one.
wxString talCsvGuarded(const wxString& text);
// The text a guarded field stands for: one apostrophe less before "=", "+", "-"
// or "@" (after any further apostrophes); any other text as it is.
wxString talCsvUnguarded(const wxString& text);
