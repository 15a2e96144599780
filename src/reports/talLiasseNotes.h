// The notes of the year as the statements page embeds them.
#pragma once

#include <map>

#include <wx/string.h>

// The notes encoded (talAccounting::getInstanceTextEncoded) as a JavaScript string literal for the page's script:
// whatever the notes hold stays a string, and no "@" in them is read as a
// placeholder of the page.
wxString talInstanceScriptLiteral(const wxString& text);

// The notes typed for the year in a notes text: each "note" of its "notes"
// element with a text, by its code. An empty or unreadable text gives none.
std::map<wxString, wxString> talNoteTexts(const wxString& notesText);
