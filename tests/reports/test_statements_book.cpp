// The financial statements of a book checked by hand (statements-book.xml with
// the rules of statements-rules.xml): opening balance on 31 December 2023, then
// in 2024 purchases, sales, a transfer 2311 -> 2321, a revaluation, an
// acquisition, the disposal of a lorry with its gain, a loan, provisions allowed
// and reversed and the year's depreciation.
#include <algorithm>

#include <wx/ffile.h>
#include <wx/intl.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <gtest/gtest.h>

#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "reports/talReferenceManager.h"
#include "reports/talReportingData.h"
#include "talLedgerKit.h"
#include "talReportBook.h"
#include "talTestEnv.h"

using talLedgerKit::day;

namespace {

class talStatementsBookTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        ASSERT_TRUE(book.open(talTestDataPath("reports/statements-book.xml")));
        talCurrentSystem = talSystem("SYSCOHADA2017_CG", "SYSCOHADA2017_SN");
        talAppName = "TALLIRO";
        ASSERT_TRUE(rules.getFunc().Load(talTestDataPath("reports/statements-rules.xml")));
        book.post(day(1, wxDateTime::Jan, 2024), day(31, wxDateTime::Dec, 2024));
        ASSERT_TRUE(engine.init(&rules, &book.ledger(), false));
    }

    // The rule element of that reference.
    wxXmlNode* element(const wxString& ref)
    {
        for (wxXmlNode* table = findChild(rules.getFunc().GetRoot()->GetChildren(), "references")->GetChildren(); table;
             table = table->GetNext())
            for (wxXmlNode* e = table->GetChildren(); e; e = e->GetNext())
                if (e->GetAttribute("ref") == ref)
                    return e;
        return nullptr;
    }

    static wxXmlNode* findChild(wxXmlNode* parent, const wxString& name)
    {
        for (wxXmlNode* c = parent->GetChildren(); c; c = c->GetNext())
            if (c->GetName() == name)
                return c;
        return nullptr;
    }

    talReportBook book;
    talFileFormat rules;
    talReferenceManager engine;
};

wxString readUtf8(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    file.ReadAll(&text, wxConvUTF8);
    return text;
}

}  // namespace

TEST_F(talStatementsBookTest, LinesAndAnnexesOfTheHandCheckedBook)
{
    engine.generate(false);
    ASSERT_EQ(talExoYears.size(), 2u);

    struct Line {
        const char* ref;
        int year;
        double gross, dep, uses, sources;
    };
    const Line lines[] = {
        {"AI", 0, 14400000, -2700000, 14400000, 0},
        {"AI", 1, 15000000, -3200000, 15000000, 0},
        {"BA", 0, 1000000, 0, 1000000, 0},
        {"BI", 0, 1000000, 0, 1000000, 0},
        {"BS", 0, 7000000, 0, 7000000, 0},
        {"BZ", 0, 23400000, -2700000, 23400000, 0},
        {"BZ", 1, 20000000, -3200000, 20000000, 0},
        {"CA", 0, -15000000, 0, 0, -15000000},
        {"CE", 0, -600000, 0, 0, -600000},
        {"CJ", 0, -1400000, 0, 0, -1400000},
        {"DA", 0, -1900000, 0, 0, -1900000},
        {"DC", 0, -500000, 0, 0, -500000},
        {"DJ", 0, -500000, 0, 0, -500000},
        {"DH", 0, -800000, 0, 0, -800000},
        {"DZ", 0, -20700000, 0, 0, -20700000},
        {"DZ", 1, -16800000, 0, 0, -16800000},
        {"control", 0, 0, -2700000, 23400000, -20700000},
        {"XA", 0, -2000000, 0, 0, -2000000},
        {"XI", 0, -1400000, 0, 0, -1400000},
        {"XI", 1, 0, 0, 0, 0},
        {"CAFG", 0, -2000000, 0, 0, -2000000},
        {"VXI", 0, -1400000, 0, 0, -1400000},
        {"FA", 0, 0, 0, 0, -2000000},
        {"FG", 0, 0, 0, 1400000, 0},
        {"FN", 0, 0, 0, 0, 0},
        {"FO", 0, 0, 0, 0, -500000},
        {"ZG", 0, 0, 0, 1400000, -2500000},
    };
    for (const Line& l : lines) {
        const wxString name = wxString::Format("%s year %d", l.ref, l.year);
        EXPECT_DOUBLE_EQ(engine.getBrutByReference(l.ref, l.year), l.gross) << name;
        EXPECT_DOUBLE_EQ(engine.getAmortByReference(l.ref, l.year), l.dep) << name;
        EXPECT_DOUBLE_EQ(engine.getEmploisByReference(l.ref, l.year), l.uses) << name;
        EXPECT_DOUBLE_EQ(engine.getRessourcesByReference(l.ref, l.year), l.sources) << name;
    }
    const wxArrayString none;
    const auto marge = std::find_if(engine.getReferences().begin(), engine.getReferences().end(),
                                    [](const talReference& r) { return r.ref() == "MARGE"; });
    ASSERT_NE(marge, engine.getReferences().end());
    EXPECT_EQ(marge->printRatio(0, none), "40.00 %");

    struct Immo {
        const char* ref;
        double opening, aug1, aug2, aug3, dim1, dim2, closing;
    };
    const Immo immos[] = {
        {"IMM231", 10000000, 0, 0, 0, 0, 1000000, 9000000},      // transferred out
        {"IMM232", 0, 0, 1000000, 0, 0, 0, 1000000},             // transferred in
        {"IMM244", 3000000, 800000, 0, 600000, 0, 0, 4400000},   // bought, revalued
        {"IMM245", 2000000, 0, 0, 0, 2000000, 0, 0},             // sold
        {"IMMTOT", 15000000, 800000, 1000000, 600000, 2000000, 1000000, 14400000},
    };
    ASSERT_EQ(engine.getImmoLines().size(), std::size(immos));
    for (std::size_t i = 0; i < std::size(immos); ++i) {
        const talAnnexeImmoLine& l = engine.getImmoLines()[i];
        const Immo& e = immos[i];
        EXPECT_EQ(l.getRef(), e.ref);
        EXPECT_DOUBLE_EQ(l.getOuverture(), e.opening) << e.ref;
        EXPECT_DOUBLE_EQ(l.getAug1(), e.aug1) << e.ref;
        EXPECT_DOUBLE_EQ(l.getAug2(), e.aug2) << e.ref;
        EXPECT_DOUBLE_EQ(l.getAug3(), e.aug3) << e.ref;
        EXPECT_DOUBLE_EQ(l.getDim1(), e.dim1) << e.ref;
        EXPECT_DOUBLE_EQ(l.getDim2(), e.dim2) << e.ref;
        EXPECT_DOUBLE_EQ(l.getCloture(), e.closing) << e.ref;
    }

    struct Amort {
        const char* ref;
        double opening, allowance, reversal, closing;
    };
    const Amort amorts[] = {
        {"AM283", 2000000, 500000, 0, 2500000},
        {"AM284", 1200000, 200000, 1200000, 200000},  // the lorry's depreciation written back
        {"AMTOT", 3200000, 700000, 1200000, 2700000},
    };
    ASSERT_EQ(engine.getAmortLines().size(), std::size(amorts));
    for (std::size_t i = 0; i < std::size(amorts); ++i) {
        const talAnnexeAmortLine& l = engine.getAmortLines()[i];
        EXPECT_DOUBLE_EQ(l.getOuverture(), amorts[i].opening) << amorts[i].ref;
        EXPECT_DOUBLE_EQ(l.getDotation(), amorts[i].allowance) << amorts[i].ref;
        EXPECT_DOUBLE_EQ(l.getReprise(), amorts[i].reversal) << amorts[i].ref;
        EXPECT_DOUBLE_EQ(l.getCloture(), amorts[i].closing) << amorts[i].ref;
    }

    ASSERT_EQ(engine.getProvLines().size(), 2u);
    const talAnnexeProvLine& litiges = engine.getProvLines()[0];
    EXPECT_DOUBLE_EQ(litiges.getOuverture(), 400000);
    EXPECT_DOUBLE_EQ(litiges.getDotationExp(), 150000);
    EXPECT_DOUBLE_EQ(litiges.getDotationFin(), 50000);
    EXPECT_DOUBLE_EQ(litiges.getRepriseExp(), 100000);
    EXPECT_DOUBLE_EQ(litiges.getCloture(), 500000);
    // A type other than "fin" or "hao" exactly is an operating provision.
    EXPECT_DOUBLE_EQ(engine.getProvLines()[1].getDotationExp(), 50000);
    EXPECT_DOUBLE_EQ(engine.getProvLines()[1].getDotationFin(), 0);

    struct Disposal {
        const char* ref;
        double gross, dep, vnc, price, gain;
    };
    const Disposal disposals[] = {
        // The transfer out of 2311 is no disposal: only the lorry left the books.
        {"CESS", 2000000, 1200000, 800000, 1000000, 200000},
        {"CESS24", 2000000, 1200000, 800000, 1000000, 200000},
        {"CESSAUTRES", 0, 0, 0, 0, 0},
    };
    ASSERT_EQ(engine.getPMVCLines().size(), std::size(disposals));
    for (std::size_t i = 0; i < std::size(disposals); ++i) {
        const talAnnexePMVCLine& l = engine.getPMVCLines()[i];
        const Disposal& e = disposals[i];
        EXPECT_DOUBLE_EQ(l.getBrut(), e.gross) << e.ref;
        EXPECT_DOUBLE_EQ(l.getAmort(), e.dep) << e.ref;
        EXPECT_DOUBLE_EQ(l.getVNC(), e.vnc) << e.ref;
        EXPECT_DOUBLE_EQ(l.getPrix(), e.price) << e.ref;
        EXPECT_DOUBLE_EQ(l.getPMValue(), e.gain) << e.ref;
    }
    EXPECT_EQ(engine.getPMVCLines()[2].printPMValue(none), "");

    EXPECT_TRUE(log().empty()) << log().texts().front();
    EXPECT_TRUE(engine.integriteBilan());
    EXPECT_TRUE(log().empty()) << log().texts().front();
}

TEST_F(talStatementsBookTest, AnAlteredRuleUnbalancesTheCheck)
{
    // The suppliers of fixed assets read from a wrong account.
    element("DH")->GetChildren()->DeleteAttribute("num");
    element("DH")->GetChildren()->AddAttribute("num", "482");
    EXPECT_FALSE(engine.integriteBilan());
    EXPECT_EQ(log().texts(), std::vector<wxString>{"Actif: 20700000 Passif: 19900000"});
    EXPECT_TRUE(log().has("Actif: 20700000 Passif: 19900000", wxLOG_Message));
}

TEST_F(talStatementsBookTest, MissingRulesNeverPassTheCheck)
{
    wxXmlNode* assets = element("BZ");
    assets->DeleteAttribute("ref");
    assets->AddAttribute("ref", "TOTAL_ACTIF");
    ASSERT_TRUE(engine.init(&rules, &book.ledger(), false));
    EXPECT_FALSE(engine.integriteBilan());
    EXPECT_TRUE(log().has(wxString::FromUTF8("Contrôle du bilan impossible : les règles des états financiers n'ont pas "
                                             "de ligne BZ (total de l'actif)."),
                          wxLOG_Error));

    talCurrentSystem = talSystem("SYSCOHADA2017_CG", "SYCEBNL_AOP");
    log().clear();
    EXPECT_FALSE(engine.init(&rules, &book.ledger(), false));
    EXPECT_FALSE(engine.integriteBilan());
    EXPECT_TRUE(log().has(wxString::FromUTF8("Contrôle du bilan impossible : ce système comptable n'a pas de règles "
                                             "d'états financiers."),
                          wxLOG_Error));
}

TEST_F(talStatementsBookTest, ReportingTreeEqualsItsGoldenFile)
{
    talScopedLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok());
    wxXmlDocument doc;
    doc.SetRoot(talExportReporting(engine).release());
    wxString text;
    wxStringOutputStream out(&text, wxConvUTF8);
    ASSERT_TRUE(doc.Save(out, 2));
    EXPECT_EQ(text, readUtf8(talTestDataPath("reports/statements-book-xbrl.xml")));
}

TEST_F(talStatementsBookTest, TextFormFillsTheKeysInCNotation)
{
    talScopedLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok());
    engine.generate(false);
    wxString text = "<c>__bz.net__</c><c>__dz.net_killo__</c><c>__bz.variation__</c><c>__marge.ratio__</c>"
                    "<c>__fn.emplois__</c><c>__BZ.net__</c><c>__zz.net__</c><c>___ca.brut__</c>"
                    "<c>__imm244.augmentation3__</c><c>__cess.pmvalue__</c><c>__pr19.dotation_fin__</c>";
    talFillReportingKeys(engine, text);
    EXPECT_EQ(text, "<c>20700000.00</c><c>20700.00</c><c>23.21</c><c>40.00 %</c>"
                    "<c>0</c><c>__BZ.net__</c><c>__zz.net__</c><c>_15000000.00</c>"
                    "<c>600000.00</c><c>200000.00</c><c>50000.00</c>");
}
