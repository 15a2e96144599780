// The printable journal's escaping, the journal check and the self-tests of the
// debug mode, on the fixture book without windows.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talModelRules.h"
#include "document/talWorkingPeriod.h"
#include "journal/talJournalCheck.h"
#include "journal/talJournalSelfTests.h"
#include "talBookBytes.h"
#include "talJournalTestKit.h"

namespace {

// What the check's window shows: its sentence, then each finding's line.
wxString reportOf(const talJournalCheckResult& result)
{
    // The summary sentence always comes first. When there are findings, this extra "\n" and the
    // "\n" before each finding leave one blank line between the summary and the first finding. A
    // sound journal's report is therefore the summary alone, with no trailing newline.
    wxString report = talJournalCheckSummary(result);
    if (!result.findings.empty())
        report += "\n";
    // Each finding takes its own line through talJournalFindingText, in the order the result holds
    // them, so the expected reports below check the order as well as the wording.
    for (const talJournalFinding& finding : result.findings)
        report += "\n" + talJournalFindingText(finding);
    return report;
}

// Reads a file from the test data folder as raw bytes and decodes them as UTF-8, so the expected
// outputs may hold accented text.
wxString readText(const wxString& name)
{
    const std::string bytes = talTestReadFile(talTestDataPath(name));
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

// ---------------------------------------------------------------- printable journal

class talPrintableJournalTest : public talJournalFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first so that the fixture's book, page and host exist before the
        // globals below are set.
        talJournalFixture::SetUp();
        // The enterprise name, address and identification hold &, <, >, double quotes and a
        // semicolon. The head of the printable journal must escape them for XML and quote them for
        // the ";" text.
        talAppName = "Talliro";
        talTheEnterpriseName = "Dupont & Fils <SARL>";
        talTheEnterpriseAddress = "12, rue \"Haute\"; Dakar";
        talTheEnterpriseID = "SN-2024-001";
        // The working period covers the whole year that day() gives without a year. The other
        // tests' expected dates show that year as 2024.
        talUserStartDate = day(1, wxDateTime::Jan);
        talUserLimitDate = day(31, wxDateTime::Dec);
    }

    // The output with the style sheets' folder written as @RES@.
    static wxString withoutResourceFolder(wxString xhtml)
    {
        // Every occurrence of "memory:" becomes @RES@, the marker the fixture file holds where the
        // style sheets are referenced, so the comparison does not depend on that prefix.
        xhtml.Replace("memory:", "@RES@");
        return xhtml;
    }
};

TEST_F(talPrintableJournalTest, DocumentTextsAreEscapedAndTheTextKeepsItsColumns)
{
    // The description holds every character XML escapes, plus quotes and a semicolon, and the
    // reference "F&1" holds an ampersand. Both texts must therefore escape or quote them.
    add(talEntry(day(15, wxDateTime::Mar), "Achat <urgent> & \"divers\"; lot 2",
                 {talLine(TAL_MVT_DEBIT, "601", "1500.5"), talLine(TAL_MVT_CREDIT, "4011", "1500.5")}, "F&1"));
    // Both entries balance and are described, so the page also keeps its fresh empty entry. The
    // empty entry adds no row to either text, as the empty-journal test further on shows.
    add(talEntry(day(16, wxDateTime::Mar), "Vente",
                 {talLine(TAL_MVT_DEBIT, "411", "200"), talLine(TAL_MVT_CREDIT, "701", "200")}));
    page->init("");

    const wxString xhtml = page->getCode();
    // Trim() drops only the whitespace the fixture file ends with. The exported ";" text is
    // compared untrimmed.
    EXPECT_EQ(withoutResourceFolder(xhtml), readText("journal/printable.xhtml").Trim());
    EXPECT_EQ(page->exporter(), readText("journal/printable.txt"));

    // Well-formed XML, as the web view and any XML tool read it.
    const wxString path = tempDir() + "/journal.xhtml";
    // The UTF-8 bytes go to a temporary file so that two separate parsers can read exactly what
    // the page produced.
    talTestWriteFile(path, xhtml.utf8_string());
    wxXmlDocument parsed;
    EXPECT_TRUE(parsed.Load(path));
    wxArrayString output;
    wxArrayString errors;
    // xmllint must be on the PATH. With --noout it exits 0 only on a well-formed file, and its
    // error lines become the failure message.
    EXPECT_EQ(wxExecute("xmllint --noout \"" + path + "\"", output, errors, wxEXEC_SYNC), 0) << wxJoin(errors, '\n');

    // Every line of the ";" text has the columns of its row kind once unquoted.
    wxArrayString lines = wxSplit(page->exporter().BeforeLast('\n'), '\n', '\0');
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], wxString::FromUTF8(";;\"Description: Achat <urgent> & \"\"divers\"\"; lot 2 - Criteria: \""));
}

TEST_F(talPrintableJournalTest, TheHeadDeclaresUtf8AndEscapesTheJournalName)
{
    // A journal built without an XML node, whose name needs escaping, is shown through its own
    // scripted page over the fixture's host.
    talJrnData named(nullptr, "Achats & <ventes>");
    talScriptedPage other(named, host.get());
    other.init("");
    const wxString xhtml = other.getCode();
    EXPECT_NE(xhtml.Find("content=\"text/html; charset=UTF-8\""), wxNOT_FOUND);
    // The application name and the escaped journal name share one strong element, separated by a
    // self-closed br as XHTML requires.
    EXPECT_NE(xhtml.Find("<strong>Talliro<br/>Achats &amp; &lt;ventes&gt;</strong>"), wxNOT_FOUND);
    // A control character XML does not allow is dropped, not written.
    talTheEnterpriseID = wxString("ID") + wxUniChar(0x01) + "7";
    // The head is rebuilt by init, which reads the global again.
    other.init("");
    EXPECT_NE(other.getCode().Find("Identification Number: ID7<"), wxNOT_FOUND);
}

// ---------------------------------------------------------------- journal check

class talJournalCheckTest : public talJournalFixture {
protected:
    void SetUp() override
    {
        talJournalFixture::SetUp();
        // The fiscal years are computed from the limit of 31 December and the first day of 1
        // January 2023. This gives the span "du 01/01/2023 au 31/12/2024" that the reports below
        // name.
        talComputeExoYears(day(31, wxDateTime::Dec), day(1, wxDateTime::Jan, 2023));
    }
    // The book's years start with its opening balance of 1 January 2023: beside a
    // purchase of 2024, « Loyer » (L7) of 2022 shows in no page.
    void addRentBeforeTheYears()
    {
        // With the opening balance on 1 January 2023, the page hides everything dated earlier,
        // while the check still reads every entry of the journal.
        host->balanceDate = day(1, wxDateTime::Jan, 2023);
        add(talEntry(day(2, wxDateTime::Feb), "Achat",
                     {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}));
        add(talEntry(day(15, wxDateTime::Jun, 2022), "Loyer",
                     {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}, "L7"));
        page->init("");
    }
};

TEST_F(talJournalCheckTest, EachKindOfFaultIsFoundOnItsEntry)
{
    struct Case {
        const char* what;
        talArticle entry;
        std::vector<const char*> problems;   // fragments, in the order reported
    };
    // Each case is checked on its own. In floating point, 0.1 + 0.2 is not exactly 0.3, yet the
    // check must not call that entry unbalanced. A description of spaces only counts as no
    // description, just like an empty one.
    const std::vector<Case> cases = {
        {"sound", talEntry(day(2, wxDateTime::Feb), "Achat",
                           {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}), {}},
        {"unbalanced", talEntry(day(3, wxDateTime::Feb), "Achat",
                                {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "9")}),
         {"déséquilibrée (débit 10.00, crédit 9.00)"}},
        {"cents that round to zero", talEntry(day(3, wxDateTime::Feb), "Achat",
                                              {talLine(TAL_MVT_DEBIT, "601", "0.1"), talLine(TAL_MVT_DEBIT, "601", "0.2"),
                                               talLine(TAL_MVT_CREDIT, "4011", "0.3")}), {}},
        {"no description", talEntry(day(4, wxDateTime::Feb), "  ",
                                    {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}),
         {"sans libellé"}},
        {"unknown account", talEntry(day(5, wxDateTime::Feb), "Achat",
                                     {talLine(TAL_MVT_DEBIT, "6099", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}),
         {"compte 6099 absent du plan comptable"}},
        {"group account", talEntry(day(6, wxDateTime::Feb), "Achat",
                                   {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "401", "10"),
                                    talLine(TAL_MVT_CREDIT, "401", "0")}),
         {"compte 401 : compte de regroupement"}},
        {"no account", talEntry(day(6, wxDateTime::Feb), "Achat",
                                {talLine(TAL_MVT_DEBIT, "", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}),
         {"ligne sans numéro de compte"}},
        {"before the oldest year", talEntry(day(31, wxDateTime::Dec, 2022), "Achat",
                                            {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}),
         {"date hors des exercices"}},
        {"after the current year", talEntry(wxDateTime(1, wxDateTime::Jan, 2025, 0, 0, 1), "Achat",
                                            {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}),
         {"date hors des exercices"}},
        {"last hour of the year", talEntry(wxDateTime(31, wxDateTime::Dec, 2024, 23, 59), "Achat",
                                           {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}),
         {}},
        {"several at once", talEntry(day(7, wxDateTime::Feb), "",
                                     {talLine(TAL_MVT_DEBIT, "999", "10"), talLine(TAL_MVT_CREDIT, "4011", "5")}),
         {"déséquilibrée", "sans libellé", "compte 999 absent"}},
    };
    // Every case is checked against the years set up above, 2023 and 2024. So 31 December 2022 and
    // one second past midnight on 1 January 2025 fall outside, while 23:59 on 31 December 2024 is
    // inside: the last day counts whatever its time.
    const talFiscalYearsSpan years = talFiscalYearsSpan::current();
    for (const Case& c : cases) {
        // The case's entry is copied so that its address can go into the list of entry pointers
        // the check takes.
        talArticle entry(c.entry);
        const auto findings = talCheckJournalEntries({&entry}, talChartOf(*fso), years);
        if (c.problems.empty()) {
            // On an unexpected finding, the message names the case and its first problem.
            EXPECT_TRUE(findings.empty()) << c.what << ": " << (findings.empty() ? "" : findings[0].problems[0]);
            continue;
        }
        // There is one finding per faulty entry, however many problems it has. "several at once"
        // reports its three problems in one finding. The group case reports account 401 once,
        // although two of its lines use it.
        ASSERT_EQ(findings.size(), 1u) << c.what;
        ASSERT_EQ(findings[0].problems.size(), c.problems.size()) << c.what;
        // Each fragment only has to appear within the problem text at the same index, so the
        // wording around it may change.
        for (std::size_t i = 0; i < c.problems.size(); ++i)
            EXPECT_NE(findings[0].problems[i].Find(wxString::FromUTF8(c.problems[i])), wxNOT_FOUND)
                << c.what << ": " << findings[0].problems[i];
    }
}

TEST_F(talJournalCheckTest, TheReportNamesEachFaultyEntryByDateAndReference)
{
    // One sound entry, one unbalanced entry with reference F1, one with no description and
    // reference F2, and one on an unknown account without a reference.
    add(talEntry(day(2, wxDateTime::Feb), "Achat", {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}));
    add(talEntry(day(3, wxDateTime::Feb), "Achat", {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "9")}, "F1"));
    add(talEntry(day(4, wxDateTime::Feb), "", {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}, "F2"));
    add(talEntry(day(5, wxDateTime::Feb), "Frais", {talLine(TAL_MVT_DEBIT, "6099", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}));
    page->init("");

    const wxString report = reportOf(page->checkJournal());
    // The count is 4 although the page also holds its empty entry. Each finding line is the date,
    // then "pièce" with the reference or "sans référence", then the description in parentheses
    // only when there is one: F2 has none.
    const wxString expected = wxString::FromUTF8("Journal « Test » : 4 écritures contrôlées, 3 écritures à corriger.\n\n")
                              + wxString("03/02/2024")
                              + wxString::FromUTF8(", pièce F1 (Achat) : écriture déséquilibrée (débit 10.00, crédit 9.00)\n")
                              + wxString("04/02/2024")
                              + wxString::FromUTF8(", pièce F2 : écriture sans libellé\n")
                              + wxString("05/02/2024")
                              + wxString::FromUTF8(", sans référence (Frais) : compte 6099 absent du plan comptable");
    EXPECT_EQ(report, expected) << report.utf8_string() << "\n---\n" << expected.utf8_string();
    // The checking flag is down again once the check returns.
    EXPECT_FALSE(talCheckingJournal);
    // The walk leaves the last row (the empty entry the page keeps at the end) selected and current.
    ASSERT_NE(page->getSelectedRow(), nullptr);
    EXPECT_EQ(talCurrentArticle, page->getShownArticles().back());
    // The check changes nothing in the document: the modification count stays at zero.
    EXPECT_EQ(host->modified, 0);
}

TEST_F(talJournalCheckTest, AnEntryNoPageShowsIsCheckedAndListed)
{
    // An entry of 2022 shows in no page, so the check lists it.
    addRentBeforeTheYears();
    // The page shows only what follows the opening balance, so none of its rows is « Loyer ».
    for (const talArticle* shown : page->getShownArticles())
        EXPECT_NE(shown->getDescription(), "Loyer");

    const talJournalCheckResult result = page->checkJournal();
    const wxString report = reportOf(result);
    // Two entries are counted, Achat and Loyer, without the page's empty entry. The finding gives
    // the document's years and says the entry appears in no journal or statement.
    const wxString expected = wxString::FromUTF8(
        "Journal « Test » : 2 écritures contrôlées, 1 écriture à corriger.\n\n"
        "15/06/2022, pièce L7 (Loyer) : date hors des exercices du document (du 01/01/2023 au 31/12/2024) : "
        "l'écriture n'apparaît dans aucun journal ni état");
    EXPECT_EQ(report, expected) << report.utf8_string();
    // The finding names the journal's own entry, for the window to reach it.
    ASSERT_EQ(result.findings.size(), 1u);
    ASSERT_NE(result.findings[0].entry, nullptr);
    EXPECT_EQ(result.findings[0].entry->getDescription(), "Loyer");
    // outsideYears marks this finding as the one about the date outside the years.
    EXPECT_TRUE(result.findings[0].outsideYears);
}

// An entry no page shows, reached from the check's list, is deleted as the
// page deletes: after its question, « Non » by default; « Non » keeps it.
TEST_F(talJournalCheckTest, AnEntryNoPageShowsIsDeletedOnlyOnYes)
{
    addRentBeforeTheYears();
    // The shown count is taken first, to check that deleting an entry that never had a row leaves
    // the rows as they were.
    const std::size_t shown = page->getShownArticles().size();
    // The entry is reached through the check's finding, the way the check's window reaches it.
    talArticle* loyer = page->checkJournal().findings.at(0).entry;
    ASSERT_NE(loyer, nullptr);

    // The scripted answers are consumed in turn by the page's questions; here wxNO answers the
    // deletion question.
    page->yesNoCancel = {wxNO};
    EXPECT_FALSE(page->deleteEntry(*loyer));
    // Refused, the entry is still written and the document unmarked, after exactly one question.
    EXPECT_TRUE(talJrnData::isWritten(*loyer));
    EXPECT_EQ(host->modified, 0);
    ASSERT_EQ(page->questions.size(), 1u);
    EXPECT_EQ(page->questions[0].text, wxString::FromUTF8("Supprimer l'écriture L7 Loyer du 15/06/2022 ?"));

    page->yesNoCancel = {wxYES};
    // With wxYES the entry is no longer written, the document is marked once, and a new check
    // finds nothing.
    EXPECT_TRUE(page->deleteEntry(*loyer));
    EXPECT_FALSE(talJrnData::isWritten(*loyer));
    EXPECT_EQ(host->modified, 1);
    EXPECT_TRUE(page->checkJournal().findings.empty());
    EXPECT_EQ(page->getShownArticles().size(), shown);
}

TEST_F(talJournalCheckTest, ASoundJournalIsSaidToBeSound)
{
    add(talEntry(day(2, wxDateTime::Feb), "Achat", {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}));
    page->init("");
    EXPECT_EQ(reportOf(page->checkJournal()),
              wxString::FromUTF8("Le journal « Test » est correct : 1 écriture contrôlée, aucune anomalie."));

    talJrnData empty(nullptr, "Vide");
    talScriptedPage emptyPage(empty, host.get());
    emptyPage.init("");
    // A journal holding only the page's empty entry checks zero entries. Zero takes the plural
    // "écritures", while one takes the singular, as the sentence above shows.
    EXPECT_EQ(reportOf(emptyPage.checkJournal()),
              wxString::FromUTF8("Le journal « Vide » est correct : 0 écritures contrôlées, aucune anomalie."));
}

// The check of any journal names the years whose closing entries (the SIG
// journal's) no longer match the journals.
TEST_F(talJournalCheckTest, TheYearsWhoseClosingsNoLongerMatchAreNamed)
{
    add(talEntry(day(2, wxDateTime::Feb), "Achat", {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "4011", "10")}));
    page->init("");
    const wxString sound = wxString::FromUTF8("Le journal « Test » est correct : 1 écriture contrôlée, aucune anomalie.");
    // The stale-years sentence is appended to the summary after a newline, with the years put in
    // place of %s.
    const wxString stale = wxString::FromUTF8("\nLes écritures de clôture des SIG de %s ne correspondent plus aux "
                                              "journaux : « Écrire les SIG » les écrit de nouveau.");
    const struct {
        std::vector<int> years;
        const char* named;
    } cases[] = {{{}, ""}, {{2024}, "2024"}, {{2023, 2024}, "2023 et 2024"}, {{2022, 2023, 2024}, "2022, 2023 et 2024"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        // The host reports these years as those whose closing entries no longer match, and the
        // check reads them from it.
        host->staleYears = c.years;
        EXPECT_EQ(reportOf(page->checkJournal()), sound + (c.years.empty() ? wxString() : wxString::Format(stale, c.named)));
    }
}

// ---------------------------------------------------------------- self-tests

class talSelfTestsTest : public talJournalFixture {
protected:
    static std::vector<std::pair<int, wxString>> linesOf(const talArticle& entry)
    {
        // Each line becomes its side and "number=value", in the entry's order, so two entries
        // compare line by line, order included.
        std::vector<std::pair<int, wxString>> lines;
        for (const auto& line : entry.getMouvements())
            lines.emplace_back(line->getType(), line->number() + "=" + line->value());
        return lines;
    }

    static double sumOf(const talArticle& entry, const wxString& account, talMouvementType side)
    {
        // Adds up, through talReadAmount, the amounts of the lines on one account and one side. It
        // gives 0.0 when no line matches.
        double sum = 0.0;
        for (const auto& line : entry.getMouvements())
            if (line->number() == account && line->getType() == side)
                sum += talReadAmount(line->value());
        return sum;
    }
};

TEST_F(talSelfTestsTest, PopulateDrawsBySeedOnUsableLeafAccountsAndBalances)
{
    wxArrayString accounts;
    // Ten accounts are offered. The expected set below shows which of them the draw may use.
    for (const char* number : {"601", "701", "411", "9011", "181", "5851", "5881", "7012", "6012", "521"})
        accounts.push_back(number);
    for (unsigned seed : {1u, 7u, 12345u}) {
        const talArticle entry = talPopulateEntry(accounts, seed);
        // The same seed must give the same lines, side, account and amount alike.
        EXPECT_EQ(linesOf(entry), linesOf(talPopulateEntry(accounts, seed))) << seed;
        EXPECT_TRUE(entry.isBalanced()) << seed;
        EXPECT_EQ(entry.getDescription(), talXTranslate("Auto-generated"));
        // The drawn entry is dated on the day of the working period's limit.
        EXPECT_TRUE(entry.getValueDate().IsSameDate(talUserLimitDate));
        std::set<wxString> used;
        for (const auto& line : entry.getMouvements())
            used.insert(line->number());
        // Lines on 7012 and 6012 are allowed but not required. Of the other accounts offered, 601,
        // 701, 411 and 521 must each be used, and 9011, 181, 5851 and 5881 never.
        used.erase("7012");
        used.erase("6012");
        EXPECT_EQ(used, (std::set<wxString>{"601", "701", "411", "521"})) << seed;
        // Charges and assets take the larger amount on the debit, products on the credit.
        EXPECT_GE(sumOf(entry, "601", TAL_MVT_DEBIT), sumOf(entry, "601", TAL_MVT_CREDIT));
        EXPECT_LE(sumOf(entry, "601", TAL_MVT_CREDIT), 2000.0);   // n = 3: a in 0..2000, the smaller of a and b
        EXPECT_LE(sumOf(entry, "701", TAL_MVT_DEBIT), sumOf(entry, "701", TAL_MVT_CREDIT));
        // Two lines per used account, then at most one balancing line.
        EXPECT_GE(entry.getMouvements().size(), 8u);
        EXPECT_LE(entry.getMouvements().size(), 9u);
    }
    // Different seeds must draw different lines.
    EXPECT_NE(linesOf(talPopulateEntry(accounts, 1)), linesOf(talPopulateEntry(accounts, 2)));
    // With no account offered, the entry gets no line at all.
    EXPECT_FALSE(talPopulateEntry(wxArrayString(), 1).hasMouvement());
}

TEST_F(talSelfTestsTest, PopulateAddsOneEntryToTheJournalOnLeafAccountsOnly)
{
    page->init("");
    const std::size_t before = data->getArticles().size();
    // peupler returns true once it has added its entry to the journal.
    ASSERT_TRUE(page->peupler(42));
    // These are the accounts the self-tests may post to, taken from the book's chart.
    const wxArrayString leaves = talSelfTestAccounts(talChartOf(*fso));
    const talArticle* added = nullptr;
    // The loop keeps the last entry that holds lines, which is taken as the one just added.
    for (const auto& entry : data->getArticles())
        if (entry->hasMouvement())
            added = entry.get();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(data->getArticles().size(), before + 1);   // the entry, and the page's empty one in place of the old
    // Every line must be on one of those accounts, or on 7012 or 6012.
    for (const auto& line : added->getMouvements())
        EXPECT_TRUE(leaves.Index(line->number()) != wxNOT_FOUND || line->number() == "7012"
                    || line->number() == "6012")
            << line->number();
    EXPECT_TRUE(added->isBalanced());
    EXPECT_GT(host->modified, 0);
}

TEST_F(talSelfTestsTest, BalanceSheetTestPostsEachSixCharacterAccountAndLeavesNoTrace)
{
    // A chart with accounts of six characters, one under the cage prefix.
    wxXmlNode* chart = talChartOf(*fso);
    for (const char* number : {"601100", "411100", "901100", "60110"}) {
        // AddChild gives the chart ownership of each new node.
        auto* account = new wxXmlNode(wxXML_ELEMENT_NODE, "compt");
        account->AddAttribute("num", number);
        account->AddAttribute("nom", "Test");
        chart->AddChild(account);
    }
    // The walk runs through the Banque journal's own page.
    talJrnData& bank = *talJournalNamed(*fso, "Banque");
    talScriptedPage bankPage(bank, host.get());
    bankPage.init("");
    // The book's XML text and modification count are taken before the walk, to prove it leaves no
    // trace.
    const wxString before = talXmlTextOf(*fso);
    const int modifiedBefore = host->modified;

    std::vector<wxString> posted;
    int postedAgain = 0;
    // The walk uses seed 5. The first callback runs with a test entry posted and answers whether
    // the balance sheet is still balanced; the second runs with no test entry left in the journal.
    const auto steps = bankPage.eprouver(
        5,
        [&] {
            // The test entry is in the journal, on four balanced lines.
            const talArticle* test = nullptr;
            for (const auto& entry : bank.getArticles())
                if (entry->getDescription() == talXTranslate("Auto-generated"))
                    test = entry.get();
            EXPECT_NE(test, nullptr);
            // Without a test entry, the callback stops here and answers true, after the EXPECT
            // above has already failed the test.
            if (!test)
                return true;
            EXPECT_EQ(test->getMouvements().size(), 4u);
            EXPECT_TRUE(test->isBalanced());
            // The account under test is read from the test entry's first line.
            posted.push_back(test->getMouvements()[0].number());
            // Answering false for 411100 makes that step the unbalanced one.
            return posted.back() != "411100";
        },
        [&] {
            // Counts the calls; each time, the journal must hold no test entry.
            ++postedAgain;
            for (const auto& entry : bank.getArticles())
                EXPECT_NE(entry->getDescription(), talXTranslate("Auto-generated"));
        });

    // Only 601100 and 411100 are tested, in that order: neither 901100 nor 60110 is posted.
    EXPECT_EQ(posted, (std::vector<wxString>{"601100", "411100"}));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_TRUE(steps[0].balanced);
    EXPECT_FALSE(steps[1].balanced);
    // The failure is logged with the failing account's number after the message.
    EXPECT_TRUE(log().has(talXTranslate("The balance sheet integrity test fail after use account") + " 411100",
                          wxLOG_Message));
    EXPECT_EQ(postedAgain, 1);
    // The book's XML text and modification count are the same as before the walk.
    EXPECT_EQ(talXmlTextOf(*fso), before);
    EXPECT_EQ(host->modified, modifiedBefore);
    // The report names the seed, the number of accounts tested and the number unbalanced, then
    // gives one line per account.
    EXPECT_EQ(talStressReport(5, steps),
              wxString::FromUTF8("Test du bilan (graine 5) : 2 comptes testés, 1 en déséquilibre.\n\n"
                                 "601100 : bilan équilibré\n411100 : bilan déséquilibré"));
    // The same seed draws the same entries.
    wxArrayString accounts;
    accounts.push_back("601100");
    // With one account and seed 9 there is one draw, and two calls give identical lines.
    const auto first = talStressEntries(accounts, 9);
    const auto second = talStressEntries(accounts, 9);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(linesOf(first[0].entry), linesOf(second[0].entry));
}

}  // namespace
