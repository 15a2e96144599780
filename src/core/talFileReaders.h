// Whole-file readers shared by the program.
#pragma once

#include <cstddef>
#include <vector>

#include <wx/string.h>

// UTF-8 text of the file, trimmed; empty when missing (no message) or unreadable (logged).
wxString getFileContent(const wxString& path);
// Text of the file in whatever common encoding it has, untrimmed; empty when unreadable.
wxString getFileContent2(const wxString& path);

// The lines of a text: line feed, carriage return and line feed, or a lone
// carriage return end a line. A text that ends with a line break gives an empty
// last line; an empty text gives none.
std::vector<wxString> talSplitLines(const wxString& text);

enum class talImportFileRead { ok, cannotOpen, unreadable };
// The whole file as text: a byte-order mark selects UTF-8, UTF-16 or UTF-32, else
// UTF-8, else Windows-1252. A character a document cannot hold is replaced by U+FFFD
// (core/talXmlChars.h). Nothing is logged.
talImportFileRead talReadImportFile(const wxString& path, wxString& text);
// The same decoding of bytes already read.
wxString talDecodeImportText(const char* bytes, std::size_t size);
