// The SIG closing journal: closing entries per year and per definition article,
// posted as they are written, with the working period left as it was.
#include <cmath>

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talAccounting.h"
#include "document/talGrandLivreData.h"
#include "document/talSIG.h"
#include "document/talSIGArticle.h"
#include "document/talWorkingPeriod.h"
#include "talFakeAccountingHost.h"
#include "talTestEnv.h"

namespace {

const wxString kSIGName = "Journal des Soldes Significatifs de Gestion";

// Builds a journal through talTestJournal: not deleted, not a budget, with the name in its nom
// attribute and body as its entries.
wxString journal(const wxString& name, const wxString& body = wxString())
{
    return talTestJournal("budget=\"false\" id=\"\" deleted=\"false\" nom=\"" + name + "\"", body);
}

// The book: opening balance on 1 January 2023, purchases and sales over three years.
wxString book(bool withSIGJournal)
{
    // The four bank entries are purchases debiting 601 and sales crediting 701 against 521. So
    // 2023 nets a profit of 200 (500 - 300), 2024 a loss of 800 and 2025 a profit of 100. The
    // expected closings below follow from these.
    const wxString entries = talTestEntry("2023-03-10", "Achat", "601", "521", "300")
                             + talTestEntry("2023-04-01", "Vente", "521", "701", "500")
                             + talTestEntry("2024-02-01", "Achat", "601", "521", "800")
                             + talTestEntry("2025-03-01", "Vente", "521", "701", "100");
    // The SIG journal is added only on request, so start(false) builds a document without one. The
    // opening balance debits 521 and credits 101 by 1000 on the balance date.
    return talTestDocument(journal("Banque", entries) + (withSIGJournal ? talTestSigJournal() : wxString()),
                           "<instances/><balances><balance date=\"2023-01-01 00:00:00:000\" realisation=\"true\">"
                           "<debit num=\"521\" solde=\"1000\"/><credit num=\"101\" solde=\"1000\"/></balance></balances>");
}

// One entry as text: "value date|description|D701 500,C131 200".
wxString describe(const talArticle& entry)
{
    // The %l format adds milliseconds, so closing dates read 23:59:59.999.
    wxString text = entry.getValueDate().Format("%Y-%m-%d %H:%M:%S.%l") + "|" + entry.getDescription() + "|";
    for (const auto& line : entry.getMouvements())
        text += wxString(line->getType() == TAL_MVT_DEBIT ? "D" : "C") + line->number() + " " + line->value() + ",";
    // Drops the comma after the last line; an entry without lines loses its trailing separator
    // instead.
    return text.RemoveLast();
}

class talSIGTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        // SetUp resets the state the tests share. It clears the copied article and sets the
        // current system, whose TEST_SN model selects the section of the SIG configuration. It
        // also sets the default limit to 30 June 2025, which leaves 2025 a partial year.
        talResetCopiedArticle();
        talCurrentSystem = talSystem("TEST_CG", "TEST_SN");
        limit = wxDateTime(30, wxDateTime::Jun, 2025);
    }

    // The main window's start: document, configuration, controller, ledger, fiscal years, display.
    void start(bool withSIGJournal = true, const wxString& conf = wxString())
    {
        ASSERT_TRUE(fso.setXmlDoc(book(withSIGJournal)));
        // An empty conf loads the SIG definition from the test data file; any other text is parsed
        // as the configuration itself.
        if (conf.empty()) {
            ASSERT_TRUE(fso.getFunc().Load(talTestDataPath("document/sig-conf.xml")));
        } else {
            wxStringInputStream in(conf);
            ASSERT_TRUE(fso.getFunc().Load(in));
        }
        // The root's first child is the exercice node, and the host serves its chart of accounts
        // and balances from there.
        wxXmlNode* exercice = fso.getXmlDoc().GetRoot()->GetChildren();
        host.plan = talTestChild(exercice, "plan_comptable");
        host.balances = talTestChild(exercice, "balances");
        // Checked after writing: the last init of the host's page 1 must carry this search text.
        host.searchText = "recherche";
        accounting = std::make_unique<talAccounting>(false, &fso, &host);
        accounting->resetGL();
        // The steps follow the main window's order. talUserLimitDate must be set before
        // talComputeExoYears reads it, and the ledger and years must exist before display and
        // initJournal.
        talUserLimitDate = limit;
        talComputeExoYears(talUserLimitDate, accounting->getBalanceDate(), talLatestEntryDate(fso));
        accounting->display();
        accounting->initJournal(true);
    }

    std::vector<wxString> sigJournal()
    {
        std::vector<wxString> out;
        // Without a SIG journal page the list is empty, which is what the test without a SIG
        // journal relies on.
        if (talJournalPage* page = accounting->getSigJrn())
            for (const auto& entry : page->getData().getArticles())
                out.push_back(describe(*entry));
        return out;
    }

    double balance(const wxString& number)
    {
        // Searches the first account group of the ledger only. An account that is not found reads
        // as 0. Debits are positive and credits negative, so a credit of 100 on 701 reads -100.
        for (talAccount* account : accounting->getGrandLivre()->getAccounts().at(0))
            if (account->getNumber() == number)
                return account->getSoldeAsDouble(0, wxArrayString());
        return 0.0;
    }

    talFakeHost host;
    talFileFormat fso;
    // Rebuilt by each start(), so a test can restart with another limit or configuration.
    std::unique_ptr<talAccounting> accounting;
    // Copied into talUserLimitDate by start(); the tests check that writing and clearing leave it
    // unchanged.
    wxDateTime limit;
};

// 601 (debit 300) and 701 (credit 500) are reversed and the 200 profit is credited to 131, then
// carried from 131 into 12.
const std::vector<wxString> k2023 = {
    wxString::FromUTF8("2023-12-31 23:59:59.999|Résultat de l'exercice|C601 300,D701 500,C131 200"),
    wxString::FromUTF8("2023-12-31 23:59:59.999|Report à nouveau|D131 200,C12 200"),
};
// The 2024 closing reverses only the 800 purchase and books the loss on 139, since 701 has no
// movement that year.
const std::vector<wxString> k2024 = {
    wxString::FromUTF8("2024-12-31 23:59:59.999|Résultat de l'exercice|C601 800,D139 800"),
    wxString::FromUTF8("2024-12-31 23:59:59.999|Report à nouveau|C139 800,D12 800"),
};
// The 2025 closing falls on the limit, 30 June, not on 31 December.
const std::vector<wxString> k2025 = {
    wxString::FromUTF8("2025-06-30 23:59:59.999|Résultat de l'exercice|D701 100,C131 100"),
    wxString::FromUTF8("2025-06-30 23:59:59.999|Report à nouveau|D131 100,C12 100"),
};

// Concatenates the per-year lists in the order given.
std::vector<wxString> join(std::initializer_list<std::vector<wxString>> parts)
{
    std::vector<wxString> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST_F(talSIGTest, WriteClosesEveryYearUpToTheLimitAndChainsTheArticles)
{
    start();
    // Writing needs a definition loaded from the configuration.
    ASSERT_NE(accounting->getSIG()->getDefinition(), nullptr);
    // Zeroed so that the check below proves writeSIG marks the document modified.
    host.modified = 0;
    accounting->writeSIG();
    // Three years are closed, 2025 at the limit, with two entries each.
    EXPECT_EQ(sigJournal(), join({k2023, k2024, k2025}));
    EXPECT_TRUE(talUserLimitDate.IsEqualTo(limit));
    EXPECT_GT(host.modified, 0);
    ASSERT_FALSE(host.page(1)->inits.empty());
    EXPECT_EQ(host.page(1)->inits.back(), "recherche");
    EXPECT_TRUE(log().texts(wxLOG_Error).empty());

    // Posted to the period's end, the closings leave 6 and 7 and the results empty.
    accounting->initJournal(true);
    for (const char* account : {"601", "701", "131", "139"})
        EXPECT_DOUBLE_EQ(balance(account), 0) << account;
    // Profit 200, loss 800, profit 100: a debit of 500 carried into 12.
    EXPECT_DOUBLE_EQ(balance("12"), 500);
}

TEST_F(talSIGTest, WriteTwiceGivesTheSameJournal)
{
    start();
    accounting->writeSIG();
    const std::vector<wxString> first = sigJournal();
    // A second write replaces the closings instead of adding to them.
    accounting->writeSIG();
    EXPECT_EQ(sigJournal(), first);
    EXPECT_TRUE(talUserLimitDate.IsEqualTo(limit));
}

TEST_F(talSIGTest, WriteAndIgnoreLastLeavesThePartialYearOut)
{
    start();
    accounting->writeSIG();
    // Writing reports its count: 6 entries, two per year for three years.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], wxString::FromUTF8("Écrire les SIG|Journal des SIG\u00A0: 6 écritures de clôture écrites."));
    // The journal is emptied at once: asked first, and « Non » (the default) keeps it.
    host.yesNoAnswers = {wxNO};
    accounting->clearSIG();
    EXPECT_EQ(sigJournal(), join({k2023, k2024, k2025}));
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0], wxString::FromUTF8("Effacer les SIG|Les 6 écritures de clôture du journal des SIG seront effacées ; "
                                                    "seules les clôtures des exercices terminés y seront écrites de "
                                                    "nouveau.\n\nVoulez-vous effacer les SIG\u00A0?"));
    host.yesNoAnswers = {wxYES};
    // Answering yes removes the six entries and writes back only 2023 and 2024, the years that
    // ended before the limit.
    accounting->clearSIG();
    EXPECT_EQ(sigJournal(), join({k2023, k2024}));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1], wxString::FromUTF8("Effacer les SIG|Journal des SIG\u00A0: 6 écritures effacées ; 4 "
                                                   "écritures de clôture des exercices terminés écrites."));
    EXPECT_TRUE(talUserLimitDate.IsEqualTo(limit));
    // Posted to the working period again, not left at the last closing date
    // (31/12/2024): the sales of 2025, not closed, show.
    EXPECT_FALSE(accounting->getJournal()->isPostPending());
    EXPECT_DOUBLE_EQ(balance("701"), -100);
}

// Once written, the closings match the journals. An entry changed since makes
// the closings of its year stale, and of that year only: the years after it
// carry its balances on, their own closings still match.
TEST_F(talSIGTest, StaleYearsAreThoseWhoseEntriesChangedSinceTheClosings)
{
    start();
    EXPECT_TRUE(accounting->getSIG()->staleYears().empty());   // no closing yet
    accounting->writeSIG();
    EXPECT_TRUE(accounting->getSIG()->staleYears().empty());
    struct Case {
        const char* entry;    // the value date of the entry whose lines change
        const char* amount;   // their new amount
        std::vector<int> stale;
    };
    const Case cases[] = {
        {"2024-02-01", "900", {2024}},
        {"2024-02-01", "800", {}},   // as it was written
        {"2023-03-10", "350", {2023}},
        {"2025-03-01", "150", {2023, 2025}},
    };
    // Changes carry over from one case to the next. In the fourth case the 2023 entry is still at
    // 350, so 2023 stays stale beside 2025.
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.entry) + " " + c.amount);
        // Both lines of the matching bank entry take the new amount, so the entry stays balanced.
        for (const auto& entry : accounting->getJournal()->getPages()[0]->getData().getArticles())
            if (entry->getValueDate().FormatISODate() == c.entry)
                for (const auto& line : entry->getMouvements())
                    line->setAttribute("value", c.amount);
        EXPECT_EQ(accounting->getSIG()->staleYears(), c.stale);
        EXPECT_TRUE(talUserLimitDate.IsEqualTo(limit));
        // Checking staleness must neither move the limit nor leave a post pending.
        EXPECT_FALSE(accounting->getJournal()->isPostPending());
    }
    // Rewriting brings every closing back in line with the journals.
    accounting->writeSIG();
    EXPECT_TRUE(accounting->getSIG()->staleYears().empty());
}

struct LimitCase {
    const char* title;
    wxDateTime limit;
    bool ignoreLast;
    std::vector<wxString> dates;
};

TEST_F(talSIGTest, TheClosingDatesFollowTheLimitDate)
{
    // Each case restarts with a new limit. In these cases the hour of the limit does not move the
    // closing, which lands at 23:59:59.999 of its day. A limit exactly at the end of 2024 adds no
    // empty 2025.
    const std::vector<LimitCase> cases = {
        {"limit in the balance year: one set at the limit", wxDateTime(30, wxDateTime::Jun, 2023), false,
         {"2023-06-30 23:59:59.999"}},
        {"limit in the balance year, last ignored: nothing", wxDateTime(30, wxDateTime::Jun, 2023), true, {}},
        {"31 March of the next year", wxDateTime(31, wxDateTime::Mar, 2024, 10), false,
         {"2023-12-31 23:59:59.999", "2024-03-31 23:59:59.999"}},
        {"31 March of the next year, last ignored", wxDateTime(31, wxDateTime::Mar, 2024), true,
         {"2023-12-31 23:59:59.999"}},
        {"exactly 31 December", wxDateTime(31, wxDateTime::Dec, 2024, 23, 59, 59, 999), false,
         {"2023-12-31 23:59:59.999", "2024-12-31 23:59:59.999"}},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The previous run's page records are dropped before start builds new ones.
        host.pages.clear();
        limit = c.limit;
        start();
        // clearSIG writes back only finished years, so a limit inside the balance year yields no
        // closing.
        if (c.ignoreLast)
            accounting->clearSIG();
        else
            accounting->writeSIG();
        std::vector<wxString> dates;
        // Each date is kept once, since the two entries of a closing share it.
        for (const wxString& entry : sigJournal())
            if (dates.empty() || dates.back() != entry.BeforeFirst('|'))
                dates.push_back(entry.BeforeFirst('|'));
        EXPECT_EQ(dates, c.dates);
        EXPECT_TRUE(talUserLimitDate.IsEqualTo(c.limit));
    }
}

TEST_F(talSIGTest, WithoutSIGJournalNothingIsWrittenAndThePeriodStays)
{
    // The document has no SIG journal, so both actions log errors and write nothing.
    start(false);
    accounting->writeSIG();
    EXPECT_EQ(log().texts(wxLOG_Error),
              (std::vector<wxString>{wxString::FromUTF8("Impossible d'accéder au journal"), "E372 Journal SIG invalide"}));
    log().clear();
    accounting->clearSIG();
    EXPECT_EQ(log().texts(wxLOG_Error), std::vector<wxString>{wxString::FromUTF8("Impossible d'accéder au journal")});
    EXPECT_TRUE(talUserLimitDate.IsEqualTo(limit));
}

// "Erreur n°<code>: Données corrompues".
wxString corrupt(const char* code)
{
    return wxString::FromUTF8("Erreur n°") + code + wxString::FromUTF8(": Données corrompues");
}

struct DefinitionCase {
    const char* title;
    wxString conf;
    std::vector<wxString> writeErrors;
    std::vector<wxString> ignoreLastErrors;
    std::size_t entries;  // after write
};

TEST_F(talSIGTest, FaultsOfTheDefinitionAreReportedAndWritingGoesOn)
{
    // Without a TEST_SN section, writing logs 2782b once per closing year (three times) and
    // clearing logs 2782c once per finished year (twice).
    const wxString noDefinitionB = wxString::FromUTF8("Erreur n°2782b Impossible d'accéder à la base de donnée des bilans");
    const wxString noDefinitionC = wxString::FromUTF8("Erreur n°2782c Impossible d'accéder à la base de donnée des bilans");
    // A faulty article logs these three codes per year on writing and the other three on clearing:
    // nine and six in all.
    const std::vector<wxString> write = {corrupt("24jm"), corrupt("24jn"), corrupt("24jo")};
    const std::vector<wxString> ignoreLast = {corrupt("24jp"), corrupt("24jq"), corrupt("24jr")};
    // In the second case only 6 is closed. So 2023 (601 at 300) and 2024 (601 at 800) each give an
    // entry, and 2025, with only 701 moving, gives none: 2 entries.
    const std::vector<DefinitionCase> cases = {
        {"no section of the system",
         "<c><AUTRE><sig><article num=\"13\" ref=\"R\"><solde num=\"6\"/></article></sig></AUTRE></c>",
         {noDefinitionB, noDefinitionB, noDefinitionB}, {noDefinitionC, noDefinitionC}, 0},
        // Once per closing year; the entry still closes 6 into an account without number.
        {"article without num, ref and a solde without num",
         "<c><TEST_SN><sig><article><solde/><solde num=\"6\"/></article></sig></TEST_SN></c>",
         join({write, write, write}), join({ignoreLast, ignoreLast}), 2},
    };
    for (const DefinitionCase& c : cases) {
        SCOPED_TRACE(c.title);
        host.pages.clear();
        start(true, c.conf);
        log().clear();
        accounting->writeSIG();
        EXPECT_EQ(sigJournal().size(), c.entries);
        EXPECT_TRUE(talUserLimitDate.IsEqualTo(limit));
        EXPECT_EQ(log().texts(wxLOG_Error), c.writeErrors);

        log().clear();
        host.yesNoAnswers = {wxYES};   // the entries written go
        accounting->clearSIG();
        EXPECT_EQ(log().texts(wxLOG_Error), c.ignoreLastErrors);
        EXPECT_TRUE(talUserLimitDate.IsEqualTo(limit));
    }
}

// ---------------------------------------------------------------- one closing entry

struct Balance {
    const char* number;
    double signedAmount;  // debit positive
};

class talSIGArticleTest : public talTestFixture {
protected:
    // Accounts holding only an opening balance on the balance date of year 0.
    talAccountArray accounts(const std::vector<Balance>& balances)
    {
        // A limit of 31 December 2024 with a balance date of 1 January 2024 dates the closing at
        // the limit, as checked below.
        talUserLimitDate = wxDateTime(31, wxDateTime::Dec, 2024);
        talComputeExoYears(talUserLimitDate, wxDateTime(1, wxDateTime::Jan, 2024));
        talAccountArray out;
        for (const Balance& b : balances) {
            // The amount is stored unsigned, with its side taken from the sign; zero counts as
            // debit. The accounts live in owned because the returned array holds raw pointers to
            // them.
            owned.push_back(std::make_unique<talAccount>(
                b.number, "", wxString::Format("%g", std::fabs(b.signedAmount)),
                b.signedAmount >= 0 ? TAL_SOLDE_DEBIT : TAL_SOLDE_CREDIT, "2024-01-01 00:00:00:000"));
            out.push_back(owned.back().get());
        }
        return out;
    }

    std::vector<std::unique_ptr<talAccount>> owned;
};

struct ArticleCase {
    const char* title;
    wxString number;
    std::vector<wxString> prefixes;
    std::vector<Balance> balances;
    wxString lines;
};

TEST_F(talSIGArticleTest, ClosingLinesAndTheResultLine)
{
    // In the first case the closing lines credit 601 by 300 and debit 701 by 100. That leaves 200
    // owed on the debit side, so the result account takes suffix 9; a credit excess takes suffix
    // 1.
    const std::vector<ArticleCase> cases = {
        {"debits win: 13 becomes 139", "13", {"6", "7"}, {{"601", 300}, {"701", -100}}, "C601 300,D701 100,D139 200"},
        {"credits win: 13 becomes 131", "13", {"6", "7"}, {{"601", 100}, {"701", -300}}, "C601 100,D701 300,C131 200"},
        {"equal sums: no result line", "13", {"6", "7"}, {{"601", 250}, {"701", -250}}, "C601 250,D701 250"},
        {"other result accounts are used as written", "12", {"13"}, {{"131", -40}}, "D131 40,C12 40"},
        {"an account matching two prefixes is closed once", "13", {"6", "60"}, {{"601", 70}}, "C601 70,D139 70"},
        {"accounts outside the prefixes stay", "13", {"6"}, {{"521", 10}, {"601", 5}}, "C601 5,D139 5"},
        {"only zero balances: no line", "13", {"6"}, {{"601", 0}}, ""},
        {"a net that rounds to nothing gives no result line", "13", {"6", "7"},
         {{"601", 0.1}, {"602", 0.2}, {"701", -0.3}}, "C601 0.1,C602 0.2,D701 0.3"},
    };
    for (const ArticleCase& c : cases) {
        SCOPED_TRACE(c.title);
        wxArrayString prefixes;
        for (const wxString& p : c.prefixes)
            prefixes.Add(p);
        talSIGArticle closing(c.number, prefixes, "R", accounts(c.balances));
        talArticle* entry = closing.getArticle();
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->getIsSIGArticle());
        EXPECT_TRUE(entry->getValueDate().IsEqualTo(talUserLimitDate));
        EXPECT_EQ(entry->getDescription(), "R");
        wxString lines;
        for (const auto& line : entry->getMouvements())
            lines += wxString(line->getType() == TAL_MVT_DEBIT ? "D" : "C") + line->number() + " " + line->value() + ",";
        // Needed for the case with no lines, whose expected text is empty.
        if (!lines.empty())
            lines.RemoveLast();
        // In the last case 0.1 + 0.2 - 0.3 leaves a tiny remainder in double, yet no result line
        // appears.
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
