// Texts from outside (a file name, an address) said inside the program's own
// sentences. Marks that set the direction of what follows them would turn
// the rest of the sentence; letters of a right-to-left script would move the
// signs around them. Such a text is said without those marks, isolated.
#pragma once

#include <wx/string.h>

// The text without the direction marks and embeddings: U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069.
wxString talWithoutDirectionMarks(const wxString& text);
bool talIsDirectionMark(wxUniChar c);

// The text without those marks, between U+2068 (first strong isolate) and
// U+2069 (pop directional isolate): whatever its letters, it cannot turn the
// sentence it is put in.
wxString talIsolated(const wxString& text);

// The text isolated between French quotes with no-break spaces: « text ».
wxString talQuoted(const wxString& text);
