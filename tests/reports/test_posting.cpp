// Ledger posting of a small book checked by hand, and the fiscal years it posts into.
#include <map>

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talChartOfAccounts.h"
#include "document/talGrandLivreData.h"
#include "document/talWorkingPeriod.h"
#include "talLedgerKit.h"
#include "talTestEnv.h"

using namespace talLedgerKit;

namespace {

const char* const kChart =
    "<plan_comptable>"
    "<compt num=\"1\" nom=\"Ressources\"><compt num=\"10\" nom=\"Capital\"><compt num=\"101\" nom=\"Capital social\"/>"
    "<compt num=\"106\" nom=\"Ecarts\"/></compt><compt num=\"13\" nom=\"Resultat\"><compt num=\"131\" nom=\"\"/></compt></compt>"
    "<compt num=\"2\" nom=\"Immobilisations\"><compt num=\"23\" nom=\"Batiments\"><compt num=\"231\" nom=\"Industriels\"/>"
    "<compt num=\"232\" nom=\"Administratifs\"/></compt><compt num=\"24\" nom=\"Materiel\"><compt num=\"241\" nom=\"Outillage\"/>"
    "<compt num=\"24511\" nom=\"Camions\"/></compt></compt>"
    "<compt num=\"5\" nom=\"Tresorerie\"><compt num=\"52\" nom=\"Banques\"><compt num=\"521\" nom=\"Banques locales\"/></compt></compt>"
    "<compt num=\"6\" nom=\"Charges\"><compt num=\"60\" nom=\"Achats\"><compt num=\"601\" nom=\"Marchandises\"/></compt></compt>"
    "</plan_comptable>";

std::map<wxString, double> balances(std::vector<talAccountArray>& years, std::size_t i, const wxArrayString& filters = {})
{
    std::map<wxString, double> out;
    for (talAccount* account : years[i])
        out[account->getNumber()] = account->getSoldeAsDouble(static_cast<int>(i), filters);
    return out;
}

class talPostingTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talResetCopiedArticle();
        talPrecisionDecimale = 2;
        chart = parse(kChart);
        opening = parse("<balances><balance date=\"2023-01-01 00:00:00:000\" realisation=\"false\"/>"
                        "<balance date=\"2023-01-01 00:00:00:000\" realisation=\"true\">"
                        "<debit num=\"521\" solde=\"5000\"/><credit num=\"101\" solde=\"5000\"/></balance></balances>");
    }

    // The main window's order: a first reset reads the balance date, the fiscal
    // years follow from it and the limit date, then the run posts every entry.
    void post(talGrandLivreData& ledger, std::vector<std::unique_ptr<talArticle>>& entries, bool& balanced,
              bool& described)
    {
        ledger.setNodes(chart->GetRoot(), opening->GetRoot());
        ledger.reset();
        talUserLimitDate = day(31, wxDateTime::Dec, 2024);
        talComputeExoYears(talUserLimitDate, ledger.getBalanceDate());
        talArticleArray sorted;
        for (auto& e : entries)
            sorted.push_back(e.get());
        sortArticles(sorted);
        ledger.reset();
        balanced = described = true;
        for (talArticle* e : sorted)
            ledger.proceed(*e, balanced, described);
        ledger.endProcessing(wxString());
    }

    std::unique_ptr<wxXmlDocument> chart;
    std::unique_ptr<wxXmlDocument> opening;
};

}  // namespace

TEST_F(talPostingTest, HandCheckedBookGivesPerYearBalancesTagsAndItsPostedEntries)
{
    std::vector<std::unique_ptr<talArticle>> entries;
    entries.push_back(entry(day(10, wxDateTime::Mar, 2023), "Achat 2023", {{D, "601", "1000"}, {C, "521", "1000"}}));
    entries.push_back(entry(day(15, wxDateTime::Feb, 2024), "Transfert", {{D, "231", "400"}, {C, "232", "400"}}));
    entries.push_back(entry(day(1, wxDateTime::Mar, 2024), "Reevaluation", {{D, "241", "250"}, {C, "106", "250"}}));
    entries.push_back(entry(day(1, wxDateTime::Apr, 2024), "Arrondi", {{D, "601", "0.1"}, {D, "602", "0.2"}, {C, "521", "0.3"}}));
    entries.push_back(entry(day(1, wxDateTime::May, 2024), "Bancale", {{D, "601", "100"}, {C, "521", "90"}}));
    entries.push_back(entry(day(31, wxDateTime::Dec, 2022), "Avant la balance", {{D, "601", "7"}, {C, "521", "7"}}));
    entries.push_back(entry(day(1, wxDateTime::Jan, 2025), "Apres la periode", {{D, "601", "9"}, {C, "521", "9"}}));
    entries.push_back(entry(day(31, wxDateTime::Dec, 2024, 23), "Fin d'annee", {{D, "601", "20"}, {C, "521", "20"}}));
    entries.push_back(entry(day(30, wxDateTime::Jun, 2024), "SIG", {{D, "131", "50"}, {C, "601", "50"}}));
    entries.back()->setSIG(true);
    entries.push_back(entry(day(2, wxDateTime::Jul, 2024), "", {{D, "24511", "1"}, {C, "101", "1"}}));

    talGrandLivreData ledger;
    bool balanced = false;
    bool described = false;
    post(ledger, entries, balanced, described);

    EXPECT_TRUE(ledger.getBalanceDate().IsSameDate(day(1, wxDateTime::Jan, 2023)));
    ASSERT_EQ(talExoYears.size(), 2u);
    EXPECT_EQ(talExoYears[0], "2024");
    EXPECT_EQ(talExoYears[1], "2023");
    EXPECT_FALSE(balanced);
    EXPECT_FALSE(described);
    EXPECT_TRUE(log().has(wxString::FromUTF8("Déséquilibre au 01/05/2024") + " - Bancale",
                          wxLOG_Message));
    EXPECT_FALSE(log().contains("Arrondi"));

    const std::map<wxString, double> year0 = {{"101", -5001}, {"106", -250}, {"131", 50},     {"231", 400},
                                              {"232", -400},  {"241", 250},  {"24511", 1},    {"521", 3889.7},
                                              {"601", 1070.1}, {"602", 0.2}};
    const std::map<wxString, double> year1 = {{"101", -5000}, {"521", 4000}, {"601", 1000}};
    const std::map<wxString, double> result0 = {{"101", -1},  {"106", -250},   {"231", 400},  {"232", -400},
                                                {"241", 250}, {"24511", 1},    {"521", -110.3}, {"601", 120.1},
                                                {"602", 0.2}};
    const std::map<wxString, double> result1 = {{"101", -5000}, {"521", 4000}, {"601", 1000}};
    for (auto [expected, got] : {std::pair{year0, balances(ledger.getAccounts(), 0)},
                                 std::pair{year1, balances(ledger.getAccounts(), 1)},
                                 std::pair{result0, balances(ledger.getResultAccounts(), 0)},
                                 std::pair{result1, balances(ledger.getResultAccounts(), 1)}}) {
        ASSERT_EQ(expected.size(), got.size());
        for (const auto& [number, amount] : expected)
            EXPECT_NEAR(got[number], amount, 1e-9) << number;
    }

    // Transfers and revaluations are tagged on both operations; the entries are not.
    EXPECT_DOUBLE_EQ(balances(ledger.getAccounts(), 0, wxArrayString(1, "!virement"))["231"], 0);
    EXPECT_DOUBLE_EQ(balances(ledger.getAccounts(), 0, wxArrayString(1, "virement"))["232"], -400);
    EXPECT_DOUBLE_EQ(balances(ledger.getAccounts(), 0, wxArrayString(1, "reevaluation"))["106"], -250);
    EXPECT_DOUBLE_EQ(balances(ledger.getAccounts(), 0, wxArrayString(1, "reevaluation"))["241"], 250);
    EXPECT_TRUE(entries[1]->getMouvements()[0].getAttributes().empty());

    // Only the entries from the opening balance to the limit day are posted, the
    // last hour of that day included: the ledger's operations, as its page lists them.
    const auto labels = [&](const wxString& number) {
        std::vector<wxString> out;
        for (talAccount* account : ledger.getAccounts()[0])
            if (account->getNumber() == number)
                for (const talOperation* operation : account->getOperationsList())
                    out.push_back(operation->getLabel() + " " + operation->value());
        return out;
    };
    EXPECT_EQ(labels("601"), (std::vector<wxString>{"Achat 2023 1000", "Arrondi 0.1", "Bancale 100", "SIG 50",
                                                    "Fin d'annee 20"}));
    EXPECT_EQ(labels("521"), (std::vector<wxString>{"Achat 2023 1000", "Arrondi 0.3", "Bancale 90",
                                                    "Fin d'annee 20"}));

    // Arrays are sorted by number as text and accounts named from the chart.
    std::vector<wxString> numbers;
    for (talAccount* account : ledger.getAccounts()[0])
        numbers.push_back(account->getNumber());
    EXPECT_EQ(numbers, (std::vector<wxString>{"101", "106", "131", "231", "232", "241", "24511", "521", "601", "602"}));
    EXPECT_EQ(ledger.getAccounts()[0][0]->getName(), "Capital social");
    EXPECT_EQ(ledger.getAccounts()[0][9]->getName(), "Achats");   // 602: its nearest account
    EXPECT_EQ(ledger.getAccounts()[0][2]->getName(), "Resultat");  // 131 has an empty title
    EXPECT_EQ(ledger.getDebitSoldesInitiaux()["521"], "5000.00");
    EXPECT_EQ(ledger.getCreditSoldesInitiaux()["101"], "5000.00");
}

TEST_F(talPostingTest, OnlyTwoLineEntriesAreTagged)
{
    struct Case {
        std::initializer_list<Line> lines;
        const char* tag;
    };
    const Case cases[] = {
        {{{D, "231", "1"}, {C, "232", "1"}}, "virement"},
        {{{D, "241", "1"}, {C, "106", "1"}}, "reevaluation"},
        {{{D, "101", "1"}, {C, "245", "1"}}, "reevaluation"},
        {{{D, "231", "1"}, {C, "401", "1"}}, ""},
        {{{D, "231", "1"}, {C, "232", "0.5"}, {C, "232", "0.5"}}, ""},
        {{{D, "231", "1"}, {D, "232", "1"}}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<talArticle>> entries;
        entries.push_back(entry(day(5, wxDateTime::Mar, 2024), "x", c.lines));
        talGrandLivreData ledger;
        bool balanced = true;
        bool described = true;
        post(ledger, entries, balanced, described);
        for (talAccount* account : ledger.getAccounts()[0])
            for (const talOperation& operation : account->getOperations()) {
                const wxArrayString& tags = operation.getAttributes();
                EXPECT_EQ(tags.empty() ? wxString() : tags.Last(), c.tag) << account->getNumber();
            }
    }
}

// Each entry that moves the treasury (class 5 but 59) spreads its net cash over
// the lines of the other side by their amounts, the last taking what the others
// leave; the lines on the treasury's side, entries between treasury accounts
// and entries without cash move none. Each provision line (second digit 9) is
// spread the same way over the accounts of its entry's other side.
TEST_F(talPostingTest, CashAndProvisionsAreSpreadOverTheOtherSide)
{
    Book book;
    book.entry(day(5, wxDateTime::Mar, 2024),
               {{D, "601", "300"}, {D, "602", "100"}, {D, "4452", "60"}, {C, "5211", "230"}, {C, "401", "230"}})
        .entry(day(6, wxDateTime::Mar, 2024), {{D, "5711", "1000"}, {C, "5211", "1000"}})
        .entry(day(7, wxDateTime::Mar, 2024), {{D, "4111", "500"}, {C, "701", "500"}})
        .entry(day(8, wxDateTime::Mar, 2024), {{D, "5211", "100"}, {C, "4111", "100"}})
        .entry(day(9, wxDateTime::Mar, 2024), {{D, "5211", "10"}, {C, "5912", "10"}})
        .entry(day(10, wxDateTime::Mar, 2024), {{D, "391", "200"}, {C, "849", "150"}, {C, "7593", "50"}});
    book.post();
    const auto& cash = book.ledger().getCashMoves();
    ASSERT_EQ(cash.size(), 2u);
    std::map<wxString, std::pair<double, double>> year;
    for (const talCashMove& move : cash[0])
        year[move.number] = {move.debit, move.credit};
    const std::map<wxString, std::pair<double, double>> expected = {
        {"4111", {0, 100}}, {"4452", {30, 0}}, {"5912", {0, 10}}, {"601", {150, 0}}, {"602", {50, 0}}};
    EXPECT_EQ(year, expected);
    // The year of the opening balance alone moved no cash.
    EXPECT_TRUE(cash[1].empty());

    const auto& provisions = book.ledger().getProvisionMoves();
    ASSERT_EQ(provisions.size(), 2u);
    std::map<wxString, std::pair<double, double>> moves;
    for (const talCounterMove& move : provisions[0])
        moves[move.number + "/" + move.counterpart] = {move.debit, move.credit};
    const std::map<wxString, std::pair<double, double>> byCounterpart = {
        {"391/7593", {50, 0}}, {"391/849", {150, 0}}, {"5912/5211", {0, 10}}};
    EXPECT_EQ(moves, byCounterpart);
}

// What an entry moved without cash is kept between the accounts the operating
// cash flows read and the others (a fixed asset, its supplier, the capital, a
// debt, the retained earnings), both ways; a move between two accounts of the
// same kind, or the cash's share, is not.
TEST_F(talPostingTest, MovesWithoutCashAreKeptAgainstTheAccountsOutsideTheOperatingFlows)
{
    Book book;
    // An asset and its VAT, half paid: half of each is owed to the supplier.
    book.entry(day(5, wxDateTime::Mar, 2024),
               {{D, "2441", "1000"}, {D, "4451", "200"}, {C, "5211", "600"}, {C, "4812", "600"}})
        .entry(day(6, wxDateTime::Mar, 2024), {{D, "601", "300"}, {C, "4011", "300"}})
        .entry(day(7, wxDateTime::Mar, 2024), {{D, "4011", "300"}, {C, "1013", "300"}})
        .entry(day(8, wxDateTime::Mar, 2024), {{D, "121", "40"}, {C, "4621", "40"}})
        .entry(day(9, wxDateTime::Mar, 2024), {{D, "1662", "15"}, {C, "162", "15"}})
        .entry(day(10, wxDateTime::Mar, 2024), {{D, "4612", "70"}, {C, "1013", "70"}});
    book.post();
    const auto& nonCash = book.ledger().getNonCashMoves();
    ASSERT_EQ(nonCash.size(), 2u);
    std::map<wxString, std::pair<double, double>> moves;
    for (const talCounterMove& move : nonCash[0])
        moves[move.number + "/" + move.counterpart] = {move.debit, move.credit};
    const std::map<wxString, std::pair<double, double>> expected = {
        {"1013/4011", {0, 300}}, {"121/4621", {40, 0}}, {"162/1662", {0, 15}}, {"1662/162", {15, 0}},
        {"4011/1013", {300, 0}}, {"4451/4812", {100, 0}}, {"4621/121", {0, 40}}, {"4812/4451", {0, 100}}};
    EXPECT_EQ(moves, expected);
    EXPECT_TRUE(nonCash[1].empty());
}

// Cash paid to a supplier of fixed assets meets what it still has open: an
// opening debt, whose assets the book does not hold, and a vehicle delivered
// the year before, in proportion; a staff advance meets the charges that
// justify it later; cash that meets nothing booked (the rest of an advance)
// settles nothing.
TEST_F(talPostingTest, CashOnAThirdPartyAccountSettlesWhatItWasBookedAgainst)
{
    Book book("<debit num=\"5211\" solde=\"10000\"/><credit num=\"4812\" solde=\"1000\"/>"
              "<credit num=\"1013\" solde=\"9000\"/>",
              "2022-12-31 00:00:00:000");
    book.entry(day(1, wxDateTime::Feb, 2023), {{D, "2451", "3000"}, {C, "4812", "3000"}})
        .entry(day(1, wxDateTime::Apr, 2023), {{D, "4211", "500"}, {C, "5211", "500"}})
        .entry(day(1, wxDateTime::Mar, 2024), {{D, "4812", "2000"}, {C, "5211", "2000"}})
        .entry(day(1, wxDateTime::May, 2024), {{D, "6181", "400"}, {C, "4211", "400"}});
    book.post();
    const auto& settled = book.ledger().getSettlementMoves();
    ASSERT_EQ(settled.size(), 3u);
    std::map<wxString, std::pair<double, double>> moves;
    for (const talCounterMove& move : settled[0])
        moves[move.number + "/" + move.counterpart] = {move.debit, move.credit};
    const std::map<wxString, std::pair<double, double>> expected = {{"4211/6181", {400, 0}}, {"4812/2451", {1500, 0}}};
    EXPECT_EQ(moves, expected);
    EXPECT_TRUE(settled[1].empty());
    EXPECT_TRUE(settled[2].empty());
}

TEST_F(talPostingTest, OpeningBalancesFollowTheBalanceElements)
{
    talGrandLivreData ledger;
    ledger.setNodes(chart->GetRoot(), nullptr);
    ledger.reset();
    EXPECT_TRUE(log().has("E373b, noeud XML invalide", wxLOG_Error));
    EXPECT_TRUE(ledger.getBalanceDate().IsSameDate(talToday()));

    // A balances element with nothing in it: told, and the balance date stays.
    log().clear();
    auto empty = parse("<balances/>");
    ledger.setNodes(chart->GetRoot(), empty->GetRoot());
    ledger.reset();
    EXPECT_TRUE(log().has("Erreur n 404a: Noeud XML invalide", wxLOG_Error));
    EXPECT_TRUE(ledger.getBalanceDate().IsSameDate(talToday()));

    // No fitting element: the balance date stays.
    log().clear();
    auto onlyBudget = parse("<balances><balance date=\"2020-01-01 00:00:00:000\" realisation=\"false\"/></balances>");
    ledger.setNodes(chart->GetRoot(), onlyBudget->GetRoot());
    ledger.reset();
    EXPECT_TRUE(log().has(wxString::FromUTF8("E3423 Balance Date non trouvée"), wxLOG_Error));
    EXPECT_TRUE(ledger.getBalanceDate().IsSameDate(talToday()));

    // An element without realisation ends the walk before the fitting one.
    log().clear();
    auto broken = parse("<balances><balance date=\"2020-01-01 00:00:00:000\"/>"
                        "<balance date=\"2021-01-01 00:00:00:000\" realisation=\"true\"/></balances>");
    ledger.setNodes(chart->GetRoot(), broken->GetRoot());
    ledger.reset();
    EXPECT_TRUE(log().has(wxString::FromUTF8("E363b Attribut realisation non trouvé"), wxLOG_Error));
    EXPECT_TRUE(ledger.getBalanceDate().IsSameDate(talToday()));

    // An account listed on both sides is two accounts; lines go to the later one.
    talExoYears.Add("2024");
    talExoFirstDays = {day(1, wxDateTime::Jan, 2024)};
    auto twice = parse("<balances><balance date=\"2024-01-01 00:00:00:000\" realisation=\"true\">"
                       "<debit num=\"401\" solde=\"10\"/><credit num=\"401\" solde=\"30\"/></balance></balances>");
    ledger.setNodes(chart->GetRoot(), twice->GetRoot());
    ledger.reset();
    EXPECT_TRUE(ledger.getAccounts()[0].empty());   // reset alone: maps filled, arrays empty
    EXPECT_EQ(ledger.getDebitSoldesInitiaux()["401"], "10.00");
    auto e = entry(day(2, wxDateTime::Jan, 2024), "x", {{D, "401", "5"}, {C, "521", "5"}});
    talUserLimitDate = day(31, wxDateTime::Dec, 2024);
    bool balanced = true;
    bool described = true;
    ledger.proceed(*e, balanced, described);
    ledger.endProcessing(wxString());
    talAccountObjContainer& year0 = ledger.getContent().getMyAccounts()[0];
    ASSERT_EQ(year0.size(), 3u);
    EXPECT_TRUE(year0[0].getOperations().empty());
    EXPECT_EQ(year0[1].getOperations().size(), 1u);
    EXPECT_DOUBLE_EQ(year0[1].getSoldeAsDouble(0, wxArrayString()), -25);
}

TEST_F(talPostingTest, FiscalYearsRunFromTheBalanceYearToTheLimitYear)
{
    talComputeExoYears(day(30, wxDateTime::Jun, 2023), day(1, wxDateTime::Jul, 2023));
    ASSERT_EQ(talExoYears.size(), 1u);
    EXPECT_EQ(talExoYears[0], "2023");
    EXPECT_TRUE(talExoFirstDays[0].IsSameDate(day(1, wxDateTime::Jul, 2023)));
    EXPECT_DOUBLE_EQ(talTheExerciceLength, 26 / 4.333333333333333);

    talComputeExoYears(day(15, wxDateTime::Mar, 2026), day(1, wxDateTime::Jul, 2023));
    ASSERT_EQ(talExoYears.size(), 4u);
    EXPECT_EQ(talExoYears[0], "2026");
    EXPECT_EQ(talExoYears[3], "2023");
    EXPECT_TRUE(talExoFirstDays[0].IsSameDate(day(1, wxDateTime::Jan, 2026)));
    EXPECT_TRUE(talExoFirstDays[3].IsSameDate(day(1, wxDateTime::Jan, 2023)));
    EXPECT_DOUBLE_EQ(talTheExerciceLength, 12.0);
}

TEST_F(talPostingTest, AccountTitleComesFromTheNearestAccount)
{
    const wxXmlNode* root = chart->GetRoot();
    EXPECT_EQ(talChartOfAccounts::retrieveName2(root, "601", 0), "Marchandises");
    EXPECT_EQ(talChartOfAccounts::retrieveName2(root, "6019", 0), "Marchandises");
    EXPECT_EQ(talChartOfAccounts::retrieveName2(root, "24511", 0), "Camions");
    EXPECT_EQ(talChartOfAccounts::retrieveName2(root, "9999", 0), "");
    EXPECT_EQ(talChartOfAccounts::retrieveName2(root, "", 0), "");
    EXPECT_EQ(talChartOfAccounts::retrieveName2(nullptr, "601", 0), "");
}
