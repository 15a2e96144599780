#include "document/talFiscalYears.h"

#include "core/talGlobals.h"

bool talFiscalYearsSpan::contains(const wxDateTime& date) const
{
    if (!first.IsValid() || !last.IsValid())
        return true;
    if (!date.IsValid())
        return false;
    const wxDateTime day = date.GetDateOnly();
    return !day.IsEarlierThan(first.GetDateOnly()) && !day.IsLaterThan(last.GetDateOnly());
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
