// The fiscal years of the open document, computed from the working period's end
// and the balance date (the date of the book's opening balance).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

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

// The months from the first day to the last, both whole days: 6 from 1 January
// to 30 June, 12 for a calendar year; a part of a month counts by its days
// (rounded to a tenth). 0 when either date is unset or the last comes first.
double talMonthsCovered(const wxDateTime& first, const wxDateTime& last);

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

// The period a book opens on: the whole fiscal year it was being worked on
// when last saved (workedOn) when that year holds entries (workedOnHoldsEntries)
// or the opening balance; else the latest year holding entries or the opening
// balance; for a book holding nothing yet (a new book), the year it was saved
// in, else today's. Never a year before the opening balance's. From the year's
// first day (the balance date in the balance date's own year) to 31 December.
// One far-future entry thus never moves the year the book opens on, and a year
// holding nothing is opened only in a book holding nothing.
talPeriod talOpeningPeriod(const wxDateTime& workedOn, bool workedOnHoldsEntries, const wxDateTime& latestEntry,
                           const wxDateTime& balanceDate, const wxDateTime& today);

// talOpeningPeriod of a document: the year it was being worked on as saved
// (its "annee_travail"; in a book saved without one, the year of its closing
// date "date_cloture", which held it), its entries and balanceDate, with the
// clock as today.
talPeriod talBookOpeningPeriod(const talFileFormat& fso, const wxDateTime& balanceDate);

// The main window's opening: talUserStartDate and talUserLimitDate on the
// talBookOpeningPeriod, and the fiscal years computed.
void talOpenWorkingPeriod(const talFileFormat& fso, const wxDateTime& balanceDate);

// At saving from the window: the year the book was being worked on (workedOn,
// the working period's year when it was last changed) is written as the
// "exercice" element's "annee_travail", so the book opens on that year next
// time. The closing date ("date_cloture") is the book's own and stays as stored.
// Nothing when workedOn is 0 or the document has no "exercice".
void talKeepWorkingYear(talFileFormat& fso, int workedOn);

// The journals whose entries the journal pages show: those that are neither
// forecast nor deleted.
class talJrnData;
std::vector<const talJrnData*> talShownJournals(const talFileFormat& fso);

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

// How many of those entries each journal holds dated before firstDay, the
// book's first day (journals without any left out): entries no page, report or
// FEC shows.
std::vector<std::pair<wxString, std::size_t>> talEntriesBeforeFirstDay(const talFileFormat& fso,
                                                                        const wxDateTime& firstDay);
// What a book opening with such entries says: how many, in which journals, and
// how to reach them; empty when there is none.
wxString talEntriesBeforeFirstDayNotice(const std::vector<std::pair<wxString, std::size_t>>& counts,
                                        const wxDateTime& firstDay);
