// The two texts of the entries a journal page shows: the printable journal (an
// XHTML page: head, a date row, one row per line in stored order and a
// description row per entry, tail) and the ";" text the "EXPORT" command saves.
// Texts of the document are escaped in the XHTML (which declares UTF-8), and a
// text holding the separator is quoted in the ";" text, so no column shifts.
#pragma once

#include <wx/string.h>

class talArticle;
class talAccountNamer;

// The page head up to the opening of the data table.
wxString talJournalPageHead(const wxString& journalName);
// The closing tags.
wxString talJournalPageTail();
// Appends one entry's rows to both texts; names gives the chart title of an account.
void talAppendJournalEntry(const talArticle& entry, const talAccountNamer& names, wxString& xhtml, wxString& text);
