// The period a book opens on: the fiscal year it was last saved in, else that
// of its latest entry, so that an older book does not open on an empty day.
#include <gtest/gtest.h>

#include "document/talFileFormat.h"
#include "document/talWorkingPeriod.h"
#include "talFakeAccountingHost.h"
#include "talTestEnv.h"

namespace {

wxDateTime day(int d, wxDateTime::Month m, int y)
{
    return wxDateTime(d, m, y);
}

TEST(talOpeningPeriodTest, TheWholeFiscalYearLastSavedInElseOfTheLatestEntry)
{
    const wxDateTime today = day(14, wxDateTime::Dec, 2026);
    const wxDateTime none;
    struct Case {
        const char* name;
        wxDateTime closing;   // the year the book was last saved in
        wxDateTime latest;
        wxDateTime balance;
        wxDateTime start;
        wxDateTime limit;
    };
    const Case cases[] = {
        {"a 2024 book", none, day(30, wxDateTime::Sep, 2024), none, day(1, wxDateTime::Jan, 2024),
         day(31, wxDateTime::Dec, 2024)},
        {"an empty book: this year", none, none, none, day(1, wxDateTime::Jan, 2026), day(31, wxDateTime::Dec, 2026)},
        {"opening balance in the entries' year starts it", none, day(3, wxDateTime::Mar, 2024),
         day(1, wxDateTime::Feb, 2024), day(1, wxDateTime::Feb, 2024), day(31, wxDateTime::Dec, 2024)},
        {"an older opening balance leaves 1 January", none, day(3, wxDateTime::Mar, 2025),
         day(1, wxDateTime::Feb, 2024), day(1, wxDateTime::Jan, 2025), day(31, wxDateTime::Dec, 2025)},
        {"entries before a later opening balance: its year", none, day(3, wxDateTime::Mar, 2023),
         day(1, wxDateTime::Jan, 2024), day(1, wxDateTime::Jan, 2024), day(31, wxDateTime::Dec, 2024)},
        {"the last day of a year stays in it", none, day(31, wxDateTime::Dec, 2024), none,
         day(1, wxDateTime::Jan, 2024), day(31, wxDateTime::Dec, 2024)},
        {"saved in 2025, an entry of 2199: 2025", day(31, wxDateTime::Dec, 2025), day(15, wxDateTime::Mar, 2199),
         day(1, wxDateTime::Jan, 2025), day(1, wxDateTime::Jan, 2025), day(31, wxDateTime::Dec, 2025)},
        {"saved on an earlier year of the book", day(31, wxDateTime::Dec, 2023), day(5, wxDateTime::May, 2025),
         day(1, wxDateTime::Jul, 2022), day(1, wxDateTime::Jan, 2023), day(31, wxDateTime::Dec, 2023)},
        {"saved in the opening balance's year: from the balance", day(31, wxDateTime::Dec, 2024),
         day(5, wxDateTime::May, 2025), day(1, wxDateTime::Feb, 2024), day(1, wxDateTime::Feb, 2024),
         day(31, wxDateTime::Dec, 2024)},
        {"saved before a later opening balance: its year", day(31, wxDateTime::Dec, 2022),
         day(5, wxDateTime::May, 2024), day(1, wxDateTime::Jan, 2024), day(1, wxDateTime::Jan, 2024),
         day(31, wxDateTime::Dec, 2024)},
        {"a new book saved: its year, not the clock's", day(31, wxDateTime::Dec, 2025), none, none,
         day(1, wxDateTime::Jan, 2025), day(31, wxDateTime::Dec, 2025)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const talPeriod period = talOpeningPeriod(c.closing, c.latest, c.balance, today);
        EXPECT_TRUE(period.start.IsSameDate(c.start)) << period.start.FormatISODate();
        EXPECT_TRUE(period.limit.IsSameDate(c.limit)) << period.limit.FormatISODate();
        // The period's end is a whole day: entries of the last day are in it.
        EXPECT_EQ(period.limit.GetHour(), 0);
    }
}

TEST(talOpeningPeriodTest, TheLatestEntryLeavesOutForecastsDeletedJournalsAndEntries)
{
    struct Case {
        const char* name;
        wxString journals;
        wxString latest;   // ISO date, "" for none
    };
    wxString gone = talTestEntry("2026-01-05", "Gone", "601", "521", "1");
    gone.Replace("lettrage=\"\" deleted=\"false\" recordDate", "lettrage=\"\" deleted=\"true\" recordDate");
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
        if (c.latest.empty()) {
            EXPECT_FALSE(latest.IsValid());
        } else {
            ASSERT_TRUE(latest.IsValid());
            EXPECT_EQ(latest.FormatISODate(), c.latest);
        }
    }
}

}  // namespace
