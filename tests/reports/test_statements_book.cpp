// The financial statements of a book checked by hand (statements-book.xml with
// the rules of statements-rules.xml): opening balance on 31 December 2023, then
// in 2024 purchases, sales, a transfer 2311 -> 2321, a revaluation, an
// acquisition, the disposal of a lorry with its gain, a loan, provisions allowed
// and reversed and the year's depreciation.
#include <algorithm>
#include <initializer_list>
#include <memory>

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

// Each test starts from the same state: the hand-checked book opened and posted for 2024, the
// accounting system and application name set, the rules loaded, and the engine initialised over
// those rules and the book's ledger. A test can then edit the loaded rules through element() and
// rerun init or the checks.
class talStatementsBookTest : public talTestFixture {
protected:
    // The order matters. The book is posted before init, so the engine is handed the posted
    // ledger. The globals are set before init runs. Each ASSERT stops SetUp at the first file that
    // fails to load.
    void SetUp() override
    {
        talTestFixture::SetUp();
        ASSERT_TRUE(book.open(talTestDataPath("reports/statements-book.xml")));
        talCurrentSystem = talSystem("SYSCOHADA2017_CG", "SYSCOHADA2017_SN");
        talAppName = "TALLIRO";
        ASSERT_TRUE(rules.getFunc().Load(talTestDataPath("reports/statements-rules.xml")));
        // Posting the 2024 year over the opening balance of 31 December 2023 gives the two years
        // that the first test asserts on.
        book.post(day(1, wxDateTime::Jan, 2024), day(31, wxDateTime::Dec, 2024));
        ASSERT_TRUE(engine.init(&rules, &book.ledger(), false));
    }

    // The rule element of that reference.
    wxXmlNode* element(const wxString& ref)
    {
        // This searches two levels under the rules' "references" child: each table, then each
        // element in it. It returns the first element, in document order, whose ref matches, or
        // null. The pointer points into the rules document the engine was given, so an edit
        // through it changes the engine's rules.
        for (wxXmlNode* table = findChild(rules.getFunc().GetRoot()->GetChildren(), "references")->GetChildren(); table;
             table = table->GetNext())
            for (wxXmlNode* e = table->GetChildren(); e; e = e->GetNext())
                if (e->GetAttribute("ref") == ref)
                    return e;
        return nullptr;
    }

    // Only direct children are searched. The first one with that name wins.
    static wxXmlNode* findChild(wxXmlNode* parent, const wxString& name)
    {
        for (wxXmlNode* c = parent->GetChildren(); c; c = c->GetNext())
            if (c->GetName() == name)
                return c;
        return nullptr;
    }

    // The members are destroyed in reverse order. The engine, which holds the rules and ledger it
    // was given at init, therefore goes before them.
    talReportBook book;
    talFileFormat rules;
    talReferenceManager engine;
};

// The file is read in binary and decoded as UTF-8, so its line endings reach the golden comparison
// unchanged.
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
    // Year 0 is 2024 and year 1 the opening year. AI's gross is 15000000 at the opening (year 1)
    // and 14400000 after the year's movements (year 0).
    ASSERT_EQ(talExoYears.size(), 2u);

    // Each row gives the four figures the engine returns for one reference and year: gross,
    // depreciation, uses and sources.
    struct Line {
        const char* ref;
        int year;
        double gross, dep, uses, sources;
    };
    // Passive lines carry negative amounts. BZ nets to 23400000 - 2700000 = 20700000, which
    // matches DZ's -20700000. The "control" row sums to zero: 23400000 - 2700000 - 20700000 = 0.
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
    // Each row checks all four lookups. Its name, such as "BZ year 0", labels any failure.
    for (const Line& l : lines) {
        const wxString name = wxString::Format("%s year %d", l.ref, l.year);
        EXPECT_DOUBLE_EQ(engine.getBrutByReference(l.ref, l.year), l.gross) << name;
        EXPECT_DOUBLE_EQ(engine.getAmortByReference(l.ref, l.year), l.dep) << name;
        EXPECT_DOUBLE_EQ(engine.getEmploisByReference(l.ref, l.year), l.uses) << name;
        EXPECT_DOUBLE_EQ(engine.getRessourcesByReference(l.ref, l.year), l.sources) << name;
    }
    const wxArrayString none;
    // The ratio line is found by its ref among the engine's references. The ASSERT keeps an
    // unfound line from being dereferenced.
    const auto marge = std::find_if(engine.getReferences().begin(), engine.getReferences().end(),
                                    [](const talReference& r) { return r.getRef() == "MARGE"; });
    ASSERT_NE(marge, engine.getReferences().end());
    EXPECT_EQ(marge->printRatio(0, none), "40.00 %");
    // An annex figure as the statements show it: two decimals, nothing for zero.
    const auto shown = [](double value) { return value == 0 ? wxString() : wxString::Format("%.2f", value); };

    // On each row the closing equals the opening plus the three increases less the two decreases.
    // For IMM244 that is 3000000 + 800000 + 600000 = 4400000. IMMTOT adds the rows: 15000000 +
    // 2400000 - 3000000 = 14400000, which is AI's year-0 gross.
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
    // The size is asserted first so the index below stays in range. Lines are compared in the
    // order the engine lists them.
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
        // The closing is compared as printed, so IMM245's closing of 0 must print as an empty
        // string.
        EXPECT_EQ(l.printBrutCloture(none), shown(e.closing)) << e.ref;
    }

    // Closing is opening plus allowance less reversal. For AM284 that is 1200000 + 200000 -
    // 1200000 = 200000. AMTOT closes at 2700000, matching AI's year-0 depreciation.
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
        EXPECT_EQ(l.printCloture(none), shown(amorts[i].closing)) << amorts[i].ref;
    }

    // The litiges line closes at 400000 + 150000 + 50000 - 100000 = 500000. A nonzero closing
    // prints with two decimals.
    ASSERT_EQ(engine.getProvLines().size(), 2u);
    const talAnnexeProvLine& litiges = engine.getProvLines()[0];
    EXPECT_DOUBLE_EQ(litiges.getOuverture(), 400000);
    EXPECT_DOUBLE_EQ(litiges.getDotationExp(), 150000);
    EXPECT_DOUBLE_EQ(litiges.getDotationFin(), 50000);
    EXPECT_DOUBLE_EQ(litiges.getRepriseExp(), 100000);
    EXPECT_EQ(litiges.printCloture(none), "500000.00");
    // A type other than "fin" or "hao" exactly is an operating provision.
    EXPECT_DOUBLE_EQ(engine.getProvLines()[1].getDotationExp(), 50000);
    EXPECT_DOUBLE_EQ(engine.getProvLines()[1].getDotationFin(), 0);

    // The book value is gross less depreciation: 2000000 - 1200000 = 800000. The gain is the price
    // less that value: 1000000 - 800000 = 200000.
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
        EXPECT_EQ(l.printVNC(none), shown(e.vnc)) << e.ref;
        EXPECT_DOUBLE_EQ(l.getPrix(), e.price) << e.ref;
        EXPECT_EQ(l.printPMValue(none), shown(e.gain)) << e.ref;
    }

    // gtest evaluates the streamed text only when the expectation fails, so front() is only read
    // on a non-empty log.
    EXPECT_TRUE(log().empty()) << log().texts().front();
    // The balance-sheet check must pass and must also log nothing.
    EXPECT_TRUE(engine.integriteBilan());
    EXPECT_TRUE(log().empty()) << log().texts().front();
}

TEST_F(talStatementsBookTest, AnAlteredRuleUnbalancesTheCheck)
{
    // The suppliers of fixed assets read from a wrong account.
    element("DH")->GetChildren()->DeleteAttribute("num");
    // The old attribute is deleted first, so the element keeps a single num attribute rather than
    // two.
    element("DH")->GetChildren()->AddAttribute("num", "482");
    // No init runs between the edit and the check. The test expects the check to see the edited
    // rule as it stands.
    EXPECT_FALSE(engine.integriteBilan());
    // In the words of the statements page.
    const wxString said = wxString::FromUTF8(
        "Exercice 2024 : Le total de l'actif (BZ) et celui du passif (DZ) ne concordent pas : BZ 20700000.00, DZ "
        "19900000.00, écart 800000.00. Aucun compte du livre n'explique cet écart à lui seul : les règles des états du "
        "programme sont peut-être en cause, signalez-le.");
    // This is exactly one message. DZ falls from 20700000 to 19900000, an 800000 gap, which is
    // DH's amount in the first test.
    EXPECT_EQ(log().texts(), std::vector<wxString>{said});
    // The text is logged at message level, not as an error.
    EXPECT_TRUE(log().has(said, wxLOG_Message));
}

TEST_F(talStatementsBookTest, MissingRulesNeverPassTheCheck)
{
    // With BZ renamed, init still succeeds, but the check has no asset total to read and reports
    // an error.
    wxXmlNode* assets = element("BZ");
    assets->DeleteAttribute("ref");
    assets->AddAttribute("ref", "TOTAL_ACTIF");
    ASSERT_TRUE(engine.init(&rules, &book.ledger(), false));
    EXPECT_FALSE(engine.integriteBilan());
    EXPECT_TRUE(log().has(wxString::FromUTF8("Contrôle du bilan impossible : les règles des états financiers n'ont pas "
                                             "de ligne BZ (total de l'actif)."),
                          wxLOG_Error));

    // The log is cleared so the next has() sees only this run. Under a system with no rules for
    // the statements, init itself fails and the check refuses.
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
    // Formatting follows the French locale here, so the golden file fixes the output under that
    // locale.
    talScopedLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok());
    wxXmlDocument doc;
    // The exported root is released into the document, which then owns and frees it.
    doc.SetRoot(talExportReporting(engine).release());
    wxString text;
    wxStringOutputStream out(&text, wxConvUTF8);
    // Saving with an indent of 2 must reproduce the golden file's layout byte for byte.
    ASSERT_TRUE(doc.Save(out, 2));
    EXPECT_EQ(text, readUtf8(talTestDataPath("reports/statements-book-xbrl.xml")));
}

TEST_F(talStatementsBookTest, TextFormFillsTheKeysInCNotation)
{
    talScopedLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok());
    engine.generate(false);
    // Every place of a key is filled; a key is written in lower case.
    wxString text = "<c>__bz.net__</c><c>__dz.net_killo__</c><c>__bz.variation__</c><c>__marge.ratio__</c>"
                    "<c>__fn.emplois__</c><c>__BZ.net__</c><c>__zz.net__</c><c>___ca.brut__</c>"
                    "<c>__imm244.augmentation3__</c><c>__cess.pmvalue__</c><c>__pr19.dotation_fin__</c>__bz.net__";
    // Keys are traced through the figures above. __bz.variation__ gives (20700000 - 16800000) /
    // 16800000 = 23.21, where 16800000 is BZ's year-1 net of 20000000 - 3200000. __dz.net_killo__
    // gives DZ's 20700000 in thousands. Passive amounts print positive, as in _15000000.00. A zero
    // prints as "0", not empty. Upper-case and unknown keys stay as written, and the point stays
    // the decimal sign despite the French locale.
    talFillReportingKeys(engine, text);
    EXPECT_EQ(text, "<c>20700000.00</c><c>20700.00</c><c>23.21</c><c>40.00 %</c>"
                    "<c>0</c><c>__BZ.net__</c><c>__zz.net__</c><c>_15000000.00</c>"
                    "<c>600000.00</c><c>200000.00</c><c>50000.00</c>20700000.00");
}

namespace {

using ListLookup = double (talReferenceManager::*)(const wxArrayString&) const;

// The names are added in the order given.
wxArrayString names(std::initializer_list<const char*> refs)
{
    wxArrayString list;
    for (const char* ref : refs)
        list.Add(ref);
    return list;
}

// The configuration's annex section of that name, or null.
wxXmlNode* annexSection(talFileFormat& rules, const wxString& section)
{
    // Two levels are searched: each child of the root, then that child's children. The first
    // section with the name is returned.
    for (wxXmlNode* model = rules.getFunc().GetRoot()->GetChildren(); model; model = model->GetNext())
        for (wxXmlNode* s = model->GetChildren(); s; s = s->GetNext())
            if (s->GetName() == section)
                return s;
    return nullptr;
}

// EXPECT rather than ASSERT is used because the function returns a value. DetachRoot hands the
// root to the unique_ptr, so it outlives the local document. On a parse failure the pointer holds
// whatever DetachRoot returns.
std::unique_ptr<wxXmlNode> parsed(const wxString& text)
{
    wxXmlDocument doc;
    wxStringInputStream in(text);
    EXPECT_TRUE(doc.Load(in)) << text;
    return std::unique_ptr<wxXmlNode>(doc.DetachRoot());
}

// A copy of the node is given to the document, which owns and frees it, so the caller's node is
// untouched. The text lets two nodes be compared as serialised XML.
wxString xmlOf(const wxXmlNode& node)
{
    wxXmlDocument doc;
    doc.SetRoot(new wxXmlNode(node));
    wxString text;
    wxStringOutputStream out(&text, wxConvUTF8);
    doc.Save(out, 2);
    return text;
}

}  // namespace

TEST_F(talStatementsBookTest, AnnexLookupsGiveTheHandCheckedFigures)
{
    engine.generate(false);
    // One name: the value of its line.
    struct Case {
        ListLookup lookup;
        const char* ref;
        double value;
    };
    const Case cases[] = {
        {&talReferenceManager::getImmoOuverture, "IMM231", 10000000},
        {&talReferenceManager::getImmoAug1, "IMM244", 800000},
        {&talReferenceManager::getImmoAug2, "IMM232", 1000000},
        {&talReferenceManager::getImmoAug3, "IMM244", 600000},
        {&talReferenceManager::getImmoDim1, "IMM245", 2000000},
        {&talReferenceManager::getImmoDim2, "IMM231", 1000000},
        {&talReferenceManager::getAmortOuverture, "AM284", 1200000},
        {&talReferenceManager::getAmortDotation, "AM283", 500000},
        {&talReferenceManager::getAmortReprise, "AM284", 1200000},
        {&talReferenceManager::getProvOuverture, "PR19", 400000},
        {&talReferenceManager::getProvDotationExp, "PR19", 150000},
        {&talReferenceManager::getProvDotationFin, "PR19", 50000},
        {&talReferenceManager::getProvDotationHao, "PR19", 0},
        {&talReferenceManager::getProvRepriseExp, "PR19", 100000},
        {&talReferenceManager::getProvRepriseFin, "PR19", 0},
        {&talReferenceManager::getProvRepriseHao, "PR19", 0},
        {&talReferenceManager::getProvDotationExp, "PR194", 50000},   // "FIN" is no financial provision
        {&talReferenceManager::getPmvcBrut, "CESS", 2000000},
        {&talReferenceManager::getPmvcAmort, "CESS24", 1200000},
        {&talReferenceManager::getPmvcPrix, "CESS", 1000000},
    };
    // Each lookup is called through its member pointer with a one-name list.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ((engine.*c.lookup)(names({c.ref})), c.value) << c.ref;
    EXPECT_TRUE(log().empty()) << log().texts().front();

    // Several names: their lines added, in order; an empty list is 0.
    struct ListCase {
        ListLookup lookup;
        wxArrayString refs;
        double value;
    };
    // The list sums follow the annex rows: 10000000 + 3000000 + 2000000 = 15000000, then 500000 +
    // 200000 = 700000, then PR19's 100000 plus PR194's 0.
    const ListCase lists[] = {
        {&talReferenceManager::getImmoOuverture, names({"IMM231", "IMM244", "IMM245"}), 15000000},
        {&talReferenceManager::getAmortDotation, names({"AM283", "AM284"}), 700000},
        {&talReferenceManager::getProvRepriseExp, names({"PR19", "PR194"}), 100000},
        {&talReferenceManager::getPmvcBrut, names({}), 0},
    };
    for (const ListCase& c : lists)
        EXPECT_DOUBLE_EQ((engine.*c.lookup)(c.refs), c.value) << wxJoin(c.refs, ' ');

    // A name no line has gives 0 and is told, each time it is named.
    struct Missing {
        ListLookup lookup;
        const char* told;
    };
    const Missing missing[] = {
        {&talReferenceManager::getImmoAug1, "Référence Immo manquante ZZ"},
        {&talReferenceManager::getAmortReprise, "Référence Amort manquante ZZ"},
        {&talReferenceManager::getProvOuverture, "Référence provision manquante ZZ"},
        {&talReferenceManager::getPmvcPrix, "Référence PMVC manquante ZZ"},
    };
    // The log is cleared before each call, so the counts belong to that call alone. A name given
    // twice is reported twice, with the same text at error level.
    for (const Missing& m : missing) {
        log().clear();
        EXPECT_DOUBLE_EQ((engine.*m.lookup)(names({"ZZ"})), 0);
        EXPECT_EQ(log().texts(), std::vector<wxString>{wxString::FromUTF8(m.told)});
        log().clear();
        EXPECT_DOUBLE_EQ((engine.*m.lookup)(names({"ZZ", "ZZ"})), 0);
        EXPECT_EQ(log().texts().size(), 2u);
        EXPECT_TRUE(log().has(wxString::FromUTF8(m.told), wxLOG_Error));
    }
}

// Elements of one's own at the end of the sections: their accounts are read from
// the ledger and the lines above them added or subtracted; a name no line above
// has, or a node that is no element, is told and adds nothing.
TEST_F(talStatementsBookTest, AnnexLinesReadTheLedgerAndTheLinesAboveThem)
{
    const auto append = [this](const wxString& section, const wxString& text) {
        wxXmlNode* node = annexSection(rules, section);
        ASSERT_NE(node, nullptr) << section;
        // The parsed node is released into the section, which takes ownership. It goes after the
        // section's existing lines.
        node->AddChild(parsed(text).release());
    };
    append("immobilisations", "<element ref=\"X\"><compt num=\"24\"/><sum ref=\"IMM231\"/></element>");
    // A ligne where an element is expected is reported as E266. It still takes a place among the
    // lines, with no ref and zero figures.
    append("immobilisations", "<ligne ref=\"W\"><compt num=\"2\"/></ligne>");
    // Y's price is the ledger's 82 less CESS24's price of 1000000, and the test expects 0.
    append("pmvalues", "<element ref=\"Y\"><compt num=\"82\" type=\"prix\"/><minus ref=\"CESS24\"/></element>");
    // The unknown NOPE is reported and adds nothing, so Z's allowance is account 283's 500000
    // alone.
    append("amortissements", "<element ref=\"Z\"><compt num=\"283\"/><sum ref=\"NOPE\"/></element>");
    // Init runs again so the engine takes the appended nodes before generate.
    ASSERT_TRUE(engine.init(&rules, &book.ledger(), false));
    engine.generate(false);

    // Accounts 244 and 245 with the line IMM231 added.
    const std::vector<talAnnexeImmoLine>& immos = engine.getImmoLines();
    // The count is 7: the five rules lines, X, and the nameless line from the ligne node.
    ASSERT_EQ(immos.size(), 7u);
    const talAnnexeImmoLine& x = immos[5];
    EXPECT_EQ(x.getRef(), "X");
    EXPECT_DOUBLE_EQ(x.getOuverture(), 15000000);
    EXPECT_DOUBLE_EQ(x.getAug1(), 800000);
    EXPECT_DOUBLE_EQ(x.getAug3(), 600000);
    EXPECT_DOUBLE_EQ(x.getDim1(), 2000000);
    // Among the lines added to X, only IMM231 has a second decrease, so X takes its 1000000.
    EXPECT_DOUBLE_EQ(x.getDim2(), 1000000);
    EXPECT_EQ(immos[6].getRef(), "");
    EXPECT_DOUBLE_EQ(immos[6].getOuverture(), 0);
    EXPECT_TRUE(log().has("E266 Noeud element attendu obtenu: ligne", wxLOG_Error));
    // A line without a name gives no key.
    wxString keys = "<c>__.brut_ouverture__</c><c>__x.augmentation3__</c>";
    talFillReportingKeys(engine, keys);
    // X's key is written in lower case and takes IMM244's 600000 through account 244.
    EXPECT_EQ(keys, "<c>__.brut_ouverture__</c><c>600000.00</c>");

    ASSERT_EQ(engine.getPMVCLines().back().getRef(), "Y");
    EXPECT_DOUBLE_EQ(engine.getPMVCLines().back().getPrix(), 0);

    ASSERT_EQ(engine.getAmortLines().back().getRef(), "Z");
    EXPECT_DOUBLE_EQ(engine.getAmortLines().back().getDotation(), 500000);
    EXPECT_TRUE(log().contains(wxString::FromUTF8("Référence Amort manquante NOPE")));
}

// The tree's writers and the workbook's keys give the same values: each key
// holds its line's attribute in C notation, without grouping.
TEST_F(talStatementsBookTest, EachWriterGivesItsKindOfTheReportingTreeAndTheKeysTheSameValues)
{
    talScopedLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok());
    // The tree is taken into a unique_ptr so it is freed at the end of the test.
    const std::unique_ptr<wxXmlNode> tree(talExportReporting(engine).release());
    using Writer = wxXmlNode* (talReferenceManager::*)() const;
    struct Case {
        Writer writer;
        const char* kind;
        const char* ref;
        const char* attribute;
        const char* value;
    };
    const Case cases[] = {
        {&talReferenceManager::exportReferences, "references", "BZ", "net", "20700000.00"},
        {&talReferenceManager::exportImmos, "immobilisations", "IMM244", "augmentation3", "600000.00"},
        {&talReferenceManager::exportAmorts, "amortissements", "AM283", "dotation", "500000.00"},
        {&talReferenceManager::exportPMVCs, "cessions", "CESS", "pmvalue", "200000.00"},
        {&talReferenceManager::exportProvs, "provisions", "PR19", "dotation_fin", "50000.00"},
    };
    wxString keys;
    for (const Case& c : cases)
        keys << "<c>" << genRefKey(c.ref, c.attribute) << "</c>";
    wxString filled = keys;
    talFillReportingKeys(engine, filled);
    wxString expected;
    for (const Case& c : cases)
        expected << "<c>" << c.value << "</c>";
    EXPECT_EQ(filled, expected);

    // The tree's children are expected in the order of the cases. Each writer, called on its own,
    // must give the same XML as its child of the tree.
    const wxXmlNode* kind = tree->GetChildren();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(kind, nullptr);
        ASSERT_EQ(kind->GetName(), c.kind);
        // The writer returns a new node, owned here.
        const std::unique_ptr<wxXmlNode> node((engine.*c.writer)());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(xmlOf(*node), xmlOf(*kind));
        const wxXmlNode* line = node->GetChildren();
        while (line && line->GetAttribute("ref") != c.ref)
            line = line->GetNext();
        ASSERT_NE(line, nullptr);
        // Removing the narrow no-break spaces and turning commas into points brings a
        // French-formatted attribute back to the keys' notation, so "20 700 000,00" becomes
        // "20700000.00".
        wxString printed = line->GetAttribute(c.attribute);
        printed.Replace(wxString::FromUTF8("\u202f"), wxString());
        printed.Replace(",", ".");
        EXPECT_EQ(printed, c.value);
        // The next kind in the tree is paired with the next case.
        kind = kind->GetNext();
    }
}

TEST(talReportingValues, OneValueGoesToItsElement)
{
    struct Case {
        const char* ref;
        const char* value;
        bool element;
        const char* attribute;    // the element's attribute, or null for none
    };
    // The cases cover four situations. A value is written as an attribute on the element. An empty
    // value is still written, but empty. A null element gets nothing. An empty ref writes nothing
    // at all.
    const Case cases[] = {
        {"BZ", "1 234,50", true, "1 234,50"},
        {"BZ", "", true, ""},
        {"BZ", "1 234,50", false, nullptr},
        {"", "5", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.ref) + "|" + c.value);
        wxXmlNode element(wxXML_ELEMENT_NODE, "element");
        exportRef(c.ref, "net", c.value, c.element ? &element : nullptr);
        wxString attribute;
        // GetAttribute reports whether the attribute exists and fills the value only when it does.
        EXPECT_EQ(element.GetAttribute("net", &attribute), c.attribute != nullptr);
        if (c.attribute) {
            EXPECT_EQ(attribute, c.attribute);
        }
    }
}
