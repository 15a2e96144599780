// The entries as text for other programs: the program's own ";" file, which the
// entry import reads back, and the FEC audit file of the tax administration.
//
// CSV row, one per line of an entry, every field followed by ";" (the last one
// included): value date (%d/%m/%Y), account, amount in C notation, "c" or "d",
// an empty field, description, reference, journal, line label, reference
// again; then what gives the entry back whole: its number in the file (the rows
// of one entry share it), record date, lettering, the line's reference,
// lettering and due date, then one field per tag of the line. Line breaks
// inside a text become blanks (the file is read line by line); a text holding
// ";" or a double quote, or ending in "\", is written between double quotes,
// its own doubled, as a spreadsheet writes it; a text a spreadsheet would run
// as a formula ("=1+2", "@SOMME(A1)") takes an apostrophe first, which the
// import removes.
//
// FEC: a header of 18 column names, the opening-balance rows, then the journal
// rows, each line ending in a line feed, fields joined by the separator with none
// after the last. A row number is shared by the whole file. Text fields never
// hold the separator, a carriage return or a line feed (each becomes a blank),
// a text a spreadsheet would run as a formula takes an apostrophe first, and
// every amount is written with a decimal comma.
#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

// A text for a field of the entries' CSV file: line breaks as blanks, then
// written as every ";" text is (talCsvField: quoted, a formula guarded).
wxString talEntryCsvField(const wxString& text);

// A text for a FEC field: separator, CR and LF each replaced by a blank, a
// formula guarded by an apostrophe (talCsvGuarded).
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
