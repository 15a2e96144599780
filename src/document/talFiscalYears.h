// The days the open book's years cover (talExoBalanceDate and talExoLastDay,
// worked out by talComputeExoYears), and what is asked before an entry dated
// outside them is stored.
#pragma once

#include <functional>

#include <wx/datetime.h>
#include <wx/string.h>

// The days of the book's years: from its opening balance's date, the first day
// posting reads, to 31 December of its last year (the latest of the working
// period's, the closing date's and the latest entry's). Unset when the years
// are not known. An entry dated outside shows in no journal page, report or
// statement; one dated inside shows once the working period covers it.
struct talFiscalYearsSpan {
    wxDateTime first;
    wxDateTime last;
    bool contains(const wxDateTime& date) const;
    // "du 01/01/2026 au 31/12/2026".
    wxString describe() const;
    static talFiscalYearsSpan current();
};

// What storing an entry dated `latest` adds to the book's years, named: "l'exercice
// 2027 sera ajouté au document" or "les 36 exercices de 2027 à 2062 seront
// ajoutés au document" (every year up to its own comes in).
wxString talYearsAddedText(const talFiscalYearsSpan& years, const wxDateTime& latest);
// The question asked before an entry dated after the book's last year is
// stored: its year, and those between, are added to the book.
wxString talOutsideFiscalYearsQuestion(const wxDateTime& date, const talFiscalYearsSpan& years);
// Why an entry dated before the book's first day is not stored: no page could
// show or delete it, and how to take it (date the opening balance earlier).
wxString talBeforeFirstDayRefusal(const wxDateTime& date, const talFiscalYearsSpan& years);
// The way to store entries dated before the book's first day: "datez d'abord la
// balance d'ouverture plus tôt (« Balance d'ouverture »)".
wxString talEarlierOpeningBalanceRemedy();

// The one rule of every path that stores an entry (the voucher form, the
// value-date edit, the trial-balance import): a date inside the book's years is
// taken; one before the first day is refused (told through the log); one after
// the last year is taken when ask(question) says yes ("Non" the default
// answer), and the book's years then reach its year.
bool talMayStoreDated(const wxDateTime& date, const std::function<bool(const wxString&)>& ask);
// The same rule against the years an import is about to give the book (its
// own first day, say): on yes, years.last reaches the date's year, the book's
// years are left as they are.
bool talMayStoreDated(const wxDateTime& date, talFiscalYearsSpan& years,
                      const std::function<bool(const wxString&)>& ask);
// After entries are stored: the book's last year reaches the date's, so the
// period bar takes that year at once.
void talYearsReach(const wxDateTime& date);
