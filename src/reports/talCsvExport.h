// Writing the CSV of the page on show: the page's ";" text, unchanged, and what
// the reports' texts share so that a spreadsheet of the user's language reads them.
#pragma once

#include <vector>

#include <wx/string.h>

// Writes the text to the file as UTF-8 without a byte-order mark, replacing
// what the file held whole or not at all (talWriteFileAtomically). A file that
// cannot be written logs why and "Impossible d'exporter les données." (error)
// and gives false; the former file is then as it was.
bool talWriteCsvText(const wxString& path, const wxString& text);

// An amount of a CSV text: rounded to the document's precision, with the decimal
// mark of the user's locale and no digit grouping; empty for zero.
wxString talCsvAmount(double amount);

// A balance (signed, debit positive) as two fields "debit;credit", its amount
// without sign in the field of its side, added to the total of that side.
void talAppendCsvSides(wxString& text, double balance, double& debitTotal, double& creditTotal);
// The foot of a balance's text: ";Total;" and the totals, ";"-separated, without line end.
void talAppendCsvTotals(wxString& text, const std::vector<double>& totals);
