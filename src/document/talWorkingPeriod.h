// The fiscal years of the open document, computed from the working period's end
// and the balance date (the date of the book's opening balance).
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// Fills talExoYears (the years as "%d", newest first) and talExoFirstDays (1
// January of each, except that the first day of the balance date's own year is
// the balance date itself), from the year of limitDate back to the year of
// balanceDate; at least one year. Sets talTheExerciceLength: the whole weeks from
// the current year's first day to 31 December, divided by 4.333333333333333.
// An unset balance date counts as lying in the limit's year.
void talComputeExoYears(const wxDateTime& limitDate, const wxDateTime& balanceDate);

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

class talFileFormat;

// A working period: its first and last day.
struct talPeriod {
    wxDateTime start;
    wxDateTime limit;
};

// The period a book opens on: the whole fiscal year holding its latest entry
// (today's, for a book without entries, or the balance date's when that is
// later), from the year's first day (the balance date in the balance date's own
// year) to 31 December.
talPeriod talOpeningPeriod(const wxDateTime& latestEntry, const wxDateTime& balanceDate, const wxDateTime& today);

// The latest value date among the entries the journal pages show: those of the
// journals that are neither forecast nor deleted, written and readable. Unset
// when there is none.
wxDateTime talLatestEntryDate(const talFileFormat& fso);
