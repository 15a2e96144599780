// Windows-1252, the encoding of files written on Windows in western languages:
// ISO-8859-1 but for 0x80 to 0x9F, which hold "€", "œ", "Œ", typographic quotes
// and dashes instead of control characters.
#pragma once

#include <wx/string.h>

// The character a byte stands for; the five bytes the encoding leaves unused
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) give U+FFFD.
wxUniChar talWindows1252Char(unsigned char byte);
// The byte of a character, or -1 when the encoding lacks it.
int talWindows1252Byte(wxUniChar c);
