// The chart and trial-balance imports, file by file, against the main window's
// talChartHost. Each file is read and understood whole before the document is
// touched, and ends with a summary message; a progress window follows the files.
#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

class talChartHost;

// Imports one chart file. For a single file the user chooses to replace the chart
// (Yes), merge into it (No) or give up (Cancel); several files are merged. A file
// that yields no account leaves the chart as it is. False when the file cannot
// be read or the user gave up.
bool talImportChartFile(talChartHost& host, const wxString& path, bool several, char separator);
// Every file in turn (a failed file does not stop the others).
void talImportChartFiles(talChartHost& host, const std::vector<wxString>& paths, char separator);

struct talTrialBalanceImport {
    bool forecast = false;
    int elements = 0;     // 0 opening balances and movements, 1 opening, 2 movements, 3 closing
    wxString reference;   // names the generated entries (the file's name when empty)
    wxDateTime start;     // date of the opening balance and of its entry
    wxDateTime end;       // date of the movements' entry and of closing balances
    int technique = 0;    // 0 the balances replace the opening balance, 1 they become an entry
    char separator = ';';
};

// Why the dates chosen for a trial balance cannot be taken: opening balances
// and movements (elements 0) starting after their end would date the movements
// before the opening balance; empty when they can.
wxString talTrialBalanceDatesRefusal(int elements, const wxDateTime& start, const wxDateTime& end);

// Imports one trial-balance file: the missing accounts are added to the chart,
// then the balances and movements are written as chosen. Every question comes
// before anything is written, and one « Non » stores nothing of the file: a
// line on an account that has sub-accounts (its amounts go to the first of
// them), a balance or an entry that would be stored unbalanced (showing the
// difference), an opening balance replacing balances the book holds (how many
// would go), a date the book's years lack, a later opening balance hiding
// entries, entries the imports journal already holds. Nothing is stored before
// the first day the import leaves the book, and a file without balances leaves
// the opening balance as it is. False when the file cannot be read.
bool talImportTrialBalanceFile(talChartHost& host, const talTrialBalanceImport& import, const wxString& path);
void talImportTrialBalanceFiles(talChartHost& host, const talTrialBalanceImport& import,
                                const std::vector<wxString>& paths);
