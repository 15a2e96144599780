#include "document/talWorkingPeriod.h"

#include <wx/log.h>

#include "core/talGlobals.h"

void talComputeExoYears(const wxDateTime& limitDate, const wxDateTime& balanceDate)
{
    talExoYears.clear();
    talExoFirstDays.clear();
    if (!limitDate.IsValid()) {
        wxLogError("%s", "Date invalide");
        return;
    }
    const int lastYear = limitDate.GetYear();
    const int firstYear = balanceDate.IsValid() ? balanceDate.GetYear() : lastYear;
    const int n = lastYear - firstYear < 0 ? 0 : lastYear - firstYear;
    for (int i = 0; i <= n; ++i) {
        talExoYears.Add(wxString::Format("%d", lastYear - i));
        talExoFirstDays.push_back(wxDateTime(1, wxDateTime::Jan, lastYear - i));
    }
    if (balanceDate.IsValid() && talExoFirstDays[0].GetYear() == firstYear)
        talExoFirstDays[0] = balanceDate;

    const wxDateTime yearEnd(31, wxDateTime::Dec, lastYear);
    const int weeks = (yearEnd - talExoFirstDays[0]).GetWeeks();
    talTheExerciceLength = weeks / 4.333333333333333;
}
