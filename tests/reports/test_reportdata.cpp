// The data of the general ledger, trial balance and aged balance pages on a
// small book checked by hand (tests/data/reports/book.xml), their ";" texts and
// the FEC opening rows.
//
// The book, for the working period 2024-01-01 to 2024-12-31 (opening balance
// dated 2024-01-01):
//   account  opening      debit      credit     final
//   101      C 12500                             C 12500
//   231      D 2000                              D 2000
//   401                   3000       3000        0
//   411                   4500.5     2000        D 2500.5
//   461                              100         C 100      (moved on the start day only)
//   521      D 10000      2100       3025.25     D 9074.75
//   571      D 500        1200                   D 1700
//   601                   3000                   D 3000     (an entry of 2025 is not posted)
//   631                   25.25                  D 25.25    (on the limit day)
//   701                              5700.5      C 5700.5
//   totals   12500/12500  13825.75/13825.75      18300.5/18300.5
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "page/talReportTemplate.h"
#include "reports/talBalanceAgeReport.h"
#include "chart/talChartFile.h"
#include "document/talChartOfAccounts.h"
#include "reports/talBalanceReport.h"
#include "reports/talCsvExport.h"
#include "reports/talGrandLivreReport.h"
#include "talLedgerPageData.h"
#include "talFindAccount.h"
#include "reports/talReportDataText.h"
#include "core/talStoppableProgress.h"
#include "talReportBook.h"
#include "talTestEnv.h"

namespace {

using Attributes = std::map<wxString, wxString>;

// Collects a node's attributes into a map sorted by name, so comparisons do not depend on the
// order in which a report wrote them.
Attributes attributesOf(const wxXmlNode* node)
{
    Attributes out;
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
        out[a->GetName()] = a->GetValue();
    return out;
}

// Returns only the direct children with the given element name, in document order. Grandchildren
// are not visited.
std::vector<const wxXmlNode*> children(const wxXmlNode* node, const wxString& name)
{
    std::vector<const wxXmlNode*> out;
    for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext())
        if (c->GetName() == name)
            out.push_back(c);
    return out;
}

// The number attribute of each account row, in the order the report wrote them, so tests check
// both which rows appear and how they are sorted.
std::vector<wxString> numbers(const wxXmlNode* root)
{
    std::vector<wxString> out;
    for (const wxXmlNode* c : children(root, "compte"))
        out.push_back(c->GetAttribute("number"));
    return out;
}

// Returns the first account row with that number, or nullptr. Callers that dereference it first
// assert that it was found, or rely on the row existing.
const wxXmlNode* account(const wxXmlNode* root, const wxString& number)
{
    for (const wxXmlNode* c : children(root, "compte"))
        if (c->GetAttribute("number") == number)
            return c;
    return nullptr;
}

// French amounts group thousands with U+202F.
const wxString kBalanceHeader = wxString::FromUTF8("Compte;Intitulé;Solde initial débit;Solde initial crédit;Mouvements débit;Mouvements crédit;Solde final débit;Solde final crédit\n");
const wxString kLedgerHeader = wxString::FromUTF8("Compte;Date;Libellé;Débit;Crédit\n");

// Test literals hold accented text and U+202F as UTF-8 bytes. Converting explicitly from UTF-8
// keeps them independent of the current locale's narrow encoding.
wxString fr(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

// Midnight of the given date. The cast matches the day type taken by the wxDateTime constructor.
wxDateTime day(int d, wxDateTime::Month m, int y)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), m, y);
}

// Each test runs under the French UTF-8 locale. Amounts in report data therefore come out with a
// decimal comma and U+202F thousands grouping unless a test switches locale.
class talReportDataTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talResetCopiedArticle();
        // If the locale cannot be set, the test stops here rather than failing on every formatted
        // amount.
        ASSERT_TRUE(locale.ok());
        ASSERT_TRUE(book.open(talTestDataPath("reports/book.xml")));
    }
    // Posts the whole of 2024, the book's working period, as described in the table at the top of
    // this file.
    void postYear() { book.post(day(1, wxDateTime::Jan, 2024), day(31, wxDateTime::Dec, 2024)); }

    // Declared before the book, so the locale is set before the book is built and is still in
    // force when the book is destroyed.
    talScopedLocale locale{"fr_FR.UTF-8"};
    talReportBook book;
};

// A progress that stops at a given step and remembers what it showed.
class talScriptedProgress : public talStoppableProgress {
public:
    // The default of -1 never equals a step value, so the export runs to the end. Steps are
    // counted from 1: stopping at step n leaves n texts recorded, as the stop test checks.
    explicit talScriptedProgress(int stopAt = -1) : m_stopAt(stopAt) {}
    void start(const wxString& title, const wxString& message, int range) override
    {
        this->title = title;
        this->message = message;
        this->range = range;
    }
    // The text is recorded before the answer, so the step that stops the export still appears in
    // the texts.
    bool update(int value, const wxString& text) override
    {
        texts.push_back(text);
        return value != m_stopAt;
    }
    void finish() override { finished = true; }

    wxString title;
    wxString message;
    int range = -1;
    std::vector<wxString> texts;
    bool finished = false;

private:
    int m_stopAt;
};

}  // namespace

TEST_F(talReportDataTest, TrialBalanceMatchesTheHandComputation)
{
    postYear();
    talBalanceReport report(book.ledger());
    std::unique_ptr<wxXmlNode> root(report.generate(wxString()));
    ASSERT_EQ(root->GetName(), "balance");
    EXPECT_EQ(numbers(root.get()),
              (std::vector<wxString>{"101", "231", "401", "411", "461", "521", "571", "601", "631", "701"}));

    // number, opening side and amount, period debit and credit (absent: ""), final side and amount
    struct Row {
        const char* number;
        const char* openingType;
        const char* opening;
        const char* debit;
        const char* credit;
        const char* finalType;
        const char* final;
    };
    // Empty strings stand for an attribute the report left out. Looking up a missing key through
    // the map's operator[] yields an empty string, so such rows compare equal.
    const Row rows[] = {
        {"101", "SOLDE_CREDITEUR", "12\u202f500,00", "", "", "SOLDE_CREDITEUR", "12\u202f500,00"},
        {"231", "SOLDE_DEBITEUR", "2\u202f000,00", "", "", "SOLDE_DEBITEUR", "2\u202f000,00"},
        {"401", "SOLDE_NUL", "0,00", "3\u202f000,00", "3\u202f000,00", "SOLDE_NUL", "0,00"},
        {"411", "SOLDE_NUL", "0,00", "4\u202f500,50", "2\u202f000,00", "SOLDE_DEBITEUR", "2\u202f500,50"},
        {"461", "SOLDE_NUL", "0,00", "", "100,00", "SOLDE_CREDITEUR", "100,00"},
        {"521", "SOLDE_DEBITEUR", "10\u202f000,00", "2\u202f100,00", "3\u202f025,25", "SOLDE_DEBITEUR", "9\u202f074,75"},
        {"571", "SOLDE_DEBITEUR", "500,00", "1\u202f200,00", "", "SOLDE_DEBITEUR", "1\u202f700,00"},
        {"601", "SOLDE_NUL", "0,00", "3\u202f000,00", "", "SOLDE_DEBITEUR", "3\u202f000,00"},
        {"631", "SOLDE_NUL", "0,00", "25,25", "", "SOLDE_DEBITEUR", "25,25"},
        {"701", "SOLDE_NUL", "0,00", "", "5\u202f700,50", "SOLDE_CREDITEUR", "5\u202f700,50"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        // An ASSERT inside the loop ends the whole test on a missing row, because the later
        // lookups would dereference nullptr.
        const wxXmlNode* node = account(root.get(), row.number);
        ASSERT_NE(node, nullptr);
        Attributes a = attributesOf(node);
        EXPECT_EQ(a["typeSoldeANouveau"], row.openingType);
        EXPECT_EQ(a["soldeANouveau"], fr(row.opening));
        EXPECT_EQ(a["totalDebit"], fr(row.debit));
        EXPECT_EQ(a["totalCredit"], fr(row.credit));
        EXPECT_EQ(a["typeSoldeFinal"], row.finalType);
        EXPECT_EQ(a["soldeFinal"], fr(row.final));
        // A zero movement is left out rather than written "0".
        EXPECT_EQ(node->HasAttribute("totalDebit"), row.debit[0] != '\0');
    }
    // The chart's name is passed through with its markup untouched.
    EXPECT_EQ(account(root.get(), "521")->GetAttribute("name"), "Banque <b>BICIS</b>");

    // Opening, movements and final balances each balance.
    const Attributes totals = attributesOf(root.get());
    // Worked totals. Period debits 3000 + 4500.5 + 2100 + 1200 + 3000 + 25.25 = 13825.75, matching
    // credits 3000 + 2000 + 100 + 3025.25 + 5700.5. Final debits 2000 + 2500.5 + 9074.75 + 1700 +
    // 3000 + 25.25 = 18300.5.
    EXPECT_EQ(totals,
              (Attributes{{"totalSoldeInitialDebit", fr("12\u202f500,00")},
                          {"totalSoldeInitialCredit", fr("12\u202f500,00")},
                          {"totalMouvementDebit", fr("13\u202f825,75")},
                          {"totalMouvementCredit", fr("13\u202f825,75")},
                          {"totalSoldeFinalDebit", fr("18\u202f300,50")},
                          {"totalSoldeFinalCredit", fr("18\u202f300,50")}}));
}

TEST_F(talReportDataTest, TrialBalanceFilterHidesRowsNotTotals)
{
    postYear();
    talBalanceReport report(book.ledger());
    struct Case {
        const char* filter;
        std::vector<wxString> shown;
    };
    // Each filter is checked against the rows it leaves. "9" leaves none, which still gives a root
    // with its totals.
    const Case cases[] = {
        {"4", {"401", "411", "461"}},
        {"60", {"601"}},
        // Names are matched without case, anywhere in the name.
        {"BANQUE", {"521"}},
        {"siège", {"571"}},
        {"9", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        std::unique_ptr<wxXmlNode> root(report.generate(fr(c.filter)));
        EXPECT_EQ(numbers(root.get()), c.shown);
        // The filter only removes rows. The root's totals are still those of every account in the
        // ledger.
        EXPECT_EQ(root->GetAttribute("totalMouvementDebit"), fr("13\u202f825,75"));
        EXPECT_EQ(root->GetAttribute("totalSoldeFinalCredit"), fr("18\u202f300,50"));
    }
}

TEST_F(talReportDataTest, TrialBalanceTextHasEveryShownAccountAndTheirTotals)
{
    postYear();
    talBalanceReport report(book.ledger());
    // generate returns a node the caller owns. It is deleted at once because only the text it
    // leaves in exporter() is checked.
    delete report.generate(wxString());
    // The text's amounts are plain, with no grouping and a comma from the locale. A zero amount is
    // an empty field, so each row has its debit or credit column blank.
    EXPECT_EQ(report.exporter(), kBalanceHeader + fr("101;Capital social;;12500,00;;;;12500,00\n"
                                    "231;Bâtiments industriels;2000,00;;;;2000,00;\n"
                                    "401;Fournisseurs;;;3000,00;3000,00;;\n"
                                    "411;Clients;;;4500,50;2000,00;2500,50;\n"
                                    "461;Associés, comptes courants;;;;100,00;;100,00\n"
                                    "521;Banque <b>BICIS</b>;10000,00;;2100,00;3025,25;9074,75;\n"
                                    "571;Caisse siège;500,00;;1200,00;;1700,00;\n"
                                    "601;Achats de marchandises;;;3000,00;;3000,00;\n"
                                    "631;Frais bancaires;;;25,25;;25,25;\n"
                                    "701;Ventes de marchandises;;;;5700,50;;5700,50\n"
                                    ";Total;12500,00;12500,00;13825,75;13825,75;18300,50;18300,50"));

    // The text is the view's: a filter keeps the shown accounts and totals them.
    delete report.generate("57");
    // Unlike the XML root, the text's total line sums only the shown rows: 500 opening and 1200
    // debit for 571 alone.
    EXPECT_EQ(report.exporter(), kBalanceHeader + fr("571;Caisse siège;500,00;;1200,00;;1700,00;\n;Total;500,00;;1200,00;;1700,00;"));
    delete report.generate("9");
    // With no row shown, the total line has only empty amount fields.
    EXPECT_EQ(report.exporter(), kBalanceHeader + ";Total;;;;;;");
}

TEST_F(talReportDataTest, TheTextsOfThePagesWriteFormulasAsTextAndQuoteWhatHoldsTheSeparator)
{
    // Walks three levels below the chart root, the depth at which 631 sits in this book's chart,
    // and renames it with a text a spreadsheet would run as a formula.
    for (wxXmlNode* group = book.chart()->GetChildren(); group; group = group->GetNext())
        for (wxXmlNode* sub = group->GetChildren(); sub; sub = sub->GetNext())
            for (wxXmlNode* account = sub->GetChildren(); account; account = account->GetNext())
                if (account->GetAttribute("num") == "631") {
                    // An attribute is replaced by deleting it and adding it again with the new
                    // value.
                    account->DeleteAttribute("nom");
                    account->AddAttribute("nom", "=HYPERLINK(\"http://x\")");
                }
    // Every entry with a line on 631 gets a description that starts with "@" and contains the ";"
    // separator.
    for (const auto& journal : book.data().getJournals())
        for (const auto& entry : journal->getArticles())
            for (const auto& line : entry->getMouvements())
                if (line->getNumber() == "631")
                    entry->setDescription("@SOMME(A1); -1");
    // Posting happens after both edits, so the ledger takes the new name and description.
    postYear();
    talBalanceReport balance(book.ledger());
    delete balance.generate("63");
    // The name is prefixed with a quote so a spreadsheet reads it as text. Because it holds double
    // quotes, the field is wrapped in double quotes and the inner ones are doubled.
    EXPECT_EQ(balance.exporter(), kBalanceHeader + fr("631;\"'=HYPERLINK(\"\"http://x\"\")\";;;25,25;;25,25;\n"
                                                      ";Total;;;25,25;;25,25;"));
    talGrandLivreReport ledger(book.ledger());
    // Building the ledger page's data with a filter also fills the page's text, which is checked
    // next.
    ASSERT_NE(talLedgerPageData(ledger, "63"), nullptr);
    // The description holds the separator, so it is quoted as well as prefixed.
    EXPECT_EQ(ledger.exporter(),
              kLedgerHeader + "631;01/01/2024;Initially closed;;\n631;31/12/2024;\"'@SOMME(A1); -1\";25,25;\n");
}

TEST_F(talReportDataTest, CsvAmountsAreRoundedWithTheUsersDecimalMark)
{
    // Two decimals, so rounding happens at the cent: -12.346 gives -12.35. An amount that rounds
    // to zero, such as 0.001, is written as an empty field.
    talPrecisionDecimale = 2;
    struct Case {
        double amount;
        const char* french;
        const char* c;
    } cases[] = {
        {8569323.99999999, "8569324,00", "8569324.00"},     // no floating-point noise
        {4500.5, "4500,50", "4500.50"},
        {1234567.891, "1234567,89", "1234567.89"},     // no digit grouping
        {-12.346, "-12,35", "-12.35"},
        {0.0, "", ""},
        {0.001, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(talCsvAmount(c.amount), c.french) << c.amount;
    // The C locale stays in force until the end of the test, changing only the decimal mark.
    talScopedLocale plain("C");
    for (const Case& c : cases)
        EXPECT_EQ(talCsvAmount(c.amount), c.c) << c.amount;
}

TEST_F(talReportDataTest, FecOpeningRowsFollowTheJournalRows)
{
    postYear();
    talBalanceReport report(book.ledger());
    delete report.generate(wxString());
    // The counter is the number of the last row already written. The opening rows continue from
    // 10.
    std::size_t counter = 9;
    talScriptedProgress progress;
    wxString rows;
    // Four rows are written, numbered 10 to 13: 101, 231, 521 and 571, the accounts with an
    // opening balance. That leaves the counter at 13.
    ASSERT_TRUE(report.exportFEC(counter, ';', &progress, rows));
    // The balance-sheet accounts with a balance at the year's first day, nothing else.
    EXPECT_EQ(counter, 13u);
    // No escape character is used. The trailing newline gives an empty fifth element.
    const wxArrayString lines = wxSplit(rows, '\n', '\0');
    ASSERT_EQ(lines.size(), 5u) << rows;
    EXPECT_EQ(lines[0], "REPORT;REPORT;10;20240101;101;Capital social;;;REPORT;20240101;REPORT;12500;C;;;20240101;;");
    EXPECT_EQ(lines[2], fr("REPORT;REPORT;12;20240101;521;Banque <b>BICIS</b>;;;REPORT;20240101;REPORT;10000;D;;;20240101;;"));
    EXPECT_TRUE(lines[4].empty());
    // Every row has the header's 18 fields.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(wxSplit(lines[i], ';', '\0').size(), 18u) << lines[i];

    EXPECT_EQ(progress.title, fr("Génération de la balance"));
    EXPECT_EQ(progress.message, "Ceci peut durer plusieurs minutes");
    // The range is the ten accounts of the ledger, one step each, although only four produce a
    // row.
    EXPECT_EQ(progress.range, 10);
    EXPECT_EQ(progress.texts[0], "101 - Capital social");
    EXPECT_TRUE(progress.finished);
    // The page's text waits for the next generation.
    EXPECT_TRUE(report.exporter().empty());

    // A tab separator, and no progress at all.
    counter = 0;
    // A null progress is accepted. Restarting the counter at 0 numbers the first row 1.
    ASSERT_TRUE(report.exportFEC(counter, '\t', nullptr, rows));
    EXPECT_TRUE(rows.StartsWith("REPORT\tREPORT\t1\t20240101\t101\tCapital social\t\t\tREPORT\t")) << rows;

    // An account's name a spreadsheet would run as a formula shows there as text.
    wxXmlNode* capital = talChartIndex(book.chart()).find("101");
    ASSERT_NE(capital, nullptr);
    capital->DeleteAttribute("nom");
    capital->AddAttribute("nom", "=HYPERLINK(\"http://x\";\"ici\")");
    postYear();
    talBalanceReport renamed(book.ledger());
    counter = 0;
    ASSERT_TRUE(renamed.exportFEC(counter, ';', nullptr, rows));
    // The separator inside the name is written as a space, and the leading "=" gets a quote
    // prefix.
    EXPECT_TRUE(rows.StartsWith("REPORT;REPORT;1;20240101;101;'=HYPERLINK(\"http://x\" \"ici\");;;REPORT;")) << rows;
}

// The result of a year not yet allocated opens the next year on the chart's own
// account: 130 where it is a leaf, its sub-account of that sign where the chart
// splits it (1301, 1309), the associations' and projects' 131 or 139 where the
// chart has no 130.
TEST_F(talReportDataTest, TheFecCarriesTheResultOnTheChartsOwnAccount)
{
    struct Chart {
        const char* folder;
        const char* profit;
        const char* loss;
    };
    // Each of these chart templates is checked for the accounts on which a profit and a loss are
    // carried forward.
    const Chart shipped[] = {{"syscohada2017/sn", "1301", "1309"},
                             {"syscohada2017/smt", "1301", "1309"},
                             {"sycebnl/aop", "131", "139"},
                             {"sycebnl/pda", "131", "139"}};
    for (const Chart& c : shipped) {
        SCOPED_TRACE(c.folder);
        wxXmlDocument document;
        ASSERT_TRUE(document.Load(wxString(TAL_SOURCE_DIR) + "/share/davove-res/" + c.folder + "/template.xml"));
        const wxXmlNode* chart = nullptr;
        // The chart is searched among the children of the root's first child. It is the first
        // element named plan_comptable.
        for (const wxXmlNode* n = document.GetRoot()->GetChildren()->GetChildren(); n && !chart; n = n->GetNext())
            if (n->GetName() == "plan_comptable")
                chart = n;
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(talChartOfAccounts::carriedResultAccount(chart, true).first, c.profit);
        EXPECT_EQ(talChartOfAccounts::carriedResultAccount(chart, false).first, c.loss);
    }
    // With no chart, the result falls back to 130.
    EXPECT_EQ(talChartOfAccounts::carriedResultAccount(nullptr, true).first, "130");

    // The book's second year: 2024's surplus (5700.5 of sales, 3025.25 of charges)
    // opens 2025 on the surplus account of an association's chart.
    wxXmlNode* resources = talFindAccount(book.chart(), "1");
    ASSERT_NE(resources, nullptr);
    // The new 13 node, with leaves 131 and 139, belongs to the chart once added under class 1, so
    // the chart frees it.
    auto* result = new wxXmlNode(wxXML_ELEMENT_NODE, "compt");
    result->AddAttribute("num", "13");
    result->AddAttribute("nom", wxString::FromUTF8("RÉSULTAT NET DE L'EXERCICE"));
    for (const char* number : {"131", "139"}) {
        auto* leaf = new wxXmlNode(wxXML_ELEMENT_NODE, "compt");
        leaf->AddAttribute("num", number);
        leaf->AddAttribute("nom", wxString(number) == "131" ? wxString::FromUTF8("Excédent de l'exercice")
                                                             : wxString::FromUTF8("Déficit de l'exercice"));
        result->AddChild(leaf);
    }
    resources->AddChild(result);
    // Posting 2025 makes 2024 the closed year. Its surplus is 5700.5 of sales less 3000 + 25.25 of
    // charges, which is 2675.25, a credit.
    book.post(day(1, wxDateTime::Jan, 2025), day(31, wxDateTime::Dec, 2025));
    talBalanceReport report(book.ledger());
    std::size_t counter = 0;
    wxString rows;
    ASSERT_TRUE(report.exportFEC(counter, ';', nullptr, rows, book.chart()));
    EXPECT_TRUE(rows.Contains(fr("REPORT;REPORT;7;20250101;131;Excédent de l'exercice;;;REPORT;20250101;REPORT;"
                                 "2675,25;C;;;20250101;;\n")))
        << rows;
    // No row is written on 130, which this chart does not have.
    EXPECT_FALSE(rows.Contains(";130;")) << rows;
}

TEST_F(talReportDataTest, StoppingTheFecOpeningRowsAbandonsTheExport)
{
    postYear();
    talBalanceReport report(book.ledger());
    // Stopping at the first, a middle and the last of the ten steps is checked. Even the last step
    // abandons everything.
    for (int stopAt : {1, 4, 10}) {
        SCOPED_TRACE(stopAt);
        log().clear();
        std::size_t counter = 9;
        talScriptedProgress progress(stopAt);
        wxString rows = "left over";
        // On a stop the counter keeps its value and the rows are emptied, whatever they held
        // before the call. The progress is still finished and a message is logged.
        EXPECT_FALSE(report.exportFEC(counter, ';', &progress, rows));
        EXPECT_EQ(counter, 9u);
        EXPECT_TRUE(rows.empty());
        EXPECT_EQ(progress.texts.size(), static_cast<std::size_t>(stopAt));
        EXPECT_TRUE(progress.finished);
        EXPECT_TRUE(log().has(fr("Génération de la balance interrompue : l'export FEC est abandonné."), wxLOG_Message));
    }
}

TEST_F(talReportDataTest, GeneralLedgerListsEachAccountsOperationsAndBalances)
{
    postYear();
    talGrandLivreReport report(book.ledger());
    std::unique_ptr<wxXmlNode> root(talLedgerPageData(report, wxString()));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetName(), "gl");
    // The ledger page's root has no totals, unlike the trial balance's.
    EXPECT_FALSE(root->GetAttributes());
    // 461 moved on the start day only: listed, as on the trial balance.
    EXPECT_EQ(numbers(root.get()),
              (std::vector<wxString>{"101", "231", "401", "411", "461", "521", "571", "601", "631", "701"}));

    // For each account shown, total is the larger of its debit side (opening debit plus debits)
    // and its credit side. Here 12500 on the credit side against nothing.
    const Attributes capital = attributesOf(account(root.get(), "101"));
    EXPECT_EQ(capital, (Attributes{{"number", "101"},
                                   {"name", "Capital social"},
                                   {"typeSoldeANouveau", "SOLDE_CREDITEUR"},
                                   {"soldeANouveau", fr("12\u202f500,00")},
                                   {"dateSoldeANouveau", "01/01/2024"},
                                   {"typeSoldeFinal", "SOLDE_CREDITEUR"},
                                   {"soldeFinal", fr("12\u202f500,00")},
                                   {"total", fr("12\u202f500,00")}}));
    EXPECT_TRUE(children(account(root.get(), "101"), "operation").empty());

    // 521: opening 10000, the start-day entry first, then by date.
    const wxXmlNode* bank = account(root.get(), "521");
    std::vector<Attributes> operations;
    for (const wxXmlNode* op : children(bank, "operation"))
        operations.push_back(attributesOf(op));
    // Labels are kept as written, "@length" included. The start-day entry is listed before the
    // later ones.
    const std::vector<Attributes> expected = {
        {{"date", "01/01/2024"}, {"label", "Apport en compte courant @length"}, {"mouvementType", "DEBIT"}, {"value", "100,00"}},
        {{"date", "05/03/2024"}, {"label", fr("Règlement fournisseur")}, {"mouvementType", "CREDIT"}, {"value", fr("3\u202f000,00")}},
        {{"date", "31/05/2024"}, {"label", "Encaissement client"}, {"mouvementType", "DEBIT"}, {"value", fr("2\u202f000,00")}},
        {{"date", "31/12/2024"}, {"label", "Frais bancaires"}, {"mouvementType", "CREDIT"}, {"value", "25,25"}},
    };
    EXPECT_EQ(operations, expected);
    EXPECT_EQ(bank->GetAttribute("soldeFinal"), fr("9\u202f074,75"));
    EXPECT_EQ(bank->GetAttribute("typeSoldeFinal"), "SOLDE_DEBITEUR");
    // Debit side 10000 + 2100 against credit side 3025.25.
    EXPECT_EQ(bank->GetAttribute("total"), fr("12\u202f100,00"));

    // A settled account: both sides 3000, its final balance nil.
    EXPECT_EQ(account(root.get(), "401")->GetAttribute("typeSoldeFinal"), "SOLDE_NUL");
    EXPECT_EQ(account(root.get(), "401")->GetAttribute("total"), fr("3\u202f000,00"));
    // Labels come back as written, markup characters included.
    EXPECT_EQ(children(account(root.get(), "571"), "operation")[0]->GetAttribute("label"),
              "Vente <comptant> & \"remise\"");
}

TEST_F(talReportDataTest, GeneralLedgerFromAStartAfterTheYearsFirstDay)
{
    // The period starts on 1 March. Movements from January and February go into each account's
    // opening balance instead of its operations.
    book.post(day(1, wxDateTime::Mar, 2024), day(31, wxDateTime::Dec, 2024));
    talGrandLivreReport report(book.ledger());
    std::unique_ptr<wxXmlNode> root(talLedgerPageData(report, wxString()));
    ASSERT_NE(root, nullptr);
    // Every account has an opening balance or activity from March on.
    EXPECT_EQ(numbers(root.get()).size(), 10u);

    // Operations before the start are not listed but make the opening balance.
    const wxXmlNode* suppliers = account(root.get(), "401");
    // The supplier invoice before March leaves a 3000 credit opening, dated on the period's start.
    // The 05/03 payment is then the account's only operation.
    EXPECT_EQ(suppliers->GetAttribute("typeSoldeANouveau"), "SOLDE_CREDITEUR");
    EXPECT_EQ(suppliers->GetAttribute("soldeANouveau"), fr("3\u202f000,00"));
    EXPECT_EQ(suppliers->GetAttribute("dateSoldeANouveau"), "01/03/2024");
    ASSERT_EQ(children(suppliers, "operation").size(), 1u);
    EXPECT_EQ(suppliers->GetAttribute("total"), fr("3\u202f000,00"));
    // Moved before the start only: shown with its balance, no operation.
    const wxXmlNode* cash = account(root.get(), "571");
    EXPECT_TRUE(children(cash, "operation").empty());
    EXPECT_EQ(cash->GetAttribute("soldeANouveau"), fr("1\u202f700,00"));
    EXPECT_EQ(cash->GetAttribute("soldeFinal"), fr("1\u202f700,00"));
    EXPECT_EQ(cash->GetAttribute("total"), fr("1\u202f700,00"));

    // The text: opening lines dated the year's first day, C-locale amounts.
    ASSERT_NE(talLedgerPageData(report, "40"), nullptr);
    // Each line starts with its account, after a header row.
    EXPECT_EQ(report.exporter(), kLedgerHeader + fr("401;01/01/2024;Initial credit balance;;3000,00\n"
                                                    "401;05/03/2024;Règlement fournisseur;3000,00;\n"));
    // Accounts that match a text filter are found by name as well as number, so "CAISSE" shows
    // 571.
    ASSERT_NE(talLedgerPageData(report, "CAISSE"), nullptr);
    EXPECT_EQ(report.exporter(), kLedgerHeader + "571;01/01/2024;Initial debit balance;1700,00;\n");
    ASSERT_NE(talLedgerPageData(report, "63"), nullptr);
    EXPECT_EQ(report.exporter(),
              kLedgerHeader + "631;01/01/2024;Initially closed;;\n631;31/12/2024;Frais bancaires;25,25;\n");
    // Day, month and four-digit year whatever the locale (the C locale's own form is 12/31/24).
    talScopedLocale plain("C");
    // A report built under the C locale writes its amounts with a point, but its dates keep the
    // same form.
    talGrandLivreReport inC(book.ledger());
    ASSERT_NE(talLedgerPageData(inC, "63"), nullptr);
    // Compared as UTF-8 bytes, so the check does not depend on how the two strings are held.
    EXPECT_EQ(inC.exporter().utf8_string(),
              (kLedgerHeader + "631;01/01/2024;Initially closed;;\n631;31/12/2024;Frais bancaires;25.25;\n").utf8_string());
}

TEST_F(talReportDataTest, ReportsOfALedgerWithoutFiscalYear)
{
    postYear();
    // Clearing the fiscal years and resetting the accounts leaves a ledger with no year to report.
    talExoYears.clear();
    talExoFirstDays.clear();
    book.ledger().resetComptes();
    talGrandLivreReport gl(book.ledger());
    std::unique_ptr<wxXmlNode> root(talLedgerPageData(gl, wxString()));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "gl");
    // Both reports give an empty root and no log messages. The balance text keeps its header and
    // an empty total line.
    EXPECT_FALSE(root->GetChildren());
    EXPECT_TRUE(gl.exporter().empty());
    talBalanceReport balance(book.ledger());
    std::unique_ptr<wxXmlNode> b(balance.generate(wxString()));
    EXPECT_FALSE(b->GetChildren());
    EXPECT_FALSE(b->GetAttributes());
    EXPECT_EQ(balance.exporter(), kBalanceHeader + ";Total;;;;;;");
    EXPECT_TRUE(log().empty());
}

TEST_F(talReportDataTest, AgedBalancePeriodsAreCalendarMonths)
{
    postYear();
    talBalanceAgeReport report(book.ledger());
    struct Case {
        wxDateTime start;
        wxDateTime limit;
        std::vector<const char*> names;
    };
    // Each period is a calendar month, cut at the start and the limit. A cut month is named with
    // its first and last day. The February case uses the leap day, 29 February 2024.
    const Case cases[] = {
        {day(15, wxDateTime::Mar, 2024), day(10, wxDateTime::May, 2024), {"mars ( 15 - 31 )", "avril", "mai ( 1 - 10 )"}},
        // A start before the fiscal year's first day moves up to it.
        {day(1, wxDateTime::Nov, 2023), day(29, wxDateTime::Feb, 2024), {"janvier", "février"}},
        {day(3, wxDateTime::Feb, 2024), day(20, wxDateTime::Feb, 2024), {"février ( 3 - 20 )"}},
        {day(1, wxDateTime::Feb, 2024), day(29, wxDateTime::Feb, 2024), {"février"}},
        {day(20, wxDateTime::Dec, 2024), day(31, wxDateTime::Dec, 2024), {"décembre ( 20 - 31 )"}},
        // A limit before the start: one period that ends before it begins.
        {day(10, wxDateTime::Mar, 2024), day(5, wxDateTime::Mar, 2024), {"mars ( 10 - 5 )"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.FormatISODate() + " " + c.limit.FormatISODate());
        // generatePeriodes reads the user's start and limit dates from these globals, not from the
        // ledger.
        talUserStartDate = c.start;
        talUserLimitDate = c.limit;
        std::vector<talBalPeriod> periods;
        report.generatePeriodes(periods);
        std::vector<wxString> names;
        for (const talBalPeriod& p : periods)
            names.push_back(p.getName());
        std::vector<wxString> expected;
        for (const char* n : c.names)
            expected.push_back(fr(n));
        EXPECT_EQ(names, expected);
    }

    // Bounds: the first instant of the start, the last instant of each month.
    talUserStartDate = day(15, wxDateTime::Mar, 2024);
    talUserLimitDate = day(10, wxDateTime::May, 2024);
    std::vector<talBalPeriod> periods;
    report.generatePeriodes(periods);
    ASSERT_EQ(periods.size(), 3u);
    // Each bound runs from the first millisecond of its first day to the last millisecond of its
    // last day.
    EXPECT_EQ(periods[0].getMinDate(), "2024-03-15 00:00:00:000");
    EXPECT_EQ(periods[0].getMaxDate(), "2024-03-31 23:59:59:999");
    EXPECT_EQ(periods[1].getMinDate(), "2024-04-01 00:00:00:000");
    EXPECT_EQ(periods[2].getMaxDate(), "2024-05-10 23:59:59:999");
}

TEST_F(talReportDataTest, AgedBalanceSplitsEachAccountsMovementsByMonth)
{
    postYear();
    talBalanceAgeReport report(book.ledger());
    std::unique_ptr<wxXmlNode> root(report.generate(wxString()));
    ASSERT_EQ(root->GetName(), "balance_age");
    EXPECT_EQ(numbers(root.get()).size(), 10u);

    const wxXmlNode* customers = account(root.get(), "411");
    const std::vector<const wxXmlNode*> months = children(customers, "periode");
    // A full-year post gives twelve monthly periods per account, January first.
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months[0]->GetAttribute("name"), "janvier");
    // A month shows only the sides that moved. April has none, so its period carries its name
    // alone.
    EXPECT_EQ(attributesOf(months[2]), (Attributes{{"name", "mars"}, {"totalDebit", fr("4\u202f500,50")}}));
    EXPECT_EQ(attributesOf(months[4]), (Attributes{{"name", "mai"}, {"totalCredit", fr("2\u202f000,00")}}));
    EXPECT_EQ(attributesOf(months[3]), (Attributes{{"name", "avril"}}));
    EXPECT_EQ(customers->GetAttribute("totalDebit"), fr("4\u202f500,50"));
    EXPECT_EQ(customers->GetAttribute("soldeFinal"), fr("2\u202f500,50"));

    // The months' totals, after the accounts.
    const std::vector<const wxXmlNode*> totals = children(root.get(), "periode");
    ASSERT_EQ(totals.size(), 12u);
    // The root lists one total per month after the accounts. Each month's debits and credits
    // balance, since every entry does.
    EXPECT_EQ(attributesOf(totals[0]), (Attributes{{"name", "janvier"},
                                                   {"totalMouvementDebit", fr("3\u202f100,00")},
                                                   {"totalMouvementCredit", fr("3\u202f100,00")}}));
    EXPECT_EQ(attributesOf(totals[2]), (Attributes{{"name", "mars"},
                                                   {"totalMouvementDebit", fr("7\u202f500,50")},
                                                   {"totalMouvementCredit", fr("7\u202f500,50")}}));
    EXPECT_EQ(attributesOf(totals[3]), (Attributes{{"name", "avril"}}));
    EXPECT_EQ(attributesOf(totals[11]), (Attributes{{"name", wxString::FromUTF8("décembre")},
                                                    {"totalMouvementDebit", "25,25"},
                                                    {"totalMouvementCredit", "25,25"}}));
    EXPECT_EQ(attributesOf(root.get()), (Attributes{{"totalSoldeInitialDebit", fr("12\u202f500,00")},
                                                    {"totalSoldeInitialCredit", fr("12\u202f500,00")},
                                                    {"totalSoldeFinalDebit", fr("18\u202f300,50")},
                                                    {"totalSoldeFinalCredit", fr("18\u202f300,50")}}));

    // A filter: the months' totals cover the shown accounts only, the balances every one.
    root.reset(report.generate("4"));
    EXPECT_EQ(numbers(root.get()), (std::vector<wxString>{"401", "411", "461"}));
    EXPECT_EQ(attributesOf(children(root.get(), "periode")[2]),
              (Attributes{{"name", "mars"}, {"totalMouvementDebit", fr("7\u202f500,50")}}));
    EXPECT_EQ(root->GetAttribute("totalSoldeInitialDebit"), fr("12\u202f500,00"));
}

// The aged balance's text says what the page shows: the months named as their
// columns, each shown account on one line, the totals of the lines at the foot.
TEST_F(talReportDataTest, AgedBalanceTextHasEachShownAccountByMonthAndTheirTotals)
{
    postYear();
    talBalanceAgeReport report(book.ledger());
    // From 15 March to 10 May, 401 had both its invoice and payment before the start, so it nets
    // to an empty row. 461 opens with its 100 credit. 411 has only its March debit; its May credit
    // falls after the limit.
    talUserStartDate = day(15, wxDateTime::Mar, 2024);
    talUserLimitDate = day(10, wxDateTime::May, 2024);
    delete report.generate("4");
    EXPECT_EQ(report.exporter(),
              fr("Compte;Intitulé;Solde initial débit;Solde initial crédit;mars ( 15 - 31 ) débit;"
                 "mars ( 15 - 31 ) crédit;avril débit;avril crédit;mai ( 1 - 10 ) débit;mai ( 1 - 10 ) crédit;"
                 "Mouvements débit;Mouvements crédit;Solde final débit;Solde final crédit\n"
                 "401;Fournisseurs;;;;;;;;;;;;\n"
                 "411;Clients;;;4500,50;;;;;;4500,50;;4500,50;\n"
                 "461;Associés, comptes courants;;100,00;;;;;;;;;;100,00\n"
                 ";Total;;100,00;4500,50;;;;;;4500,50;;4500,50;100,00"));

    // Over the year, the opening, period and final totals are the trial balance's.
    talUserStartDate = day(1, wxDateTime::Jan, 2024);
    talUserLimitDate = day(31, wxDateTime::Dec, 2024);
    delete report.generate(wxString());
    talBalanceReport balance(book.ledger());
    delete balance.generate(wxString());
    const wxArrayString aged = wxSplit(report.exporter().AfterLast('\n'), ';');
    const wxArrayString trial = wxSplit(balance.exporter().AfterLast('\n'), ';');
    // Two leading columns, two opening, a debit and credit pair for each of the twelve months, two
    // movement and two final columns: 32 fields.
    ASSERT_EQ(aged.size(), 2u + 2u + 2u * 12u + 2u + 2u);
    ASSERT_EQ(trial.size(), 8u);
    // The aged balance's opening, movement and final totals equal the trial balance's in the
    // matching columns.
    EXPECT_EQ(aged[2] + ";" + aged[3], trial[2] + ";" + trial[3]);
    EXPECT_EQ(aged[aged.size() - 4] + ";" + aged[aged.size() - 3], trial[4] + ";" + trial[5]);
    EXPECT_EQ(aged[aged.size() - 2] + ";" + aged[aged.size() - 1], trial[6] + ";" + trial[7]);
    EXPECT_EQ(aged[4] + ";" + aged[5], fr("3100,00;3100,00"));   // January
    // One line per shown account between the head and the foot.
    EXPECT_EQ(wxSplit(report.exporter(), '\n').size(), 1u + 10u + 1u);
}

TEST_F(talReportDataTest, AmountsFollowTheLocale)
{
    postYear();
    talBalanceReport report(book.ledger());
    {
        // The C locale lasts only for this block. Amounts there use a point with no grouping;
        // after the block the French form returns.
        talScopedLocale c("C");
        std::unique_ptr<wxXmlNode> root(report.generate("411"));
        EXPECT_EQ(account(root.get(), "411")->GetAttribute("totalDebit"), "4500.50");
        EXPECT_EQ(root->GetAttribute("totalMouvementDebit"), "13825.75");
    }
    std::unique_ptr<wxXmlNode> root(report.generate("411"));
    EXPECT_EQ(account(root.get(), "411")->GetAttribute("totalDebit"), fr("4\u202f500,50"));
}

TEST_F(talReportDataTest, DataBytesAreTheToolkitsTextInUtf8)
{
    postYear();
    talGrandLivreReport gl(book.ledger());
    std::unique_ptr<wxXmlNode> root(talLedgerPageData(gl, wxString()));
    ASSERT_NE(root, nullptr);
    // Every character the toolkit escapes in an attribute, and some it does not.
    auto* odd = new wxXmlNode(wxXML_ELEMENT_NODE, "compte");
    // The name mixes markup characters, quotes, an apostrophe, control whitespace and a character
    // outside the Basic Multilingual Plane.
    odd->AddAttribute("name", wxString::FromUTF8("<b>\"Été\" & 'co'\t\n\r</script> €𝄞"));
    root->AddChild(odd);
    for (const wxXmlNode* data : {static_cast<const wxXmlNode*>(root.get()), static_cast<const wxXmlNode*>(odd)}) {
        std::string bytes;
        talAppendReportData(data, bytes);
        // The bytes appended for a node must decode to the toolkit's own text for a copy of that
        // node.
        EXPECT_EQ(wxString::FromUTF8(bytes), talReportDataText(new wxXmlNode(*data)));
    }
    std::string none = "kept";
    // A null node appends nothing and leaves the buffer as it was.
    talAppendReportData(nullptr, none);
    EXPECT_EQ(none, "kept");

    // The ledger page's text is the toolkit's text of the data it holds, and
    // the same whether written at once or in small steps.
    for (const char* filter : {"", "5"}) {
        SCOPED_TRACE(filter);
        std::string direct;
        // Writing the page's text for a filter also sets its ";" text, which is kept to compare
        // after the stepwise writing.
        talLedgerPageText(gl, filter, direct);
        const wxString csv = gl.exporter();
        std::unique_ptr<wxXmlNode> data(talLedgerPageData(gl, filter));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(wxString::FromUTF8(direct), talReportDataText(new wxXmlNode(*data)));
        std::string inSteps;
        gl.startText(filter, inSteps);
        int steps = 0;
        // Each call is asked to stop about 64 bytes past what has been written so far. It returns
        // true once the text is complete, so the loop counts the calls that left work.
        for (std::size_t until = 64; !gl.writeText(until); until = inSteps.size() + 64)
            ++steps;
        // At least one unfinished call shows the text really was written in several steps.
        EXPECT_GT(steps, 0);
        EXPECT_EQ(inSteps, direct);
        // Writing in steps leaves the page's ";" text as the direct writing did.
        EXPECT_EQ(gl.exporter(), csv);
    }
}
