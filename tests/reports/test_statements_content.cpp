// The financial statements of every accounting model, as the program computes
// them from share/davove-res/<model>/conf.xml:
// - on books checked by hand (tests/data/reports/models/<model>*.book), every
//   figure written there, and the identities of the statements;
// - on a book generated over the whole chart of the model (every account
//   debited and credited, an opening balance the year before), the rules run
//   without a message and the same identities hold.
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include <wx/filename.h>
#include <wx/xml/xml.h>

#include <gtest/gtest.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "document/talFileFormat.h"
#include "reports/talReferenceManager.h"
#include "reports/talReportingData.h"
#include "document/talAccounting.h"
#include "talCashCase.h"
#include "talFakeAccountingHost.h"
#include "talModelSystem.h"
#include "talStatementBook.h"
#include "talTestEnv.h"

namespace {

struct StatementModel {
    const char* code;
    const char* folder;
    // The books checked by hand, the first a whole year of the model's entity.
    std::vector<const char*> books;
    // Lines whose printed values must agree: totals of the two sides of the
    // balance sheet, the income statement's result and the balance sheet's.
    std::vector<std::pair<const char*, const char*>> alwaysEqual;
    // The same, for the year of the books checked by hand (the cash-flow
    // statement closes on the net cash only for ordinary entries).
    std::vector<std::pair<const char*, const char*>> equalOnTheBook;
    // What else the model's statements must show on any book.
    void (*more)(const talReferenceManager&) = nullptr;
    // The lines of the cash-flow statement (a project's tableau emplois
    // ressources, the minimal system's cash income statement), and those of
    // them that are flows: a year that holds an opening balance alone (the
    // first year of a book) has none.
    std::vector<const char*> cashFlow;
    std::vector<const char*> flows;
};

void PrintTo(const StatementModel& m, std::ostream* os) { *os << m.code; }

// The capacity of self-financing of the normal system (FA), which the rules
// add up from the income statement (EBE and the lines below it), equals the
// net result with the entries that move no cash taken back out: allowances,
// reversals, and the book values and prices of the disposals.
void cafgIsTheResultWithoutTheEntriesThatMoveNoCash(const talReferenceManager& engine)
{
    static const char* const withoutCash[] = {"681", "691", "697", "85", "791", "797", "798",
                                              "799", "86",  "81",  "654", "82",  "754"};
    // Printed values: the result and the CAFG show positive for a profit.
    double expected = -engine.getNetAmountByReference("XI", 0);
    for (const char* prefix : withoutCash)
        expected += engine.getSolde(0, wxString(prefix), true);
    EXPECT_DOUBLE_EQ(-engine.getNetAmountByReference("FA", 0), expected);
}

#define TAL_SN_FLOWS "FA", "FB", "FC", "FD", "FE", "ZB", "FF", "FG", "FH", "FI", "FJ", "ZC", "FK", "FL", "FM", "FN", \
                     "ZD", "FO", "FP", "FQ", "ZE", "ZF", "ZG"
#define TAL_SMT_LINES "KA", "KB", "KX", "JA", "JB", "JC", "JD", "JE", "JF", "JX", "KZ", "VA", "VB", "VC", "JG", "KZC"
#define TAL_PDA_FLOWS "FA", "FB", "FB1", "FB2", "FB3", "FB4", "FB5", "FB6", "FB7", "FC", "FD", "GR", "FE", "FF", \
                      "FG", "FH", "FI", "FJ", "FK", "FL", "GS", "FM", "FN", "FO", "FP", "FQ", "FR", "FS", "FT", "GT", \
                      "GU", "GV"
#define TAL_AOP_FLOWS "FA", "FB", "FC", "FD", "FE", "FF", "FG", "FH", "ZB", "FI", "FJ", "FK", "FL", "ZC", "FM", "FN", \
                      "FO", "ZD", "FP", "FQ", "ZE", "ZF"

// Each model's identities are checked on every one of its books: the balance
// sheet balances and shows the income statement's result, and the cash-flow
// statement closes on the balance sheet's net cash (a project's funds
// received less their uses are the change of its cash: GX = GY, GZ = 0).
const std::vector<StatementModel> kModels = {
    // The second book: a financial asset sold, a loan paid back, provisions
    // reversed through financial and HAO products, a tax owed at the opening.
    // The third: allowances and reversals through the HAO accounts alone.
    {"SYSCOHADA2017_SN", "syscohada2017/sn/",
     {"syscohada2017-sn.book", "syscohada2017-sn-financial.book", "syscohada2017-sn-hao.book",
      "syscohada2017-sn-unnamed.book", "syscohada2017-sn-settled.book",
      "syscohada2017-sn-disposal.book"},
     {{"BZ", "DZ"}, {"XI", "CJ"}},
     {{"ZH", "ZHC"}},
     cafgIsTheResultWithoutTheEntriesThatMoveNoCash,
     {"ZA", TAL_SN_FLOWS, "ZH"},
     {TAL_SN_FLOWS}},
    // The second book: value added tax, rent owed at the close, a receivable
    // and a debt of the opening settled.
    {"SYSCOHADA2017_SMT", "syscohada2017/smt/", {"syscohada2017-smt.book", "syscohada2017-smt-owed.book",
                                                "syscohada2017-smt-settled.book",
                                                "syscohada2017-smt-settlements.book"},
     {{"GZ", "HZ"}, {"KZC", "HB"}},
     {},
     nullptr,
     {TAL_SMT_LINES},
     {TAL_SMT_LINES}},
    // The endowment's and the donor's funds moved to the income statement move
    // no cash; nor do gifts in kind, charges passed on, debts given up.
    {"SYCEBNL_AOP", "sycebnl/aop/", {"sycebnl-aop.book", "sycebnl-aop-endowment.book", "sycebnl-aop-in-kind.book",
                                     "sycebnl-aop-transit.book", "sycebnl-aop-settled.book",
                                     "sycebnl-aop-disposal.book"},
     {{"BZ", "DZ"}, {"XE", "CH"}},
     {{"ZG", "ZGC"}},
     nullptr,
     {"ZA", TAL_AOP_FLOWS, "ZG"},
     {TAL_AOP_FLOWS}},
    // The project's own receipts are funds received like the funders' ones; a
    // third funder's on its own line, as received; the uses as paid.
    {"SYCEBNL_PDA", "sycebnl/pda/", {"sycebnl-pda.book", "sycebnl-pda-own-receipts.book", "sycebnl-pda-owed.book",
                                     "sycebnl-pda-transit.book", "sycebnl-pda-settled.book",
                                     "sycebnl-pda-disposal.book"},
     {{"BZ", "DZ"}, {"XC", "CC"}},
     // The cash at the close is the cash at the opening, plus the funds
     // received, less what they paid for.
     {{"GX", "GY"}},
     nullptr,
     {TAL_PDA_FLOWS, "FU", "GW", "GX", "FX", "GY", "GZ"},
     {TAL_PDA_FLOWS}},
};

#undef TAL_SN_FLOWS
#undef TAL_SMT_LINES
#undef TAL_AOP_FLOWS
#undef TAL_PDA_FLOWS

wxString resFile(const StatementModel& m, const char* name)
{
    return talTestSourceDir() + "/share/davove-res/" + m.folder + name;
}

// The leaf accounts of the model's chart, from its empty document.
std::vector<wxString> chartLeaves(const StatementModel& m)
{
    return talModelChartLeaves(m.folder);
}

// An opening balance on 31 December 2023 over the balance-sheet accounts, then
// in 2024 one entry debiting and one crediting each account of classes 1 to 8,
// against accounts drawn at random. The result accounts 13 move only at the
// closing, which the generated book leaves out.
void generateBook(const StatementModel& m, talStatementBook& book)
{
    std::vector<wxString> accounts;
    for (const wxString& leaf : chartLeaves(m)) {
        if (leaf[0] >= '1' && leaf[0] <= '8' && !leaf.StartsWith("13"))
            accounts.push_back(leaf);
    }
    ASSERT_GT(accounts.size(), 300u) << m.code;
    // The engine's numbers are the same everywhere; no library distribution on top.
    std::mt19937_64 engine(20240101);
    const auto below = [&](int n) { return static_cast<int>(engine() % static_cast<unsigned long long>(n)); };
    const auto amount = [&] { return wxString::Format("%d", (1 + below(999)) * 1000); };
    const auto other = [&](const wxString& not_) {
        wxString pick;
        do
            pick = accounts[static_cast<std::size_t>(below(static_cast<int>(accounts.size())))];
        while (pick == not_);
        return pick;
    };

    std::map<wxString, long long> opening;
    for (int i = 0; i < 200; ++i) {
        wxString a = other(""), b = other(a);
        if (a[0] > '5' || b[0] > '5')
            continue;
        const long long value = (1 + below(999)) * 1000;
        opening[a] += value;
        opening[b] -= value;
    }
    std::vector<talStatementBook::Line> lines;
    for (const auto& [account, value] : opening)
        if (value != 0)
            lines.push_back({value > 0 ? TAL_MVT_DEBIT : TAL_MVT_CREDIT, account,
                             wxString::Format("%lld", value > 0 ? value : -value)});
    book.setOpening(wxDateTime(31, wxDateTime::Dec, 2023), lines);

    for (const wxString& account : accounts) {
        for (const talMouvementType side : {TAL_MVT_DEBIT, TAL_MVT_CREDIT}) {
            const wxString value = amount();
            const talMouvementType back = side == TAL_MVT_DEBIT ? TAL_MVT_CREDIT : TAL_MVT_DEBIT;
            const wxDateTime date(static_cast<wxDateTime::wxDateTime_t>(1 + below(28)),
                                  static_cast<wxDateTime::Month>(below(12)), 2024);
            book.addEntry(date, "Écriture " + account, {{side, account, value}, {back, other(account), value}});
        }
    }
}

// The statements of one model over a book, read as the workbook receives them.
class talModelRun : public talTestFixture {
protected:
    void useModel(const StatementModel& model)
    {
        m_model = &model;
        talCurrentSystem = talSystem("PLAN", model.code);
        talPrecisionDecimale = 0;
        ASSERT_TRUE(m_rules.getFunc().Load(resFile(model, "conf.xml")));
    }

    // Runs the statements on the posted book; every message of the run is a fault.
    void run(talStatementBook& book, std::size_t years = 2)
    {
        book.post(wxDateTime(31, wxDateTime::Dec, 2024));
        ASSERT_EQ(talExoYears.size(), years);
        ASSERT_TRUE(m_engine.init(&m_rules, &book.ledger(), false));
        log().clear();
        auto tree = talExportReporting(m_engine);
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(log().empty()) << log().texts().front();
        EXPECT_FALSE(m_engine.getReferences().empty());
        if (m_model->more)
            m_model->more(m_engine);
    }

    // Values as the workbook receives them ("BZ.net": the key __bz.net__).
    std::vector<wxString> values(const std::vector<wxString>& keys) { return talWorkbookValues(m_engine, keys); }
    wxString value(const wxString& key) { return values({key}).front(); }

    // The keys of the lines in a column (".net", ".old").
    static std::vector<wxString> keysOf(const std::vector<const char*>& refs, const char* column)
    {
        std::vector<wxString> keys;
        for (const char* ref : refs)
            keys.push_back(wxString(ref) + column);
        return keys;
    }

    // A book checked by hand, from tests/data/reports/models.
    static ::testing::AssertionResult readBook(const char* name, talStatementBook& book)
    {
        wxString error;
        if (book.read(talTestDataPath(wxString("reports/models/") + name), error))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << error;
    }

    // The closing controls the statements page shows: none fails, either year,
    // but those of the lines the book says (a control of the first line given).
    void expectControlsHold(const wxArrayString& alerted = wxArrayString())
    {
        wxArrayString said;
        for (const auto& failure : m_engine.closingControls()) {
            if (alerted.Index(failure.ref1) == wxNOT_FOUND)
                ADD_FAILURE() << failure.text.utf8_string();
            else
                said.Add(failure.ref1);
        }
        for (const wxString& line : alerted)
            EXPECT_NE(said.Index(line), wxNOT_FOUND) << "no alert on " << line;
    }

    // Pairs of lines that show the same values, but those whose first line the
    // book says differs (alerted).
    void expectEqual(const std::vector<std::pair<const char*, const char*>>& pairs,
                     std::initializer_list<const char*> columns, const wxArrayString& alerted = wxArrayString())
    {
        for (const auto& [a, b] : pairs) {
            if (alerted.Index(a) != wxNOT_FOUND)
                continue;
            for (const char* column : columns) {
                EXPECT_EQ(value(wxString(a) + column), value(wxString(b) + column)) << a << " and " << b << column;
            }
        }
    }

    const StatementModel* m_model = nullptr;
    talFileFormat m_rules;
    talReferenceManager m_engine;
};

class talStatementsContent : public talModelRun, public ::testing::WithParamInterface<StatementModel> {
protected:
    void SetUp() override
    {
        talModelRun::SetUp();
        useModel(GetParam());
    }
};

TEST_P(talStatementsContent, HandCheckedBooksGiveTheirFigures)
{
    for (const char* name : GetParam().books) {
        SCOPED_TRACE(name);
        talStatementBook book;
        ASSERT_TRUE(readBook(name, book));
        ASSERT_FALSE(book.expected().empty());
        run(book);
        std::vector<wxString> keys;
        for (const auto& item : book.expected())
            keys.push_back(item.first);
        const std::vector<wxString> got = values(keys);
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(got[i], book.expected()[i].second) << keys[i];
        // The book's first year is its opening balance alone, with the result of
        // that year already in 13: the identities hold for the year of the entries.
        expectEqual(GetParam().alwaysEqual, {".net"});
        expectEqual(GetParam().equalOnTheBook, {".net", ".old"}, book.alerts());
        // The program's balance-sheet check reads the lines BZ and DZ of every model.
        EXPECT_TRUE(m_engine.integriteBilan());
        EXPECT_TRUE(log().empty()) << log().texts().front();
        expectControlsHold(book.alerts());
    }
}

// A book may start with its opening balance dated the first day of its year
// (one fiscal year) rather than the last day of the year before: it is the
// closing balance of the year before either way, and every statement shows
// the same figures in both columns (the N-1 balance sheet is the opening
// balance, the opening net cash shows in ZA). The year of the opening balance
// shows no flow. A book of two years of entries (its opening balance on
// 1 January 2023) shows the same figures with its balance dated the day
// before.
TEST_P(talStatementsContent, CashFlowsDoNotDependOnTheOpeningBalanceDate)
{
    ASSERT_FALSE(GetParam().cashFlow.empty());
    const std::vector<wxString> before = keysOf(GetParam().flows, ".old");
    for (const char* name : GetParam().books) {
        SCOPED_TRACE(name);
        talStatementBook book;
        ASSERT_TRUE(readBook(name, book));
        const wxDateTime opening = book.openingDate();
        const bool lastDay = opening.GetMonth() == wxDateTime::Dec;
        const std::size_t years = static_cast<std::size_t>(2024 - opening.GetYear() + 1);
        run(book, years);
        std::vector<wxString> keys;
        for (const talReference& line : m_engine.getReferences())
            keys.insert(keys.end(), {line.getRef() + ".net", line.getRef() + ".old"});
        const std::vector<wxString> asRead = values(keys);
        if (lastDay) {
            EXPECT_EQ(values(before), std::vector<wxString>(before.size(), "0"));
            EXPECT_NE(value(wxString(GetParam().alwaysEqual.front().first) + ".old"), "0");
            book.setOpeningDate(wxDateTime(1, wxDateTime::Jan, opening.GetYear() + 1));
            run(book, years - 1);
        } else {
            book.setOpeningDate(wxDateTime(31, wxDateTime::Dec, opening.GetYear() - 1));
            run(book, years + 1);
        }
        const std::vector<wxString> moved = values(keys);
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(moved[i], asRead[i]) << keys[i];
        expectEqual(GetParam().equalOnTheBook, {".net"}, book.alerts());
    }
}

// The program's closing entries (« Écrire les SIG », which closes every year
// of the book) move no cash: on every hand-checked book, the statements of the
// closed book show the cash lines of the open one, and the identities hold.
TEST_P(talStatementsContent, ClosingEntriesMoveNoCash)
{
    std::vector<wxString> keys = keysOf(GetParam().cashFlow, ".net");
    for (const auto& [a, b] : GetParam().alwaysEqual)
        keys.insert(keys.end(), {wxString(a) + ".net", wxString(b) + ".net"});
    for (const char* name : GetParam().books) {
        SCOPED_TRACE(name);
        talStatementBook book;
        ASSERT_TRUE(readBook(name, book));
        run(book);
        const std::vector<wxString> open = values(keys);

        talFakeHost host;
        talFileFormat fso;
        ASSERT_TRUE(fso.setXmlDoc(talTestDocument(
            book.journalText("Banque") + talTestSigJournal(),
            "<instances/>" + book.balancesText())));
        ASSERT_TRUE(fso.getFunc().Load(resFile(GetParam(), "conf.xml")));
        wxXmlNode* exercice = fso.getXmlDoc().GetRoot()->GetChildren();
        host.plan = talTestChild(exercice, "plan_comptable");
        host.balances = talTestChild(exercice, "balances");
        talAccounting accounting(false, &fso, &host);
        accounting.resetGL();
        talUserLimitDate = wxDateTime(31, wxDateTime::Dec, 2024);
        talUserStartDate = wxDateTime(1, wxDateTime::Jan, 2024);
        talComputeExoYears(talUserLimitDate, accounting.getBalanceDate());
        accounting.display();
        accounting.initJournal(true);
        accounting.writeSIG();
        accounting.initJournal(true);
        ASSERT_NE(accounting.getSigJrn(), nullptr);
        ASSERT_FALSE(accounting.getSigJrn()->getData().getArticles().empty());

        ASSERT_TRUE(m_engine.init(&fso, accounting.getGrandLivre(), false));
        log().clear();
        ASSERT_NE(talExportReporting(m_engine), nullptr);
        EXPECT_EQ(values(keys), open);
        expectEqual(GetParam().equalOnTheBook, {".net"}, book.alerts());
        expectControlsHold(book.alerts());
        EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error).front();
    }
}

TEST_P(talStatementsContent, RulesRunOnEveryAccountOfTheChart)
{
    talStatementBook book;
    generateBook(GetParam(), book);
    run(book);
    expectEqual(GetParam().alwaysEqual, {".net", ".old"});
    // Every account of the chart is read once by the balance sheet and by the
    // income statement; only the cash-flow statement may miss the balance
    // sheet's cash on entries no book holds.
    for (const auto& failure : m_engine.closingControls()) {
        const bool cash = std::any_of(GetParam().equalOnTheBook.begin(), GetParam().equalOnTheBook.end(),
                                      [&](const auto& pair) { return failure.ref1 == pair.first; });
        if (!cash)
            ADD_FAILURE() << failure.text.utf8_string();
    }
    // The balance sheet of a generated book is no empty one.
    EXPECT_NE(value(wxString(GetParam().alwaysEqual.front().first) + ".net"), "0");
}

INSTANTIATE_TEST_SUITE_P(Models, talStatementsContent, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<StatementModel>& info) { return info.param.code; });

}  // namespace

namespace {

// One operation in a one-year book of a model (an opening balance of
// 10 000 000 in the bank against the model's capital or funds), its entries
// of 2024, and the cash lines it shows, worked out by hand from the
// statements' definitions: every other flow of the model shows 0. An
// operation without cash shows nothing.
using CashOperation = talCashCase;

// A vehicle of 1 200 000 bought, depreciated by 400 000, sold for 900 000
// paid at once, booked in one entry: the vehicle and its depreciation out,
// its book value 800 000, its price.
const std::vector<const char*> kVehicleSoldWithItsCash = {
    "2024-01-10 D 2451 1200000 C 5211 1200000", "2024-06-30 D 6813 400000 C 2845 400000",
    "2024-09-30 D 5211 900000 D 2845 400000 D 812 800000 C 2451 1200000 C 822 900000"};

// An advance of 100 000 on a pay of 400 000, kept from the pay.
const std::vector<const char*> kSalaryAdvanceKeptFromPay = {
    "2024-02-01 D 4211 100000 C 5211 100000", "2024-02-28 D 6611 400000 C 422 400000",
    "2024-02-28 D 422 100000 C 4211 100000", "2024-02-28 D 422 300000 C 5211 300000"};

const std::vector<CashOperation> kCashOperations = {
    {"SYSCOHADA2017_SN", "capital increase in kind",
     {"2024-03-01 D 4611 1500000 C 1013 1500000", "2024-03-15 D 2444 1500000 C 4611 1500000"},
     {}},
    {"SYSCOHADA2017_SN", "vehicle paid in part",
     {"2024-04-01 D 2451 4000000 C 5211 3000000 C 4812 1000000"},
     {{"FG", "-3000000"}, {"ZC", "-3000000"}, {"ZG", "-3000000"}}},
    {"SYSCOHADA2017_SN", "asset bought on credit, its supplier paid later in part",
     {"2024-04-01 D 2441 2000000 C 4812 2000000", "2024-06-01 D 4812 500000 C 5211 500000"},
     {{"FG", "-500000"}, {"ZC", "-500000"}, {"ZG", "-500000"}}},
    // An asset of 1 000 000 and its recoverable VAT 180 000 bought on credit:
    // the cash paid to the supplier is the investment, VAT included; the VAT
    // receivable that rose without cash is no change of the working capital.
    {"SYSCOHADA2017_SN", "asset with its VAT bought on credit, supplier paid",
     {"2024-04-01 D 2441 1000000 D 4451 180000 C 4812 1180000", "2024-06-01 D 4812 1180000 C 5211 1180000"},
     {{"FG", "-1180000"}, {"ZC", "-1180000"}, {"ZG", "-1180000"}}},
    {"SYSCOHADA2017_SN", "asset with its VAT bought on credit, supplier paid in part",
     {"2024-04-01 D 2441 1000000 D 4451 180000 C 4812 1180000", "2024-06-01 D 4812 590000 C 5211 590000"},
     {{"FG", "-590000"}, {"ZC", "-590000"}, {"ZG", "-590000"}}},
    {"SYSCOHADA2017_SN", "asset with its VAT bought on credit, supplier not paid",
     {"2024-04-01 D 2441 1000000 D 4451 180000 C 4812 1180000"},
     {}},
    // Paid 500 000 at once, 680 000 owed: the VAT takes its share of the cash
    // (180 000 x 500 000 / 1 180 000 = 76 271), which the receivables show.
    {"SYSCOHADA2017_SN", "asset with its VAT paid in part at once",
     {"2024-04-01 D 2441 1000000 D 4451 180000 C 5211 500000 C 4812 680000"},
     {{"FD", "-76271"}, {"ZB", "-76271"}, {"FG", "-423729"}, {"ZC", "-423729"}, {"ZG", "-500000"}}},
    {"SYSCOHADA2017_SN", "investment subsidy granted, received in part",
     {"2024-02-01 D 4494 2000000 C 1411 2000000", "2024-05-01 D 5211 500000 C 4494 500000"},
     {{"FL", "500000"}, {"ZD", "500000"}, {"ZF", "500000"}, {"ZG", "500000"}}},
    // Goods bought on credit (1 000 000: the CAFG's purchases) and the
    // supplier paid without cash, in shares or a loan: the current
    // liabilities keep the debt the purchase left (FE), since its end moved no
    // cash; the financing lines show what was paid back in cash alone.
    {"SYSCOHADA2017_SN", "a supplier's debt turned into capital",
     {"2024-02-01 D 6011 1000000 C 4011 1000000", "2024-09-01 D 4011 1000000 C 1013 1000000"},
     {{"FA", "-1000000"}, {"FE", "1000000"}}},
    {"SYSCOHADA2017_SN", "a supplier's debt set off against the capital it subscribed",
     {"2024-02-01 D 6011 1000000 C 4011 1000000", "2024-09-01 D 4612 1000000 C 1013 1000000",
      "2024-09-15 D 4011 1000000 C 4612 1000000"},
     {{"FA", "-1000000"}, {"FE", "1000000"}}},
    {"SYSCOHADA2017_SN", "a supplier's debt turned into a loan, paid back in part",
     {"2024-02-01 D 6011 1000000 C 4011 1000000", "2024-09-01 D 4011 1000000 C 1686 1000000",
      "2024-11-01 D 1686 400000 C 5211 400000"},
     {{"FA", "-1000000"},
      {"FE", "1000000"},
      {"FQ", "-400000"},
      {"ZE", "-400000"},
      {"ZF", "-400000"},
      {"ZG", "-400000"}}},
    // A partner's current account (462) is a current liability: the cash it
    // brought shows there, its turning into capital nowhere.
    {"SYSCOHADA2017_SN", "a partner's current account turned into capital",
     {"2024-03-01 D 5211 2000000 C 4621 2000000", "2024-10-01 D 4621 2000000 C 1013 2000000"},
     {{"FE", "2000000"}, {"ZB", "2000000"}, {"ZG", "2000000"}}},
    {"SYSCOHADA2017_SN", "dividends credited to a partner's current account, part drawn",
     {"2024-05-01 D 121 500000 C 465 500000", "2024-05-02 D 465 500000 C 4621 500000",
      "2024-07-01 D 4621 200000 C 5211 200000"},
     {{"FE", "-200000"}, {"ZB", "-200000"}, {"ZG", "-200000"}}},
    {"SYSCOHADA2017_SN", "retained earnings credited to a partner's current account, part drawn",
     {"2024-05-01 D 121 500000 C 4621 500000", "2024-07-01 D 4621 200000 C 5211 200000"},
     {{"FE", "-200000"}, {"ZB", "-200000"}, {"ZG", "-200000"}}},
    // The allowance (691) is no part of the CAFG; the invoice the provision
    // covered is paid.
    {"SYSCOHADA2017_SN", "a provision used for the invoice it covered, paid",
     {"2024-02-01 D 6911 300000 C 191 300000", "2024-09-01 D 191 300000 C 4011 300000",
      "2024-10-01 D 4011 300000 C 5211 300000"},
     {{"FE", "-300000"}, {"ZB", "-300000"}, {"ZG", "-300000"}}},
    // The price (822) is no part of the CAFG; the customer's account says
    // nothing of a fixed asset: what it pays is a receivable settled.
    {"SYSCOHADA2017_SN", "a fixed asset sold on a customer's account, paid",
     {"2024-06-01 D 4111 500000 C 822 500000", "2024-07-01 D 5211 500000 C 4111 500000"},
     {{"FD", "500000"}, {"ZB", "500000"}, {"ZG", "500000"}}},
    {"SYSCOHADA2017_SN", "goods brought in kind to the capital", {"2024-03-01 D 311 800000 C 1013 800000"}, {}},
    // A loan of 3 000 000; its interest of 150 000 accrued (the CAFG's
    // charge, the debts' credit movement beside it) then added to the
    // principal, which repays nothing.
    {"SYSCOHADA2017_SN", "accrued interest added to the loan",
     {"2024-01-15 D 5211 3000000 C 162 3000000", "2024-12-30 D 6712 150000 C 1662 150000",
      "2024-12-31 D 1662 150000 C 162 150000"},
     {{"FA", "-150000"},
      {"ZB", "-150000"},
      {"FO", "3150000"},
      {"ZE", "3150000"},
      {"ZF", "3150000"},
      {"ZG", "3000000"}}},
    // Interest on a lessor's receivable (2766, with the receivables) earned
    // and received.
    {"SYSCOHADA2017_SN", "interest on a lease receivable received",
     {"2024-06-30 D 2766 100000 C 771 100000", "2024-07-15 D 5211 100000 C 2766 100000"},
     {{"FA", "100000"}, {"ZB", "100000"}, {"ZG", "100000"}}},
    // A discount (773) in the payment of a fixed-asset supplier: the asset
    // cost 1 000 000, the cash paid 980 000; the discount is a financial
    // product of the CAFG, the investment its whole price.
    {"SYSCOHADA2017_SN", "fixed-asset supplier paid with a discount",
     {"2024-04-01 D 2441 1000000 C 4812 1000000", "2024-06-01 D 4812 1000000 C 5211 980000 C 773 20000"},
     {{"FA", "20000"}, {"ZB", "20000"}, {"FG", "-1000000"}, {"ZC", "-1000000"}, {"ZG", "-980000"}}},
    // A loan instalment of 250 000 and a supplier's 500 000 paid at once,
    // less a discount of 10 000: each debt shows what it settled.
    {"SYSCOHADA2017_SN", "a loan instalment and a supplier paid together with a discount",
     {"2024-01-15 D 5211 3000000 C 162 3000000", "2024-02-01 D 6011 500000 C 4011 500000",
      "2024-06-01 D 162 250000 D 4011 500000 C 5211 740000 C 773 10000"},
     {{"FA", "-490000"},
      {"ZB", "-490000"},
      {"FO", "3000000"},
      {"FQ", "-250000"},
      {"ZE", "2750000"},
      {"ZF", "2750000"},
      {"ZG", "2260000"}}},
    // A supplier of intangible assets (4811) that delivered equipment: the
    // cash it is paid is read as the equipment.
    {"SYSCOHADA2017_SN", "equipment from a supplier of intangible assets, paid",
     {"2024-04-01 D 2441 1000000 C 4811 1000000", "2024-06-01 D 4811 1000000 C 5211 1000000"},
     {{"FG", "-1000000"}, {"ZC", "-1000000"}, {"ZG", "-1000000"}}},
    // The price is the disposal's whole, the purchase stays whole; the book
    // value and the price are no part of the CAFG, which holds nothing
    // (result -300 000 = -400 000 - 800 000 + 900 000, with the allowance
    // and the book value less the price).
    {"SYSCOHADA2017_SN", "a fixed asset sold with its cash in one entry",
     kVehicleSoldWithItsCash,
     {{"FG", "-1200000"}, {"FI", "900000"}, {"ZC", "-300000"}, {"ZG", "-300000"}}},
    // The same sale with its bank charges paid from the cash box in the same
    // entry, cash on both sides: the price received whole, the charges paid
    // whole.
    {"SYSCOHADA2017_SN", "a fixed asset sold with its cash and a charge paid from another cash in one entry",
     {"2024-01-10 D 2451 1200000 C 5211 1200000", "2024-06-30 D 6813 400000 C 2845 400000",
      "2024-09-30 D 5211 900000 D 2845 400000 D 812 800000 D 6318 5000 C 2451 1200000 C 822 900000 C 5711 5000"},
     {{"FA", "-5000"}, {"ZB", "-5000"}, {"FG", "-1200000"}, {"FI", "900000"}, {"ZC", "-300000"}, {"ZG", "-305000"}}},
    // The same sale, 500 000 of the price paid at once and 400 000 owed
    // (485), paid later: the vehicle and its depreciation still leave without
    // cash, the price shows as it is paid.
    {"SYSCOHADA2017_SN", "a fixed asset sold with part of its price paid in the entry",
     {"2024-01-10 D 2451 1200000 C 5211 1200000", "2024-06-30 D 6813 400000 C 2845 400000",
      "2024-09-30 D 5211 500000 D 4851 400000 D 2845 400000 D 812 800000 C 2451 1200000 C 822 900000",
      "2024-11-15 D 5211 400000 C 4851 400000"},
     {{"FG", "-1200000"}, {"FI", "900000"}, {"ZC", "-300000"}, {"ZG", "-300000"}}},
    // The same for a current disposal (book value 654, price 754), with the
    // bank charges of the sale in the entry.
    {"SYSCOHADA2017_SN", "a current disposal with its cash and a charge in one entry",
     {"2024-01-10 D 2441 800000 C 5211 800000", "2024-06-30 D 6813 300000 C 2844 300000",
      "2024-09-30 D 5211 495000 D 6312 5000 D 2844 300000 D 6542 500000 C 2441 800000 C 7542 500000"},
     {{"FA", "-5000"}, {"ZB", "-5000"}, {"FG", "-800000"}, {"FI", "500000"}, {"ZC", "-300000"}, {"ZG", "-305000"}}},
    // A loan instalment of 400 000 in a foreign currency with its interest
    // (50 000), paid 446 000 with an exchange gain of 4 000: the instalment
    // shows whole, the gain with the interest in the CAFG.
    {"SYSCOHADA2017_SN", "a loan instalment with an exchange gain",
     {"2024-01-15 D 5211 3000000 C 162 3000000", "2024-06-30 D 162 400000 D 6712 50000 C 5211 446000 C 776 4000"},
     {{"FA", "-46000"},
      {"ZB", "-46000"},
      {"FO", "3000000"},
      {"FQ", "-400000"},
      {"ZE", "2600000"},
      {"ZF", "2600000"},
      {"ZG", "2554000"}}},
    {"SYSCOHADA2017_SN", "a fixed-asset supplier paid with an exchange loss",
     {"2024-04-01 D 2441 1000000 C 4812 1000000", "2024-06-01 D 4812 1000000 D 676 15000 C 5211 1015000"},
     {{"FA", "-15000"}, {"ZB", "-15000"}, {"FG", "-1000000"}, {"ZC", "-1000000"}, {"ZG", "-1015000"}}},
    // A vehicle sold on credit (485) for its book value, the buyer paying
    // 980 000 with a discount of 20 000 granted: the receivable shows whole.
    {"SYSCOHADA2017_SN", "a disposal receivable collected less a discount",
     {"2024-01-10 D 2451 1000000 C 5211 1000000", "2024-07-01 D 4851 1000000 D 812 1000000 C 2451 1000000 C 822 1000000",
      "2024-08-01 D 5211 980000 D 673 20000 C 4851 1000000"},
     {{"FA", "-20000"}, {"ZB", "-20000"}, {"FG", "-1000000"}, {"FI", "1000000"}, {"ZC", "0"}, {"ZG", "-20000"}}},
    {"SYCEBNL_AOP", "equipment received as a gift", {"2024-03-01 D 2441 600000 C 1671 600000"}, {}},
    // A receipt and a payment booked in one entry, with the cash on both
    // sides: the member's dues received and the supplier paid, each whole.
    {"SYCEBNL_AOP", "a receipt and a payment in one entry",
     {"2024-01-10 D 411 100000 C 701 100000", "2024-02-01 D 6011 983000 C 4011 983000",
      "2024-03-01 D 5211 100000 D 4011 983000 C 5212 983000 C 411 100000"},
     {{"FA", "100000"}, {"FF", "-983000"}, {"ZB", "-883000"}, {"ZF", "-883000"}}},
    {"SYCEBNL_AOP", "equipment paid in part",
     {"2024-04-01 D 2441 1000000 C 5211 700000 C 4812 300000"},
     {{"FI", "-700000"}, {"ZC", "-700000"}, {"ZF", "-700000"}}},
    {"SYCEBNL_AOP", "a user's debt given up beside the members' dues",
     {"2024-01-31 D 5211 350000 C 701 350000", "2024-02-10 D 412 100000 C 707 100000",
      "2024-06-30 D 836 100000 C 412 100000"},
     {{"FA", "350000"}, {"ZB", "350000"}, {"ZF", "350000"}}},
    {"SYCEBNL_AOP", "a charge passed on, paid back in part",
     {"2024-01-05 D 6221 300000 C 5211 300000", "2024-03-01 D 4711 100000 C 781 100000",
      "2024-05-01 D 5211 40000 C 4711 40000"},
     {{"FF", "-300000"}, {"FH", "40000"}, {"ZB", "-260000"}, {"ZF", "-260000"}}},
    // A grant receivable is read as the grant it was booked against: an
    // investment grant (FN), an operating one (FB).
    {"SYCEBNL_AOP", "an investment grant received through its receivable",
     {"2024-02-01 D 4491 2000000 C 1411 2000000", "2024-05-01 D 5211 2000000 C 4491 2000000"},
     {{"FN", "2000000"}, {"ZD", "2000000"}, {"ZF", "2000000"}}},
    {"SYCEBNL_AOP", "an operating grant received through its receivable",
     {"2024-02-01 D 4732 500000 C 711 500000", "2024-05-01 D 5211 500000 C 4732 500000"},
     {{"FB", "500000"}, {"ZB", "500000"}, {"ZF", "500000"}}},
    // A staff advance of 300 000: travel costs justify 250 000 (with the
    // suppliers' payments), taxes 30 000 (other payments); 20 000 is still
    // the staff's.
    {"SYCEBNL_AOP", "a staff advance justified in part by travel costs and taxes",
     {"2024-02-01 D 4211 300000 C 5211 300000", "2024-03-01 D 6181 250000 D 6411 30000 C 4211 280000"},
     {{"FF", "-250000"}, {"FG", "-20000"}, {"FH", "-30000"}, {"ZB", "-300000"}, {"ZF", "-300000"}}},
    {"SYCEBNL_AOP", "dues called, received in part",
     {"2024-01-10 D 411 500000 C 701 500000", "2024-02-10 D 5211 200000 C 411 200000"},
     {{"FA", "200000"}, {"ZB", "200000"}, {"ZF", "200000"}}},
    {"SYCEBNL_AOP", "a fixed asset sold with its cash in one entry",
     kVehicleSoldWithItsCash,
     {{"FI", "-1200000"}, {"FK", "900000"}, {"ZC", "-300000"}, {"ZF", "-300000"}}},
    // The price of a vehicle sold is a receipt of the project's own; the
    // vehicle's line shows its purchase alone.
    {"SYCEBNL_PDA", "a fixed asset sold with its cash in one entry",
     kVehicleSoldWithItsCash,
     {{"FD", "900000"}, {"GR", "900000"}, {"FJ", "1200000"}, {"GS", "1200000"}, {"GU", "1200000"}, {"GV", "-300000"}}},
    {"SYCEBNL_PDA", "funds of funder B received, part refunded",
     {"2024-02-01 D 5212 1000000 C 4622 1000000", "2024-11-01 D 4622 200000 C 5212 200000"},
     {{"FB", "800000"}, {"GR", "800000"}, {"GV", "800000"}}},
    // Each funder on its own line: funder C (1623, 4623) on FB1, funder I
    // (1629, 4629) on FB7, each received less what was refunded to it.
    {"SYCEBNL_PDA", "funds of a third and a ninth funder received, part refunded",
     {"2024-02-01 D 5212 2500000 C 1623 2500000", "2024-03-01 D 5212 300000 C 4623 300000",
      "2024-04-01 D 5211 700000 C 4629 700000", "2024-10-01 D 4629 100000 C 5211 100000"},
     {{"FB1", "2800000"}, {"FB7", "600000"}, {"GR", "3400000"}, {"GV", "3400000"}}},
    {"SYCEBNL_PDA", "funds of funder A called, not all paid",
     {"2024-02-01 D 4692 800000 C 4621 800000", "2024-03-01 D 5211 5000000 C 4621 5000000"},
     {{"FA", "5000000"}, {"GR", "5000000"}, {"GV", "5000000"}}},
    // Funds called from funder A on its own sub-account of 4692 (46921), one
    // call paid in the year: funder A's line shows what it paid.
    {"SYCEBNL_PDA", "funds called from funder A on its own call account, one call paid",
     {"2024-02-01 D 46921 700000 C 4621 700000", "2024-03-01 D 46921 500000 C 4621 500000",
      "2024-04-01 D 5211 700000 C 46921 700000"},
     {{"FA", "700000"}, {"GR", "700000"}, {"GV", "700000"}}},
    {"SYCEBNL_PDA", "vehicle with part of its price owed",
     {"2024-04-01 D 2451 4000000 C 5211 3000000 C 4812 1000000"},
     {{"FJ", "3000000"}, {"GS", "3000000"}, {"GU", "3000000"}, {"GV", "-3000000"}}},
    {"SYCEBNL_PDA", "equipment received as a gift", {"2024-03-01 D 2441 600000 C 1671 600000"}, {}},
    // What is paid to a supplier of fixed assets is read as the assets it
    // delivered: a vehicle (FJ), not an advance (FK).
    {"SYCEBNL_PDA", "vehicle delivered on credit, its supplier paid",
     {"2024-03-01 D 2451 4000000 C 4812 4000000", "2024-06-01 D 4812 4000000 C 5211 4000000"},
     {{"FJ", "4000000"}, {"GS", "4000000"}, {"GU", "4000000"}, {"GV", "-4000000"}}},
    // Equipment 1 000 000 and a vehicle 3 000 000 from one supplier, half
    // paid: each kind takes its share of the cash.
    {"SYCEBNL_PDA", "equipment and a vehicle from one supplier, paid in half",
     {"2024-03-01 D 2441 1000000 D 2451 3000000 C 4812 4000000", "2024-06-01 D 4812 2000000 C 5211 2000000"},
     {{"FI", "500000"}, {"FJ", "1500000"}, {"GS", "2000000"}, {"GU", "2000000"}, {"GV", "-2000000"}}},
    // Paid 1 500 000 for equipment of 1 000 000: the rest is an advance.
    {"SYCEBNL_PDA", "a supplier of equipment paid beyond what it delivered",
     {"2024-03-01 D 2441 1000000 C 4812 1000000", "2024-06-01 D 4812 1500000 C 5211 1500000"},
     {{"FI", "1000000"}, {"FK", "500000"}, {"GS", "1500000"}, {"GU", "1500000"}, {"GV", "-1500000"}}},
    // An advance paid before the delivery is the vehicle once delivered.
    {"SYCEBNL_PDA", "a supplier paid before it delivers a vehicle",
     {"2024-02-01 D 4812 4000000 C 5211 4000000", "2024-03-01 D 2451 4000000 C 4812 4000000"},
     {{"FJ", "4000000"}, {"GS", "4000000"}, {"GU", "4000000"}, {"GV", "-4000000"}}},
    // A staff advance of 300 000, of which travel costs justify 250 000 in the
    // year: those are transport, the rest an advance still to justify.
    {"SYCEBNL_PDA", "a staff advance justified in part by travel costs",
     {"2024-02-01 D 4211 300000 C 5211 300000", "2024-03-01 D 6181 250000 C 4211 250000"},
     {{"FN", "250000"}, {"FT", "50000"}, {"GT", "300000"}, {"GU", "300000"}, {"GV", "-300000"}}},
    // Kept from the pay: pay.
    {"SYCEBNL_PDA", "a salary advance kept from the pay",
     kSalaryAdvanceKeptFromPay,
     {{"FR", "400000"}, {"GT", "400000"}, {"GU", "400000"}, {"GV", "-400000"}}},
    // Supplies on an account the chart lacks (607, with the purchases).
    {"SYCEBNL_PDA", "a staff advance justified by supplies on an account the chart lacks",
     {"2024-02-01 D 4211 100000 C 5211 100000", "2024-02-20 D 607 100000 C 4211 100000"},
     {{"FM", "100000"}, {"GT", "100000"}, {"GU", "100000"}, {"GV", "-100000"}}},
    {"SYCEBNL_PDA", "a staff advance not justified at the close",
     {"2024-02-01 D 4211 300000 C 5211 300000"},
     {{"FT", "300000"}, {"GT", "300000"}, {"GU", "300000"}, {"GV", "-300000"}}},
    // Sales 3 000 000 + VAT 540 000, purchases 1 000 000 + VAT 180 000, all
    // settled; the VAT return leaves 360 000 to pay the State, paid.
    {"SYSCOHADA2017_SMT", "value added tax returned and paid",
     {"2024-02-01 D 4111 3540000 C 7011 3000000 C 4431 540000", "2024-02-20 D 5211 3540000 C 4111 3540000",
      "2024-03-01 D 6011 1000000 D 4452 180000 C 4011 1180000", "2024-03-10 D 4011 1180000 C 5211 1180000",
      "2024-03-31 D 4431 540000 C 4452 180000 C 4441 360000", "2024-04-15 D 4441 360000 C 5211 360000"},
     {{"KA", "3540000"},
      {"KX", "3540000"},
      {"JA", "1180000"},
      {"JD", "360000"},
      {"JX", "1540000"},
      {"KZ", "2000000"},
      {"KZC", "2000000"}}},
    // A fixed asset is no charge: its price received is a receipt (KB), its
    // purchase and book value are no payments; the result takes the
    // allowance and the book value.
    {"SYSCOHADA2017_SMT", "a fixed asset sold with its cash in one entry",
     kVehicleSoldWithItsCash,
     {{"KB", "900000"}, {"KX", "900000"}, {"KZ", "900000"}, {"JG", "400000"}, {"KZC", "-300000"}}},
    // A staff advance of 300 000: travel costs justify 250 000 (other
    // payments), taxes 30 000; 20 000 is still the staff's, pay and a
    // receivable. The year's payments stay the cash it paid out.
    {"SYSCOHADA2017_SMT", "a staff advance justified in part by travel costs and taxes",
     {"2024-02-01 D 4211 300000 C 5711 300000", "2024-03-01 D 6181 250000 D 6411 30000 C 4211 280000"},
     {{"JC", "20000"},
      {"JD", "30000"},
      {"JF", "250000"},
      {"JX", "300000"},
      {"KZ", "-300000"},
      {"VB", "20000"},
      {"KZC", "-280000"}}},
    // An advance kept from the pay, or spent on equipment, stays pay.
    {"SYSCOHADA2017_SMT", "a salary advance kept from the pay",
     kSalaryAdvanceKeptFromPay,
     {{"JC", "400000"}, {"JX", "400000"}, {"KZ", "-400000"}, {"KZC", "-400000"}}},
    {"SYSCOHADA2017_SMT", "a staff advance spent on equipment",
     {"2024-02-01 D 4211 200000 C 5211 200000", "2024-03-01 D 2441 200000 C 4211 200000"},
     {{"JC", "200000"}, {"JX", "200000"}, {"KZ", "-200000"}}},
    {"SYSCOHADA2017_SMT", "equipment bought on credit, still owed at the close",
     {"2024-04-01 D 2441 500000 C 4812 500000"},
     {}},
    {"SYSCOHADA2017_SMT", "equipment bought on credit, then paid",
     {"2024-04-01 D 2441 500000 C 4812 500000", "2024-06-01 D 4812 500000 C 5211 500000"},
     {}},
    // The money of the owner, the partners and the funders is no receipt nor
    // payment of the activity: a cash sale of 200 000 beside an investment
    // grant collected through 4494, capital called and paid through 4613, a
    // dividend paid through 465 and a partner's current account (300 000 in,
    // 50 000 out) shows the sale alone, and no receivable or debt changes.
    {"SYSCOHADA2017_SMT", "a cash sale beside a grant, capital, a dividend and a partner's current account",
     {"2024-01-05 D 5211 200000 C 7011 200000", "2024-02-01 D 4494 1000000 C 1411 1000000",
      "2024-03-01 D 5211 1000000 C 4494 1000000", "2024-04-01 D 4613 500000 C 1013 500000",
      "2024-04-20 D 5211 500000 C 4613 500000", "2024-05-01 D 121 100000 C 465 100000",
      "2024-05-20 D 465 100000 C 5211 100000", "2024-06-01 D 5211 300000 C 4621 300000",
      "2024-09-01 D 4621 50000 C 5211 50000"},
     {{"KA", "200000"}, {"KX", "200000"}, {"KZ", "200000"}, {"KZC", "200000"}}},
    // Capital called and not paid at the close, a grant granted and not
    // received: no receivable of the activity.
    {"SYSCOHADA2017_SMT", "capital called and a grant granted, neither received at the close",
     {"2024-04-01 D 4613 500000 C 1013 500000", "2024-02-01 D 4494 1000000 C 1411 1000000"},
     {}},
    // What passes through those accounts is read by what it was booked
    // against: an operating grant receivable collected is a receipt (KB); a
    // partner who paid a supplier's invoice and is repaid, a purchase (JA).
    {"SYSCOHADA2017_SMT", "an operating grant receivable collected",
     {"2024-02-01 D 4495 400000 C 711 400000", "2024-06-01 D 5211 400000 C 4495 400000"},
     {{"KB", "400000"}, {"KX", "400000"}, {"KZ", "400000"}, {"KZC", "400000"}}},
    {"SYSCOHADA2017_SMT", "a supplier's invoice paid by a partner, the partner repaid",
     {"2024-03-01 D 6011 300000 C 4011 300000", "2024-03-10 D 4011 300000 C 4621 300000",
      "2024-07-01 D 4621 300000 C 5211 300000"},
     {{"JA", "300000"}, {"JX", "300000"}, {"KZ", "-300000"}, {"KZC", "-300000"}}},
};

const std::map<wxString, const char*> kOpeningFunds = {
    {"SYSCOHADA2017_SN", "1013"}, {"SYSCOHADA2017_SMT", "1013"}, {"SYCEBNL_AOP", "1011"}, {"SYCEBNL_PDA", "1621"}};

class talCashOperations : public talModelRun, public ::testing::WithParamInterface<CashOperation> {
protected:
    void SetUp() override
    {
        talModelRun::SetUp();
        for (const StatementModel& model : kModels)
            if (wxString(model.code) == GetParam().model)
                useModel(model);
        ASSERT_NE(m_model, nullptr);
    }
};

TEST_P(talCashOperations, ShowWhatMovedCash)
{
    talStatementBook book;
    book.setOpening(wxDateTime(31, wxDateTime::Dec, 2023),
                    {{TAL_MVT_DEBIT, "5211", "10000000"}, {TAL_MVT_CREDIT, kOpeningFunds.at(m_model->code), "10000000"}});
    for (const char* text : GetParam().entries)
        ASSERT_TRUE(book.addEntryText(text)) << text;
    run(book);
    std::map<wxString, wxString> expected;
    for (const char* ref : m_model->flows)
        expected[ref] = "0";
    for (const auto& [ref, shown] : GetParam().shown) {
        ASSERT_EQ(expected.count(ref), 1u) << ref;
        expected[ref] = shown;
    }
    std::vector<wxString> keys;
    for (const auto& item : expected)
        keys.push_back(item.first + ".net");
    const std::vector<wxString> got = values(keys);
    std::size_t i = 0;
    for (const auto& [ref, shown] : expected)
        EXPECT_EQ(got[i++], shown) << ref;
    expectEqual(m_model->alwaysEqual, {".net"});
    expectEqual(m_model->equalOnTheBook, {".net"});
    EXPECT_TRUE(m_engine.integriteBilan());
    expectControlsHold();
}

INSTANTIATE_TEST_SUITE_P(Operations, talCashOperations, ::testing::ValuesIn(kCashOperations), talCashCaseName);

}  // namespace
