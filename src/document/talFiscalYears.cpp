#include "document/talFiscalYears.h"

#include "core/talConversions.h"
#include "core/talGlobals.h"

namespace {

// A date's day in the local time zone, as a number that orders days. (Taking the
// date's midnight instead would call mktime, which reads the time zone's file at
// every call: seconds on an import of 100,000 entries.)
long dayOf(const wxDateTime& date)
{
    const wxDateTime::Tm tm = date.GetTm();
    return (static_cast<long>(tm.year) * 16 + tm.mon) * 32 + tm.mday;
}

}  // namespace

bool talFiscalYearsSpan::contains(const wxDateTime& date) const
{
    if (!first.IsValid() || !last.IsValid())
        return true;
    if (!date.IsValid())
        return false;
    // Between the two instants is between the two days.
    if (!date.IsEarlierThan(first) && !date.IsLaterThan(last))
        return true;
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

wxString talOutsideFiscalYearsQuestion(const wxDateTime& date, const talFiscalYearsSpan& years)
{
    return wxString::FromUTF8("La date du ") + talShownDate(date)
           + wxString::FromUTF8(" est hors des exercices du document (") + years.describe()
           + wxString::FromUTF8(") : l'écriture n'apparaîtra dans aucun journal, état ni FEC de ces exercices.\n\n"
                                "Voulez-vous l'enregistrer quand même ?");
}
