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

// What was found on one entry, each problem as a French phrase.
struct talJournalFinding {
    wxDateTime date;
    wxString reference;
    wxString description;
    wxArrayString problems;
};

// Checks the entries in their order against the chart element ("plan_comptable").
std::vector<talJournalFinding> talCheckJournalEntries(const talArticleArray& entries, const wxXmlNode* chart,
                                                      const talFiscalYearsSpan& years);

// The report the user reads: each finding on its own line by date and
// reference, or a sentence saying the journal is sound.
wxString talJournalCheckReport(const wxString& journalName, std::size_t checked,
                               const std::vector<talJournalFinding>& findings);
