/*
 * Decides whether an entry's date falls within the book's fiscal years and builds the French texts
 * shown when it does not. It also moves the global talExoLastDay forward to 31 December of a later
 * date's year. talFiscalYearsSpan::current copies the two globals into a span. talMayStoreDated
 * tests a date against a span: it refuses dates before the first day with a logged warning, and
 * asks about later ones, extending the span's end on yes. The two-argument overload then carries
 * that end into the globals through talYearsReach.
 */
#include "document/talFiscalYears.h"

#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talModelRules.h"

namespace {

// A date's day in the local time zone, as a number that orders days. (Taking the
// date's midnight instead would call mktime, which reads the time zone's file at
// every call: seconds on an import of 100,000 entries.)
long dayOf(const wxDateTime& date)
{
    const wxDateTime::Tm tm = date.GetTm();
    // Months (0 to 11) fit under 16 and days (1 to 31) under 32, so numeric order is day order. 15
    // March 2026 gives (2026*16+2)*32+15 = 1037391.
    return (static_cast<long>(tm.year) * 16 + tm.mon) * 32 + tm.mday;
}

}  // namespace

bool talFiscalYearsSpan::contains(const wxDateTime& date) const
{
    // A span with either bound unknown accepts every date.
    if (!first.IsValid() || !last.IsValid())
        return true;
    if (!date.IsValid())
        return false;
    // Between the two instants is between the two days.
    if (!date.IsEarlierThan(first) && !date.IsLaterThan(last))
        return true;
    // Catches a time later in the last day than the bound's own instant, such as 31 December at
    // 15:00 against 31 December at 00:00.
    const long day = dayOf(date);
    return day >= dayOf(first) && day <= dayOf(last);
}

wxString talFiscalYearsSpan::describe() const
{
    if (!first.IsValid() || !last.IsValid())
        return wxString();
    return "du " + talShownDate(first) + " au " + talShownDate(last);
}

talFiscalYearsSpan talFiscalYearsSpan::current()
{
    talFiscalYearsSpan span;
    if (!talExoBalanceDate.IsValid() || !talExoLastDay.IsValid())
        return span;
    span.first = talExoBalanceDate;
    span.last = talExoLastDay;
    return span;
}

wxString talYearsAddedText(const talFiscalYearsSpan& years, const wxDateTime& latest)
{
    const int to = latest.GetYear();
    // The first year added is the one after the span's last. With last 2026 and latest 2029 the
    // text reads "les 3 exercices de 2027 à 2029"; latest 2027, or an unknown last, gives the
    // singular form.
    const int from = years.last.IsValid() ? years.last.GetYear() + 1 : to;
    if (from >= to)
        return wxString::Format(wxString::FromUTF8("l'exercice %d sera ajouté au document"), to);
    return wxString::Format(wxString::FromUTF8("les %d exercices de %d à %d seront ajoutés au document"),
                            to - from + 1, from, to);
}

wxString talOutsideFiscalYearsQuestion(const wxDateTime& date, const talFiscalYearsSpan& years)
{
    return wxString::FromUTF8("La date du ") + talShownDate(date)
           + wxString::FromUTF8(" est après le dernier exercice du document (") + years.describe() + ") : "
           + talYearsAddedText(years, date)
           + wxString::FromUTF8(", et l'écriture apparaîtra quand la période de travail la couvrira.\n\n"
                                "Voulez-vous l'enregistrer quand même ?");
}

wxString talBeforeFirstDayRefusal(const wxDateTime& date, const talFiscalYearsSpan& years)
{
    return wxString::FromUTF8("La date du ") + talShownDate(date)
           + wxString::FromUTF8(" est antérieure au premier jour du document (balance d'ouverture du ")
           + talShownDate(years.first)
           + wxString::FromUTF8(") : aucune page ne pourrait montrer ni supprimer cette écriture, elle n'est pas "
                                "enregistrée.\nPour saisir sur une période antérieure, ")
           + talEarlierOpeningBalanceRemedy() + ".";
}

wxString talEarlierOpeningBalanceRemedy()
{
    return wxString::FromUTF8("datez d'abord la balance d'ouverture plus tôt (« Balance d'ouverture »)");
}

bool talMayStoreDated(const wxDateTime& date, talFiscalYearsSpan& years,
                      const std::function<bool(const wxString&)>& ask)
{
    if (years.contains(date))
        return true;
    // contains returned false here, so both bounds are known; an invalid date lands in this
    // refusal.
    if (!date.IsValid() || talCompareDates(date, years.first) < 0) {
        wxLogWarning("%s", talBeforeFirstDayRefusal(date, years));
        return false;
    }
    // A "no" refuses silently; only the before-first-day case is logged.
    if (!ask(talOutsideFiscalYearsQuestion(date, years)))
        return false;
    // Only the caller's span moves; the globals stay as they are.
    years.last = wxDateTime(31, wxDateTime::Dec, date.GetYear());
    return true;
}

bool talMayStoreDated(const wxDateTime& date, const std::function<bool(const wxString&)>& ask)
{
    talFiscalYearsSpan years = talFiscalYearsSpan::current();
    if (!talMayStoreDated(date, years, ask))
        return false;
    // The globals change only after the answer was yes, or the date was already inside.
    talYearsReach(years.last);
    return true;
}

void talYearsReach(const wxDateTime& date)
{
    // Only ever moves forward. With talExoLastDay at 31/12/2026 and a date of 05/03/2028, it
    // becomes 31/12/2028; an unknown last day stays unknown.
    if (!date.IsValid() || !talExoLastDay.IsValid() || talCompareDates(date, talExoLastDay) <= 0)
        return;
    talExoLastDay = wxDateTime(31, wxDateTime::Dec, date.GetYear());
}
