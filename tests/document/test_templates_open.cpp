// A new document of each accounting system, made from its template.xml and
// opened the way the main window opens it (container, loading and repair, the
// controller with its journal list and ledger), must open without complaint,
// with the template's chart and journals and amounts in whole francs; and on a
// small book kept in the system's own journals and accounts, the SIG journal
// written from the system's conf.xml must close every income-statement
// account, leaving the net result alone in 131 (profit) or 139 (loss).
#include <map>
#include <ostream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "core/talReferentiel.h"
#include "core/talSystem.h"
#include "document/talAccount.h"
#include "document/talAccounting.h"
#include "document/talAccountingHost.h"
#include "document/talDocumentLoading.h"
#include "document/talFileFormat.h"
#include "document/talGrandLivreData.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"
#include "document/talNotesInstances.h"
#include "document/talSIG.h"
#include "document/talWorkingPeriod.h"
#include "startup/talStartup.h"
#include "talFakeAccountingHost.h"
#include "talTestEnv.h"

namespace {

class talNoYearChooser : public talInstanceChooser {
public:
    int chooseYear(const wxString&, const wxString&, const wxArrayString&) override
    {
        ++asked;
        return -1;
    }
    int asked = 0;
};

// One line of the book: journal, day of 2024, account debited, account credited, amount.
struct BookLine {
    const char* journal;
    int month;
    int day;
    const char* debit;
    const char* credit;
    double amount;
};

// One small book per system, in the journals and accounts of its own chart:
// purchases and revenues with a stock change, staff costs and social charges,
// financial charges and income, and HAO charges and income with a disposal.
// staff sets the salaries, and so whether the book ends in a profit or a loss.
std::vector<BookLine> tradingBook(double staff)
{
    return {
        {"Achats", 1, 10, "6011", "4011", 400000},
        {"Achats", 1, 20, "6051", "4011", 25000},
        {"Ventes", 2, 5, "4111", "7011", 1000000},
        {"Opérations diverses", 3, 31, "3111", "6031", 50000},
        {"Opérations diverses", 4, 30, "6611", "422", staff},
        {"Opérations diverses", 4, 30, "6641", "4311", 30000},
        {"Banque", 5, 2, "6711", "5211", 15000},
        {"Banque", 5, 3, "5211", "7721", 5000},
        {"Banque", 5, 10, "831", "5211", 10000},
        {"Banque", 5, 11, "5211", "841", 8000},
        {"Opérations diverses", 5, 20, "812", "2441", 60000},
        {"Opérations diverses", 5, 20, "4852", "822", 70000},
        {"Opérations diverses", 6, 1, "891", "441", 50000},
    };
}

// Cash basis: receipts and payments of the cash box and the bank, then the
// stock change, the depreciation and a disposal.
std::vector<BookLine> cashBook(double staff)
{
    return {
        {"Dépenses de caisse", 1, 10, "6011", "5711", 400000},
        {"Dépenses de banque", 1, 31, "6222", "5211", 120000},
        {"Recettes de caisse", 2, 5, "5711", "7011", 1000000},
        {"Dépenses de banque", 4, 30, "6611", "5211", staff},
        {"Dépenses de banque", 4, 30, "6411", "5211", 30000},
        {"Dépenses de banque", 5, 2, "6711", "5211", 15000},
        {"Recettes de banque", 5, 3, "5211", "7721", 5000},
        {"Recettes de banque", 5, 20, "5211", "822", 70000},
        {"Opérations diverses", 5, 31, "3111", "6031", 50000},
        {"Opérations diverses", 5, 31, "6813", "2845", 50000},
        {"Opérations diverses", 5, 31, "812", "2441", 60000},
    };
}

// An association: members' dues and gifts, purchases paid by bank.
std::vector<BookLine> associationBook(double staff)
{
    return {
        {"Achats", 1, 10, "6011", "4011", 400000},
        {"Revenus", 1, 15, "5211", "701", 1000000},
        {"Banque", 1, 20, "4011", "5211", 400000},
        {"Revenus", 2, 10, "571", "7041", 200000},
        {"Opérations diverses", 3, 31, "311", "6031", 50000},
        {"Opérations diverses", 4, 30, "6611", "422", staff},
        {"Opérations diverses", 4, 30, "6641", "4311", 30000},
        {"Banque", 5, 2, "6712", "5211", 15000},
        {"Banque", 5, 3, "5211", "7712", 5000},
        {"Banque", 5, 10, "831", "5211", 10000},
        {"Caisse", 5, 11, "571", "841", 8000},
        {"Opérations diverses", 5, 20, "812", "2441", 60000},
        {"Opérations diverses", 5, 20, "4852", "822", 70000},
    };
}

// A development project: funds of two funders and of the State received, the
// fonds d'administration consumed, the project's charges.
std::vector<BookLine> projectBook(double staff)
{
    return {
        {"Fonds bailleur A", 1, 5, "5211", "4621", 1500000},
        {"Fonds bailleur B", 1, 6, "5211", "1622", 500000},
        {"Achats", 1, 10, "6011", "4011", 400000},
        {"Fonds d'administration", 1, 31, "4621", "702", 1000000},
        {"Fonds de contrepartie État", 2, 1, "5211", "163", 300000},
        {"Opérations diverses", 4, 30, "6611", "422", staff},
        {"Opérations diverses", 4, 30, "6641", "4311", 30000},
        {"Banque", 5, 2, "6712", "5211", 15000},
        {"Caisse", 5, 11, "571", "841", 8000},
        {"Opérations diverses", 5, 20, "812", "2441", 60000},
        {"Opérations diverses", 5, 20, "4852", "822", 70000},
    };
}

bool isIncomeStatement(const wxString& number)
{
    return number.StartsWith("6") || number.StartsWith("7") || number.StartsWith("8");
}

// The book's result as the SIG should find it: the signed sum (debit positive)
// of its income-statement lines, so a loss is positive.
double netOf(const std::vector<BookLine>& book)
{
    double net = 0;
    for (const BookLine& line : book) {
        if (isIncomeStatement(line.debit))
            net += line.amount;
        if (isIncomeStatement(line.credit))
            net -= line.amount;
    }
    return net;
}

void collectNumbers(const wxXmlNode* parent, std::map<wxString, wxString>& titles)
{
    for (wxXmlNode* n = parent ? parent->GetChildren() : nullptr; n; n = n->GetNext())
        if (n->GetType() == wxXML_ELEMENT_NODE && n->GetName() == "compt") {
            titles[n->GetAttribute("num", wxString())] = n->GetAttribute("nom", wxString());
            collectNumbers(n, titles);
        }
}

// Records at error or warning level, one per line, for failure messages.
wxString complaints(const talTestLog& log)
{
    wxString out;
    for (const talLogRecord& r : log.records())
        if (r.level <= wxLOG_Warning)
            out << (r.level == wxLOG_Warning ? "warning: " : "error: ") << r.text << "\n";
    return out;
}

struct SystemCase {
    const char* plan;
    const char* model;
    std::vector<BookLine> (*book)(double staff);
};

void PrintTo(const SystemCase& c, std::ostream* os) { *os << c.model; }

class talTemplateOpenTest : public talTestFixture, public ::testing::WithParamInterface<SystemCase> {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talResetCopiedArticle();
        initReferentiels();
        updatePlanLegaux();
    }
    void TearDown() override
    {
        accounting.reset();
        host.reset();
        fso.reset();
        talResetCopiedArticle();
        talTestFixture::TearDown();
    }

    // New-document route: the system chosen from the catalogue, its template
    // written as a ".talx"; then the main window's opening (talFrame::initialize).
    void createAndOpen()
    {
        const SystemCase& c = GetParam();
        talCurrentSystem = talSystem(c.plan, c.model);
        ASSERT_FALSE(talCurrentSystem.getTemplateDir().empty()) << "not in the catalogue";
        const wxString templatePath = talNewDocumentTemplatePath(talCurrentSystem);
        const wxString path = tempDir() + "/livre.talx";
        // talWriteNewDocument: the template completed as opening completes it, then written.
        ASSERT_TRUE(talWriteNewDocument(templatePath, path)) << complaints(log());

        // Opening resets the system from the document itself.
        talCurrentSystem = talSystem();
        accounting.reset();
        fso = std::make_unique<talFileFormat>();
        host = std::make_unique<talFakeHost>();
        titles.clear();
        ASSERT_TRUE(fso->openFile(path)) << complaints(log());
        talLoadedDocument loaded;
        ASSERT_TRUE(talLoadDocumentData(*fso, chooser, loaded)) << complaints(log());
        EXPECT_FALSE(loaded.modified) << "a new document opens as the program saved it";
        ASSERT_NE(loaded.plan, nullptr);
        ASSERT_NE(loaded.balances, nullptr);
        host->plan = loaded.plan;
        host->balances = loaded.balances;
        collectNumbers(loaded.plan, titles);

        talUserLimitDate = talToday();
        talUserLimitDate.ResetTime();
        accounting = std::make_unique<talAccounting>(false, fso.get(), host.get());
        accounting->resetGL();
        talComputeExoYears(talUserLimitDate, accounting->getBalanceDate());
        accounting->display();
        accounting->setup();
    }

    talJournalPage* page(const wxString& name)
    {
        for (talJournalPage* p : accounting->getJournal()->getPages())
            if (p->getStoredName() == name)
                return p;
        return nullptr;
    }

    // Each line of the book as one validated entry of its journal, as the voucher form records it.
    void record(const std::vector<BookLine>& book)
    {
        for (const BookLine& line : book) {
            const wxString journal = wxString::FromUTF8(line.journal);
            talJournalPage* target = page(journal);
            ASSERT_NE(target, nullptr) << journal;
            ASSERT_TRUE(titles.count(line.debit) && titles.count(line.credit))
                << line.debit << " or " << line.credit << " not in the chart";
            talArticle entry(-1, journal, wxString(), wxString());
            entry.setValueDate(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(line.day),
                                          static_cast<wxDateTime::Month>(line.month - 1), 2024));
            entry.setDescription(wxString::Format("%s %s", line.debit, line.credit));
            entry.setValidated(true);
            const wxString amount = wxString::Format("%.15g", line.amount);
            entry.add(talMouvement(-1, TAL_MVT_DEBIT, line.debit, amount, "", "", "", wxArrayString(), wxDateTime()));
            entry.add(talMouvement(-1, TAL_MVT_CREDIT, line.credit, amount, "", "", "", wxArrayString(), wxDateTime()));
            ASSERT_TRUE(target->insertArticle(entry, false));
        }
        accounting->setShouldUpdate();
    }

    // Balances (debit positive) of the current fiscal year, as posted.
    std::map<wxString, double> balances()
    {
        std::map<wxString, double> out;
        std::vector<talAccountArray>& years = accounting->getGrandLivre()->getAccounts();
        if (years.empty())
            return out;
        for (const talAccount* account : years[0])
            out[account->getNumber()] += account->getSoldeAsDouble(0, wxArrayString());
        return out;
    }

    // The controller goes before the document and the window it points to.
    std::unique_ptr<talFileFormat> fso;
    std::unique_ptr<talFakeHost> host;
    talNoYearChooser chooser;
    std::unique_ptr<talAccounting> accounting;
    std::map<wxString, wxString> titles;
};

TEST_P(talTemplateOpenTest, NewDocumentOpensWithoutComplaint)
{
    ASSERT_NO_FATAL_FAILURE(createAndOpen());
    EXPECT_EQ(complaints(log()), "");
    EXPECT_TRUE(host->questions.empty());
    EXPECT_EQ(chooser.asked, 0);

    // The system is the one the document names, with its configuration.
    EXPECT_EQ(talCurrentSystem.getPlanCode(), GetParam().plan);
    EXPECT_EQ(talCurrentSystem.getModelCode(), GetParam().model);
    EXPECT_TRUE(fso->getFunc().IsOk());
    ASSERT_NE(accounting->getSIG()->getDefinition(), nullptr);
    // The chart and the journals are the template's, titles and names with their
    // accents; the SIG journal is added beside the system's own journals.
    wxXmlDocument source;
    ASSERT_TRUE(source.Load(talNewDocumentTemplatePath(talCurrentSystem)));
    wxXmlNode* exercice = source.GetRoot()->GetChildren();
    std::map<wxString, wxString> sourceTitles;
    wxArrayString sourceJournals;
    for (wxXmlNode* n = exercice->GetChildren(); n; n = n->GetNext()) {
        if (n->GetName() == "plan_comptable")
            collectNumbers(n, sourceTitles);
        if (n->GetName() == "livre_journal")
            for (wxXmlNode* j = n->GetChildren(); j; j = j->GetNext())
                if (j->GetType() == wxXML_ELEMENT_NODE)
                    sourceJournals.Add(j->GetAttribute("nom", wxString()));
    }
    EXPECT_GT(titles.size(), 1000u);
    EXPECT_TRUE(titles == sourceTitles);
    EXPECT_EQ(accounting->getJournal()->getJrnNameList(false), sourceJournals);
    EXPECT_NE(accounting->getSigJrn(), nullptr);
    // Whole francs: amounts are kept and shown without decimals.
    EXPECT_EQ(talPrecisionDecimale, 0);
    EXPECT_EQ(talPrintDouble(1250000.0, -1, 'g', true), "1250000");
    // A new book holds no posted amount.
    accounting->initJournal(true);
    for (const auto& [number, value] : balances())
        EXPECT_DOUBLE_EQ(value, 0) << number;
    EXPECT_EQ(complaints(log()), "");
}

struct BookCase {
    const char* title;
    double staff;
    const char* result;   // where the net result ends
    const char* other;    // the result account that stays empty
};

TEST_P(talTemplateOpenTest, SIGJournalLeavesOnlyTheNetResult)
{
    const std::vector<BookCase> cases = {
        {"profit", 200000, "131", "139"},
        {"loss", 900000, "139", "131"},
    };
    for (const BookCase& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_NO_FATAL_FAILURE(createAndOpen());
        const std::vector<BookLine> book = GetParam().book(c.staff);
        const double net = netOf(book);
        ASSERT_EQ(net > 0, wxString(c.result) == "139") << "the book must make a " << c.title;
        ASSERT_NO_FATAL_FAILURE(record(book));

        // Posted, the book's income-statement accounts hold its result.
        accounting->initJournal(true);
        double posted = 0;
        for (const auto& [number, value] : balances())
            if (isIncomeStatement(number))
                posted += value;
        EXPECT_NEAR(posted, net, 1e-6);

        accounting->writeSIG();
        talJournalPage* sig = accounting->getSigJrn();
        ASSERT_NE(sig, nullptr);
        ASSERT_NE(accounting->getSIG()->getDefinition(), nullptr);
        // The book moves every level of the cascade: one closing entry per article of the definition.
        std::vector<wxString> refs, descriptions;
        for (wxXmlNode* article = accounting->getSIG()->getDefinition()->GetChildren(); article;
             article = article->GetNext())
            if (article->GetType() == wxXML_ELEMENT_NODE && article->GetName() == "article")
                refs.push_back(article->GetAttribute("ref", wxString()));
        for (const auto& entry : sig->getData().getArticles()) {
            descriptions.push_back(entry->getDescription());
            double debit = 0, credit = 0;
            for (const auto& line : entry->getMouvements()) {
                double value = 0;
                EXPECT_TRUE(line->getValue().ToCDouble(&value)) << line->getValue();
                (line->getType() == TAL_MVT_DEBIT ? debit : credit) += value;
            }
            EXPECT_NEAR(debit, credit, 1e-6) << entry->getDescription();
            EXPECT_TRUE(entry->getValueDate().IsSameDate(talToday())) << entry->getDescription();
        }
        EXPECT_EQ(descriptions, refs);

        // Posted again to the closing date: only the result is left.
        accounting->initJournal(true);
        const std::map<wxString, double> closed = balances();
        for (const auto& [number, value] : closed) {
            if (isIncomeStatement(number)) {
                EXPECT_NEAR(value, 0, 1e-6) << number << " not closed";
            }
        }
        for (const char* intermediate : {"132", "133", "134", "135", "136", "137", "138"}) {
            auto it = closed.find(intermediate);
            EXPECT_NEAR(it == closed.end() ? 0 : it->second, 0, 1e-6) << intermediate << " left open";
        }
        // Debit positive: a profit is a credit balance of 131, a loss a debit balance of 139.
        auto result = closed.find(c.result);
        ASSERT_NE(result, closed.end()) << c.result;
        EXPECT_NEAR(result->second, net, 1e-6);
        auto other = closed.find(c.other);
        EXPECT_NEAR(other == closed.end() ? 0 : other->second, 0, 1e-6) << c.other;
        EXPECT_TRUE(talUserLimitDate.IsSameDate(talToday()));
        EXPECT_EQ(complaints(log()), "");
        log().clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, talTemplateOpenTest,
                         ::testing::Values(SystemCase{"SYSCOHADA2017_CG", "SYSCOHADA2017_SN", tradingBook},
                                           SystemCase{"SYSCOHADA2017_CG", "SYSCOHADA2017_SMT", cashBook},
                                           SystemCase{"SYCEBNL_CG", "SYCEBNL_AOP", associationBook},
                                           SystemCase{"SYCEBNL_CG", "SYCEBNL_PDA", projectBook}),
                         [](const ::testing::TestParamInfo<SystemCase>& info) {
                             return std::string(info.param.model);
                         });

}  // namespace
