// The entries as text for other programs: the program's own ";" file, which the
// entry import reads back, and the FEC audit file of the tax administration.
//
// CSV row, one per line of an entry, every field followed by ";" (the last one
// included): value date (%d/%m/%Y), account, amount in C notation, "c" or "d",
// an empty field, description, reference, journal, line label, reference again.
// A ";" inside a text is written "\;" (the import reads it back as part of the
// field) and line breaks inside a text become blanks. A text that begins with a
// double quote, or ends with "\", is written between double quotes, its own
// doubled, as a spreadsheet writes it. A text a spreadsheet would run as a
// formula ("=1+2", "@SOMME(A1)") takes an apostrophe first, which the import
// removes.
//
// FEC: a header of 18 column names, the opening-balance rows, then the journal
// rows, each line ending in a line feed, fields joined by the separator with none
// after the last. A row number is shared by the whole file. Text fields never
// hold the separator, a carriage return or a line feed (each becomes a blank) and
// every amount is written with a decimal comma.
#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

// A text for a CSV field: separator escaped with "\", line breaks as blanks; quoted
// when it begins with a double quote or ends with "\" (which would escape the
// separator that follows); a formula guarded by an apostrophe.
wxString talCsvField(const wxString& text, wxChar separator);

// A text for a FEC field: separator, CR and LF each replaced by a blank.
wxString talFecText(const wxString& text, wxChar separator);
// A stored amount (C or French notation, blanks allowed) as the FEC writes it:
// digits with a decimal comma, the sign kept ("1 234.50" gives "1234,50").
wxString talFecAmount(const wxString& stored);
// The 18 column names joined by the separator, ending in a line feed.
wxString talFecHeader(wxChar separator);

// The FEC variant a path asks for: a path ending in "csv" (as written) is ";" in
// UTF-8 with a byte-order mark; any other is tab-separated Windows-1252.
bool talFecIsCsvPath(const wxString& path);

// The bytes of a FEC text given as UTF-8: with csv, the UTF-8 byte-order mark
// then the text; otherwise Windows-1252, each character the encoding lacks
// written "?" and counted in replaced.
std::string talFecBytes(const std::string& utf8, bool csv, std::size_t& replaced);
// Appends a text as UTF-8 (what the exports are built of).
void talAppendUtf8(std::string& out, const wxString& text);
