/*
 * Derives the document's fiscal years and working period from the saved file and a few globals.
 * talOpenWorkingPeriod chains the steps: talBookOpeningPeriod reads the saved working year and the
 * entry dates, talOpeningPeriod picks the year, and talComputeExoYears fills talExoYears,
 * talExoFirstDays and the book's span from that limit. Every entry scan goes through
 * eachShownEntryOf, which skips forecast and deleted journals and unwritten or unreadable entries,
 * so counts and bounds match what the journal pages show. talKeepWorkingYear writes the chosen
 * year back into the exercice element for the next opening.
 */
#include "document/talWorkingPeriod.h"

#include <cmath>

#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talDocumentLoading.h"
#include "document/talFileFormat.h"
#include "document/talModelRules.h"

void talComputeExoYears(const wxDateTime& limitDate, const wxDateTime& balanceDate, const wxDateTime& latestEntry)
{
    // Cleared first, so an invalid limit leaves empty lists and unset days rather than the
    // previous document's years.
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
    // A balance date after the limit's year clamps to zero, leaving only the limit's year. For
    // example, limit 2024 and balance 2022 give n = 2 and the years 2024, 2023, 2022.
    const int n = lastYear - firstYear < 0 ? 0 : lastYear - firstYear;
    for (int i = 0; i <= n; ++i) {
        talExoYears.Add(wxString::Format("%d", lastYear - i));
        talExoFirstDays.push_back(wxDateTime(1, wxDateTime::Jan, lastYear - i));
    }
    // Only index 0, the current year, is replaced, and that happens only when the balance date
    // lies in the limit's year.
    if (balanceDate.IsValid() && talExoFirstDays[0].GetYear() == firstYear)
        talExoFirstDays[0] = balanceDate;

    const wxDateTime yearEnd(31, wxDateTime::Dec, lastYear);
    // GetWeeks truncates to whole weeks: 1 July to 31 December 2024 is 183 days, 26 weeks, so the
    // length is 6.0 months.
    const int weeks = (yearEnd - talExoFirstDays[0]).GetWeeks();
    talTheExerciceLength = weeks / 4.333333333333333;

    // The book's years: posting reads nothing dated before the balance date. The
    // period shown is no year of the book: its facts are the balance, the closing
    // date it declares and its entries.
    talExoBalanceDate = balanceDate.IsValid() ? balanceDate : talExoFirstDays.back();
    // Starts from the balance year and takes whichever later year the closing date or the latest
    // entry reaches.
    int bookLastYear = talExoBalanceDate.GetYear();
    // The cast gives both pointers the same type, so the braced list deduces one initializer_list
    // of const wxDateTime pointers.
    for (const wxDateTime* later : {static_cast<const wxDateTime*>(&talDateCloture), &latestEntry})
        if (later->IsValid() && later->GetYear() > bookLastYear)
            bookLastYear = later->GetYear();
    talExoLastDay = wxDateTime(31, wxDateTime::Dec, bookLastYear);
}

double talMonthsCovered(const wxDateTime& first, const wxDateTime& last)
{
    if (!first.IsValid() || !last.IsValid() || last.GetDateOnly().IsEarlierThan(first.GetDateOnly()))
        return 0.0;
    // Whole months from the first day to the day after the last, then the days left.
    const wxDateTime start = first.GetDateOnly();
    wxDateTime end = last.GetDateOnly();
    // Makes the end exclusive, so whole months land on a first day: 1 January to 30 June becomes 1
    // January to 1 July, 6 months with no days left.
    end.Add(wxDateSpan::Day());
    int months = (end.GetYear() - start.GetYear()) * 12 + (static_cast<int>(end.GetMonth()) - static_cast<int>(start.GetMonth()));
    wxDateTime whole = start;
    whole.Add(wxDateSpan::Months(months));
    // Adding months overshoots when the start day lies later in its month than the end day. For 15
    // January to 10 March (end 11 March), 2 months reach 15 March, past the end, so the count
    // steps back to 1 month, ending 15 February.
    if (whole.IsLaterThan(end)) {
        --months;
        whole = start;
        whole.Add(wxDateSpan::Months(months));
    }
    const double days = (end - whole).GetDays();
    // The days left count against the length of the month they start in: 24 days from 15 February
    // 2025 over 28 gives 0.857, so the total rounds to 1.9.
    const double partial = days / wxDateTime::GetNumberOfDays(whole.GetMonth(), whole.GetYear());
    return std::round((months + partial) * 10.0) / 10.0;
}

wxString talFiscalYear(std::size_t i)
{
    if (i < talExoYears.size())
        return talExoYears[i];
    long oldest = 0;
    // A last year that is not numeric text yields empty text rather than a made-up year.
    if (talExoYears.empty() || !talExoYears.Last().ToLong(&oldest))
        return wxString();
    // Past the list, counts back from the oldest year: with 2024 and 2023 (size 2), i = 2 gives
    // 2022 and i = 3 gives 2021.
    return wxString::Format("%ld", oldest - static_cast<long>(i - talExoYears.size() + 1));
}

talPeriod talOpeningPeriod(const wxDateTime& workedOn, bool workedOnHoldsEntries, const wxDateTime& latestEntry,
                           const wxDateTime& balanceDate, const wxDateTime& today)
{
    // The latest year holding entries or the opening balance.
    int latest = 0;
    // latest stays 0 when neither date is set, which leaves the choice to the saved year or the
    // clock below.
    for (const wxDateTime* held : {&latestEntry, &balanceDate})
        if (held->IsValid() && held->GetYear() > latest)
            latest = held->GetYear();
    // For example, with a saved year of 2023, a balance on 15 March 2024 and a latest entry in
    // 2030, the saved year is refused for lying before the balance, so 2030 opens.
    const bool workedOnHolds = workedOn.IsValid()
                               && (workedOnHoldsEntries || (balanceDate.IsValid() && balanceDate.GetYear() == workedOn.GetYear()))
                               && (!balanceDate.IsValid() || balanceDate.GetYear() <= workedOn.GetYear());
    int year = 0;
    if (workedOnHolds)
        year = workedOn.GetYear();
    else if (latest > 0)
        year = latest;
    else   // a book holding nothing yet: the year it was saved in, else the clock's
        year = (workedOn.IsValid() ? workedOn : today).GetYear();
    talPeriod period;
    period.limit = wxDateTime(31, wxDateTime::Dec, year);
    period.start = wxDateTime(1, wxDateTime::Jan, year);
    // In the balance's own year the period starts on the balance date, for example 1 July to 31
    // December 2024.
    if (balanceDate.IsValid() && balanceDate.GetYear() == year)
        period.start = balanceDate;
    return period;
}

namespace {

const char* const workingYearAttribute = "annee_travail";

// The year the book was being worked on when last saved: its own attribute;
// in a book saved before it had one, the year of its closing date, which held it.
wxDateTime workedOnYear(const talFileFormat& fso)
{
    // The const_cast only satisfies talFindExerciceNode's non-const parameter; the node is only
    // read here.
    wxXmlNode* exercice = talFindExerciceNode(const_cast<wxXmlDocument&>(fso.getXmlDoc()));
    long year = 0;
    wxString text;
    // Non-numeric text or a year outside 1900–2199 falls back to the closing date, as if the
    // attribute were absent.
    if (exercice && exercice->GetAttribute(workingYearAttribute, &text) && text.ToLong(&year) && year >= 1900
        && year <= 2199)
        return wxDateTime(31, wxDateTime::Dec, static_cast<int>(year));
    return talDateCloture;
}

}  // namespace

talPeriod talBookOpeningPeriod(const talFileFormat& fso, const wxDateTime& balanceDate)
{
    wxDateTime today = talToday();
    today.ResetTime();
    const wxDateTime workedOn = workedOnYear(fso);
    // Counts the whole calendar year: from 1 January of the saved year up to, but not including, 1
    // January of the next.
    const bool holds = workedOn.IsValid()
                       && talEntriesDatedBetween(fso, wxDateTime(1, wxDateTime::Jan, workedOn.GetYear()),
                                                 wxDateTime(1, wxDateTime::Jan, workedOn.GetYear() + 1))
                              > 0;
    return talOpeningPeriod(workedOn, holds, talLatestEntryDate(fso), balanceDate, today);
}

void talOpenWorkingPeriod(const talFileFormat& fso, const wxDateTime& balanceDate)
{
    const talPeriod period = talBookOpeningPeriod(fso, balanceDate);
    talUserStartDate = period.start;
    talUserLimitDate = period.limit;
    // Receives the limit just set, so the years run back from the opened period's year to the
    // balance's.
    talComputeExoYears(talUserLimitDate, balanceDate, talLatestEntryDate(fso));
}

void talKeepWorkingYear(talFileFormat& fso, int workedOn)
{
    wxXmlNode* exercice = talFindExerciceNode(fso.getXmlDoc());
    // The year is checked before any write, so a 0 leaves an attribute already stored unchanged.
    if (workedOn <= 0 || !exercice)
        return;
    const wxString text = wxString::Format("%d", workedOn);
    // Updates an existing attribute in place, so the element never carries annee_travail twice.
    for (wxXmlAttribute* attribute = exercice->GetAttributes(); attribute; attribute = attribute->GetNext())
        if (attribute->GetName() == workingYearAttribute) {
            attribute->SetValue(text);
            return;
        }
    exercice->AddAttribute(workingYearAttribute, text);
}

std::vector<const talJrnData*> talShownJournals(const talFileFormat& fso)
{
    std::vector<const talJrnData*> shown;
    for (const auto& journal : fso.getJournals()) {
        const wxXmlNode* node = journal->getNode();
        // A journal without a node is shown; only the exact text "true" hides one.
        if (node && (node->GetAttribute("budget", wxString()) == "true"
                     || node->GetAttribute("deleted", wxString()) == "true"))
            continue;
        shown.push_back(journal.get());
    }
    return shown;
}

namespace {

// Calls visit with the journal's name and the value date of every entry the
// journal pages show: those of the journals that are neither forecast nor
// deleted, written and readable.
template <typename Visit>
void eachShownEntryOf(const talFileFormat& fso, Visit visit)
{
    for (const talJrnData* journal : talShownJournals(fso)) {
        const wxXmlNode* node = journal->getNode();
        const wxString name = node ? node->GetAttribute("nom", wxString()) : wxString();
        for (const auto& article : journal->getArticles()) {
            const wxDateTime& date = article->getValueDate();
            // An unset date is skipped before the other tests, so every visited date can be
            // compared.
            if (date.IsValid() && talJrnData::isWritten(*article) && !article->hasUnreadValues())
                visit(name, date);
        }
    }
}

template <typename Visit>
void eachShownEntryDate(const talFileFormat& fso, Visit visit)
{
    eachShownEntryOf(fso, [&](const wxString&, const wxDateTime& date) { visit(date); });
}

// The latest (or earliest) of those dates.
wxDateTime entryDateBound(const talFileFormat& fso, bool latestOne)
{
    wxDateTime bound;
    eachShownEntryDate(fso, [&](const wxDateTime& date) {
        // Matches the comparison's sign to latestOne: for the latest bound a later date replaces
        // it; for the earliest bound an earlier or equal date does.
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
        // An unset from drops the lower bound; before is always compared and is exclusive.
        if ((!from.IsValid() || talCompareDates(date, from) >= 0) && talCompareDates(date, before) < 0)
            ++count;
    });
    return count;
}

wxDateTime talBookFirstDay(const talFileFormat& fso)
{
    const wxDateTime earliest = entryDateBound(fso, false);
    // Falls back from the earliest entry to the closing date and then to the clock; only the
    // chosen date's year is kept.
    const wxDateTime& known = earliest.IsValid() ? earliest : talDateCloture.IsValid() ? talDateCloture : talToday();
    return wxDateTime(1, wxDateTime::Jan, known.GetYear());
}

std::vector<std::pair<wxString, std::size_t>> talEntriesBeforeFirstDay(const talFileFormat& fso,
                                                                        const wxDateTime& firstDay)
{
    std::vector<std::pair<wxString, std::size_t>> counts;
    // Without a first day nothing counts as early, so the list stays empty and the notice is empty
    // too.
    if (!firstDay.IsValid())
        return counts;
    eachShownEntryOf(fso, [&](const wxString& journal, const wxDateTime& date) {
        if (talCompareDates(date, firstDay) >= 0)
            return;
        // Entries arrive one journal after another, so a new pair starts only when the name
        // changes; a journal without an early entry never gets a pair.
        if (counts.empty() || counts.back().first != journal)
            counts.emplace_back(journal, 0);
        ++counts.back().second;
    });
    return counts;
}

wxString talEntriesBeforeFirstDayNotice(const std::vector<std::pair<wxString, std::size_t>>& counts,
                                        const wxDateTime& firstDay)
{
    std::size_t total = 0;
    wxString where;
    for (const auto& [journal, count] : counts) {
        total += count;
        where += (where.empty() ? "" : ", ") + wxString::Format("%zu", count) + wxString::FromUTF8(" dans «\u00A0")
                 + journal + wxString::FromUTF8("\u00A0»");
    }
    // A total of zero, including an empty list, means no notice.
    if (total == 0)
        return wxString();
    // The singular wording is used only for exactly one entry.
    return (total == 1 ? wxString::FromUTF8("Ce document contient 1 écriture datée")
                       : wxString::Format(wxString::FromUTF8("Ce document contient %zu écritures datées"), total))
           + wxString::FromUTF8(" avant son premier jour (balance d'ouverture du ") + talShownDate(firstDay)
           + wxString::FromUTF8(")\u00A0: ") + where
           + wxString::FromUTF8(".\nAucune page, aucun état ni le FEC ne les montre. «\u00A0Vérifier le journal\u00A0» les "
                                "liste dans chacun de ces journaux, pour les redater ou les supprimer\u00A0; ou datez "
                                "la balance d'ouverture plus tôt («\u00A0Balance d'ouverture\u00A0»).");
}
