// Text that goes into a script of a web page.
#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

// The text as a double-quoted JavaScript string literal: quotes, backslashes,
// control characters, line breaks and U+2028/U+2029 escaped, so whatever the text
// holds (a file name, a note) stays a string and cannot close the script.
wxString talJsStringLiteral(const wxString& text);
// The same for UTF-8 bytes, appended to out: a large text goes into a script
// without a wide copy.
void talAppendJsStringLiteral(const char* text, std::size_t length, std::string& out);
