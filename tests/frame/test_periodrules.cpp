/*
 * The period rules are tested here: they read the start and end fields through a period host,
 * check the dates against each other, the first balance date, the book's last day and whether
 * there is a controller, and only then change the program-wide period. An accepted date writes
 * talUserStartDate and talUserLimitDate, works out talExoYears and talExoFirstDays again, marks
 * the window for update, tells the page and refreshes the title. A refused date logs a message and
 * puts both fields back. The fake window stores its fields and counts these calls, and the fake
 * page counts the date callbacks. Because the rules work on globals, reset restores them before
 * every test and before every case.
 */
#include <gtest/gtest.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "frame/talPeriodHost.h"
#include "frame/talPeriodRules.h"
#include "frame/talWindowTitle.h"
#include "page/talPageBase.h"
#include "talTestEnv.h"

namespace {

// Builds a date at midnight of the given day.
wxDateTime day(int d, wxDateTime::Month m, int y)
{
    return wxDateTime(d, m, y);
}

// Counts end-date and start-date notifications separately, so a test can tell which one the rules
// sent.
class talFakePeriodPage : public talPageBase {
public:
    void onDateChanged() override { ++dateChanged; }
    void onStartDateChanged() override { ++startChanged; }
    int dateChanged = 0;
    int startChanged = 0;
};

// The window as the rules see it: two fields, a controller, a page and a title.
class talFakePeriodWindow : public talPeriodHost {
public:
    // The end field is what getDate returns.
    wxDateTime getDate() override { return endField; }
    wxDateTime getStartDate() override { return startField; }
    // Both fields are written here, so after a refusal the test can check that the rules put them
    // back.
    void showPeriod(const wxDateTime& start, const wxDateTime& limit) override
    {
        startField = start;
        endField = limit;
    }
    bool hasAccounting() override { return accounting; }
    wxDateTime getBalanceDate() override { return balance; }
    wxDateTime getLatestEntryDate() override { return latestEntry; }
    // Counts the calls that mark the window for update.
    void setShouldUpdate() override { ++postingMarks; }
    talPageBase* currentPageBase() override { return page; }
    void updateTitle(const wxString& label) override { titles.push_back(label); }

    wxDateTime startField;
    wxDateTime endField;
    bool accounting = true;
    // This matches talExoBalanceDate as set in reset, so the balance the rules read and the global
    // agree.
    wxDateTime balance = day(1, wxDateTime::Jan, 2023);
    wxDateTime latestEntry;
    int postingMarks = 0;
    talPageBase* page = nullptr;
    std::vector<wxString> titles;
};

class talPeriodRulesTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        // The globals are shared with the code under test and with other tests, so each test
        // starts from the same period.
        reset();
    }

    // The period in force: 1 January to 15 June 2024, first balance on 1 January
    // 2023, the book's years to 31 December 2025.
    void reset()
    {
        talUserStartDate = day(1, wxDateTime::Jan, 2024);
        talUserLimitDate = day(15, wxDateTime::Jun, 2024);
        talExoBalanceDate = day(1, wxDateTime::Jan, 2023);
        talExoLastDay = day(31, wxDateTime::Dec, 2025);
        talExoYears.clear();
        talExoYears.Add("2024");
        // Both fakes are replaced by fresh ones, then the page pointer is set again and the fields
        // are filled with the period in force.
        window = talFakePeriodWindow();
        window.showPeriod(talUserStartDate, talUserLimitDate);
        page = talFakePeriodPage();
        window.page = &page;
        log().clear();
    }

    // The program-wide period and both fields are still the period in force before.
    void expectUnchanged()
    {
        EXPECT_TRUE(talUserStartDate.IsSameDate(day(1, wxDateTime::Jan, 2024)));
        EXPECT_TRUE(talUserLimitDate.IsSameDate(day(15, wxDateTime::Jun, 2024)));
        EXPECT_TRUE(window.startField.IsSameDate(talUserStartDate));
        EXPECT_TRUE(window.endField.IsSameDate(talUserLimitDate));
        EXPECT_EQ(window.postingMarks, 0);
        EXPECT_EQ(talExoYears, wxArrayString(1, "2024"));
        EXPECT_EQ(page.dateChanged + page.startChanged, 0);
    }

    talFakePeriodWindow window;
    talFakePeriodPage page;
};

}   // namespace

// The new end is 31 December 2025, the book's last day, and the start field's 1 March is taken
// over with it. The years run 2025, 2024, 2023, back to the first balance's year, whose first day
// is the balance date.
TEST_F(talPeriodRulesTest, AcceptedEndDateTakesTheStartOverAndRecomputes)
{
    window.startField = day(1, wxDateTime::Mar, 2024);
    window.endField = day(31, wxDateTime::Dec, 2025);
    EXPECT_TRUE(talPeriodRules::applyLimitDate(window));
    EXPECT_TRUE(talUserStartDate.IsSameDate(day(1, wxDateTime::Mar, 2024)));
    EXPECT_TRUE(talUserLimitDate.IsSameDate(day(31, wxDateTime::Dec, 2025)));
    // Fiscal years from the new end back to the first balance's year.
    wxArrayString years;
    for (const char* y : {"2025", "2024", "2023"})
        years.Add(y);
    EXPECT_EQ(talExoYears, years);
    ASSERT_EQ(talExoFirstDays.size(), 3u);
    EXPECT_EQ(talExoFirstDays[2], window.balance);
    EXPECT_EQ(window.postingMarks, 1);
    EXPECT_EQ(page.dateChanged, 1);
    EXPECT_EQ(page.startChanged, 0);
    EXPECT_EQ(window.titles, std::vector<wxString>{""});
    EXPECT_TRUE(log().empty());
}

// An end equal to the first balance date, to the instant, does not count as earlier, so it is
// accepted.
TEST_F(talPeriodRulesTest, EndDateAtTheVeryInstantOfTheFirstBalanceIsAccepted)
{
    window.startField = window.balance;
    window.endField = window.balance;
    EXPECT_TRUE(talPeriodRules::applyLimitDate(window));
    EXPECT_EQ(talUserLimitDate, window.balance);
}

TEST_F(talPeriodRulesTest, RefusalsLeaveThePeriodAndBothFieldsAsTheyWere)
{
    // endField picks the field edited, accounting is whether the window has a controller, and
    // titleRefreshed is whether a refusal still refreshes the title.
    struct Case {
        const char* name;
        bool endField;   // which field the user edited
        wxDateTime edited;
        bool accounting;
        wxLogLevel level;
        wxString message;
        bool titleRefreshed;
    };
    // The date one day before the first balance of 1 January 2023.
    const wxDateTime early = day(31, wxDateTime::Dec, 2022);
    // Dates written day/month/four-digit year whatever the locale.
    const wxString balance = "01/01/2023";
    // Some refusals refresh the title and some do not: an end with no controller refreshes it,
    // while a start with no controller and both invalid dates do not.
    const Case cases[] = {
        {"end before first balance", true, early, true, wxLOG_Warning,
         "The date, you've entered (" + wxString("31/12/2022") + ")is earlier than the first balance's one (" +
             balance + "). Please select a recent date.",
         true},
        {"start before first balance", false, early, true, wxLOG_Warning,
         L"La date que vous avez choisie (" + wxString("31/12/2022") +
             L") est antérieure à celle de la balance initiale (" + balance +
             L"). Veuillez en choisir une plus récente.",
         true},
        {"end without controller", true, day(1, wxDateTime::Jul, 2024), false, wxLOG_Message,
         "No accounting module is selected.", true},
        {"start without controller", false, day(1, wxDateTime::Feb, 2024), false, wxLOG_Message,
         "No accounting module is selected.", false},
        {"invalid end", true, wxDateTime(), true, wxLOG_Error, "Date invalide", false},
        {"invalid start", false, wxDateTime(), true, wxLOG_Error, "StartDate invalide", false},
        // The book's years grow only by an entry: no period reaches past them.
        {"end past the book's last year", true, day(31, wxDateTime::Dec, 2026), true, wxLOG_Warning,
         wxString::FromUTF8("La date de fin (31/12/2026) est après le dernier exercice du document (du 01/01/2023 "
                            "au 31/12/2025) : la période n'a pas été changée.\nUn exercice s'ajoute au document "
                            "par une écriture datée dans cet exercice (« Saisir une pièce »)."),
         true},
        // A start after the end takes the end to its year's end: past the years, refused.
        {"start after the end, in a year past the book's", false, day(1, wxDateTime::Mar, 2026), true,
         wxLOG_Warning,
         wxString::FromUTF8("La date de fin (31/12/2026) est après le dernier exercice du document (du 01/01/2023 "
                            "au 31/12/2025) : la période n'a pas été changée.\nUn exercice s'ajoute au document "
                            "par une écriture datée dans cet exercice (« Saisir une pièce »)."),
         true},
        {"end before the start", true, day(31, wxDateTime::Dec, 2023), true, wxLOG_Warning,
         wxString::FromUTF8("La date de début (01/01/2024) est postérieure à la date de fin (31/12/2023) : la "
                            "période n'a pas été changée."),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the period in force, because an earlier case may have
        // changed the globals.
        reset();
        window.accounting = c.accounting;
        (c.endField ? window.endField : window.startField) = c.edited;
        const bool applied = c.endField ? talPeriodRules::applyLimitDate(window) : talPeriodRules::applyStartDate(window);
        EXPECT_FALSE(applied);
        expectUnchanged();
        // On failure the last logged text is printed, or an empty string if nothing was logged.
        EXPECT_TRUE(log().has(c.message, c.level)) << (log().texts().empty() ? wxString() : log().texts().back());
        EXPECT_EQ(window.titles.size(), c.titleRefreshed ? 1u : 0u);
    }
}

// « Du » typed after « au », to move on to a later year: « au » goes to the end
// of that year, the years are worked out again, and it is said.
TEST_F(talPeriodRulesTest, AStartAfterTheEndTakesTheEndToItsYearsEnd)
{
    // 1 February 2025 is after the end of 15 June 2024, so the end moves to 31 December 2025. That
    // is still within the book's years, so the change is accepted and reported at message level.
    window.startField = day(1, wxDateTime::Feb, 2025);
    EXPECT_TRUE(talPeriodRules::applyStartDate(window));
    EXPECT_TRUE(talUserStartDate.IsSameDate(day(1, wxDateTime::Feb, 2025)));
    EXPECT_TRUE(talUserLimitDate.IsSameDate(day(31, wxDateTime::Dec, 2025)));
    EXPECT_TRUE(window.endField.IsSameDate(talUserLimitDate));
    EXPECT_EQ(talExoYears[0], "2025");
    EXPECT_EQ(page.dateChanged, 1);
    EXPECT_TRUE(log().has(wxString::FromUTF8("La date de début (01/02/2025) est postérieure à l'ancienne date de fin : "
                                             "la période va jusqu'au 31/12/2025."),
                          wxLOG_Message));
}

// The start of 1 June 2022 is refused. The next end date that is accepted must keep the start in
// force, 1 January 2024, and not the refused one.
TEST_F(talPeriodRulesTest, ARefusedStartIsNotTakenOverByTheNextEndDate)
{
    window.startField = day(1, wxDateTime::Jun, 2022);
    EXPECT_FALSE(talPeriodRules::applyStartDate(window));
    window.endField = day(30, wxDateTime::Sep, 2024);
    EXPECT_TRUE(talPeriodRules::applyLimitDate(window));
    EXPECT_TRUE(talUserStartDate.IsSameDate(day(1, wxDateTime::Jan, 2024)));
    EXPECT_TRUE(talUserLimitDate.IsSameDate(day(30, wxDateTime::Sep, 2024)));
}

TEST_F(talPeriodRulesTest, WithoutPageOnlyTheStateAndTitleChange)
{
    // With no page shown, the rules change the period and refresh the title and need no page
    // callback.
    window.page = nullptr;
    window.endField = day(1, wxDateTime::Jul, 2024);
    EXPECT_TRUE(talPeriodRules::applyLimitDate(window));
    EXPECT_EQ(window.titles.size(), 1u);
}

TEST(talWindowTitleTest, FileFiscalYearPeriodAndLabel)
{
    // The C locale makes %x give the same text in every environment.
    talScopedLocale c("C");
    talExoYears.clear();
    talUserStartDate = day(1, wxDateTime::Jan, 2024);
    talUserLimitDate = day(15, wxDateTime::Jun, 2024);
    const wxString period = "(Du: " + talUserStartDate.Format("%x") + " au: " + talUserLimitDate.Format("%x") + ")";
    // With no years, the title is the period alone. A year adds an "Exercice" prefix, and a file
    // and a label are joined to it with " | ".
    EXPECT_EQ(talFormatWindowTitle("", ""), period);
    talExoYears.Add("2024");
    EXPECT_EQ(talFormatWindowTitle("", ""), "Exercice 2024 " + period);
    EXPECT_EQ(talFormatWindowTitle("livres.talx", "Grand livre"), "livres.talx | Exercice 2024 " + period + " | Grand livre");
    // The years are cleared again, since talExoYears is shared with other tests.
    talExoYears.clear();
}
