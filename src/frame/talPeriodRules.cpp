#include "frame/talPeriodRules.h"

#include <wx/log.h>
#include <wx/translation.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talFiscalYears.h"
#include "document/talModelRules.h"
#include "document/talWorkingPeriod.h"
#include "frame/talPeriodHost.h"
#include "page/talPageBase.h"

namespace {

// A refused change must not leave the fields showing a period that is not in force.
void restoreFields(talPeriodHost& host)
{
    host.showPeriod(talUserStartDate, talUserLimitDate);
}

// A period whose start is after its end shows nothing: refused, and said.
bool refusedAsReversed(talPeriodHost& host, const wxDateTime& start, const wxDateTime& end)
{
    if (!start.IsValid() || !end.IsValid() || talCompareDates(start, end) <= 0)
        return false;
    wxLogWarning("%s", wxString::FromUTF8("La date de début (") + talShownDate(start)
                           + wxString::FromUTF8(") est postérieure à la date de fin (") + talShownDate(end)
                           + wxString::FromUTF8(") : la période n'a pas été changée."));
    restoreFields(host);
    host.updateTitle(wxString());
    return true;
}

// A period reaching past the book's last year would show a year the book does
// not have: its years grow only by an entry the user agreed to store there.
bool refusedAsPastTheYears(talPeriodHost& host, const wxDateTime& end)
{
    const talFiscalYearsSpan years = talFiscalYearsSpan::current();
    if (!years.last.IsValid() || talCompareDates(end, years.last) <= 0)
        return false;
    wxLogWarning("%s", wxString::FromUTF8("La date de fin (") + talShownDate(end)
                           + wxString::FromUTF8(") est après le dernier exercice du document (") + years.describe()
                           + wxString::FromUTF8(") : la période n'a pas été changée.\nUn exercice s'ajoute au document "
                                                "par une écriture datée dans cet exercice (« Saisir une pièce »)."));
    restoreFields(host);
    host.updateTitle(wxString());
    return true;
}

// A period starting before the opening balance would show days the book does not have.
bool refusedAsBeforeTheBalance(talPeriodHost& host, const wxDateTime& start, const wxDateTime& balance)
{
    if (!balance.IsValid() || !start.IsValid() || !start.IsEarlierThan(balance))
        return false;
    wxLogWarning("%s", L"La date que vous avez choisie (" + talShownDate(start) +
                           L") est antérieure à celle de la balance initiale (" + talShownDate(balance) +
                           L"). Veuillez en choisir une plus récente.");
    restoreFields(host);
    host.updateTitle(wxString());
    return true;
}

}   // namespace

bool talPeriodRules::applyLimitDate(talPeriodHost& host)
{
    const wxDateTime end = host.getDate();
    if (!end.IsValid()) {
        wxLogError("%s", _("Date invalide"));
        restoreFields(host);
        return false;
    }
    if (!host.hasAccounting()) {
        wxLogMessage("%s", talXTranslate("No accounting module is selected."));
        restoreFields(host);
        host.updateTitle(wxString());
        return false;
    }
    const wxDateTime balance = host.getBalanceDate();
    if (balance.IsValid() && end.IsEarlierThan(balance)) {
        wxLogWarning("%s", talXTranslate("The date, you've entered (") + talShownDate(end) +
                               talXTranslate(")is earlier than the first balance's one (") +
                               talShownDate(balance) + talXTranslate("). Please select a recent date."));
        restoreFields(host);
        host.updateTitle(wxString());
        return false;
    }
    const wxDateTime start = host.getStartDate();
    if (refusedAsBeforeTheBalance(host, start, balance) || refusedAsPastTheYears(host, end)
        || refusedAsReversed(host, start, end))
        return false;
    talUserStartDate = start;
    talUserLimitDate = end;
    talComputeExoYears(talUserLimitDate, balance, host.getLatestEntryDate());
    host.setShouldUpdate();
    if (talPageBase* page = host.currentPageBase())
        page->onDateChanged();
    host.updateTitle(wxString());
    return true;
}

bool talPeriodRules::applyStartDate(talPeriodHost& host)
{
    if (!host.hasAccounting()) {
        wxLogMessage("%s", talXTranslate("No accounting module is selected."));
        restoreFields(host);
        return false;
    }
    const wxDateTime start = host.getStartDate();
    if (!start.IsValid()) {
        wxLogError("%s", _("StartDate invalide"));
        restoreFields(host);
        return false;
    }
    if (refusedAsBeforeTheBalance(host, start, host.getBalanceDate()))
        return false;
    const wxDateTime end = host.getDate();
    if (end.IsValid() && talCompareDates(start, end) > 0) {
        // « Du » typed first to move on to a later year: « au » follows to the end
        // of that year, as applying the end date does (the years worked out again).
        const wxDateTime yearEnd(31, wxDateTime::Dec, start.GetYear());
        host.showPeriod(start, yearEnd);
        if (!applyLimitDate(host))
            return false;
        wxLogMessage("%s", wxString::FromUTF8("La date de début (") + talShownDate(start)
                               + wxString::FromUTF8(") est postérieure à l'ancienne date de fin : la période va "
                                                    "jusqu'au ")
                               + talShownDate(yearEnd) + ".");
        return true;
    }
    talUserStartDate = start;
    talUserLimitDate = end;
    if (talPageBase* page = host.currentPageBase())
        page->onStartDateChanged();
    host.updateTitle(wxString());
    return true;
}
