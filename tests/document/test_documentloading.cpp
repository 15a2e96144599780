/*
 * Checks how a stored accounting document is read and brought to its current form. It covers
 * talLoadDocumentData on whole documents held by a talFileFormat, the single repairs it relies on
 * (chart versions, journals and their SIG journals, opening balances) and the creation of notes
 * instances. Document tests parse XML text into the fixture's fso, run the loader into a fresh
 * talLoadedDocument, then check globals such as talCurrentSystem and talPrecisionDecimale, the
 * repaired tree and the modified flag. Trees are compared through dump, which reduces XML to one
 * line per element, so layout and comments do not count but attribute order does. Several tests
 * reopen the saved text to check that a repaired document needs no further repair.
 */
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <deque>
#include <memory>

#include "core/talGlobals.h"
#include "core/talReferentiel.h"
#include "document/talDocumentLoading.h"
#include "document/talFileFormat.h"
#include "document/talJrnData.h"
#include "document/talSIGDefinition.h"
#include "document/talNotesInstances.h"
#include "talBookBytes.h"
#include "talFakeAccountingHost.h"
#include "talTestEnv.h"

namespace {

// Picks the years the test gives, in turn, and records what was asked.
class talScriptedChooser : public talInstanceChooser {
public:
    // Answers handed out front first: each is an index into the years offered, so 1 picks the
    // second one shown.
    std::deque<int> answers;
    // One entry per call to chooseYear, in call order, so a test can count the questions and read
    // what each one showed.
    std::vector<wxString> captions;
    std::vector<wxString> messages;
    std::vector<wxArrayString> offered;

    // Records the question before answering, so a call answered with -1 is counted too; with no
    // answer queued it returns -1, which talCreateInstance treats like Cancel (see the second
    // request in NewYearStartsFromAStoredYearOrTheTemplate).
    int chooseYear(const wxString& caption, const wxString& message, const wxArrayString& years) override
    {
        captions.push_back(caption);
        messages.push_back(message);
        offered.push_back(years);
        if (answers.empty())
            return -1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// One line per element: its path, its attributes in their order, its trimmed text.
void dump(const wxXmlNode* node, const wxString& indent, wxString& out)
{
    // Walks the node and each following sibling, so given a first child it dumps all of them. For
    // example, <a x="1"><b> hi </b></a> gives the line a x="1", then b indented by two spaces,
    // then "hi" indented by four.
    for (; node; node = node->GetNext()) {
        // Text and CDATA are trimmed, and dropped when blank, so indentation whitespace between
        // elements never shows.
        if (node->GetType() == wxXML_TEXT_NODE || node->GetType() == wxXML_CDATA_SECTION_NODE) {
            const wxString text = node->GetContent().Strip(wxString::both);
            if (!text.empty())
                out += indent + "\"" + text + "\"\n";
            continue;
        }
        // Comments and other node kinds leave no line, which is why a commented fixture and its
        // expected form can still match.
        if (node->GetType() != wxXML_ELEMENT_NODE)
            continue;
        out += indent + node->GetName();
        // Attributes are written in stored order, so two dumps differ when the loader appends an
        // attribute rather than setting it in place.
        for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
            out += " " + a->GetName() + "=\"" + a->GetValue() + "\"";
        out += "\n";
        // Children go two spaces deeper; walking them through dump covers the whole subtree.
        dump(node->GetChildren(), indent + "  ", out);
    }
}

// Compares XML by content instead of by bytes, so a saved document and its expected file may
// differ in layout and encoding details.
wxString dumpText(const wxString& xml)
{
    wxStringInputStream in(xml);
    wxXmlDocument doc;
    // A text that does not parse gives a fixed marker line, so the assertion reports a readable
    // value rather than crashing on a null root.
    if (!doc.Load(in))
        return "(not XML)";
    wxString out;
    dump(doc.GetRoot(), "", out);
    return out;
}

// Keeps the given order; wxArrayString equality is element by element, so order matters in the
// year checks.
wxArrayString years(std::initializer_list<const char*> list)
{
    wxArrayString out;
    for (const char* y : list)
        out.Add(y);
    return out;
}

wxString readText(const wxString& path)
{
    wxString text;
    // Decodes as UTF-8 so accented names in the fixtures, such as Trésorerie, compare equal to the
    // wide literals.
    wxFFile(path).ReadAll(&text, wxConvUTF8);
    return text;
}

// The fixture resource folder: a catalogue and the configuration documents of
// three systems with their notes templates.
class talDocumentLoadingTest : public talStartupResourcesTest {
protected:
    // Literal XML in the tests is UTF-8, converted before it reaches setXmlDoc; returns whether
    // the text was accepted.
    bool open(const char* xml)
    {
        return fso.setXmlDoc(wxString::FromUTF8(xml));
    }
    // Fixture files live under document/repair in the test data folder.
    bool openFixture(const wxString& name) { return fso.setXmlDoc(readText(talTestDataPath("document/repair/" + name))); }
    // The root's first child, which every document built by these tests puts first as exercice.
    wxXmlNode* exercice() { return fso.getXmlDoc().GetRoot()->GetChildren(); }
    // Resets loaded first so a test that loads several documents in turn sees nothing left from
    // the previous one.
    bool load()
    {
        loaded = talLoadedDocument();
        return talLoadDocumentData(fso, chooser, loaded);
    }

    // The document under test; tests that reopen a saved text use a second talFileFormat so this
    // one stays as it was loaded.
    talFileFormat fso;
    talScriptedChooser chooser;
    talLoadedDocument loaded;
};

} // namespace

// An older file is repaired during loading: the tree must match the expected file, and the globals
// it sets must come out of the repaired attributes.
TEST_F(talDocumentLoadingTest, OlderDocumentIsBroughtToTheCurrentForm)
{
    ASSERT_TRUE(openFixture("older.xml"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(loaded.modified);
    // Both sides go through dumpText, so only elements, attributes in order and trimmed text have
    // to match.
    EXPECT_EQ(dumpText(talXmlTextOf(fso)), dumpText(readText(talTestDataPath("document/repair/older.expected.xml"))));

    EXPECT_EQ(talCurrentSystem.getPlanCode(), "SYSCOHADA2017_CG");
    EXPECT_EQ(talCurrentSystem.getModelCode(), "SYSCOHADA2017_SMT");
    // The interface identifier is read from the document as well; a missing one would leave this
    // global as before.
    EXPECT_EQ(talCurrentUI, "davove-gene");
    EXPECT_TRUE(fso.getFunc().IsOk());
    EXPECT_EQ(talPrecisionDecimale, 6);
    EXPECT_TRUE(talDateCloture.IsSameDate(wxDateTime(31, wxDateTime::Dec, 2023)));
    EXPECT_DOUBLE_EQ(talNumBIC, 30.0);   // added to the file, read at the next opening
    EXPECT_DOUBLE_EQ(talDenBIC, 50.0);
    // loaded.plan points into fso's tree, not at a copy: its parent is the exercice element
    // itself.
    ASSERT_TRUE(loaded.plan);
    EXPECT_EQ(loaded.plan->GetName(), "plan_comptable");
    EXPECT_EQ(loaded.plan->GetParent(), exercice());
    EXPECT_EQ(loaded.plan->GetChildren()->GetAttribute("nom"), wxString(L"Trésorerie"));
    ASSERT_TRUE(loaded.balances);
    EXPECT_EQ(loaded.balances->GetName(), "balances");
    // A complete chart and balances need no year choice, so the chooser was never called.
    EXPECT_TRUE(chooser.captions.empty());
    // The streamed message is only built when the expectation fails, that is when the list is
    // non-empty, so front() is never called on an empty list.
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error).front();
}

// A document already in the current form goes through the loader unchanged: same tree, modified
// false, no log line at all.
TEST_F(talDocumentLoadingTest, CurrentCompleteDocumentOpensUnmodified)
{
    ASSERT_TRUE(openFixture("current.xml"));
    ASSERT_TRUE(load());
    EXPECT_FALSE(loaded.modified);
    EXPECT_EQ(dumpText(talXmlTextOf(fso)), dumpText(readText(talTestDataPath("document/repair/current.xml"))));
    EXPECT_EQ(talTheEnterpriseName, "Boulangerie Kossi");
    EXPECT_EQ(talTheEnterpriseAddress, wxString(L"Lomé"));
    EXPECT_EQ(talTheEnterpriseID, "TG-1234");
    EXPECT_EQ(talPrecisionDecimale, 0);
    EXPECT_DOUBLE_EQ(talNumBIC, 12.0);
    EXPECT_DOUBLE_EQ(talDenBIC, 80.0);
    EXPECT_EQ(talCurrentSystem.getModelCode(), "SYSCOHADA2017_SN");
    EXPECT_TRUE(log().empty()) << log().texts().front();

    // Opened again after its save, it is still unmodified.
    talFileFormat again;
    // Saving is talXmlTextOf; loading that text again must also need no change, so reading and
    // writing agree.
    ASSERT_TRUE(again.setXmlDoc(talXmlTextOf(fso)));
    talLoadedDocument second;
    ASSERT_TRUE(talLoadDocumentData(again, chooser, second));
    EXPECT_FALSE(second.modified);
}

// Repair reaches a fixed point: the repaired older file, saved and read again, needs nothing more.
TEST_F(talDocumentLoadingTest, RepairedDocumentOpensUnmodifiedAfterItsSave)
{
    ASSERT_TRUE(openFixture("older.xml"));
    ASSERT_TRUE(load());
    talFileFormat again;
    ASSERT_TRUE(again.setXmlDoc(talXmlTextOf(fso)));
    talLoadedDocument second;
    ASSERT_TRUE(talLoadDocumentData(again, chooser, second));
    EXPECT_FALSE(second.modified);
    // The value read on this second opening is 0, unlike the 30 set while repairing.
    EXPECT_DOUBLE_EQ(talNumBIC, 0.0);
}

// The system attribute decides the model code over plan and model, and is then removed; the plan
// and model attributes keep their old values.
TEST_F(talDocumentLoadingTest, SystemAttributeWinsOverPlanAndModel)
{
    ASSERT_TRUE(open("<talliro><exercice system=\"syscebnl_aop\" plan=\"SYSCOHADA2017_CG\" model=\"SYSCOHADA2017_SN\" "
                     "designation_entreprise=\"\" addresse=\"\" numero_identification=\"\" precision_decimale=\"2\">"
                     "<instances/></exercice></talliro>"));
    // Removing system is a change, so the document is marked modified.
    ASSERT_TRUE(load());
    EXPECT_TRUE(loaded.modified);
    EXPECT_EQ(talCurrentSystem.getModelCode(), "SYCEBNL_AOP");
    EXPECT_FALSE(exercice()->HasAttribute("system"));
    EXPECT_EQ(exercice()->GetAttribute("plan"), "SYSCOHADA2017_CG");
    EXPECT_EQ(exercice()->GetAttribute("model"), "SYSCOHADA2017_SN");
    EXPECT_EQ(talPrecisionDecimale, 2);
    // No closing date declared: none, the clock is no year's end.
    EXPECT_FALSE(talDateCloture.IsValid());
}

// With neither system nor plan, an empty plan attribute is added, which counts as a change and
// leaves talCurrentSystem invalid while its model code still comes from model.
TEST_F(talDocumentLoadingTest, NoSystemAndNoPlanGivesAnEmptyPlan)
{
    ASSERT_TRUE(open("<talliro><exercice model=\"SYSCOHADA2017_SN\" designation_entreprise=\"\" addresse=\"\" "
                     "numero_identification=\"\" precision_decimale=\"2\"><instances/></exercice></talliro>"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(loaded.modified);
    ASSERT_TRUE(exercice()->HasAttribute("plan"));
    EXPECT_EQ(exercice()->GetAttribute("plan"), "");
    EXPECT_FALSE(talCurrentSystem.isValid());
    EXPECT_EQ(talCurrentSystem.getModelCode(), "SYSCOHADA2017_SN");
}

// Balances are added after the existing children, with the fixture's current date and the actual
// one before the forecast one.
TEST_F(talDocumentLoadingTest, MissingOpeningBalancesAreAddedWithAnActualAndAForecastOne)
{
    ASSERT_TRUE(open("<talliro><exercice plan=\"SYSCOHADA2017_CG\" model=\"SYSCOHADA2017_SN\" designation_entreprise=\"\" addresse=\"\" "
                     "numero_identification=\"\" precision_decimale=\"6\"><instances/></exercice></talliro>"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(loaded.modified);
    EXPECT_TRUE(log().empty()) << log().texts().front();
    ASSERT_TRUE(loaded.balances);
    EXPECT_EQ(loaded.balances->GetParent(), exercice());
    wxString out;
    // dump also walks following siblings, so this output shows that nothing follows balances in
    // exercice.
    dump(loaded.balances, "", out);
    EXPECT_EQ(out, "balances\n"
                   "  balance date=\"2024-01-01 00:00:00:000\" realisation=\"true\"\n"
                   "  balance date=\"2024-01-01 00:00:00:000\" realisation=\"false\"\n");

    // Saved and opened again, the document is whole (the fixture's today is in 2024).
    talFileFormat again;
    ASSERT_TRUE(again.setXmlDoc(talXmlTextOf(fso)));
    talLoadedDocument second;
    ASSERT_TRUE(talLoadDocumentData(again, chooser, second));
    EXPECT_FALSE(second.modified);
}

// Several edge cases share one fixture; load() resets loaded between them, and the log is cleared
// where a later check needs silence.
TEST_F(talDocumentLoadingTest, InfosAndUnknownFormsAndUnloadedTrees)
{
    // A document without infos: nothing read, nothing added.
    ASSERT_TRUE(open("<talliro><exercice plan=\"\" model=\"\" designation_entreprise=\"\" addresse=\"\" "
                     "numero_identification=\"\" precision_decimale=\"6\"><instances/><balances>"
                     "<balance date=\"2024-01-01\" realisation=\"true\"/><balance date=\"2024-01-01\" "
                     "realisation=\"false\"/></balances></exercice></talliro>"));
    ASSERT_TRUE(load());
    EXPECT_FALSE(loaded.modified);
    // Only instances and balances remain, so no infos element was created for a document that
    // lacked one.
    EXPECT_EQ(exercice()->GetChildren()->GetNext()->GetNext(), nullptr);

    // Another root: a warning, nothing read.
    ASSERT_TRUE(open("<compta><exercice system=\"talx\"/></compta>"));
    ASSERT_TRUE(load());
    EXPECT_FALSE(loaded.modified);
    EXPECT_TRUE(log().has(L"Le format de votre document n'est pas pris en charge par cette version de TALLIRO.",
                          wxLOG_Warning));
    EXPECT_TRUE(fso.getXmlDoc().GetRoot()->GetChildren()->HasAttribute("system"));

    // A first child other than exercice: nothing read, no message.
    log().clear();
    // wxXmlDocument keeps the comment as the first child, so exercice is not found there and the
    // loader returns without reading or logging.
    ASSERT_TRUE(open("<talliro><!-- note --><exercice system=\"talx\"/></talliro>"));
    ASSERT_TRUE(load());
    EXPECT_FALSE(loaded.modified);
    EXPECT_TRUE(log().empty());

    // No tree at all.
    talFileFormat empty;
    talLoadedDocument none;
    EXPECT_FALSE(talLoadDocumentData(empty, chooser, none));
    EXPECT_TRUE(log().has(L"Erreur n° 403b: Document invalide", wxLOG_Error));
    EXPECT_EQ(talGetExerciceNode(empty.getXmlDoc()), nullptr);
    EXPECT_TRUE(log().has("E343 Document invalide", wxLOG_Message));
}

// Each livre_journal is repaired on its own: both end with two journals, so the repair does not
// stop at the first list.
TEST_F(talDocumentLoadingTest, TwoJournalListsAreEachRepaired)
{
    ASSERT_TRUE(open("<talliro><exercice plan=\"\" model=\"\" designation_entreprise=\"\" addresse=\"\" "
                     "numero_identification=\"\" precision_decimale=\"6\"><instances/>"
                     "<livre_journal/><livre_journal><journal_auxiliaire nom=\"SIG\" budget=\"true\"/></livre_journal>"
                     "</exercice></talliro>"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(loaded.modified);
    // Children are instances, then the two journal lists, in document order.
    const wxXmlNode* first = exercice()->GetChildren()->GetNext();
    const wxXmlNode* second = first->GetNext();
    int inFirst = 0, inSecond = 0;
    for (const wxXmlNode* j = first->GetChildren(); j; j = j->GetNext())
        ++inFirst;
    for (const wxXmlNode* j = second->GetChildren(); j; j = j->GetNext())
        ++inSecond;
    EXPECT_EQ(inFirst, 2);
    EXPECT_EQ(inSecond, 2);
    // The journal added to the second list is the actual SIG journal, hence budget false beside
    // the existing forecast one.
    EXPECT_EQ(second->GetChildren()->GetNext()->GetAttribute("budget"), "false");
}

// The entry's version elements are converted while setXmlDoc reads the journals, before load runs.
TEST_F(talDocumentLoadingTest, VersionedEntriesMarkTheDocumentModified)
{
    // Complete in every other respect; the reader converts the entry's versions.
    ASSERT_TRUE(open("<talliro><exercice plan=\"\" model=\"\" designation_entreprise=\"\" addresse=\"\" "
                     "numero_identification=\"\" precision_decimale=\"6\"><instances/><livre_journal>"
                     "<journal_auxiliaire nom=\"Caisse\" budget=\"false\" deleted=\"false\" special_type=\"\">"
                     "<article><version number=\"1\" code=\"A\" libelle=\"x\" recordDate=\"2024-01-02\" valueDate=\"2024-01-02\">"
                     "<mouvement type=\"debit\" number=\"57\" value=\"1\"/><mouvement type=\"credit\" number=\"70\" value=\"1\"/>"
                     "</version></article></journal_auxiliaire>"
                     "<journal_auxiliaire nom=\"SIG\" budget=\"false\" deleted=\"false\" special_type=\"\"/>"
                     "<journal_auxiliaire nom=\"SIG\" budget=\"true\" deleted=\"false\" special_type=\"\"/>"
                     "</livre_journal></exercice></talliro>"));
    // This flag set by setXmlDoc is what makes load report modified when every other part is
    // already complete.
    ASSERT_TRUE(fso.entriesWereRepaired());
    ASSERT_TRUE(load());
    EXPECT_TRUE(loaded.modified);
}

using talRepairTest = talTestFixture;

// Each case builds an exercice whose chart holds the given versions followed by a balances
// element, and checks which version talRegularisePlan keeps.
TEST_F(talRepairTest, ChartVersionChoice)
{
    struct Case {
        const char* versions;
        const char* keptName;   // nom of the kept version's account; null: nothing replaced
        // Whether the corrupted data error must appear in the log.
        bool badDate;
    };
    const Case cases[] = {
        {"<version date_modification=\"2014-01-01 10:00:00\"><compt nom=\"a\"/></version>"
         "<version date_modification=\"2015-06-30 09:00:00\"><compt nom=\"b\"/></version>",
         "b", false},
        // an undated version after dated ones is taken; placed first, it is taken at once
        {"<version date_modification=\"2014-01-01 10:00:00\"><compt nom=\"a\"/></version>"
         "<version date_modification=\"2015-06-30 09:00:00\"><compt nom=\"b\"/></version>"
         "<version><compt nom=\"c\"/></version>",
         "c", false},
        {"<version><compt nom=\"c\"/></version>"
         "<version date_modification=\"pas une date\"><compt nom=\"x\"/></version>",
         "c", false},
        // equal dates: the first wins
        {"<version date_modification=\"2015-06-30 09:00:00:000\"><compt nom=\"a\"/></version>"
         "<version date_modification=\"2015-06-30 09:00:00:000\"><compt nom=\"b\"/></version>",
         "a", false},
        // an unreadable date is passed over
        {"<version date_modification=\"hier\"><compt nom=\"a\"/></version>"
         "<version date_modification=\"2016-02-01 08:00:00\"><compt nom=\"b\"/></version>",
         "b", true},
        {"<version date_modification=\"hier\"><compt nom=\"a\"/></version>", nullptr, true},
        // a chart without versions is the current form
        {"<compt num=\"5\" nom=\"d\"/>", nullptr, false},
    };
    // The log is cleared per case so the error check sees only this case's messages.
    for (const Case& c : cases) {
        log().clear();
        // The outer date_modification is there to show that the kept chart does not carry it.
        wxStringInputStream in(wxString("<exercice><plan_comptable date_modification=\"x\">") + c.versions
                               + "</plan_comptable><balances/></exercice>");
        wxXmlDocument doc;
        ASSERT_TRUE(doc.Load(in)) << c.versions;
        wxXmlNode* plan = doc.GetRoot()->GetChildren();
        wxXmlNode* kept = nullptr;
        // Returns true only when the chart was rebuilt from a version; kept then points at the new
        // chart, otherwise at the one passed in.
        const bool replaced = talRegularisePlan(plan, kept);
        EXPECT_EQ(replaced, c.keptName != nullptr) << c.versions;
        EXPECT_EQ(log().has(L"Erreur né502: Données corrompues", wxLOG_Error), c.badDate) << c.versions;
        if (!c.keptName) {
            // Nothing replaced: the chart stays where it was, including the case whose only
            // version has an unreadable date.
            EXPECT_EQ(kept, plan);
            continue;
        }
        // The rebuilt chart is placed after balances, so balances becomes the first child and the
        // chart the second.
        EXPECT_EQ(doc.GetRoot()->GetChildren()->GetName(), "balances");
        ASSERT_EQ(kept, doc.GetRoot()->GetChildren()->GetNext());
        EXPECT_EQ(kept->GetName(), "plan_comptable");
        EXPECT_FALSE(kept->HasAttribute("date_modification"));
        // The kept chart's children are the chosen version's accounts, e.g. account b when the
        // later of two dated versions wins.
        EXPECT_EQ(kept->GetChildren()->GetAttribute("nom"), c.keptName) << c.versions;
    }

    // A chart that is not in a document.
    log().clear();
    // A chart without a parent cannot be replaced in place, so the call reports an internal error
    // and keeps the node.
    wxXmlNode orphan(wxXML_ELEMENT_NODE, "plan_comptable");
    // The added child is owned by orphan, whose destructor frees it at the end of the test.
    orphan.AddChild(new wxXmlNode(wxXML_ELEMENT_NODE, "version"));
    wxXmlNode* kept = nullptr;
    EXPECT_FALSE(talRegularisePlan(&orphan, kept));
    EXPECT_TRUE(log().has(L"E292 Incohérence interne", wxLOG_Error));
    EXPECT_EQ(kept, &orphan);
}

// Every journal gets its attributes; the SIG journal of each kind is the one
// marked so, else in an older book the last one named so, else one is added.
TEST_F(talRepairTest, JournalsGetTheirAttributesAndBothSigJournals)
{
    // Each case is a livre_journal body; the repair is run with an empty reading, so no journal's
    // entries are looked at.
    struct Case {
        const char* journals;
        // A "-" marks an absent attribute; no expected text contains one, so every journal ends up
        // with all four attributes.
        const char* expected;   // "nom/budget/deleted/special_type" of each journal after the repair
        // The expected return of talRegulariseJournal for the case.
        bool modified;
    };
    const Case cases[] = {
        {"<journal_auxiliaire nom=\"Achats\"/><journal_auxiliaire nom=\"Ventes\" budget=\"false\" deleted=\"false\" special_type=\"\"/>",
         "Achats/false/false/|Ventes/false/false/|Journal des Soldes Significatifs de Gestion/false/false/sig|"
         "Journal des Soldes Significatifs de Gestion/true/false/sig|",
         true},
        {"<journal_auxiliaire nom=\"SIG\"/><journal_auxiliaire budget=\"false\" deleted=\"false\" special_type=\"\"/>",
         "SIG/false/false/sig|/false/false/|Journal des Soldes Significatifs de Gestion/true/false/sig|", true},
        {"<journal_auxiliaire nom=\"SIG\" budget=\"true\" deleted=\"false\" special_type=\"\"/>"
         "<journal_auxiliaire nom=\"Journal des Soldes Significatifs de Gestion\" budget=\"vrai\" deleted=\"false\" special_type=\"sig\"/>",
         "SIG/true/false/sig|Journal des Soldes Significatifs de Gestion/vrai/false/sig|", false},
        // A user's journal named SIG beside the marked one stays the user's.
        {"<journal_auxiliaire nom=\"Journal des Soldes Significatifs de Gestion\" budget=\"false\" deleted=\"false\" special_type=\"sig\"/>"
         "<journal_auxiliaire nom=\"SIG\" budget=\"false\" deleted=\"false\" special_type=\"\"/>"
         "<journal_auxiliaire nom=\"Journal des Soldes Significatifs de Gestion\" budget=\"true\" deleted=\"false\" special_type=\"sig\"/>",
         "Journal des Soldes Significatifs de Gestion/false/false/sig|SIG/false/false/|"
         "Journal des Soldes Significatifs de Gestion/true/false/sig|", false},
        // The SIG journal renamed by an earlier version was an ordinary journal
        // since: its mark goes, beside the SIG journal made then, or with one made now.
        {"<journal_auxiliaire nom=\"Divers\" budget=\"false\" deleted=\"false\" special_type=\"sig\"/>"
         "<journal_auxiliaire nom=\"Journal des Soldes Significatifs de Gestion\" budget=\"false\" deleted=\"false\" special_type=\"sig\"/>"
         "<journal_auxiliaire nom=\"SIG\" budget=\"true\" deleted=\"false\" special_type=\"sig\"/>",
         "Divers/false/false/|Journal des Soldes Significatifs de Gestion/false/false/sig|SIG/true/false/sig|", false},
        {"<journal_auxiliaire nom=\"Divers\" budget=\"false\" deleted=\"false\" special_type=\"sig\"/>"
         "<journal_auxiliaire nom=\"SIG\" budget=\"true\" deleted=\"false\" special_type=\"sig\"/>",
         "Divers/false/false/|SIG/true/false/sig|Journal des Soldes Significatifs de Gestion/false/false/sig|", true},
        {"", "Journal des Soldes Significatifs de Gestion/false/false/sig|Journal des Soldes Significatifs de Gestion/true/false/sig|",
         true},
    };
    // Every case parses its own document, so cases cannot see journals added by an earlier one.
    for (const Case& c : cases) {
        wxStringInputStream in(wxString("<livre_journal>") + c.journals + "</livre_journal>");
        wxXmlDocument doc;
        ASSERT_TRUE(doc.Load(in));
        // Trace of the first case: Achats gets false, false and an empty special_type, Ventes is
        // already whole, and two SIG journals are appended, actual then forecast, so the call
        // returns true.
        EXPECT_EQ(talRegulariseJournal(doc.GetRoot(), {}), c.modified) << c.journals;
        wxString seen;
        for (const wxXmlNode* j = doc.GetRoot()->GetChildren(); j; j = j->GetNext()) {
            seen += j->GetAttribute("nom", wxString()) + "/" + j->GetAttribute("budget", "-") + "/"
                    + j->GetAttribute("deleted", "-") + "/" + j->GetAttribute("special_type", "-") + "|";
        }
        EXPECT_EQ(seen, c.expected);
    }
    // A null list is refused with an error rather than dereferenced.
    EXPECT_FALSE(talRegulariseJournal(nullptr, {}));
    EXPECT_TRUE(log().has("E3232 Noeud journal invalide", wxLOG_Error));
}

// A book of an earlier version has no mark: its SIG journal is the last one
// named so that holds nothing but the program's closings (without a piece,
// described and made as a definition article closes its accounts). A
// journal named so that holds a user's entries stays theirs, renamed and told,
// and the program's journal is added: nothing of it is ever written over.
TEST_F(talRepairTest, AnOlderBooksJournalNamedSigIsTakenOnlyWithoutTheUsersEntries)
{
    // The SIG definition for model TEST_SN says which accounts the program's closings touch; an
    // entry counts as the program's only if it matches it.
    wxXmlDocument conf;
    ASSERT_TRUE(conf.Load(talTestDataPath("document/sig-conf.xml")));
    const wxString sig = "Journal des Soldes Significatifs de Gestion";
    const wxString saisies = wxString::FromUTF8(" (écritures saisies)");
    // A journal with every attribute present and no mark, so only the SIG logic can change it.
    const auto journal = [](const wxString& name, const wxString& body) {
        return "<journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"" + name
               + "\" special_type=\"\">" + body + "</journal_auxiliaire>";
    };
    // An entry: its piece, description, value date and lines ("D131 300,C601 300").
    const auto entry = [](const wxString& code, const char* description, const wxString& valueDate,
                          const wxString& lines, const wxString& deleted = "false") {
        // Lines are read as in "D131 300": D gives debit and anything else credit, the number runs
        // up to the space and the value follows it; "C601 300" gives a credit of 300 to 601.
        wxString text = "<article code=\"" + code + "\" libelle=\"" + wxString::FromUTF8(description)
                        + "\" lettrage=\"\" deleted=\"" + deleted + "\" recordDate=\"2025-01-05 00:00:00:000\" valueDate=\""
                        + valueDate + "\" validated=\"false\" expanded=\"false\">";
        for (const wxString& line : wxSplit(lines, ','))
            text += wxString("<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" deleted=\"false\" type=\"")
                    + (line[0] == 'D' ? "debit" : "credit") + "\" number=\"" + line.Mid(1).BeforeFirst(' ')
                    + "\" value=\"" + line.AfterFirst(' ') + "\"/>";
        return text + "</article>";
    };
    // Closings are dated at the last millisecond of the year and have no piece code; the purchase
    // has piece A7 and a mid-year date.
    const wxString endOfYear = "2024-12-31 23:59:59:999";
    const char* result = "Résultat de l'exercice";
    const wxString closing = entry("", result, endOfYear, "C601 300,D701 500,C131 200")
                             + entry("", "Report à nouveau", endOfYear, "D131 200,C12 200");
    const wxString purchase = entry("A7", "Achat", "2024-06-05 00:00:00:000", "D601 4444,C521 4444");
    // Appended to every case so a forecast SIG journal already exists and only the actual one can
    // be added or taken.
    const wxString forecast = "<journal_auxiliaire budget=\"true\" id=\"\" deleted=\"false\" nom=\"" + sig
                              + "\" special_type=\"sig\"/>";
    struct Case {
        const char* title;
        wxString journals;
        // Only actual journals (budget false) are listed, in book order.
        wxString expected;   // "name/special_type|" of each actual journal after the repair
        const char* told;    // what the notice says, or null: none
        // One count per actual journal, in the same order as expected.
        const char* entries;   // "count," of the entries of each actual journal after the repair
    };
    const Case cases[] = {
        {"a purchase", journal("SIG", purchase), "SIG" + saisies + "/|" + sig + "/sig|",
         "Le journal «\u00A0SIG\u00A0» contient une écriture que vous avez saisie : il reste le vôtre, renommé "
         "«\u00A0SIG (écritures saisies)\u00A0». Les écritures de clôture («\u00A0Écrire les SIG\u00A0») vont dans "
         "le journal «\u00A0Journal des Soldes Significatifs de Gestion\u00A0», tenu par le programme.", "1,0,"},
        {"the program's closings", journal("SIG", closing), "SIG/sig|", nullptr, "2,"},
        {"a purchase deleted", journal("SIG", entry("A7", "Achat", "2024-06-05 00:00:00:000", "D601 4444,C521 4444", "true")),
         "SIG/sig|", nullptr, "0,"},
        {"closings and a purchase", journal(sig, closing + purchase),
         sig + saisies + "/|" + sig + "/sig|",
         "Ses 2 écritures de clôture y sont passées.", "1,2,"},
        {"a purchase in SIG, the program's journal after it", journal("SIG", purchase) + journal(sig, closing),
         "SIG" + saisies + "/|" + sig + "/sig|", "vont dans le journal «\u00A0Journal des Soldes Significatifs de Gestion\u00A0»", "1,2,"},
        {"the closings in one, a purchase in the other", journal("SIG", closing) + journal(sig, purchase),
         "SIG/sig|" + sig + saisies + "/|", "vont dans le journal «\u00A0SIG\u00A0»", "2,1,"},
        {"look-alikes: a piece, a description of its own, an account the article does not close",
         journal("SIG", entry("C1", result, endOfYear, "C601 300,D131 300")
                            + entry("", "Reclassement", endOfYear, "C601 300,D602 300")
                            + entry("", result, endOfYear, "C601 300,D521 300")),
         "SIG" + saisies + "/|" + sig + "/sig|", "contient 3 écritures que vous avez saisies", "3,0,"},
        {"the new name taken", journal("SIG" + saisies, wxString()) + journal("SIG", purchase),
         "SIG" + saisies + "/|SIG" + saisies + " 2/|" + sig + "/sig|", "renommé «\u00A0SIG (écritures saisies) 2\u00A0»", "0,1,0,"},
        {"a marked book's user journal named SIG stays", journal("SIG", purchase) + talTestSigJournal(),
         "SIG/|" + sig + "/sig|", nullptr, "1,0,"},
    };
    // Each case gets its own talFileFormat, so the journal data read for one case never reaches
    // another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        log().clear();
        talFileFormat fso;
        ASSERT_TRUE(fso.setXmlDoc(talTestDocument(c.journals + forecast)));
        wxXmlNode* livre = talTestChild(fso.getXmlDoc().GetRoot()->GetChildren(), "livre_journal");
        ASSERT_NE(livre, nullptr);
        talJournalRepairReading reading;
        // The reading gives the repair access to the entries fso read for each journal, and lets
        // it create entry storage for a journal it adds.
        reading.entriesOf = [&fso](const wxXmlNode* node) { return fso.getJournalData(node); };
        reading.makeEntriesOf = [&fso](wxXmlNode* node) { return &fso.retrieveJournalData(node); };
        reading.definition = talReadSIGDefinition(talFindSIGDefinition(conf, "TEST_SN"));
        // The repair may rename the user's journal, add the program's one and move closings into
        // it, all through the callbacks above.
        const bool modified = talRegulariseJournal(livre, reading);
        wxString seen;
        for (const wxXmlNode* j = livre->GetChildren(); j; j = j->GetNext())
            if (j->GetAttribute("budget") == "false")
                seen += j->GetAttribute("nom") + "/" + j->GetAttribute("special_type") + "|";
        EXPECT_EQ(seen, c.expected);
        // What the book holds changed only when a journal was renamed or added.
        EXPECT_EQ(modified, c.told != nullptr);
        // At most one notice is shown per repair; its wording is checked by a substring only.
        const std::vector<wxString> told = log().texts(wxLOG_Message);
        if (c.told) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_TRUE(told[0].Contains(wxString::FromUTF8(c.told))) << told[0];
        } else {
            EXPECT_TRUE(told.empty());
        }
        // Each journal's entries: the program's closings in the SIG journal, the user's in theirs.
        wxString counts;
        for (const wxXmlNode* j = livre->GetChildren(); j; j = j->GetNext()) {
            if (j->GetAttribute("budget") != "false")
                continue;
            std::size_t count = 0;
            // Only written entries are counted, so a deleted purchase left in the journal counts
            // as 0.
            if (const talJrnData* data = fso.getJournalData(j))
                for (const auto& stored : data->getArticles())
                    count += talJrnData::isWritten(*stored) ? 1 : 0;
            counts << count << ",";
        }
        EXPECT_EQ(counts, c.entries);
        // Every entry is still in its journal, under the journal's name as it now stands.
        for (const wxXmlNode* j = livre->GetChildren(); j; j = j->GetNext()) {
            // Entry data keeps the journal name, so a rename must reach it too, or the entries
            // would be filed under the old name.
            if (const talJrnData* data = fso.getJournalData(j)) {
                EXPECT_EQ(data->getName(), j->GetAttribute("nom"));
            }
        }
    }
}

// Each case is a balances body repaired against 1 January 2024, the date given to any balance that
// is added.
TEST_F(talRepairTest, BalancesHoldAnActualAndAForecastOne)
{
    struct Case {
        const char* balances;
        const char* expected;   // "date/realisation" of each balance after the repair
        bool modified;
        // Whether the 8282 internal error must be logged for the case.
        bool odd;
    };
    const Case cases[] = {
        {"", "2024-01-01 00:00:00:000/true|2024-01-01 00:00:00:000/false|", true, false},
        {"<balance date=\"d\"/>", "d/true|2024-01-01 00:00:00:000/false|", true, false},
        {"<balance date=\"d\" realisation=\"false\"/><balance date=\"e\" realisation=\"true\"/>",
         "d/false|e/true|", false, false},
        {"<balance date=\"d\" realisation=\"oui\"/>",
         "d/oui|2024-01-01 00:00:00:000/true|2024-01-01 00:00:00:000/false|", true, true},
    };
    for (const Case& c : cases) {
        log().clear();
        wxStringInputStream in(wxString("<balances>") + c.balances + "</balances>");
        wxXmlDocument doc;
        ASSERT_TRUE(doc.Load(in));
        EXPECT_EQ(talUpdateBalances(doc.GetRoot(), wxDateTime(1, wxDateTime::Jan, 2024)), c.modified) << c.balances;
        wxString seen;
        for (const wxXmlNode* b = doc.GetRoot()->GetChildren(); b; b = b->GetNext())
            seen += b->GetAttribute("date", "-") + "/" + b->GetAttribute("realisation", "-") + "|";
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(log().has(L"Incohérence interne 8282", wxLOG_Error), c.odd);
    }
    log().clear();
    // A null node or an element other than balances returns false with its own error, and the tree
    // is not touched.
    EXPECT_FALSE(talUpdateBalances(nullptr, wxDateTime(1, wxDateTime::Jan, 2024)));
    EXPECT_TRUE(log().has(L"Erreur interne né3673b", wxLOG_Error));
    wxXmlNode other(wxXML_ELEMENT_NODE, "balance");
    EXPECT_FALSE(talUpdateBalances(&other, wxDateTime(1, wxDateTime::Jan, 2024)));
    EXPECT_TRUE(log().has(L"E635 Incohérence interne", wxLOG_Error));
}

// Same fixture as the loading tests, so open() and chooser are available.
class talNotesInstancesTest : public talDocumentLoadingTest {};

TEST_F(talNotesInstancesTest, NewYearStartsFromAStoredYearOrTheTemplate)
{
    // The 2023 instance keeps its exercice element inside fird, the first 2024 instance has it as
    // a direct child, and a second 2024 instance follows.
    ASSERT_TRUE(open("<talliro><exercice plan=\"SYSCOHADA2017_CG\" model=\"SYSCOHADA2017_SN\"><instances><realisation>"
                     "<instance exercice=\"2023\"><fird><exercice cloture=\"x\" devise=\"XOF\"/></fird><note t=\"2023\"/></instance>"
                     "<instance exercice=\"2024\"><exercice devise=\"XOF\" ouverture=\"2024-01-01\"/><note t=\"2024\"/></instance>"
                     "<instance exercice=\"2024\"><note t=\"double\"/></instance>"
                     "</realisation></instances></exercice></talliro>"));
    // Set by hand because no load runs; talCreateInstance finds the template through this system.
    talCurrentSystem = talSystem("SYSCOHADA2017_CG", "SYSCOHADA2017_SN");
    talExoYears = years({"2025", "2024", "2023"});   // the years of the book
    wxXmlNode* e = exercice();

    // Years come back in document order, duplicates included; a kind with no element gives an
    // empty list.
    EXPECT_EQ(talGetRegisteredInstances(e, "realisation"), years({"2023", "2024", "2024"}));
    EXPECT_TRUE(talGetRegisteredInstances(e, "prevision").empty());
    // With two instances for 2024 the first one is returned, the one whose note says 2024 rather
    // than double.
    EXPECT_EQ(talGetInstance(e, "realisation", "2024")->GetChildren()->GetNext()->GetAttribute("t"), "2024");
    EXPECT_EQ(talGetInstance(e, "realisation", "2022"), nullptr);

    // Copy of 2024 (each year offered once), dates rewritten for 2025 after the
    // element's other attributes.
    chooser.answers = {1};
    // The returned node is not part of the tree; the unique_ptr owns and frees it.
    std::unique_ptr<wxXmlNode> copy(talCreateInstance(fso, e, "realisation", "SYSCOHADA2017_SN", "2025", "2024", chooser));
    ASSERT_TRUE(copy);
    ASSERT_EQ(chooser.offered.size(), 1u);
    // The duplicate 2024 is offered once, and in the stored instances' order rather than
    // talExoYears' order; answer 1 therefore picks 2024.
    EXPECT_EQ(chooser.offered[0], years({"2023", "2024"}));
    EXPECT_EQ(chooser.captions[0], "Initialisation des notes de l'exercice 2025");
    EXPECT_EQ(chooser.messages[0],
              wxString(L"Le logiciel peut initialiser les notes de l'exercice 2025 en recopiant celles d'un des "
                       L"exercices ci-dessous.\nSélectionnez un exercice dans la liste ci-dessous ou cliquez sur "
                       L"Annuler pour initialiser les notes de\nl'exercice 2025 avec des champs vierges."));
    wxString out;
    dump(copy.get(), "", out);
    // Opening is the new year's 1 January, closing and arrete its 31 December, and the previous
    // closing 31 December of the year before.
    EXPECT_EQ(out, "instance exercice=\"2025\"\n"
                   "  exercice devise=\"XOF\" ouverture=\"2025-01-01\" cloture=\"2025-12-31\" "
                   "cloture-precedant=\"2024-12-31\" arrete=\"2025-12-31\"\n"
                   "  note t=\"2024\"\n");
    // the stored one is untouched
    EXPECT_EQ(talGetInstance(e, "realisation", "2024")->GetChildren()->GetAttribute("ouverture"), "2024-01-01");

    // Cancel: the template of the model (the first model element that has one);
    // the fird's exercice and the first direct exercice get the dates.
    chooser.answers = {-1};
    // Cancel falls back on the template, whose model attribute is copied; the third exercice has
    // no ouverture and is left without dates.
    std::unique_ptr<wxXmlNode> blank(talCreateInstance(fso, e, "realisation", "SYSCOHADA2017_SN", "2025", "2024", chooser));
    ASSERT_TRUE(blank);
    out.clear();
    dump(blank.get(), "", out);
    EXPECT_EQ(out, "instance modele=\"sn\" exercice=\"2025\"\n"
                   "  fird\n"
                   "    exercice devise=\"XOF\" ouverture=\"2025-01-01\" cloture=\"2025-12-31\" "
                   "cloture-precedant=\"2024-12-31\" arrete=\"2025-12-31\"\n"
                   "  exercice ouverture=\"2025-01-01\" cloture=\"2025-12-31\" cloture-precedant=\"2024-12-31\" "
                   "arrete=\"2025-12-31\"\n"
                   "  exercice devise=\"autre\"\n");

    // No stored year of that kind: no question.
    std::unique_ptr<wxXmlNode> forecast(talCreateInstance(fso, e, "prevision", "SYSCOHADA2017_SN", "2025", "2024", chooser));
    EXPECT_TRUE(forecast);
    EXPECT_EQ(chooser.offered.size(), 2u);
    EXPECT_TRUE(log().texts(wxLOG_Error).empty());
}

TEST_F(talNotesInstancesTest, MissingTemplatesAreReported)
{
    // A bare exercice; the templates come from the SYCEBNL system's configuration in the test
    // resources.
    ASSERT_TRUE(open("<talliro><exercice/></talliro>"));
    talCurrentSystem = talSystem("SYCEBNL_CG", "SYCEBNL_AOP");

    // A template without a dated element is still used, with its year.
    std::unique_ptr<wxXmlNode> undated(talCreateInstance(fso, exercice(), "prevision", "SYCEBNL_AOP", "2024", "2023", chooser));
    ASSERT_TRUE(undated);
    EXPECT_EQ(undated->GetAttribute("exercice"), "2024");
    EXPECT_TRUE(log().has(L"E267 Incohérence interne", wxLOG_Error));

    // A model with no instances template gives null and logs why.
    EXPECT_EQ(talGetInstanceTemplate(fso, "SYCEBNL_PDA"), nullptr);
    EXPECT_TRUE(log().has("E372 Impossible de trouver le noeud des instances", wxLOG_Error));

    // A system whose configuration cannot be read: the notes stay empty.
    talFileFormat other;
    // With a configuration that cannot be read, talAddInstanceNode still creates the instances
    // element with empty prevision and realisation children.
    talCurrentSystem = talSystem("NOPE", "NOPE");
    ASSERT_TRUE(other.setXmlDoc("<talliro><exercice/></talliro>"));
    wxXmlNode* e = other.getXmlDoc().GetRoot()->GetChildren();
    talAddInstanceNode(other, e, chooser);
    EXPECT_TRUE(log().has("Erreur 1286c Document XML invalide", wxLOG_Error));
    wxString out;
    // dump starts at exercice's first child and walks on, so this shows every child it now has.
    dump(e->GetChildren(), "", out);
    EXPECT_EQ(out, "instances\n  prevision\n  realisation\n");
}
