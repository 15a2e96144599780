// One field of a ";"-separated text. A field holding the separator, a double
// quote or a line break, or ending in "\", is enclosed in double quotes, its
// own double quotes doubled, so that it stays one field in a spreadsheet (and a
// "\" last cannot escape the separator after it in the entry files); any other
// field is written as it is.
//
// A text a spreadsheet would run as a formula (one beginning with "=", "+", "-"
// or "@", other than a plain number such as "-1234,50") is written after an
// apostrophe, so that it shows as text; a text that begins with apostrophes
// before such a character takes one more, so that removing one apostrophe
// always gives the text back. A tab in a text is written as a blank: a
// spreadsheet that also splits on tabs would make what follows it a cell of its
// own, unguarded.
//
// Reading is the other way round: a field that begins with a double quote
// closed on the line is read as a spreadsheet writes it.
#pragma once

#include <cstddef>

#include <wx/arrstr.h>
#include <wx/string.h>

wxString talCsvField(const wxString& text);
// The text enclosed in double quotes, its own doubled, when it holds ";", a
// double quote or a line break, or ends in "\"; otherwise as it is.
wxString talCsvQuoted(const wxString& text);

// The text with the apostrophe that keeps a spreadsheet from running it, when it needs one.
wxString talCsvGuarded(const wxString& text);
// The text a guarded field stands for: one apostrophe less before "=", "+", "-"
// or "@" (after any further apostrophes); any other text as it is.
wxString talCsvUnguarded(const wxString& text);

// What a "\" right before the separator means in a file: the program's entry
// files write it to keep the separator inside a field (the "\" is dropped);
// in other files (charts, trial balances, a spreadsheet's) it is a plain
// character, so that a text ending in "\" stays one field.
enum class talBackslash { escapesSeparator, plain };

// Reads the field of the line that starts at start into field, and gives where
// the next one starts, or npos when the field ends the line. A field that
// begins with a double quote closed on the line is read as a spreadsheet
// writes it: the separator inside it is a plain character, two double quotes
// are one, and what follows the closing quote up to the separator is added as
// it stands. A double quote never closed, or one that does not begin the
// field, is a plain character; unclosed, when given, is set when the field
// began with a double quote never closed on the line (what a spreadsheet
// writes for a cell holding a line break).
std::size_t talReadCsvField(const wxString& line, std::size_t start, wxChar separator, talBackslash backslash,
                            wxString& field, bool* unclosed = nullptr);
// Every field of the line (talReadCsvField); empty fields count, also the one
// after a trailing separator. unclosed: as above, for any of its fields.
wxArrayString talSplitCsvLine(const wxString& line, wxChar separator, talBackslash backslash,
                              bool* unclosed = nullptr);
