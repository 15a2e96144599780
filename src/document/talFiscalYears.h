// The days the open document's fiscal years cover (talExoFirstDays and
// talExoYears, computed by talComputeExoYears), and what is asked before an
// entry dated outside them is stored.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// The days of the document's fiscal years: from the first day of the oldest
// year (the last of talExoFirstDays) to the last day (31 December) of the
// current one (the first of talExoYears). Unset when the years are not known.
// An entry dated outside shows in no journal page, report or statement of them.
struct talFiscalYearsSpan {
    wxDateTime first;
    wxDateTime last;
    bool contains(const wxDateTime& date) const;
    // "du 01/01/2026 au 31/12/2026" (dates in the locale's form).
    wxString describe() const;
    static talFiscalYearsSpan current();
};

// The question asked before an entry dated outside the fiscal years is stored.
wxString talOutsideFiscalYearsQuestion(const wxDateTime& date, const talFiscalYearsSpan& years);
