// The two texts of the entries a journal page shows: the printable journal (an
// XHTML page: head, a date row, one row per line in stored order and a
// description row per entry, tail) and the ";" text the "EXPORT" command saves.
// Texts of the document are escaped in the XHTML (which declares UTF-8), and a
// text holding the separator is quoted in the ";" text, so no column shifts.
#pragma once

#include <wx/string.h>

class talArticle;
class talAccountNamer;
class talMouvement;

// The page head up to the opening of the data table.
wxString talJournalPageHead(const wxString& journalName);
// The closing tags.
wxString talJournalPageTail();
// An entry shows as its date row, one row per line in stored order and its
// description row; each is appended to both texts.
void talAppendJournalDateRow(const talArticle& entry, wxString& xhtml, wxString& text);
// names gives the chart title of the line's account.
// What a line's row shows beside its account (its label, or the account's
// title), followed by the line's own description when it has one
// (« Farine — Facture eau »); talTypedLineLabel takes that description back
// off a label typed over the shown text.
wxString talShownLineText(const wxString& shown, const talMouvement& line);
wxString talTypedLineLabel(const wxString& typed, const talMouvement& line);
void talAppendJournalLineRow(const talMouvement& line, const talAccountNamer& names, wxString& xhtml,
                             wxString& text);
void talAppendJournalDescriptionRow(const talArticle& entry, wxString& xhtml, wxString& text);
