// The statements engine on small rule sets: how each kind of rule computes a
// line, the funds-flow and control lines, the account families, and the
// faults of the rules, each reported once with its message.
#include <gtest/gtest.h>
#include <wx/intl.h>

#include "reports/talReferenceManager.h"
#include "talLedgerKit.h"
#include "talTestEnv.h"

using namespace talLedgerKit;

namespace {

// Opening (31 December 2023) and the 2024 entries every case reads:
//   balance sheet 2024: 211 1000, 2811 -300, 101 -5500, 411 400, 412 -150, 521 1100,
//                       241 2600, 581 0.004, 601 200, 465 300, 481 -700
//   balance sheet 2023: the opening alone
//   income statement 2024: the 2024 entries alone (521: 100)
const char* const kOpening = "<debit num=\"211\" solde=\"1000\"/><credit num=\"2811\" solde=\"300\"/>"
              "<credit num=\"101\" solde=\"5000\"/><debit num=\"411\" solde=\"400\"/>"
              "<credit num=\"412\" solde=\"150\"/><debit num=\"521\" solde=\"1000\"/>"
              "<debit num=\"241\" solde=\"2000\"/><debit num=\"581\" solde=\"0.004\"/>";

void addCommonEntries(Book& book)
{
    book.entry(day(1, wxDateTime::Mar, 2024), {{D, "601", "200"}, {C, "521", "200"}})
        .entry(day(1, wxDateTime::Apr, 2024), {{D, "465", "300"}, {C, "521", "300"}})
        .entry(day(1, wxDateTime::May, 2024), {{D, "241", "700"}, {C, "481", "700"}})
        .entry(day(1, wxDateTime::Jun, 2024), {{D, "521", "100"}, {C, "241", "100"}})
        .entry(day(1, wxDateTime::Jul, 2024), {{D, "521", "500"}, {C, "101", "500"}});
}

const char* const kRules = R"(<references>
  <table type="debit">
    <element ref="A"><brut num="21"/><amort num="281"/></element>
    <element ref="T"><brut num="41" type_solde="debiteur"/></element>
    <element ref="T2"><brut num="41" type_solde="crediteur"/></element>
    <element ref="R" report="A"/>
    <element ref="S"><sum ref="A"/><sum ref="A"/><minus ref="A"/></element>
    <element ref="B"><brut num="52"/></element>
    <element ref="V"><var ref="B"/></element>
    <element ref="Z"><brut num="58"/></element>
    <element ref="Q"><ratio ref1="A" ref2="B"/></element>
    <element ref="Q0"><ratio ref1="A" ref2="Z"/></element>
    <element ref="O"><sum_old ref="52"/></element>
    <element ref="O2"><sum_old num="52" ref="52"/></element>
    <element ref="F"><sum flux_debit="52" flux_credit="24"/><minus flux_debit="24"/></element>
    <element ref="M"><brut num="4" type_solde="debiteur"/><minus num="46"/></element>
    <element ref="control"><sum ref="A"/><sum ref="T2"/></element>
    <element ref="RES1" fromResultTable="true"><brut num="52"/></element>
    <element ref="RES2"><brut num="52"/></element>
    <element ref="BS1" fromResultTable="false"><brut num="52"/></element>
    <element ref="A"><brut num="52"/></element>
  </table>
  <table type="debit"><element ref="BS2"><brut num="52"/></element></table>
  <table type="credit" fromResultTable="true"><element ref="RES3"><brut num="52"/></element></table>
  <table type="credit">
    <element ref="P"><brut num="10"/></element>
    <element ref="RP" report="A"/>
    <element ref="CAFG"><brut num="10"/></element>
  </table>
  <table type="tafire">
    <element ref="F1"><net ref="A"/></element>
    <element ref="F2"><minus_net ref="T2"/></element>
    <element ref="F3"><real_net ref="A"/></element>
    <element ref="F4"><real_net_old ref="A"/></element>
    <element ref="F5"><minus_real_net ref="B"/></element>
    <element ref="F6"><minus_real_net_old ref="B"/></element>
    <element ref="F7"><sum ref="F1"/><sum_old ref="F1"/></element>
    <element ref="F8"><brut num="52"/><amort num="281"/></element>
    <element ref="F9"><flux type="actif" emplois="" ressources=""><brut num="24"/></flux></element>
    <element ref="F10"><retreive><emplois target="dividende"/><ressources target="CAFG"/></retreive></element>
    <element ref="F11"><retreive><emplois target="CAFG"/><ressources target="dividende"/></retreive></element>
    <element ref="F12"><var ref="B"/></element>
    <element ref="F13"><minus ref="F9"/></element>
    <element ref="F14"><flux type="passif" ressources=""><brut num="48"/></flux></element>
  </table>
</references>)";

class talStatementsEngineTest : public talTestFixture {
protected:
    // Posts the book, reads the rules and runs the engine once.
    void run(Book& book, const wxString& body)
    {
        book.post();
        rules = std::make_unique<Rules>(body);
        engine.init(&rules->fso(), &book.ledger(), false);
        engine.generate(false);
    }

    const talReference* line(const wxString& ref) const
    {
        for (const talReference& l : engine.getReferences())
            if (l.getRef() == ref)
                return &l;
        return nullptr;
    }

    std::unique_ptr<Rules> rules;
    talReferenceManager engine;
};

}  // namespace

TEST_F(talStatementsEngineTest, EachRuleComputesItsLine)
{
    Book book(kOpening);
    addCommonEntries(book);
    run(book, kRules + emptyAnnexes());
    ASSERT_EQ(talExoYears.size(), 2u);

    struct Expect {
        const char* ref;
        int year;
        double gross, dep, uses, sources, ratio;
    };
    const Expect expected[] = {
        // Balance by prefix, depreciation on a debit line, split of the gross value.
        {"A", 0, 1000, -300, 1000, 0, 0},
        {"A", 1, 1000, -300, 1000, 0, 0},
        {"T", 0, 400, 0, 400, 0, 0},
        {"T2", 0, -150, 0, 0, -150, 0},  // a debit line's negative gross goes to the sources
        {"R", 0, 1000, -300, 1000, 0, 0},
        {"S", 0, 1000, -300, 1000, 0, 0},
        {"B", 0, 1100, 0, 1100, 0, 0},
        {"B", 1, 1000, 0, 1000, 0, 0},
        {"V", 0, 100, 0, 100, 0, 0},
        {"V", 1, 1000, 0, 1000, 0, 0},  // the year before the first reads 0
        {"Z", 0, 0.004, 0, 0, 0, 0},    // rounds to nothing: neither use nor source
        {"Q", 0, 0, 0, 0, 0, 700.0 / 1100.0},
        {"Q0", 0, 0, 0, 0, 0, 0},  // over a denominator that rounds to zero: no ratio
        {"O", 0, 1000, 0, 1000, 0, 0},  // a prefix in a debit table, not a line
        {"O", 1, 0, 0, 0, 0, 0},
        {"O2", 0, 2000, 0, 2000, 0, 0},
        {"F", 0, -200, 0, 0, -200, 0},  // debits of 52, credits of 24, less debits of 24
        {"M", 0, 400, 0, 400, 0, 0},
        {"control", 0, 0, -300, 1000, -150, 0},
        {"RES1", 0, 100, 0, 100, 0, 0},  // the year's own operations
        {"RES2", 0, 100, 0, 100, 0, 0},  // the element's flag holds for the rest of its table
        {"BS1", 0, 1100, 0, 1100, 0, 0},
        {"BS2", 0, 1100, 0, 1100, 0, 0},  // the next table starts from its own attribute
        {"RES3", 0, 100, 0, 100, 0, 0},
        {"P", 0, -5500, 0, 0, -5500, 0},
        {"RP", 0, 1000, 0, 1000, 0, 0},  // a credit line takes the gross value only
        {"CAFG", 0, -5500, 0, 0, -5500, 0},
        // Funds-flow lines never keep a gross value.
        {"F1", 0, 0, 0, 1000, 0, 0},
        {"F2", 0, 0, 0, 150, 0, 0},
        {"F3", 0, 0, 0, 700, 0, 0},
        {"F4", 0, 0, 0, 700, 0, 0},
        {"F5", 0, 0, 0, -1100, 0, 0},
        {"F6", 0, 0, 0, -1000, 0, 0},
        {"F7", 0, 0, 0, 2000, 0, 0},
        {"F8", 0, 0, -300, 0, 0, 0},
        {"F9", 0, 0, 0, 700, -100, 0},
        {"F10", 0, 0, 0, 300, -5500, 0},
        {"F11", 0, 0, 0, 0, 0, 0},
        {"F12", 0, 0, 0, 100, 0, 0},
        {"F13", 0, 0, 0, -700, 100, 0},
        {"F14", 0, 0, 0, 0, -700, 0},
    };
    for (const Expect& e : expected) {
        const talReference* l = line(e.ref);
        ASSERT_NE(l, nullptr) << e.ref;
        const wxString name = wxString::Format("%s year %d", e.ref, e.year);
        EXPECT_NEAR(l->getBrut(e.year), e.gross, 1e-9) << name;
        EXPECT_NEAR(l->getAmort(e.year), e.dep, 1e-9) << name;
        EXPECT_NEAR(l->getEmplois(e.year), e.uses, 1e-9) << name;
        EXPECT_NEAR(l->getRessources(e.year), e.sources, 1e-9) << name;
        // The ratio as the statements show it: a percentage of two decimals, none for no ratio.
        EXPECT_EQ(l->printRatio(e.year, wxArrayString()),
                  e.ratio == 0 ? wxString() : wxString::Format("%.2f %%", e.ratio * 100))
            << name;
    }
    // A line of a debit table shows its balance as it is, one of a credit table negated.
    EXPECT_EQ(line("F")->printVal(0, wxArrayString(), false), "-200.00");
    EXPECT_EQ(line("P")->printVal(0, wxArrayString(), false), "5500.00");
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error).front();

    // Two lines of one name: both are kept, every lookup finds the first.
    std::size_t named = 0;
    for (const talReference& l : engine.getReferences())
        named += l.getRef() == "A";
    EXPECT_EQ(named, 2u);
    EXPECT_DOUBLE_EQ(engine.getNetAmountByReference("A", 0), 700);
    wxArrayString both;
    both.Add("A");
    both.Add("B");
    EXPECT_DOUBLE_EQ(engine.getBrutByReference(both, 0), 2100);
    EXPECT_DOUBLE_EQ(engine.getEmploisByReference("F9", 0), 700);
    EXPECT_DOUBLE_EQ(engine.getRessourcesByReference("F9", 0), -100);
    EXPECT_NE(line("control"), nullptr);
    EXPECT_EQ(line("a"), nullptr);   // names are exact
}

TEST_F(talStatementsEngineTest, LookupsOfAMissingLineAreReportedAndGiveZero)
{
    Book book(kOpening);
    addCommonEntries(book);
    run(book, kRules + emptyAnnexes());
    log().clear();
    EXPECT_DOUBLE_EQ(engine.getNetAmountByReference("XX", 0), 0);
    EXPECT_DOUBLE_EQ(engine.getEmploisByReference("XX", 0), 0);
    EXPECT_EQ(log().texts(wxLOG_Error),
              (std::vector<wxString>{wxString::FromUTF8("Erreur 601: Référence manquante: XX"),
                                     wxString::FromUTF8("Erreur 602: Référence manquante.XX"),
                                     wxString::FromUTF8("Erreur 601: Référence manquante lors de l'édition du tafire.XX")}));
}

// The account queries the lines are computed with, on the ledger as the run read it.
TEST_F(talStatementsEngineTest, AccountQueriesReadEitherFamilyByPrefix)
{
    Book book(kOpening);
    addCommonEntries(book);
    book.entry(day(2, wxDateTime::Aug, 2024), {{D, "242", "50"}, {C, "241", "50"}});  // a transfer
    run(book, kRules + emptyAnnexes());
    using Tags = talLedgerTotals::Tags;
    struct Case {
        const char* name;
        double got;
        double expected;
    };
    wxArrayString prefixes;
    prefixes.Add("52");
    prefixes.Add("521");
    const Case cases[] = {
        {"balance", engine.getSolde(0, wxString("52"), false), 1100},
        {"balance of the year's operations", engine.getSolde(0, wxString("52"), true), 100},
        {"previous year", engine.getSolde(1, wxString("52"), false), 1000},
        {"an account matching two prefixes counts twice", engine.getSolde(0, prefixes, false), 2200},
        {"credit side only", engine.getSolde(0, wxString("41"), TAL_SOLDE_CREDIT, false), -150},
        {"debit side only", engine.getSolde(0, wxString("4"), TAL_SOLDE_DEBIT, false), 700},
        {"debits", engine.getDebit(0, wxString("24"), Tags::All, false), 750},
        {"debits that are not transfers", engine.getDebit(0, wxString("24"), Tags::NotVirement, false), 700},
        {"credits negated", engine.getCredit(0, wxString("24"), Tags::All, false), -150},
        {"dividends", engine.getDividende(0), -300},
        {"a year that does not exist", engine.getSolde(2, wxString("52"), false), 0},
        {"the empty prefix takes every account", engine.getDebit(0, wxString(), Tags::All, false), 1850},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.got, c.expected) << c.name;

    std::vector<talSoldeType> oneSide = {TAL_SOLDE_DEBIT};
    EXPECT_DOUBLE_EQ(engine.getSolde(0, prefixes, oneSide, false), 0);
    EXPECT_TRUE(log().has(wxGetTranslation("Erreur fatale 567"), wxLOG_Error));

    // A year only one family has exists for neither.
    book.ledger().getAccounts().push_back(book.ledger().getAccounts()[0]);
    engine.reset();
    EXPECT_DOUBLE_EQ(engine.getSolde(2, wxString("52"), false), 0);
    EXPECT_DOUBLE_EQ(engine.getSolde(0, wxString("52"), false), 1100);
}

// A book of one fiscal year whose opening balance is dated its first day: the
// balance is the closing balance of the year before, which shows as the N-1
// column, as it does when the balance is dated the last day of that year.
// Without an opening balance there is no year before: one value per column.
TEST_F(talStatementsEngineTest, AnOpeningBalanceOnTheFirstDayIsTheYearBefore)
{
    struct Case {
        const char* opening;
        double before;
    };
    for (const Case& c : {Case{"<debit num=\"521\" solde=\"1000\"/><credit num=\"101\" solde=\"1000\"/>", 1000},
                          Case{"", 0}}) {
        SCOPED_TRACE(c.opening);
        Book book(c.opening, "2024-01-01 00:00:00:000");
        book.entry(day(1, wxDateTime::Mar, 2024), {{D, "521", "500"}, {C, "101", "500"}});
        run(book, "<references><table type=\"debit\"><element ref=\"B\"><brut num=\"52\"/></element>"
                  "<element ref=\"V\"><var ref=\"B\"/></element></table></references>"
                      + emptyAnnexes());
        ASSERT_EQ(talExoYears.size(), 1u);
        const talReference* b = line("B");
        const talReference* v = line("V");
        ASSERT_NE(b, nullptr);
        ASSERT_NE(v, nullptr);
        EXPECT_DOUBLE_EQ(b->getBrut(0), 500 + c.before);
        EXPECT_DOUBLE_EQ(b->getBrut(1), c.before);
        EXPECT_DOUBLE_EQ(v->getBrut(0), 500);
        EXPECT_DOUBLE_EQ(v->getBrut(1), c.before);
        EXPECT_EQ(b->printNet(1, wxArrayString(), false).empty(), c.before == 0);
    }
}

// Every fault of the rules is reported once, when they are first read, with
// the element it is in; the faulty rule adds nothing (never every account).
TEST_F(talStatementsEngineTest, FaultsOfTheRulesAreReportedOnceAndAddNothing)
{
    Book book(kOpening);
    addCommonEntries(book);
    const wxString body = R"(<references>
  <table type="debit">
    <element ref="A"><brut/><amort num=""/><brut num="21" type_solde="neutre"/></element>
    <element ref="B"><sum ref="C"/><var ref="B"/><ratio ref1="A" ref2="NOPE"/></element>
    <element><brut num="52"/></element>
    <element ref="C" report="A" fromResultTable="oui"/>
    <element ref="D"><flux type="stock"><brut num="24"/></flux><flux emplois=""><brut num="24"/></flux>
      <flux type="actif" emplois=""><brut/></flux></element>
  </table>
  <table type="bilan"><element ref="E"><brut num="21"/></element></table>
  <table><element ref="F"><brut num="10"/></element></table>
</references>
<immobilisations>
  <!-- Les immobilisations -->
  <element ref="I1"><compt num="21"/><sum ref="I2"/><autre/></element>
  <element ref="I2"><compt/></element>
  <ligne ref="x"/>
  <element><compt num="21"/></element>
</immobilisations>
<amortissements><element ref="M1"><sum ref="ZZ"/></element></amortissements>
<pmvalues>
  <element ref="P1"><compt num="24" type="vnc"/><compt num="24" type="net"/><compt num="24"/>
    <minus ref="P2"/><sum ref="P1"/></element>
  <element ref="P2"/>
</pmvalues>)";
    run(book, body);
    const std::vector<wxString> expected = {
        wxString::FromUTF8("E257c L'attribut num est introuvable (règle brut de l'élément A, ligne 3 des règles)"),
        wxString::FromUTF8("E257c L'attribut num est vide (règle amort de l'élément A, ligne 3 des règles)"),
        "Type de solde inconnu",
        wxString::FromUTF8("Erreur 601: Référence manquante: C (règle sum de l'élément B, ligne 4 des règles): "
                           "cette ligne n'est calculée que plus bas"),
        wxString::FromUTF8("Erreur 601: Référence manquante: B (règle var de l'élément B, ligne 4 des règles): "
                           "cette ligne n'est calculée que plus bas"),
        wxString::FromUTF8("Erreur 601: Référence manquante: NOPE (règle ratio de l'élément B, ligne 4 des règles)"),
        wxString::FromUTF8("Erreur n°24jb: Données corrompues"),
        "E6778 attribut fromResultTable invalide oui",
        wxString::FromUTF8("Erreur n°24m: Tafire, Type de flux inconnu"),
        wxString::FromUTF8("E257c L'attribut num est introuvable (règle brut de l'élément D, ligne 8 des règles)"),
        wxString::FromUTF8("Erreur n°24ia: Table non reconnu bilan"),
        wxString::FromUTF8("Erreur n°24ja: Données corrompues"),
        wxString::FromUTF8("Référence Immo manquante I2 (règle sum de l'élément I1, ligne 15 des règles): "
                           "cette ligne n'est calculée que plus bas"),
        "E383 Noeud compt ou sum attendu",
        wxString::FromUTF8("E257c L'attribut num est introuvable (règle compt de l'élément I2, ligne 16 des règles)"),
        "E266 Noeud element attendu obtenu: ligne",
        " E257c L'attribut ref est introuvable",
        "E262 Attribut type non valide: net",
        " E257c L'attribut type est introuvable",
        "E262 Attribut type non valide: ",
        wxString::FromUTF8("Référence PMVC manquante P2 (règle minus de l'élément P1, ligne 23 des règles): "
                           "cette ligne n'est calculée que plus bas"),
        wxString::FromUTF8("Référence PMVC manquante P1 (règle sum de l'élément P1, ligne 23 des règles): "
                           "cette ligne n'est calculée que plus bas"),
        wxString::FromUTF8("Référence Amort manquante ZZ (règle sum de l'élément M1, ligne 20 des règles)"),
        wxString::FromUTF8("Erreur n°2782d au noeud des provisions"),
    };
    EXPECT_EQ(log().texts(wxLOG_Error), expected);
    EXPECT_EQ(std::vector<wxString>(engine.getRules().errors.begin(), engine.getRules().errors.end()), expected);

    // The faulty rules added nothing; the sound ones still count.
    EXPECT_DOUBLE_EQ(line("A")->getBrut(0), 1000);
    EXPECT_DOUBLE_EQ(line("A")->getAmort(0), 0);
    EXPECT_DOUBLE_EQ(line("B")->getBrut(0), 0);
    EXPECT_EQ(line("B")->printRatio(0, wxArrayString()), "");
    EXPECT_DOUBLE_EQ(line("C")->getBrut(0), 1000);
    EXPECT_DOUBLE_EQ(line("D")->getEmplois(0), 0);
    EXPECT_DOUBLE_EQ(line("E")->getBrut(0), 1000);
    // A table of an unknown type or of none is a debit table: its lines show their balance as it is.
    EXPECT_EQ(line("E")->printVal(0, wxArrayString(), false), "1000.00");
    EXPECT_EQ(line("F")->printVal(0, wxArrayString(), false),
              line("F")->getBrut(0) == 0 ? wxString() : wxString::Format("%.2f", line("F")->getBrut(0)));
    ASSERT_EQ(engine.getImmoLines().size(), 4u);  // the comment is no line
    EXPECT_DOUBLE_EQ(engine.getImmoLines()[0].getOuverture(), 1000);
    EXPECT_DOUBLE_EQ(engine.getImmoLines()[1].getOuverture(), 0);
    EXPECT_EQ(engine.getImmoLines()[2].getRef(), "");
    ASSERT_EQ(engine.getPMVCLines().size(), 2u);
    EXPECT_DOUBLE_EQ(engine.getPMVCLines()[0].getBrut(), 0);
    EXPECT_TRUE(engine.getProvLines().empty());

    // The next run reports nothing again.
    log().clear();
    engine.generate(false);
    EXPECT_TRUE(log().empty());
}

TEST_F(talStatementsEngineTest, MissingSectionsAreReported)
{
    Book book(kOpening);
    addCommonEntries(book);
    book.post();
    Rules rules("<references/>");
    EXPECT_FALSE(engine.init(&rules.fso(), &book.ledger(), false));
    EXPECT_TRUE(log().has(wxString::FromUTF8("E392 Impossible d'initialiser le gestionnaire de référence"), wxLOG_Error));
    log().clear();
    engine.generate(false);
    EXPECT_EQ(log().texts(wxLOG_Error),
              (std::vector<wxString>{wxString::FromUTF8("Erreur n°2782b au noeud des immobilisations"),
                                     wxString::FromUTF8("Erreur n°2782e au noeud des plus et moins-values de cession"),
                                     wxString::FromUTF8("Erreur n°2782c au noeud des amortissements"),
                                     wxString::FromUTF8("Erreur n°2782d au noeud des provisions")}));
    EXPECT_TRUE(engine.getReferences().empty());
    EXPECT_TRUE(engine.hasStatementRules());

    // A configuration document that did not load: no section at all, no line.
    talFileFormat unloaded;
    log().clear();
    EXPECT_FALSE(engine.init(&unloaded, &book.ledger(), false));
    EXPECT_TRUE(log().empty());
    engine.generate(false);
    EXPECT_TRUE(log().has(wxString::FromUTF8("Erreur n°2782a Impossible d'accéder à la base de donnée des bilans"),
                          wxLOG_Error));
    EXPECT_FALSE(engine.hasStatementRules());
}

// The model's section is found whatever its case; a later one replaces an earlier one.
TEST_F(talStatementsEngineTest, TheModelSectionIsFoundWithoutRegardToCase)
{
    Book book(kOpening);
    addCommonEntries(book);
    book.post();
    talCurrentSystem = talSystem("PLAN", "Test");
    talFileFormat fso;
    wxStringInputStream in("<configuration><AUTRE><references><table type=\"debit\"><element ref=\"X\"/></table>"
                           "</references></AUTRE><test><references/></test><TEST><references><table type=\"debit\">"
                           "<element ref=\"B\"><brut num=\"52\"/></element></table></references>"
                           + emptyAnnexes() + "</TEST></configuration>");
    ASSERT_TRUE(fso.getFunc().Load(in));
    EXPECT_TRUE(engine.init(&fso, &book.ledger(), false));
    engine.generate(false);
    ASSERT_EQ(engine.getReferences().size(), 1u);
    EXPECT_DOUBLE_EQ(engine.getBrutByReference("B", 0), 1100);
}

// The balance at a year's opening counts the book's opening balance as before
// every year, whatever its date: a line less its accounts at the opening is its
// change over the year, nothing in the year of the opening balance alone, and
// its sides are those of the accounts at the opening.
TEST_F(talStatementsEngineTest, TheOpeningOfAYearCountsTheBooksOpeningBalanceBeforeIt)
{
    const wxString body = "<references><table type=\"debit\">"
                          "<element ref=\"C\"><brut num=\"41\" type_solde=\"debiteur\"/>"
                          "<minus_opening num=\"41\" type_solde=\"debiteur\"/></element>"
                          "<element ref=\"O\"><opening num=\"41\" type_solde=\"crediteur\"/></element>"
                          "</table></references>"
                          + emptyAnnexes();
    for (const char* date : {"2023-12-31 00:00:00:000", "2024-01-01 00:00:00:000"}) {
        SCOPED_TRACE(date);
        // 411 400 and 412 -150 at the opening; 412 turns to a debit of 250.
        Book book(kOpening, date);
        book.entry(day(1, wxDateTime::Mar, 2024), {{D, "412", "400"}, {C, "521", "400"}});
        run(book, body);
        const talReference* change = line("C");
        const talReference* opening = line("O");
        ASSERT_NE(change, nullptr);
        ASSERT_NE(opening, nullptr);
        EXPECT_DOUBLE_EQ(change->getBrut(0), 250);
        EXPECT_DOUBLE_EQ(opening->getBrut(0), -150);
        // The year of the opening balance alone (the year before, when the
        // balance is dated the first day of the year).
        EXPECT_DOUBLE_EQ(change->getBrut(1), 0);
        EXPECT_DOUBLE_EQ(opening->getBrut(1), -150);
        EXPECT_TRUE(log().empty()) << log().texts().front();
    }
}

// The closing controls of the rules: two lines that differ are told with both
// values and the difference; the accounts with a balance that the lines of a
// reading take other than once are named with their balances, each year
// apart; a control that names one line, or a reading without accounts, is a
// fault of the rules.
TEST_F(talStatementsEngineTest, ClosingControlsSayWhatDiffersAndWhichAccounts)
{
    Book book("<debit num=\"521\" solde=\"1000\"/><credit num=\"101\" solde=\"1000\"/>");
    book.entry(day(1, wxDateTime::Mar, 2024), {{D, "301", "200"}, {C, "521", "200"}});
    run(book, R"(<references>
  <table type="debit">
    <element ref="A"><brut num="52"/><brut num="31"/><amort num="59"/><minus_amort num="599"/></element>
    <element ref="Q"><brut num="521"/></element>
  </table>
  <table type="credit"><element ref="P"><brut num="10"/><brut num="599"/></element></table>
  <controle egal="A P" libelle="L'actif et le passif"/>
  <controle egal="A A"/>
  <lecture lignes="A P" comptes="1 3 5"/>
  <lecture lignes="A Q" comptes="52"/>
  <controle egal="A"/>
  <lecture lignes="A" comptes=""/>
</references>)" + emptyAnnexes());
    EXPECT_EQ(log().texts(wxLOG_Error),
              (std::vector<wxString>{
                  wxString::FromUTF8("E257d Un contrôle compare deux lignes (règle controle de l'élément sans "
                                     "référence, ligne 11 des règles)"),
                  wxString::FromUTF8("E257d Un contrôle de lecture nomme des lignes et des comptes (règle lecture "
                                     "de l'élément sans référence, ligne 12 des règles)")}));
    const auto failures = engine.closingControls();
    // 2024: the stock on 301 no line reads, the bank read twice by A and Q;
    // 2023 balances, its bank read twice as well.
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_EQ(failures[0].year, 0);
    EXPECT_EQ(failures[0].ref1, "A");
    EXPECT_EQ(failures[0].ref2, "P");
    EXPECT_DOUBLE_EQ(failures[0].difference, -200);
    // The difference is the balance of the account no line reads, which the
    // reading names with the entry that moved it.
    EXPECT_EQ(failures[0].text.utf8_string(),
              "Exercice 2024 : L'actif et le passif ne concordent pas : A 800.00, P 1000.00, écart -200.00. L'écart "
              "vient du solde du compte 301 (solde débiteur 200.00), qu'aucun poste des états ne reprend.");
    EXPECT_EQ(failures[1].accounts, wxArrayString(1, "301 (200.00)"));
    EXPECT_EQ(failures[1].text.utf8_string(),
              "Exercice 2024 : le compte 301 (solde débiteur 200.00) n'entre dans aucun poste des lignes A et P : "
              "virez son solde sur le compte du plan qui convient (mouvementé par l'écriture du 01/03/2024 "
              "« Ecriture »).");
    EXPECT_EQ(failures[2].text.utf8_string(),
              "Exercice 2024 : le compte 521 (solde débiteur 800.00) est repris 2 fois dans les postes des lignes A "
              "et Q : les règles des états du programme sont en cause, signalez-le.");
    EXPECT_EQ(failures[3].year, 1);
    EXPECT_EQ(failures[3].text.utf8_string(),
              "Exercice 2023 : le compte 521 (solde débiteur 1000.00) est repris 2 fois dans les postes des lignes A "
              "et Q : les règles des états du programme sont en cause, signalez-le.");
}
