// The journal check: what is wrong with the entries a journal page shows.
// An entry is reported when it does not balance, has no description, has a line
// on an account that is missing from the chart of accounts or is not a leaf of
// it, or is dated outside the fiscal years of the document. Entries without any
// line (the empty entry at the end of a page) are not entries yet and are
// skipped. Display-free.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "document/talArticle.h"
#include "document/talFiscalYears.h"

class wxXmlNode;

// What was found on one entry, each problem as a French phrase. The entry is
// the journal's own (valid until its page is rebuilt); outsideYears tells that
// it is dated outside the book's years, so that no page shows it.
struct talJournalFinding {
    wxDateTime date;
    wxString reference;
    wxString description;
    wxArrayString problems;
    talArticle* entry = nullptr;
    bool outsideYears = false;
};

// Checks the entries in their order against the chart element ("plan_comptable").
std::vector<talJournalFinding> talCheckJournalEntries(const talArticleArray& entries, const wxXmlNode* chart,
                                                      const talFiscalYearsSpan& years);

// A journal's check: how many entries were checked and what was found.
struct talJournalCheckResult {
    wxString journal;
    std::size_t checked = 0;
    std::vector<talJournalFinding> findings;
    // The years whose closing entries (the SIG journal's) no longer match the journals.
    std::vector<int> staleClosingYears;
};

// The sentence the check's window opens with: the journal is sound, or how
// many entries are to be corrected; then the years whose closings are to be
// written again.
wxString talJournalCheckSummary(const talJournalCheckResult& result);
// One finding as a line: its date, its reference and description, its problems.
wxString talJournalFindingText(const talJournalFinding& finding);
// The finding's date as shown, or « sans date ».
wxString talJournalFindingDate(const talJournalFinding& finding);
// The finding's problems, separated by « ; ».
wxString talJournalFindingProblems(const talJournalFinding& finding);
