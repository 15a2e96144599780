#include "document/talFiscalYears.h"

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
    return "du " + first.Format("%x") + " au " + last.Format("%x");
}

talFiscalYearsSpan talFiscalYearsSpan::current()
{
    talFiscalYearsSpan span;
    long year = 0;
    if (talExoFirstDays.empty() || talExoYears.empty() || !talExoYears[0].ToLong(&year))
        return span;
    span.first = talExoFirstDays.back();
    span.last = wxDateTime(31, wxDateTime::Dec, static_cast<int>(year));
    return span;
}

wxString talOutsideFiscalYearsQuestion(const wxDateTime& date, const talFiscalYearsSpan& years)
{
    return wxString::FromUTF8("La date du ") + (date.IsValid() ? date.Format("%x") : wxString())
           + wxString::FromUTF8(" est hors des exercices du document (") + years.describe()
           + wxString::FromUTF8(") : l'écriture n'apparaîtra dans aucun journal, état ni FEC de ces exercices.\n\n"
                                "Voulez-vous l'enregistrer quand même ?");
}
