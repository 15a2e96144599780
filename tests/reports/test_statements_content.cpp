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
    // Accounts that must be nil at the close (internal transfers, liaison
    // accounts): no statement line takes them.
    std::vector<const char*> nil;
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
#define TAL_PDA_FLOWS "FA", "FB", "FC", "FD", "GR", "FE", "FF", "FG", "FH", "FI", "FJ", "FK", "FL", "GS", "FM", "FN", \
                      "FO", "FP", "FQ", "FR", "FS", "FT", "GT", "GU", "GV"
#define TAL_AOP_FLOWS "FA", "FB", "FC", "FD", "FE", "FF", "FG", "FH", "ZB", "FI", "FJ", "FK", "FL", "ZC", "FM", "FN", \
                      "FO", "ZD", "FP", "FQ", "ZE", "ZF"

// Each model's identities are checked on every one of its books: the balance
// sheet balances and shows the income statement's result, and the cash-flow
// statement closes on the balance sheet's net cash (a project's funds
// received less their uses are the change of its cash: GX = GY, GZ = 0).
const std::vector<StatementModel> kModels = {
    // The second book: a financial asset sold, a loan paid back, provisions
    // reversed through financial and HAO products, a tax owed at the opening.
    {"SYSCOHADA2017_SN", "syscohada2017/sn/", {"syscohada2017-sn.book", "syscohada2017-sn-financial.book"},
     {{"BZ", "DZ"}, {"XI", "CJ"}},
     {{"ZH", "ZHC"}},
     {"186", "187", "188", "585", "588"},
     cafgIsTheResultWithoutTheEntriesThatMoveNoCash,
     {"ZA", TAL_SN_FLOWS, "ZH"},
     {TAL_SN_FLOWS}},
    // The second book: value added tax, rent owed at the close, a receivable
    // and a debt of the opening settled.
    {"SYSCOHADA2017_SMT", "syscohada2017/smt/", {"syscohada2017-smt.book", "syscohada2017-smt-owed.book"},
     {{"GZ", "HZ"}, {"KZC", "HB"}},
     {},
     {},
     nullptr,
     {TAL_SMT_LINES},
     {TAL_SMT_LINES}},
    // The endowment's and the donor's funds moved to the income statement move
    // no cash; nor do gifts in kind, charges passed on, debts given up.
    {"SYCEBNL_AOP", "sycebnl/aop/", {"sycebnl-aop.book", "sycebnl-aop-endowment.book", "sycebnl-aop-in-kind.book"},
     {{"BZ", "DZ"}, {"XE", "CH"}},
     {{"ZG", "ZGC"}},
     {"585", "588"},
     nullptr,
     {"ZA", TAL_AOP_FLOWS, "ZG"},
     {TAL_AOP_FLOWS}},
    // The project's own receipts are funds received like the funders' ones; a
    // third funder's too, as received; the uses as paid.
    {"SYCEBNL_PDA", "sycebnl/pda/", {"sycebnl-pda.book", "sycebnl-pda-own-receipts.book", "sycebnl-pda-owed.book"},
     {{"BZ", "DZ"}, {"XC", "CC"}},
     // The cash at the close is the cash at the opening, plus the funds
     // received, less what they paid for.
     {{"GX", "GY"}},
     {"585", "588"},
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
    std::vector<wxString> leaves;
    wxXmlDocument doc;
    if (!doc.Load(resFile(m, "template.xml")))
        return leaves;
    std::vector<wxXmlNode*> stack;
    for (wxXmlNode* n = doc.GetRoot()->GetChildren()->GetChildren(); n; n = n->GetNext())
        if (n->GetName() == "plan_comptable")
            stack.push_back(n);
    while (!stack.empty()) {
        wxXmlNode* node = stack.back();
        stack.pop_back();
        bool parent = false;
        for (wxXmlNode* c = node->GetChildren(); c; c = c->GetNext()) {
            if (c->GetType() == wxXML_ELEMENT_NODE && c->GetName() == "compt") {
                stack.push_back(c);
                parent = true;
            }
        }
        if (!parent && node->GetName() == "compt")
            leaves.push_back(node->GetAttribute("num"));
    }
    std::sort(leaves.begin(), leaves.end());
    return leaves;
}

// An opening balance on 31 December 2023 over the balance-sheet accounts, then
// in 2024 one entry debiting and one crediting each account of classes 1 to 8,
// against accounts drawn at random. The result accounts 13 move only at the
// closing, which the generated book leaves out.
void generateBook(const StatementModel& m, talStatementBook& book)
{
    std::vector<wxString> accounts;
    for (const wxString& leaf : chartLeaves(m)) {
        const bool nil = std::any_of(m.nil.begin(), m.nil.end(), [&](const char* n) { return leaf.StartsWith(n); });
        if (!nil && leaf[0] >= '1' && leaf[0] <= '8' && !leaf.StartsWith("13"))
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

class talStatementsContent : public talTestFixture, public ::testing::WithParamInterface<StatementModel> {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talCurrentSystem = talSystem("PLAN", GetParam().code);
        talPrecisionDecimale = 0;
        ASSERT_TRUE(m_rules.getFunc().Load(resFile(GetParam(), "conf.xml")));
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
        if (GetParam().more)
            GetParam().more(m_engine);
    }

    // Values as the workbook receives them ("BZ.net": the key __bz.net__).
    std::vector<wxString> values(const std::vector<wxString>& keys)
    {
        wxString text;
        for (const wxString& key : keys)
            text << "__" << key.Lower() << "__\n";
        talFillReportingKeys(m_engine, text);
        std::vector<wxString> out;
        for (const wxString& v : wxSplit(text, '\n'))
            out.push_back(v);
        out.resize(keys.size());
        return out;
    }
    wxString value(const wxString& key) { return values({key}).front(); }

    void expectEqual(const std::vector<std::pair<const char*, const char*>>& pairs,
                     std::initializer_list<const char*> columns)
    {
        for (const auto& [a, b] : pairs) {
            for (const char* column : columns) {
                EXPECT_EQ(value(wxString(a) + column), value(wxString(b) + column)) << a << " and " << b << column;
            }
        }
    }

    talFileFormat m_rules;
    talReferenceManager m_engine;
};

TEST_P(talStatementsContent, HandCheckedBooksGiveTheirFigures)
{
    for (const char* name : GetParam().books) {
        SCOPED_TRACE(name);
        talStatementBook book;
        wxString error;
        ASSERT_TRUE(book.read(talTestDataPath(wxString("reports/models/") + name), error)) << error;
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
        expectEqual(GetParam().equalOnTheBook, {".net", ".old"});
        // The program's balance-sheet check reads the lines BZ and DZ of every model.
        EXPECT_TRUE(m_engine.integriteBilan());
        EXPECT_TRUE(log().empty()) << log().texts().front();
    }
}

// A book may start with its opening balance dated the first day of its year
// (one fiscal year) rather than the last day of the year before: the flows of
// the year are the same, and the opening net cash shows in ZA. In the second
// form the year before holds the opening balance alone: it shows no flow.
TEST_P(talStatementsContent, CashFlowsDoNotDependOnTheOpeningBalanceDate)
{
    ASSERT_FALSE(GetParam().cashFlow.empty());
    std::vector<wxString> keys, before;
    for (const char* ref : GetParam().cashFlow)
        keys.push_back(wxString(ref) + ".net");
    for (const char* ref : GetParam().flows)
        before.push_back(wxString(ref) + ".old");
    for (const char* name : GetParam().books) {
        SCOPED_TRACE(name);
        talStatementBook book;
        wxString error;
        ASSERT_TRUE(book.read(talTestDataPath(wxString("reports/models/") + name), error)) << error;
        run(book);
        const std::vector<wxString> twoYears = values(keys);
        EXPECT_EQ(values(before), std::vector<wxString>(before.size(), "0"));

        book.setOpeningDate(wxDateTime(1, wxDateTime::Jan, 2024));
        run(book, 1);
        EXPECT_EQ(values(keys), twoYears);
        expectEqual(GetParam().equalOnTheBook, {".net"});
    }
}

TEST_P(talStatementsContent, RulesRunOnEveryAccountOfTheChart)
{
    talStatementBook book;
    generateBook(GetParam(), book);
    run(book);
    expectEqual(GetParam().alwaysEqual, {".net", ".old"});
    // The balance sheet of a generated book is no empty one.
    EXPECT_NE(value(wxString(GetParam().alwaysEqual.front().first) + ".net"), "0");
}

INSTANTIATE_TEST_SUITE_P(Models, talStatementsContent, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<StatementModel>& info) { return info.param.code; });

}  // namespace
