#include "document/talWorkingPeriod.h"

#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talDocumentLoading.h"
#include "document/talFileFormat.h"
#include "document/talModelRules.h"

void talComputeExoYears(const wxDateTime& limitDate, const wxDateTime& balanceDate, const wxDateTime& latestEntry)
{
    talExoYears.clear();
    talExoFirstDays.clear();
    talExoBalanceDate = wxDateTime();
    talExoLastDay = wxDateTime();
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

    // The book's years: posting reads nothing dated before the balance date.
    talExoBalanceDate = balanceDate.IsValid() ? balanceDate : talExoFirstDays.back();
    int bookLastYear = lastYear;
    for (const wxDateTime* later : {static_cast<const wxDateTime*>(&talDateCloture), &latestEntry})
        if (later->IsValid() && later->GetYear() > bookLastYear)
            bookLastYear = later->GetYear();
    talExoLastDay = wxDateTime(31, wxDateTime::Dec, bookLastYear);
}

wxString talFiscalYear(std::size_t i)
{
    if (i < talExoYears.size())
        return talExoYears[i];
    long oldest = 0;
    if (talExoYears.empty() || !talExoYears.Last().ToLong(&oldest))
        return wxString();
    return wxString::Format("%ld", oldest - static_cast<long>(i - talExoYears.size() + 1));
}

talPeriod talOpeningPeriod(const wxDateTime& closingDate, const wxDateTime& latestEntry,
                           const wxDateTime& balanceDate, const wxDateTime& today)
{
    int year = (closingDate.IsValid() ? closingDate : latestEntry.IsValid() ? latestEntry : today).GetYear();
    // A period ending before the opening balance would be refused.
    if (balanceDate.IsValid() && balanceDate.GetYear() > year)
        year = balanceDate.GetYear();
    talPeriod period;
    period.limit = wxDateTime(31, wxDateTime::Dec, year);
    period.start = wxDateTime(1, wxDateTime::Jan, year);
    if (balanceDate.IsValid() && balanceDate.GetYear() == year)
        period.start = balanceDate;
    return period;
}

void talOpenWorkingPeriod(const talFileFormat& fso, const wxDateTime& balanceDate)
{
    wxDateTime today = talToday();
    today.ResetTime();
    const wxDateTime latestEntry = talLatestEntryDate(fso);
    const talPeriod period = talOpeningPeriod(talDateCloture, latestEntry, balanceDate, today);
    talUserStartDate = period.start;
    talUserLimitDate = period.limit;
    talComputeExoYears(talUserLimitDate, balanceDate, latestEntry);
}

void talKeepWorkingYear(talFileFormat& fso, const wxDateTime& periodEnd)
{
    wxXmlNode* exercice = talFindExerciceNode(fso.getXmlDoc());
    if (!periodEnd.IsValid() || !exercice)
        return;
    talDateCloture = wxDateTime(31, wxDateTime::Dec, periodEnd.GetYear());
    const wxString text = talDateToString(talDateCloture);
    for (wxXmlAttribute* attribute = exercice->GetAttributes(); attribute; attribute = attribute->GetNext())
        if (attribute->GetName() == "date_cloture") {
            attribute->SetValue(text);
            return;
        }
    exercice->AddAttribute("date_cloture", text);
}

namespace {

// Calls visit with the value date of every entry the journal pages show: those
// of the journals that are neither forecast nor deleted, written and readable.
template <typename Visit>
void eachShownEntryDate(const talFileFormat& fso, Visit visit)
{
    for (const auto& journal : fso.getJournals()) {
        const wxXmlNode* node = journal->getNode();
        if (node && (node->GetAttribute("budget", wxString()) == "true"
                     || node->GetAttribute("deleted", wxString()) == "true"))
            continue;
        for (const auto& article : journal->getArticles()) {
            const wxDateTime& date = article->getValueDate();
            if (date.IsValid() && talJrnData::isWritten(*article) && !article->hasUnreadValues())
                visit(date);
        }
    }
}

// The latest (or earliest) of those dates.
wxDateTime entryDateBound(const talFileFormat& fso, bool latestOne)
{
    wxDateTime bound;
    eachShownEntryDate(fso, [&](const wxDateTime& date) {
        if (!bound.IsValid() || (talCompareDates(bound, date) < 0) == latestOne)
            bound = date;
    });
    return bound;
}

}  // namespace

wxDateTime talLatestEntryDate(const talFileFormat& fso)
{
    return entryDateBound(fso, true);
}

std::size_t talEntriesDatedBetween(const talFileFormat& fso, const wxDateTime& from, const wxDateTime& before)
{
    std::size_t count = 0;
    eachShownEntryDate(fso, [&](const wxDateTime& date) {
        if ((!from.IsValid() || talCompareDates(date, from) >= 0) && talCompareDates(date, before) < 0)
            ++count;
    });
    return count;
}

wxDateTime talBookFirstDay(const talFileFormat& fso)
{
    const wxDateTime earliest = entryDateBound(fso, false);
    const wxDateTime& known = earliest.IsValid() ? earliest : talDateCloture.IsValid() ? talDateCloture : talToday();
    return wxDateTime(1, wxDateTime::Jan, known.GetYear());
}
