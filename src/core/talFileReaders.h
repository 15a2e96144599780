// Whole-file readers shared by the program.
#pragma once

#include <wx/string.h>

// UTF-8 text of the file, trimmed; empty when missing (no message) or unreadable (logged).
wxString getFileContent(const wxString& path);
// Text of the file in whatever common encoding it has, untrimmed; empty when unreadable.
wxString getFileContent2(const wxString& path);
