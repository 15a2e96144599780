// The fiscal years of the open document, computed from the working period's end
// and the balance date (the date of the book's opening balance).
#pragma once

#include <cstddef>

#include <wx/datetime.h>
#include <wx/string.h>

// Fills talExoYears (the years as "%d", newest first) and talExoFirstDays (1
// January of each, except that the first day of the balance date's own year is
// the balance date itself), from the year of limitDate back to the year of
// balanceDate; at least one year. Sets talTheExerciceLength: the whole weeks from
// the current year's first day to 31 December, divided by 4.333333333333333.
// An unset balance date counts as lying in the limit's year.
//
// Sets the days of the book's years as well (talExoBalanceDate, talExoLastDay,
// read through talFiscalYearsSpan::current()): from the balance date, the first
// day posting reads, to 31 December of the latest of the limit's year, the
// document's closing date (talDateCloture) and its latest entry (unset: none).
void talComputeExoYears(const wxDateTime& limitDate, const wxDateTime& balanceDate,
                        const wxDateTime& latestEntry = wxDateTime());

// Fiscal year i of talExoYears (0 the current one); the year before the
// oldest, past the list (a fiscal year is a calendar year), so that a book's
// first year still has a previous year; "" when no year is known.
wxString talFiscalYear(std::size_t i);

class talFileFormat;

// A working period: its first and last day.
struct talPeriod {
    wxDateTime start;
    wxDateTime limit;
};

// The period a book opens on: the whole fiscal year it was last saved in (the
// year of its closing date, see talKeepWorkingYear); for a book saved without
// one, the year of its latest entry; for a book without entries either (a new
// book), today's; the balance date's year when that is later. From the year's
// first day (the balance date in the balance date's own year) to 31 December.
// One far-future entry thus never moves the year the book opens on.
talPeriod talOpeningPeriod(const wxDateTime& closingDate, const wxDateTime& latestEntry,
                           const wxDateTime& balanceDate, const wxDateTime& today);

// The main window's opening: talUserStartDate and talUserLimitDate on the
// talOpeningPeriod of the document's closing date (talDateCloture), its latest
// entry and balanceDate, with the clock as today, and the fiscal years computed.
void talOpenWorkingPeriod(const talFileFormat& fso, const wxDateTime& balanceDate);

// At saving from the window: the document's closing date (the "exercice"
// element's "date_cloture" and talDateCloture) becomes 31 December of the year
// of periodEnd, the working period's end, so the book opens on that year next
// time. Nothing when periodEnd is unset or the document has no "exercice".
void talKeepWorkingYear(talFileFormat& fso, const wxDateTime& periodEnd);

// The latest value date among the entries the journal pages show: those of the
// journals that are neither forecast nor deleted, written and readable. Unset
// when there is none.
wxDateTime talLatestEntryDate(const talFileFormat& fso);

// The first day of a book that has no dated opening balance: 1 January of its
// earliest entry's year; for a book without entries, of its closing date's
// year (talDateCloture, the year it was saved in); of the clock's year for a
// book without either (a new book, whose working period the clock chooses).
wxDateTime talBookFirstDay(const talFileFormat& fso);

// How many of those entries are dated from `from` (unset: any day) to the day
// before `before`: those a first day moved to `before` would leave out of the years.
std::size_t talEntriesDatedBetween(const talFileFormat& fso, const wxDateTime& from, const wxDateTime& before);
