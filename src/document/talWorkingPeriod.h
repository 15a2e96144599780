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

// The period a book opens on: the whole fiscal year holding its latest entry
// (today's, for a book without entries, or the balance date's when that is
// later), from the year's first day (the balance date in the balance date's own
// year) to 31 December.
talPeriod talOpeningPeriod(const wxDateTime& latestEntry, const wxDateTime& balanceDate, const wxDateTime& today);

// The latest value date among the entries the journal pages show: those of the
// journals that are neither forecast nor deleted, written and readable. Unset
// when there is none.
wxDateTime talLatestEntryDate(const talFileFormat& fso);

// The first day of a book that has no dated opening balance: 1 January of its
// earliest entry's year; of the clock's year for a book without entries (a new
// book, whose working period the clock chooses).
wxDateTime talBookFirstDay(const talFileFormat& fso);

// How many of those entries are dated from `from` (unset: any day) to the day
// before `before`: those a first day moved to `before` would leave out of the years.
std::size_t talEntriesDatedBetween(const talFileFormat& fso, const wxDateTime& from, const wxDateTime& before);
