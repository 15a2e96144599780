// The period a book opens on: the year it was being worked on when it holds
// entries or the opening balance, else the latest year holding either, so that
// a book never opens on an empty year.
#include <gtest/gtest.h>

#include "core/talGlobals.h"
#include "document/talFileFormat.h"
#include "document/talWorkingPeriod.h"
#include "talFakeAccountingHost.h"
#include "talTestEnv.h"

namespace {

wxDateTime day(int d, wxDateTime::Month m, int y)
{
    return wxDateTime(d, m, y);
}

TEST(talOpeningPeriodTest, TheYearWorkedOnWhenItHoldsEntriesElseTheLatestYearHoldingAny)
{
    // The clock is fixed at 14 December 2026, so the case of an empty book expects 2026 whatever
    // day the test runs on.
    const wxDateTime today = day(14, wxDateTime::Dec, 2026);
    // A default wxDateTime is invalid; every field set to it means "no such date".
    const wxDateTime none;
    // Each case gives the five inputs of talOpeningPeriod and the start and limit of the period it
    // must return.
    struct Case {
        const char* name;
        wxDateTime workedOn;   // the year the book was being worked on when saved
        // Whether the year worked on holds entries or the opening balance; with false, the cases
        // below expect the latest year holding either.
        bool workedOnHoldsEntries;
        // Date of the book's latest entry.
        wxDateTime latest;
        // Date of the opening balance, which becomes the period's start when it falls in the
        // chosen year.
        wxDateTime balance;
        wxDateTime start;
        wxDateTime limit;
    };
    // Worked example: entries up to 3 March 2024 and a balance on 1 February 2024 give 1 February
    // to 31 December 2024; the same balance with entries of 2025 is in an older year, so the start
    // stays 1 January 2025.
    const Case cases[] = {
        {"a 2024 book", none, false, day(30, wxDateTime::Sep, 2024), none, day(1, wxDateTime::Jan, 2024),
         day(31, wxDateTime::Dec, 2024)},
        {"an empty book: this year", none, false, none, none, day(1, wxDateTime::Jan, 2026),
         day(31, wxDateTime::Dec, 2026)},
        {"opening balance in the entries' year starts it", none, false, day(3, wxDateTime::Mar, 2024),
         day(1, wxDateTime::Feb, 2024), day(1, wxDateTime::Feb, 2024), day(31, wxDateTime::Dec, 2024)},
        {"an older opening balance leaves 1 January", none, false, day(3, wxDateTime::Mar, 2025),
         day(1, wxDateTime::Feb, 2024), day(1, wxDateTime::Jan, 2025), day(31, wxDateTime::Dec, 2025)},
        {"entries before a later opening balance: its year", none, false, day(3, wxDateTime::Mar, 2023),
         day(1, wxDateTime::Jan, 2024), day(1, wxDateTime::Jan, 2024), day(31, wxDateTime::Dec, 2024)},
        {"the last day of a year stays in it", none, false, day(31, wxDateTime::Dec, 2024), none,
         day(1, wxDateTime::Jan, 2024), day(31, wxDateTime::Dec, 2024)},
        {"worked on 2025, an entry of 2199: 2025", day(31, wxDateTime::Dec, 2025), true,
         day(15, wxDateTime::Mar, 2199), day(1, wxDateTime::Jan, 2025), day(1, wxDateTime::Jan, 2025),
         day(31, wxDateTime::Dec, 2025)},
        {"worked on an earlier year holding entries", day(31, wxDateTime::Dec, 2023), true,
         day(5, wxDateTime::May, 2025), day(1, wxDateTime::Jul, 2022), day(1, wxDateTime::Jan, 2023),
         day(31, wxDateTime::Dec, 2023)},
        {"worked on an earlier year holding nothing: the latest", day(31, wxDateTime::Dec, 2023), false,
         day(5, wxDateTime::May, 2025), day(1, wxDateTime::Jul, 2022), day(1, wxDateTime::Jan, 2025),
         day(31, wxDateTime::Dec, 2025)},
        {"worked on the opening balance's year: from the balance", day(31, wxDateTime::Dec, 2024), false,
         day(5, wxDateTime::May, 2025), day(1, wxDateTime::Feb, 2024), day(1, wxDateTime::Feb, 2024),
         day(31, wxDateTime::Dec, 2024)},
        {"worked on before a later opening balance: the latest", day(31, wxDateTime::Dec, 2022), true,
         day(5, wxDateTime::May, 2024), day(1, wxDateTime::Jan, 2024), day(1, wxDateTime::Jan, 2024),
         day(31, wxDateTime::Dec, 2024)},
        {"a year past the entries holds nothing: the latest", day(31, wxDateTime::Dec, 2052), false,
         day(5, wxDateTime::May, 2025), day(1, wxDateTime::Jan, 2025), day(1, wxDateTime::Jan, 2025),
         day(31, wxDateTime::Dec, 2025)},
        {"a new book saved: its year, not the clock's", day(31, wxDateTime::Dec, 2025), false, none, none,
         day(1, wxDateTime::Jan, 2025), day(31, wxDateTime::Dec, 2025)},
        {"only an opening balance: its year, not the clock's", none, false, none, day(1, wxDateTime::Jan, 2025),
         day(1, wxDateTime::Jan, 2025), day(31, wxDateTime::Dec, 2025)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // today is passed in rather than read from the clock, so the cases stay fixed.
        const talPeriod period = talOpeningPeriod(c.workedOn, c.workedOnHoldsEntries, c.latest, c.balance, today);
        // IsSameDate compares only the calendar day; the hour is checked separately below.
        EXPECT_TRUE(period.start.IsSameDate(c.start)) << period.start.FormatISODate();
        EXPECT_TRUE(period.limit.IsSameDate(c.limit)) << period.limit.FormatISODate();
        // The period's end is a whole day: entries of the last day are in it.
        EXPECT_EQ(period.limit.GetHour(), 0);
    }
}

// A book as stored: its "annee_travail", its closing date as the loader reads it
// (talDateCloture), its entries and its opening balance, the clock anywhere.
TEST(talOpeningPeriodTest, ABookOpensOnAYearHoldingItsEntriesOrItsOpeningBalance)
{
    const wxDateTime none;
    // One entry dated 2 May 2024 and one dated 10 March 2025, on 601 and 521, joined as needed to
    // give a book entries in one or both years.
    const wxString entries2024 = talTestEntry("2024-05-02", "A", "601", "521", "1");
    const wxString entries2025 = talTestEntry("2025-03-10", "B", "601", "521", "1");
    // Unlike the test above, each case goes through a stored document: workedOn becomes its
    // attribute, closing is put in the global talDateCloture and today in the program's clock.
    struct Case {
        const char* name;
        wxString workedOn;   // the "annee_travail" attribute, "" for none
        wxDateTime closing;
        wxString entries;
        wxDateTime balance;
        wxDateTime today;
        // Expected year of the period's limit, which must also fall on 31 December.
        int year;
    };
    const wxDateTime jan2025 = day(1, wxDateTime::Jan, 2025);
    // With entries in 2024 and 2025 and a closing date in 2024, the book opens on 2024 when it has
    // no "annee_travail", but on 2025 when that attribute says 2025; a year worked on that holds
    // nothing, such as 2026, gives the latest year with entries, 2025.
    const Case cases[] = {
        {"only a balance, no closing date, the clock before", "", none, "", jan2025, day(3, wxDateTime::Jun, 2024),
         2025},
        {"only a balance, no closing date, the clock inside", "", none, "", jan2025, day(3, wxDateTime::Jun, 2025),
         2025},
        {"only a balance, no closing date, the clock after", "", none, "", jan2025, day(3, wxDateTime::Jun, 2027),
         2025},
        {"only a balance and its year's closing date, the clock after", "", day(31, wxDateTime::Dec, 2025), "",
         jan2025, day(3, wxDateTime::Jun, 2027), 2025},
        {"only a balance, closing date of 30 June, the clock before", "", day(30, wxDateTime::Jun, 2025), "", jan2025,
         day(3, wxDateTime::Jun, 2024), 2025},
        {"only a balance, a later closing date holding nothing", "", day(31, wxDateTime::Dec, 2026), "", jan2025,
         day(3, wxDateTime::Jun, 2026), 2025},
        {"a closing date past the entries, as a slip saved it", "", day(31, wxDateTime::Dec, 2052), entries2025,
         jan2025, day(3, wxDateTime::Jun, 2026), 2025},
        {"an older book read as it is: the year of its closing date", "", day(31, wxDateTime::Dec, 2024),
         entries2024 + entries2025, day(1, wxDateTime::Jan, 2024), day(3, wxDateTime::Jun, 2026), 2024},
        {"saved while working on 2025, looking at 2024", "2025", day(31, wxDateTime::Dec, 2024),
         entries2024 + entries2025, day(1, wxDateTime::Jan, 2024), day(3, wxDateTime::Jun, 2026), 2025},
        {"worked on 2024, which holds entries", "2024", day(30, wxDateTime::Jun, 2025), entries2024 + entries2025,
         day(1, wxDateTime::Jan, 2024), day(3, wxDateTime::Jun, 2026), 2024},
        {"worked on a year holding nothing", "2026", none, entries2024 + entries2025, day(1, wxDateTime::Jan, 2024),
         day(3, wxDateTime::Jun, 2026), 2025},
    };
    // talDateCloture is global, so its value is kept here and put back after the cases.
    const wxDateTime savedClosing = talDateCloture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One journal "Banque" holding the case's entries, or none.
        wxString text = talTestDocument(talTestJournal("nom=\"Banque\" budget=\"false\" deleted=\"false\"", c.entries));
        // The attribute is added by rewriting the exercice's opening tag; Replace changes nothing
        // unless the text holds exactly that opening.
        if (!c.workedOn.empty())
            text.Replace("<exercice plan=\"P\"", "<exercice annee_travail=\"" + c.workedOn + "\" plan=\"P\"");
        talFileFormat fso;
        ASSERT_TRUE(fso.setXmlDoc(text));
        talDateCloture = c.closing;
        talSetToday(c.today);
        // The opening balance date is passed in, not stored in the document.
        const talPeriod period = talBookOpeningPeriod(fso, c.balance);
        EXPECT_EQ(period.limit.GetYear(), c.year);
        EXPECT_TRUE(period.limit.IsSameDate(wxDateTime(31, wxDateTime::Dec, c.year)));
    }
    talDateCloture = savedClosing;
    // The clock is given an invalid date again once the cases are done.
    talSetToday(wxDateTime());
}

// A save writes the year worked on beside the closing date, which stays as stored.
TEST(talOpeningPeriodTest, TheClosingDateIsKeptAsStored)
{
    // A book with one empty journal, given a stored closing date of 30 June 2025.
    wxString text = talTestDocument(talTestJournal("nom=\"Banque\" budget=\"false\" deleted=\"false\""));
    text.Replace("<exercice plan=\"P\"", "<exercice date_cloture=\"2025-06-30 00:00:00:000\" plan=\"P\"");
    talFileFormat fso;
    ASSERT_TRUE(fso.setXmlDoc(text));
    // The second call replaces the year written by the first, so only the last year given is kept.
    talKeepWorkingYear(fso, 2025);
    talKeepWorkingYear(fso, 2024);
    // The exercice is the root's first child, where both attributes are written.
    const wxXmlNode* exercice = fso.getXmlDoc().GetRoot()->GetChildren();
    EXPECT_EQ(exercice->GetAttribute("date_cloture", wxString()), "2025-06-30 00:00:00:000");
    EXPECT_EQ(exercice->GetAttribute("annee_travail", wxString()), "2024");
    // A year of 0 leaves the stored "annee_travail" as it was.
    talKeepWorkingYear(fso, 0);   // nothing changed this session: kept
    EXPECT_EQ(exercice->GetAttribute("annee_travail", wxString()), "2024");
}

// talLatestEntryDate must look only at entries of book journals: forecast journals
// (budget="true"), deleted journals and deleted entries are passed over.
TEST(talOpeningPeriodTest, TheLatestEntryLeavesOutForecastsDeletedJournalsAndEntries)
{
    struct Case {
        const char* name;
        wxString journals;
        wxString latest;   // ISO date, "" for none
    };
    // This entry is dated 2026, later than any kept entry, so counting it would make the latest
    // date wrong.
    wxString gone = talTestEntry("2026-01-05", "Gone", "601", "521", "1");
    // The deleted flag is flipped by matching the attribute sequence as talTestEntry writes it.
    gone.Replace("lettrage=\"\" deleted=\"false\" recordDate", "lettrage=\"\" deleted=\"true\" recordDate");
    // Each excluded entry is dated after the expected latest date (2027 for the forecast, 2025 and
    // 2026 for the deleted ones), so counting any one of them would change the result.
    const Case cases[] = {
        {"the latest of every journal",
         talTestJournal("nom=\"Banque\" budget=\"false\" deleted=\"false\"",
                        talTestEntry("2024-03-10", "A", "601", "521", "1")
                            + talTestEntry("2024-11-02", "B", "601", "521", "1"))
             + talTestJournal("nom=\"Caisse\" budget=\"false\" deleted=\"false\"",
                              talTestEntry("2024-06-01", "C", "601", "521", "1")),
         "2024-11-02"},
        {"a forecast journal is no book entry",
         talTestJournal("nom=\"Banque\" budget=\"false\" deleted=\"false\"",
                        talTestEntry("2024-03-10", "A", "601", "521", "1"))
             + talTestJournal("nom=\"Budget\" budget=\"true\" deleted=\"false\"",
                              talTestEntry("2027-01-01", "P", "601", "521", "1")),
         "2024-03-10"},
        {"a deleted journal and a deleted entry are not looked at",
         talTestJournal("nom=\"Banque\" budget=\"false\" deleted=\"false\"",
                        talTestEntry("2024-03-10", "A", "601", "521", "1") + gone)
             + talTestJournal("nom=\"Ancien\" budget=\"false\" deleted=\"true\"",
                              talTestEntry("2025-01-01", "X", "601", "521", "1")),
         "2024-03-10"},
        {"no entry at all", talTestJournal("nom=\"Banque\" budget=\"false\" deleted=\"false\""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        talFileFormat fso;
        ASSERT_TRUE(fso.setXmlDoc(talTestDocument(c.journals)));
        const wxDateTime latest = talLatestEntryDate(fso);
        // A book with no entry gives an invalid date instead of a date of some year.
        if (c.latest.empty()) {
            EXPECT_FALSE(latest.IsValid());
        } else {
            ASSERT_TRUE(latest.IsValid());
            EXPECT_EQ(latest.FormatISODate(), c.latest);
        }
    }
}

}  // namespace
