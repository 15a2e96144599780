// The chart text file: one account a line, its number, the separator and its
// title. Written as UTF-8 without byte-order mark, one line per leaf account in
// the chart's order, a field holding ";" or a double quote between double
// quotes; read from any common encoding, the field separator chosen by the
// user. A field between double quotes is read as a spreadsheet writes it (the
// separator inside is a plain character, two double quotes are one); the title
// is the rest of the line after the number: that one field, or, when the
// separator comes again outside quotes, the rest as it stands.
//
// Reading is pure over the text, so a whole file is understood before the chart
// is touched: lines whose number does not begin with a digit (a header, prose)
// are skipped and counted; a number longer than a chart takes
// (talAccountNumberRefusal) is refused with its line.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "core/talFileReaders.h"
#include "document/talChartOfAccounts.h"

class talChartHost;
class wxXmlNode;

// The separators the user chooses from, by position: ";", tab, space, "-", ",".
extern const char talSeparatorChars[];
// Their labels, in the same order ("Point virgule (;)", ...).
wxArrayString talSeparatorLabels();
// The character at that position; ";" for a position outside the table.
char talSeparatorAt(int position);

struct talChartFileAccount {
    wxString number;
    wxString title;
};

struct talChartFileContent {
    std::vector<talChartFileAccount> accounts;   // in file order
    std::size_t skipped = 0;                     // non-blank lines that are no account
    std::vector<wxString> refused;               // "ligne 3 : <reason>" of each account line refused
};

talChartFileContent talParseChartText(const wxString& text, char separator);

// The export text: "number;title\n" per leaf of the chart, in document order,
// each field quoted when it holds ";" or a double quote (talCsvQuoted).
wxString talChartExportText(const wxXmlNode* chart);
// Writes the export text at the path, replacing the file whole; false (logged
// "Impossible d'exporter le plan comptable.") when it cannot be written.
bool talWriteChartFile(const wxXmlNode* chart, const wxString& path);

// Adds the account unless the chart has it (wherever it files it,
// talChartIndex), and first each missing parent (the number less its last
// character), all with that title; new accounts go last under their parent.
// Under an account that already files longer numbers straight below it (401
// holding 401001) the new one goes there too, without made-up groups between. Gives how many accounts were made (none for a number a
// chart does not take, talAccountNumberRefusal). The host, when given, hears of
// each account made (onAddAccount), parents first.
std::size_t talAddAccountByNumber(talChartIndex& chart, const wxString& number, const wxString& title,
                                  talChartHost* host = nullptr);
