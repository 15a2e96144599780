// The book's years: the dates its checks accept are exactly the dates posting
// and the journal pages show, over the periods the book's years hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talFiscalYears.h"
#include "document/talGrandLivreData.h"
#include "document/talWorkingPeriod.h"
#include "talJournalTestKit.h"

namespace {

struct Book {
    const char* name;
    wxDateTime balance;            // the opening balance's date
    wxDateTime closing;            // date_cloture
    std::vector<wxDateTime> entries;
    int periodYear;                // 0: the period the book opens on, else moved to that year
};

class talBookYearsTest : public talJournalFixture {
protected:
    // A book's opening balance as the document holds it, read by the ledger.
    void openBalance(const wxDateTime& date)
    {
        balances = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "balances");
        auto* balance = new wxXmlNode(balances.get(), wxXML_ELEMENT_NODE, "balance");
        balance->AddAttribute("date", date.Format("%Y-%m-%d 00:00:00:000"));
        balance->AddAttribute("realisation", "true");
        auto* debit = new wxXmlNode(balance, wxXML_ELEMENT_NODE, "debit");
        debit->AddAttribute("num", "521");
        debit->AddAttribute("solde", "100");
        auto* credit = new wxXmlNode(balance, wxXML_ELEMENT_NODE, "credit");
        credit->AddAttribute("num", "101");
        credit->AddAttribute("solde", "100");
        ledger = std::make_unique<talGrandLivreData>(false);
        ledger->setNodes(talChartOf(*fso), balances.get());
        ledger->reset();
        host->balanceDate = ledger->getBalanceDate();
    }

    // The period of one year as the period bar takes it, the years worked out again.
    void periodOfYear(int year, const wxDateTime& latestEntry)
    {
        const wxDateTime balance = ledger->getBalanceDate();
        talUserStartDate = year == balance.GetYear() ? balance : day(1, wxDateTime::Jan, year);
        talUserLimitDate = day(31, wxDateTime::Dec, year);
        talComputeExoYears(talUserLimitDate, balance, latestEntry);
    }

    // Whether posting and the journal page, over the period of one year, show an
    // entry dated so; both must agree.
    bool shownInPeriod(const wxDateTime& date)
    {
        talArticle& entry = add(talEntry(date, "Achat", {talLine(TAL_MVT_DEBIT, "601", "10"),
                                                         talLine(TAL_MVT_CREDIT, "4011", "10")}));
        page->init("");
        bool onPage = false;
        for (const talArticle* shown : page->getShownArticles())
            onPage = onPage || shown == &entry;

        ledger->reset();
        bool balanced = true;
        bool described = true;
        ledger->proceed(entry, balanced, described);
        ledger->endProcessing(wxString());
        // Posted among the movements of the period's year (the balance-sheet
        // accounts carry earlier years' entries too).
        bool posted = false;
        for (const talAccount* account : ledger->getAccounts()[0])
            posted = posted || (account->getNumber() == "601" && !account->getOperations().empty());
        posted = posted && !date.IsEarlierThan(talExoFirstDays[0]);

        entry.setDeleted(true);
        page->init("");
        EXPECT_EQ(onPage, posted) << talShownDate(date) << " in the period to " << talShownDate(talUserLimitDate);
        return onPage && posted;
    }

    std::unique_ptr<wxXmlNode> balances;
    std::unique_ptr<talGrandLivreData> ledger;
};

TEST_F(talBookYearsTest, WhatTheCheckAcceptsIsWhatPostingAndThePagesShow)
{
    const Book books[] = {
        {"one year from 1 January, no entry", day(1, wxDateTime::Jan, 2024), day(31, wxDateTime::Dec, 2024), {}, 0},
        {"balance on 31 December of the year before", day(31, wxDateTime::Dec, 2023), day(31, wxDateTime::Dec, 2024),
         {day(5, wxDateTime::Jan, 2024), day(20, wxDateTime::Nov, 2024)}, 0},
        {"balance in mid-year, two years", day(1, wxDateTime::Jul, 2023), day(31, wxDateTime::Dec, 2024),
         {day(3, wxDateTime::Aug, 2023), day(9, wxDateTime::Mar, 2024)}, 0},
        {"closing date after the entries, period moved back", day(1, wxDateTime::Jan, 2023),
         day(31, wxDateTime::Dec, 2024), {day(4, wxDateTime::Apr, 2023)}, 2023},
        {"closing date before the entries", day(1, wxDateTime::Jan, 2023), day(31, wxDateTime::Dec, 2023),
         {day(2, wxDateTime::Feb, 2023), day(6, wxDateTime::Jun, 2025)}, 0},
        {"several years, period on the first", day(31, wxDateTime::Dec, 2021), day(31, wxDateTime::Dec, 2023),
         {day(1, wxDateTime::Mar, 2022), day(30, wxDateTime::Sep, 2024)}, 2022},
        {"no entry, closing date later than the period", day(1, wxDateTime::Jan, 2023),
         day(31, wxDateTime::Dec, 2025), {}, 2023},
    };
    for (const Book& book : books) {
        SCOPED_TRACE(book.name);
        talDateCloture = book.closing;
        openBalance(book.balance);
        wxDateTime latest;
        bool closingYearHolds = false;
        for (const wxDateTime& date : book.entries) {
            if (!latest.IsValid() || date.IsLaterThan(latest))
                latest = date;
            closingYearHolds = closingYearHolds || date.GetYear() == book.closing.GetYear();
        }

        // The book opens as the program opens it, the period maybe moved then.
        const talPeriod opening =
            talOpeningPeriod(talDateCloture, closingYearHolds, latest, ledger->getBalanceDate(), talToday());
        talUserStartDate = opening.start;
        talUserLimitDate = opening.limit;
        talComputeExoYears(talUserLimitDate, ledger->getBalanceDate(), latest);
        if (book.periodYear != 0)
            periodOfYear(book.periodYear, latest);
        const talFiscalYearsSpan years = talFiscalYearsSpan::current();
        ASSERT_TRUE(years.first.IsValid() && years.last.IsValid());

        // Dates around the balance date and on each year's edges, from the year
        // before the balance's to the year after the closing date's.
        std::vector<wxDateTime> dates = {wxDateTime(book.balance).Subtract(wxDateSpan::Day()), book.balance,
                                         wxDateTime(book.balance).Add(wxDateSpan::Day())};
        const int lastYear = std::max(book.closing.GetYear(), latest.IsValid() ? latest.GetYear() : 0) + 1;
        for (int year = book.balance.GetYear() - 1; year <= lastYear; ++year)
            for (const wxDateTime& date :
                 {day(1, wxDateTime::Jan, year), day(15, wxDateTime::Jun, year), day(31, wxDateTime::Dec, year)})
                dates.push_back(date);

        for (const wxDateTime& date : dates) {
            const bool accepted = years.contains(date);
            // Shown when some period of the book's years shows it.
            bool shown = false;
            for (int year = book.balance.GetYear(); year <= years.last.GetYear(); ++year) {
                periodOfYear(year, latest);
                shown = shownInPeriod(date) || shown;
                // The book's years do not depend on which of them the period shows.
                EXPECT_TRUE(talFiscalYearsSpan::current().first.IsSameDate(years.first));
                EXPECT_TRUE(talFiscalYearsSpan::current().last.IsSameDate(years.last));
            }
            EXPECT_EQ(accepted, shown) << talShownDate(date) << " (years " << years.describe() << ")";
        }
    }
}

}  // namespace
