// The book's calendar over books with and without an opening balance, of one to
// three years, with and without a closing date, opened with the clock before,
// inside and after their years: the years and the period the book opens on come
// from the book alone (the year it was saved in, else its last year), a new
// entry is dated inside the period on show, for every year posting, the journal
// page, the FEC's entry rows and the journal check agree on each entry, and a
// book saved on one of its years opens on that year again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talAccounting.h"
#include "document/talDocumentLoading.h"
#include "document/talFiscalYears.h"
#include "document/talGrandLivreData.h"
#include "document/talWorkingPeriod.h"
#include "journal/talJournalCheck.h"
#include "talBookBytes.h"
#include "talFakeAccountingHost.h"
#include "talJournalTestKit.h"

namespace {

enum class Opening { firstOfJanuary, yearBefore, midYear, withoutDate, none };

struct Book {
    const char* name;
    Opening opening;
    int years;      // entries in 2023, then each following year
    int closing;    // the year of its date_cloture (31 December), the year it was saved in; 0: none
};

const int kFirstYear = 2023;

wxString dateText(const wxDateTime& date)
{
    return date.Format("%Y-%m-%d");
}

// The book's text: a small chart, entries on 15 August and 20 November of each
// year in "Achats", and the opening balance as the case has it.
wxString bookText(const Book& book, std::vector<wxDateTime>& dates)
{
    wxString entries;
    for (int y = 0; y < book.years; ++y)
        for (const wxDateTime& date : {wxDateTime(15, wxDateTime::Aug, kFirstYear + y),
                                       wxDateTime(20, wxDateTime::Nov, kFirstYear + y)}) {
            dates.push_back(date);
            entries += talTestEntry(dateText(date), "Achat " + dateText(date), "601", "521", "100");
        }
    wxString balance;
    switch (book.opening) {
    case Opening::firstOfJanuary: balance = "date=\"2023-01-01 00:00:00:000\" "; break;
    case Opening::yearBefore: balance = "date=\"2022-12-31 00:00:00:000\" "; break;
    case Opening::midYear: balance = "date=\"2023-07-01 00:00:00:000\" "; break;
    case Opening::withoutDate: break;
    case Opening::none: break;
    }
    const wxString balances =
        book.opening == Opening::none
            ? wxString("<balances/>")
            : "<balances><balance " + balance
                  + "realisation=\"true\"><debit num=\"521\" solde=\"500\"/><credit num=\"101\" solde=\"500\"/>"
                    "</balance></balances>";
    wxString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><talliro><exercice plan=\"P\" model=\"M\""
                    + (book.closing != 0 ? wxString::Format(" date_cloture=\"%d-12-31 00:00:00:000\"", book.closing)
                                         : wxString())
                    + "><plan_comptable><compt num=\"1\" nom=\"Capitaux\"><compt num=\"101\" nom=\"Capital\"/></compt>"
                      "<compt num=\"5\" nom=\"Tresorerie\"><compt num=\"521\" nom=\"Banque\"/></compt>"
                      "<compt num=\"6\" nom=\"Charges\"><compt num=\"601\" nom=\"Achats\"/></compt></plan_comptable>"
                      "<livre_journal>"
                    + talTestJournal("budget=\"false\" id=\"\" deleted=\"false\" nom=\"Achats\"", entries)
                    + "</livre_journal><instances/>" + balances + "</exercice></talliro>";
    return text;
}

class talBookCalendarTest : public talTestFixture {
protected:
    // The book opened as the program opens it, with the clock on `today`.
    void open(const Book& book, const wxDateTime& today)
    {
        dates.clear();
        open(bookText(book, dates), today);
    }
    // The same from the document's text.
    void open(const wxString& text, const wxDateTime& today)
    {
        talSetToday(today);
        talResetProgramState();
        talPrecisionDecimale = 2;
        page.reset();
        accounting.reset();
        fso = std::make_unique<talFileFormat>();
        ASSERT_TRUE(fso->setXmlDoc(text));
        wxXmlNode* exercice = fso->getXmlDoc().GetRoot()->GetChildren();
        host = std::make_unique<talFakeHost>();
        host->plan = talTestChild(exercice, "plan_comptable");
        host->balances = talTestChild(exercice, "balances");
        // What loading reads and repairs: the closing date, a missing opening balance.
        wxString closing;
        talDateCloture = exercice->GetAttribute("date_cloture", &closing) ? talStringToDate(closing) : wxDateTime();
        talUpdateBalances(host->balances, talBookFirstDay(*fso));
        accounting = std::make_unique<talAccounting>(false, fso.get(), host.get());
        accounting->resetGL();
        // What the main window's opening does.
        talOpenWorkingPeriod(*fso, accounting->getBalanceDate());
        accounting->display();
        jrnHost = std::make_unique<talFakeJrnHost>(host->plan);
        jrnHost->balanceDate = accounting->getBalanceDate();
        page = std::make_unique<talScriptedPage>(journalData(), jrnHost.get());
    }
    talJrnData& journalData()
    {
        for (const auto& journal : fso->getJournals())
            if (journal->getName() == "Achats")
                return *journal;
        ADD_FAILURE() << "no journal";
        return *fso->getJournals().front();
    }
    // The period bar on one whole year of the book, as it moves there.
    void periodOfYear(int year)
    {
        const wxDateTime balance = accounting->getBalanceDate();
        const wxDateTime first(1, wxDateTime::Jan, year);
        talUserStartDate = talCompareDates(balance, first) > 0 ? balance : first;
        talUserLimitDate = wxDateTime(31, wxDateTime::Dec, year);
        talComputeExoYears(talUserLimitDate, balance, talLatestEntryDate(*fso));
        accounting->initJournal(true);
        page->init(wxString());
    }
    bool posted(const wxDateTime& date)
    {
        const auto& years = accounting->getGrandLivre()->getAccounts();
        if (years.empty())
            return false;
        for (const talAccount* account : years[0])
            if (account->getNumber() == "601")
                for (const talOperation& operation : account->getOperations())
                    if (operation.getDate().IsSameDate(date) && !date.IsEarlierThan(talExoFirstDays[0]))
                        return true;
        return false;
    }
    bool onPage(const wxDateTime& date)
    {
        for (const talArticle* entry : page->getShownArticles())
            if (entry->hasMouvement() && entry->getValueDate().IsSameDate(date))
                return true;
        return false;
    }
    bool inFec(const wxDateTime& date)
    {
        std::size_t counter = 0;
        std::string text;
        page->exportFEC(counter, ';', text);
        return wxString::FromUTF8(text).Contains(";" + date.Format("%Y%m%d") + ";601;");
    }
    bool checkedOutside(const wxDateTime& date)
    {
        talArticleArray all;
        for (const auto& entry : journalData().getArticles())
            all.push_back(entry.get());
        for (const talJournalFinding& finding :
             talCheckJournalEntries(all, host->plan, talFiscalYearsSpan::current()))
            if (finding.date.IsSameDate(date))
                return true;
        return false;
    }
    void TearDown() override
    {
        page.reset();
        jrnHost.reset();
        accounting.reset();
        host.reset();
        fso.reset();
        talTestFixture::TearDown();
    }

    std::vector<wxDateTime> dates;
    std::unique_ptr<talFileFormat> fso;
    std::unique_ptr<talFakeHost> host;
    std::unique_ptr<talAccounting> accounting;
    std::unique_ptr<talFakeJrnHost> jrnHost;
    std::unique_ptr<talScriptedPage> page;
};

}  // namespace

TEST_F(talBookCalendarTest, TheYearsComeFromTheBookAndEveryViewAgreesWhateverTheClock)
{
    const Book books[] = {
        {"balance on 1 January, one year", Opening::firstOfJanuary, 1, 2023},
        {"balance on 1 January, two years, no closing date", Opening::firstOfJanuary, 2, 0},
        {"balance on 1 January, three years, saved on the second", Opening::firstOfJanuary, 3, 2024},
        {"balance on 31 December before, three years", Opening::yearBefore, 3, 0},
        {"balance on 31 December before, one year, closing date", Opening::yearBefore, 1, 2023},
        {"balance in mid-year, two years", Opening::midYear, 2, 0},
        {"balance in mid-year, two years, saved on the first", Opening::midYear, 2, 2023},
        {"balance without a date, two years", Opening::withoutDate, 2, 2024},
        {"balance without a date, one year, no closing date", Opening::withoutDate, 1, 0},
        {"no balance, three years", Opening::none, 3, 0},
        {"no balance, two years, saved on the first", Opening::none, 2, 2023},
        {"no balance, one year, closing date", Opening::none, 1, 2023},
    };
    for (const Book& book : books) {
        SCOPED_TRACE(book.name);
        const int lastYear = kFirstYear + book.years - 1;
        const wxDateTime expectedFirst = book.opening == Opening::yearBefore ? wxDateTime(31, wxDateTime::Dec, 2022)
                                         : book.opening == Opening::midYear ? wxDateTime(1, wxDateTime::Jul, 2023)
                                                                             : wxDateTime(1, wxDateTime::Jan, 2023);
        for (const wxDateTime& today : {wxDateTime(15, wxDateTime::Jun, 2020), wxDateTime(15, wxDateTime::Jun, 2023),
                                        wxDateTime(15, wxDateTime::Dec, 2031)}) {
            SCOPED_TRACE("clock on " + talShownDate(today));
            open(book, today);
            ASSERT_FALSE(HasFatalFailure());

            // The years: from the opening balance (or the earliest entry's year) to the last entry's year.
            const talFiscalYearsSpan years = talFiscalYearsSpan::current();
            EXPECT_TRUE(years.first.IsSameDate(expectedFirst)) << years.describe();
            EXPECT_TRUE(years.last.IsSameDate(wxDateTime(31, wxDateTime::Dec, lastYear))) << years.describe();
            // The book opens on the whole year it was saved in, else on its last year.
            const int openYear = book.closing != 0 ? book.closing : lastYear;
            EXPECT_TRUE(talUserStartDate.IsSameDate(expectedFirst.GetYear() == openYear
                                                        ? expectedFirst
                                                        : wxDateTime(1, wxDateTime::Jan, openYear)))
                << talShownDate(talUserStartDate);
            EXPECT_TRUE(talUserLimitDate.IsSameDate(wxDateTime(31, wxDateTime::Dec, openYear)))
                << talShownDate(talUserLimitDate);

            for (int year = kFirstYear; year <= lastYear; ++year) {
                periodOfYear(year);
                // A new entry is dated inside the period on show and the book's years.
                const talArticle fresh(-1, "Achats", wxString(), wxString());
                EXPECT_TRUE(talCompareDates(fresh.getValueDate(), talUserStartDate) >= 0
                            && talCompareDates(fresh.getValueDate(), talUserLimitDate) <= 0)
                    << talShownDate(fresh.getValueDate()) << " in " << year;
                EXPECT_TRUE(years.contains(fresh.getValueDate()));
                for (const wxDateTime& date : dates) {
                    SCOPED_TRACE(talShownDate(date) + wxString::Format(" with the period on %d", year));
                    const bool ofYear = date.GetYear() == year;
                    EXPECT_EQ(onPage(date), ofYear);
                    EXPECT_EQ(posted(date), ofYear);
                    EXPECT_EQ(inFec(date), ofYear);
                    EXPECT_FALSE(checkedOutside(date));
                }
            }

            // Saved with the period on a year, the book opens on it again, whatever the clock then.
            for (const int saved : {kFirstYear, lastYear}) {
                SCOPED_TRACE(wxString::Format("saved with the period on %d", saved));
                periodOfYear(saved);
                talKeepWorkingYear(*fso, talUserLimitDate.GetYear());
                const std::vector<wxDateTime> kept = dates;
                open(talXmlTextOf(*fso), wxDateTime(1, wxDateTime::Feb, 2040));
                ASSERT_FALSE(HasFatalFailure());
                dates = kept;
                EXPECT_EQ(talUserLimitDate.GetYear(), saved);
                EXPECT_EQ(talFiscalYearsSpan::current().last.GetYear(), lastYear);
            }
        }
    }
}

// A balance without a date is posted on the book's first day, 1 January of its
// earliest entry's year, whatever the clock, after saying it has no date.
TEST_F(talBookCalendarTest, ABalanceWithoutADateOpensOnTheEarliestEntrysYear)
{
    open({"without date", Opening::withoutDate, 2, 0}, wxDateTime(15, wxDateTime::Dec, 2031));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(log().has(wxString::FromUTF8("E363a Attribut date non trouvé"), wxLOG_Error));
    EXPECT_FALSE(log().contains("E323"));
    EXPECT_TRUE(accounting->getBalanceDate().IsSameDate(wxDateTime(1, wxDateTime::Jan, kFirstYear)));
    periodOfYear(kFirstYear + 1);
    // The opening amounts are in the ledger and carried into the second year.
    const auto& years = accounting->getGrandLivre()->getAccounts();
    ASSERT_FALSE(years.empty());
    double bank = 0;
    for (const talAccount* account : years[0])
        if (account->getNumber() == "521")
            bank = account->getSoldeAsDouble(0, wxArrayString());
    EXPECT_DOUBLE_EQ(bank, 500.0 - 4 * 100.0);
}
