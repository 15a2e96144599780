// Storing the notes a notes page sends back, and the enterprise identification
// kept on the document's "exercice" element.
#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <memory>
#include <vector>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "core/talReferentiel.h"
#include "document/talAccounting.h"
#include "document/talEnterpriseInfo.h"
#include "document/talFileFormat.h"
#include "document/talNotesInstances.h"
#include "talBookBytes.h"
#include "talFakeAccountingHost.h"
#include "talTestEnv.h"

namespace {

// Chooser that counts how often it is asked for a year, keeps the items it was offered and answers
// -1, an index of no item: the reset test shows this cancels, giving an empty text and leaving the
// document unchanged.
class talNoChoice : public talInstanceChooser {
public:
    // Number of chooseYear calls; tests check it to tell whether a question was put at all, e.g. 0
    // when there is nothing to copy.
    int asked = 0;
    // Copy of the items of the latest call only; each call overwrites it.
    wxArrayString offered;
    int chooseYear(const wxString&, const wxString&, const wxArrayString& items) override
    {
        ++asked;
        offered = items;
        return -1;
    }
};

// Picks the last item offered (blank fields, on a reset), then answers the
// question on the notes it would replace.
class talLastChoice : public talNoChoice {
public:
    // The answer confirmReplace gives; false keeps the notes already typed.
    bool replace = true;
    // Every replace question asked, in order, so tests can count them and check how each message
    // starts.
    std::vector<wxString> confirmations;
    int chooseYear(const wxString& caption, const wxString& message, const wxArrayString& items) override
    {
        // The base call keeps asked and offered up to date for this chooser too.
        talNoChoice::chooseYear(caption, message, items);
        // Index of the last item: with "2024" and the blank choice offered it picks the blank
        // choice. On an empty list this is -1, the same answer as cancelling.
        return static_cast<int>(items.size()) - 1;
    }
    bool confirmReplace(const wxString&, const wxString& message) override
    {
        confirmations.push_back(message);
        return replace;
    }
};

// Each test loads its document into the one talFileFormat through open, so no test sees another's
// document.
class talNotesStorageTest : public talStartupResourcesTest {
protected:
    // The literal is read as UTF-8 so accented names and values keep their characters.
    void open(const char* xml) { ASSERT_TRUE(fso.setXmlDoc(wxString::FromUTF8(xml))); }
    // The root's first child, which every document opened here has as its exercice element; it is
    // null when the root has no child.
    wxXmlNode* exercice() { return fso.getXmlDoc().GetRoot()->GetChildren(); }
    // The document's text without declaration, on one line.
    wxString text()
    {
        // Cutting after the first '>' drops the declaration. Removing line ends and pairs of
        // spaces drops the indentation saving adds, e.g. "<?xml version=\"1.0\"?>\n<talliro>\n
        // <exercice/>" becomes "<talliro><exercice/>".
        wxString out = talXmlTextOf(fso);
        out = out.Mid(out.Find('>') + 1);
        out.Replace("\n", "");
        out.Replace("  ", "");
        return out;
    }

    talFileFormat fso;
};

// Parses a fragment into a standalone node and gives null when it is not XML, which the tests
// assert against.
std::unique_ptr<wxXmlNode> element(const char* xml)
{
    wxStringInputStream in(wxString::FromUTF8(xml));
    wxXmlDocument doc;
    if (!doc.Load(in))
        return nullptr;
    // DetachRoot gives the caller ownership of the root, so the node outlives the local document.
    return std::unique_ptr<wxXmlNode>(doc.DetachRoot());
}

}   // namespace

TEST_F(talNotesStorageTest, TheYearsInstanceIsReplacedInEveryInstancesElement)
{
    struct Case {
        const char* name;
        const char* document;
        const char* year;
        const char* posted;
        const char* expected;
    };
    // Taken together, in each realisation element the first instance of the year goes and the
    // posted copy is appended last, prevision elements are left alone, and an empty year matches
    // the instance that has no exercice attribute.
    const Case cases[] = {
        {"only the year's instance goes; the copy comes last",
         "<talliro><exercice><instances><realisation><instance exercice=\"2022\"><a/></instance>"
         "<instance exercice=\"2023\"><b/></instance><instance exercice=\"2021\"/></realisation>"
         "<prevision><instance exercice=\"2023\"><p/></instance></prevision></instances></exercice></talliro>",
         "2023", "<instance exercice=\"2023\"><c/></instance>",
         "<talliro><exercice><instances><realisation><instance exercice=\"2022\"><a/></instance>"
         "<instance exercice=\"2021\"/><instance exercice=\"2023\"><c/></instance></realisation>"
         "<prevision><instance exercice=\"2023\"><p/></instance></prevision></instances></exercice></talliro>"},
        {"only the first of two instances of the year goes",
         "<talliro><exercice><instances><realisation><instance exercice=\"2023\"><a/></instance>"
         "<instance exercice=\"2023\"><b/></instance></realisation></instances></exercice></talliro>",
         "2023", "<instance exercice=\"2023\"><c/></instance>",
         "<talliro><exercice><instances><realisation><instance exercice=\"2023\"><b/></instance>"
         "<instance exercice=\"2023\"><c/></instance></realisation></instances></exercice></talliro>"},
        {"no year known: the instance without year is replaced",
         "<talliro><exercice><instances><realisation><instance><a/></instance>"
         "<instance exercice=\"2023\"/></realisation></instances></exercice></talliro>",
         "", "<instance><c/></instance>",
         "<talliro><exercice><instances><realisation><instance exercice=\"2023\"/><instance><c/></instance>"
         "</realisation></instances></exercice></talliro>"},
        {"two instances elements each get a copy",
         "<talliro><exercice><instances><realisation/></instances><instances><realisation/></instances>"
         "</exercice></talliro>",
         "2024", "<instance exercice=\"2024\"/>",
         "<talliro><exercice><instances><realisation><instance exercice=\"2024\"/></realisation></instances>"
         "<instances><realisation><instance exercice=\"2024\"/></realisation></instances></exercice></talliro>"},
        {"no element of the kind: nothing stored",
         "<talliro><exercice><instances><prevision/></instances></exercice></talliro>",
         "2024", "<instance exercice=\"2024\"/>",
         "<talliro><exercice><instances><prevision/></instances></exercice></talliro>"},
    };
    // Each case opens its own document, so one case's update never reaches the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.document);
        auto posted = element(c.posted);
        ASSERT_TRUE(posted);
        // The update reports true for any exercice element, even when no element of the kind
        // exists and nothing is stored, as the last case shows.
        EXPECT_TRUE(talUpdateInstance(exercice(), "realisation", c.year, *posted));
        EXPECT_EQ(text(), c.expected);
    }
    // Only a null exercice element gives false; the temporary element lives until the end of the
    // full expression, so the reference stays valid for the call.
    EXPECT_FALSE(talUpdateInstance(nullptr, "realisation", "2024", *element("<instance/>")));
}

TEST_F(talNotesStorageTest, NotesTextIsAcceptedOnlyAsAnInstanceOfTheYear)
{
    struct Case {
        const char* name;
        const char* text;
        const char* year;
        // A null error means the text must parse; otherwise the exact message is expected.
        const wchar_t* error;   // null: accepted
    };
    // Text that does not parse gets one fixed error; text that parses but whose root is not an
    // instance of the expected year, or lacks the year, gets the message that names the year.
    const Case cases[] = {
        {"the year's instance", "<instance exercice=\"2024\"><n>été</n></instance>", "2024", nullptr},
        {"with a declaration", "<?xml version=\"1.0\"?>\n<instance exercice=\"2024\"/>", "2024", nullptr},
        {"no year known, none given", "<instance/>", "", nullptr},
        {"not XML", "<instance exercice=\"2024\"><n></instance>", "2024", L"E4558 Doc invailde"},
        {"empty", "", "2024", L"E4558 Doc invailde"},
        {"plain text", "undefined", "2024", L"E4558 Doc invailde"},
        {"another year", "<instance exercice=\"2023\"/>", "2024",
         L"Les notes reçues ne sont pas celles de l'exercice 2024 : elles n'ont pas été enregistrées."},
        {"no year on the instance", "<instance/>", "2024",
         L"Les notes reçues ne sont pas celles de l'exercice 2024 : elles n'ont pas été enregistrées."},
        {"another element", "<talliro exercice=\"2024\"/>", "2024",
         L"Les notes reçues ne sont pas celles de l'exercice 2024 : elles n'ont pas été enregistrées."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxString error;
        auto parsed = talParseNotesText(wxString::FromUTF8(c.text), c.year, error);
        if (!c.error) {
            ASSERT_TRUE(parsed);
            // An accepted text gives a document whose root is the instance itself, with any
            // declaration left out.
            EXPECT_EQ(parsed->GetRoot()->GetName(), "instance");
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(error, wxString(c.error));
        }
    }
    // Nothing of the toolkit's parser reaches the user.
    EXPECT_TRUE(log().texts(wxLOG_Error).empty());
}

TEST_F(talNotesStorageTest, ResetStoresAFreshInstanceAndGivesItsText)
{
    open("<talliro><exercice><instances><prevision/><realisation><instance exercice=\"2024\"><old/></instance>"
         "</realisation></instances></exercice></talliro>");
    // The current system and the book's years are globals the reset reads: the template comes from
    // the system, and the years to copy from come from talExoYears.
    talCurrentSystem = talSystem("SYSCOHADA2017_CG", "SYSCOHADA2017_SN");
    talExoYears = wxArrayString(1, "2024");   // the book's year
    // Cancel keeps the stored notes.
    const wxString stored0 = text();
    talNoChoice cancel;
    // On a cancelled choice the reset gives an empty text, and the document is compared unchanged.
    EXPECT_EQ(talResetInstance(fso, exercice(), "realisation", "SYSCOHADA2017_SN", "2024", "2023", cancel), "");
    EXPECT_EQ(cancel.asked, 1);
    EXPECT_EQ(text(), stored0);

    // Blank fields over the notes typed: « Non » to the second question keeps them.
    talLastChoice chooser;
    // The chooser picks the blank fields, then declines the question about the typed notes being
    // lost.
    chooser.replace = false;
    EXPECT_EQ(talResetInstance(fso, exercice(), "realisation", "SYSCOHADA2017_SN", "2024", "2023", chooser), "");
    ASSERT_EQ(chooser.confirmations.size(), 1u);
    EXPECT_TRUE(chooser.confirmations[0].StartsWith(
        wxString::FromUTF8("Les notes saisies pour l'exercice 2024 seront remplacées par des champs vierges.")));
    EXPECT_EQ(text(), stored0);

    // A fresh chooser restarts the counts and the recorded messages.
    chooser = talLastChoice();
    const wxString notes = talResetInstance(fso, exercice(), "realisation", "SYSCOHADA2017_SN", "2024", "2023", chooser);
    // Only one year question: the stored 2024 notes are offered first and the blank choice last,
    // and talLastChoice takes index 1, the blank one.
    EXPECT_EQ(chooser.asked, 1);   // 2024 was stored: the user may copy it, or take blank fields
    EXPECT_EQ(chooser.confirmations.size(), 1u);
    ASSERT_EQ(chooser.offered.size(), 2u);
    EXPECT_EQ(chooser.offered[0], "2024");
    EXPECT_EQ(chooser.offered[1], talBlankNotesChoice());
    ASSERT_FALSE(notes.empty());
    // The text handed back starts with a line end and carries no declaration; below it equals the
    // stored node's text exactly.
    EXPECT_TRUE(notes.StartsWith("\n<instance"));
    EXPECT_FALSE(notes.Contains("<?xml"));
    EXPECT_TRUE(notes.Contains("exercice=\"2024\""));
    const wxXmlNode* stored = talGetInstance(exercice(), "realisation", "2024");
    ASSERT_TRUE(stored);
    // Exactly one 2024 instance remains, so the old one was replaced rather than joined by a
    // second.
    EXPECT_EQ(talGetRegisteredInstances(exercice(), "realisation").size(), 1u);
    EXPECT_EQ(talInstanceText(*stored), notes);
    EXPECT_FALSE(text().Contains("<old/>"));

    // Blank fields over blank fields lose nothing: no second question.
    chooser = talLastChoice();
    chooser.replace = false;
    // The stored notes are now blank, so choosing blank fields again loses nothing and no
    // confirmation is asked, even with replace false.
    EXPECT_FALSE(talResetInstance(fso, exercice(), "realisation", "SYSCOHADA2017_SN", "2024", "2023", chooser).empty());
    EXPECT_TRUE(chooser.confirmations.empty());

    // No template for the model: nothing changes.
    const wxString before = text();
    // A model with no template gives an empty text and leaves the document as it was.
    EXPECT_EQ(talResetInstance(fso, exercice(), "realisation", "NOPE", "2024", "2023", chooser), "");
    EXPECT_EQ(text(), before);
}

// The notes a new year may copy are those of the years the book holds, each
// once: not those of the year of the day a book got its notes in.
TEST_F(talNotesStorageTest, OnlyTheNotesOfTheBooksYearsAreOfferedToCopy)
{
    // The realisation holds 2023 twice, 2026 once and one instance with no year, and the prevision
    // holds 2023 once: duplicates, a year outside the book and a yearless instance.
    open("<talliro><exercice><instances><prevision><instance exercice=\"2023\"/></prevision><realisation>"
         "<instance exercice=\"2023\"><fird><exercice/><note>copiee</note></fird></instance>"
         "<instance exercice=\"2026\"/><instance exercice=\"2023\"/><instance/></realisation></instances>"
         "</exercice></talliro>");
    talCurrentSystem = talSystem("SYSCOHADA2017_CG", "SYSCOHADA2017_SN");
    talExoYears.Clear();
    for (const char* year : {"2025", "2024", "2023"})
        talExoYears.Add(year);
    // The book's years are 2025, 2024 and 2023, so 2026 is left out, the two 2023 instances count
    // once and the yearless one not at all.
    EXPECT_EQ(talCopyableYears(exercice(), "realisation"), wxArrayString(1, "2023"));

    talLastChoice chooser;
    std::unique_ptr<wxXmlNode> made(
        talCreateInstance(fso, exercice(), "realisation", "SYSCOHADA2017_SN", "2025", "2024", chooser));
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(chooser.offered, wxArrayString(1, "2023"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(talInstanceText(*made).Contains("<note>copiee</note>"));

    // A book of 2026 alone: nothing to copy, no question, the blank notes.
    talExoYears = wxArrayString(1, "2027");
    talNoChoice none;
    made.reset(talCreateInstance(fso, exercice(), "realisation", "SYSCOHADA2017_SN", "2027", "2026", none));
    EXPECT_EQ(none.asked, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(talInstanceText(*made).Contains("<note>"));
}

// The notes to type are those the system lists: a book's notes get the ones
// they lack, in the system's order and under its titles, and keep their texts
// and the notes the system no longer lists; a multi-line note reads back whole
// from the text the statements page embeds.
TEST_F(talNotesStorageTest, TheNotesToTypeAreThoseTheSystemLists)
{
    // Template listing notes 1 to 3 with their titles, in the order a completed instance must show
    // them.
    const std::unique_ptr<wxXmlNode> blank(element(
        "<instance><fird><exercice/></fird><notes><note code=\"1\" titre=\"NOTE 1\"/>"
        "<note code=\"2\" titre=\"NOTE 2\"/><note code=\"3\" titre=\"NOTE 3\"/></notes></instance>"));
    ASSERT_NE(blank, nullptr);
    struct Case {
        const char* stored;
        const char* completed;
    };
    const Case cases[] = {
        // A book from before the notes to type.
        {"<instance exercice=\"2024\"><fird><x>y</x></fird></instance>",
         "<instance exercice=\"2024\"><fird><x>y</x></fird><notes><note code=\"1\" titre=\"NOTE 1\"/>"
         "<note code=\"2\" titre=\"NOTE 2\"/><note code=\"3\" titre=\"NOTE 3\"/></notes></instance>"},
        // Texts kept, the system's order and titles, a note it does not list kept last.
        {"<instance exercice=\"2024\"><notes><note code=\"9\" titre=\"ancienne\">garde</note>"
         "<note code=\"2\" titre=\"vieux titre\">deux</note></notes></instance>",
         "<instance exercice=\"2024\"><notes><note code=\"1\" titre=\"NOTE 1\"/>"
         "<note code=\"2\" titre=\"NOTE 2\">deux</note><note code=\"3\" titre=\"NOTE 3\"/>"
         "<note code=\"9\" titre=\"ancienne\">garde</note></notes></instance>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::unique_ptr<wxXmlNode> instance(element(c.stored));
        ASSERT_NE(instance, nullptr);
        // The instance is changed in place from the template; the second case traces it: note 2
        // keeps "deux" but takes the title "NOTE 2", the missing 1 and 3 are inserted around it,
        // and note 9, not in the template, moves last.
        talCompleteNotes(*instance, *blank);
        wxString text = talInstanceText(*instance);
        text.Replace("\n", "");
        text.Replace("  ", "");
        EXPECT_EQ(text, wxString::FromUTF8(c.completed));
    }
    // A system that lists no note changes nothing.
    std::unique_ptr<wxXmlNode> instance(element("<instance exercice=\"2024\"><a>b</a></instance>"));
    const wxString before = talInstanceText(*instance);
    // A template with no notes element leaves the instance's text byte for byte.
    talCompleteNotes(*instance, *element("<instance><fird><exercice/></fird></instance>"));
    EXPECT_EQ(talInstanceText(*instance), before);

    // Typed on two lines, with an apostrophe: the page's text reads back the same.
    instance = element("<instance exercice=\"2024\"><notes><note code=\"1\"/></notes></instance>");
    const wxString typed = wxString::FromUTF8("Hypothèque l'an passé\n  seconde ligne <b> & fin");
    // The first child is notes and its first child the note; the typed text, with a line end, an
    // apostrophe, '<' and '&', becomes that note's content.
    instance->GetChildren()->GetChildren()->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), typed));
    const wxString encoded = talAccounting::getInstanceTextEncoded(talInstanceText(*instance));
    // The encoded form must be a single line, yet parsing it must give back the typed text
    // unchanged.
    EXPECT_FALSE(encoded.Contains("\n"));
    const std::unique_ptr<wxXmlNode> read(element(encoded.utf8_str()));
    ASSERT_NE(read, nullptr) << encoded;
    EXPECT_EQ(read->GetChildren()->GetChildren()->GetNodeContent(), typed);
}

TEST_F(talNotesStorageTest, AddInstanceNodeGivesBothKindsOfNotesOfThisYear)
{
    open("<talliro><exercice><other/></exercice></talliro>");
    talCurrentSystem = talSystem("SYSCOHADA2017_CG", "SYSCOHADA2017_SN");
    // A fixed today and no closing date, with no entry in the document, leave the clock as the
    // only source of the year: 2026 for both kinds.
    talSetToday(wxDateTime(1, wxDateTime::Mar, 2026));
    talDateCloture = wxDateTime();   // a new book: no closing date, no entry
    talNoChoice chooser;
    talAddInstanceNode(fso, exercice(), chooser);
    EXPECT_EQ(chooser.asked, 0);
    EXPECT_EQ(talGetRegisteredInstances(exercice(), "realisation"), wxArrayString(1, wxString("2026")));
    EXPECT_EQ(talGetRegisteredInstances(exercice(), "prevision"), wxArrayString(1, wxString("2026")));
    // The instances element is appended after the existing child, with prevision before
    // realisation.
    EXPECT_TRUE(text().StartsWith("<talliro><exercice><other/><instances><prevision>"));
}

// An older book without notes, opened two years after its entries: its notes
// are those of its own year (the year it was saved in, else its latest
// entry's), not the clock's.
TEST_F(talNotesStorageTest, AddInstanceNodeGivesTheNotesOfTheBooksYear)
{
    talCurrentSystem = talSystem("SYSCOHADA2017_CG", "SYSCOHADA2017_SN");
    talSetToday(wxDateTime(1, wxDateTime::Mar, 2026));
    const std::string book =
        talTestDocument(talTestJournal("nom=\"Banque\" budget=\"false\" deleted=\"false\"",
                                       talTestEntry("2023-05-02", "A", "601", "521", "1")
                                           + talTestEntry("2024-03-10", "B", "601", "521", "1")),
                        wxString())
            .utf8_string();
    // Entries in 2023 and 2024: without a closing date the latest entry's year, 2024, is used; a
    // closing date in 2023 gives 2023, neither being the clock's 2026.
    for (const auto& [closing, year] : {std::pair<wxDateTime, const char*>{wxDateTime(), "2024"},
                                        {wxDateTime(31, wxDateTime::Dec, 2023), "2023"}}) {
        SCOPED_TRACE(year);
        talDateCloture = closing;
        open(book.c_str());
        talNoChoice chooser;
        talAddInstanceNode(fso, exercice(), chooser);
        EXPECT_EQ(talGetRegisteredInstances(exercice(), "realisation"), wxArrayString(1, wxString(year)));
        EXPECT_EQ(talGetRegisteredInstances(exercice(), "prevision"), wxArrayString(1, wxString(year)));
    }
}

TEST_F(talNotesStorageTest, EnterpriseAttributesAreRewrittenLastAndInOrder)
{
    // The old enterprise attributes are removed, plan stays first, and name, address,
    // identification and precision are appended in that order. Special characters come out as
    // escapes, and an empty address is still written.
    open("<talliro><exercice precision_decimale=\"2\" plan=\"P\" addresse=\"old\" designation_entreprise=\"Old\">"
         "<x/></exercice></talliro>");
    const talEnterpriseInfo info{wxString::FromUTF8("Société Étoile & Fils"), "", "RC-1 \"A\"", 3};
    ASSERT_TRUE(talWriteEnterpriseInfo(fso.getXmlDoc(), info));
    EXPECT_EQ(text(), wxString::FromUTF8("<talliro><exercice plan=\"P\" designation_entreprise=\"Société Étoile "
                                         "&amp; Fils\" addresse=\"\" numero_identification=\"RC-1 &quot;A&quot;\" "
                                         "precision_decimale=\"3\"><x/></exercice></talliro>"));

    // The precision is taken as given, in the document and in the program: the
    // dialog bounds what is typed, and a document's own value stays as it is.
    struct Precision {
        int entered;
        const char* stored;
        int applied;
    };
    // No bounds are applied: 100 is stored as "100" and set as the program's precision unchanged.
    for (const Precision& p : {Precision{0, "0", 0}, Precision{4, "4", 4}, Precision{6, "6", 6},
                               Precision{100, "100", 100}}) {
        SCOPED_TRACE(p.entered);
        talEnterpriseInfo entered = info;
        entered.precision = p.entered;
        ASSERT_TRUE(talWriteEnterpriseInfo(fso.getXmlDoc(), entered));
        EXPECT_EQ(exercice()->GetAttribute("precision_decimale"), p.stored);
        talApplyEnterpriseInfo(entered);
        EXPECT_EQ(talPrecisionDecimale, p.applied);
    }
    // Applying the info also sets the enterprise globals, and the current info read back from them
    // has the same name.
    EXPECT_EQ(talTheEnterpriseName, info.name);
    EXPECT_EQ(talTheEnterpriseAddress, "");
    EXPECT_EQ(talTheEnterpriseID, info.id);
    EXPECT_EQ(talCurrentEnterpriseInfo().name, info.name);
}

namespace {

// File-level counter fed by the hook; the test resets it first, so earlier runs leave no count.
int documentChanges = 0;
void countDocumentChange() { ++documentChanges; }

}  // namespace

TEST_F(talNotesStorageTest, EachEnterpriseSettingMarksTheDocumentModified)
{
    documentChanges = 0;
    talSetEnterpriseChangedHook(countDocumentChange);
    EXPECT_TRUE(setEnterpriseName("Nom"));
    EXPECT_TRUE(setEnterpriseAddress("Adresse"));
    EXPECT_TRUE(setEnterpriseId("ID"));
    EXPECT_TRUE(setPrecisionDecimale(7));
    // One mark for each of the four setters.
    EXPECT_EQ(documentChanges, 4);
    EXPECT_EQ(talPrecisionDecimale, 7);
    talApplyEnterpriseInfo(talEnterpriseInfo{"N", "A", "I", 2});
    // Applying a whole info goes through the four settings again: four more marks, 8 in all.
    EXPECT_EQ(documentChanges, 8);

    // Without a main window nothing is marked, and the settings still hold.
    talSetEnterpriseChangedHook(nullptr);
    EXPECT_TRUE(setEnterpriseName("Seul"));
    EXPECT_EQ(documentChanges, 8);
    EXPECT_EQ(talTheEnterpriseName, "Seul");
}

TEST_F(talNotesStorageTest, EnterpriseAttributesNeedTheDocumentsExerciceElement)
{
    // A comment or another element before exercice, no exercice child, or a root other than
    // talliro: each refusal must leave the text as it was.
    const char* documents[] = {
        "<talliro><!-- note --><exercice/></talliro>",
        "<talliro/>",
        "<autre><exercice/></autre>",
        "<talliro><journal/><exercice/></talliro>",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        open(document);
        const wxString before = text();
        EXPECT_FALSE(talWriteEnterpriseInfo(fso.getXmlDoc(), talEnterpriseInfo{"N", "A", "I", 2}));
        EXPECT_EQ(text(), before);
    }
    wxXmlDocument empty;
    // A document without a root is refused too.
    EXPECT_FALSE(talWriteEnterpriseInfo(empty, talEnterpriseInfo{}));
}

// The amounts the book holds (entry lines of every journal, the forecast one
// too; the opening balances) with more decimals than a precision, counted; a
// deleted entry holds none. Lowering the precision asks only over such amounts.
TEST_F(talNotesStorageTest, LoweringThePrecisionCountsTheAmountsItWouldRound)
{
    wxString deleted = talTestEntry("2024-03-13", "Effacee", "601", "521", "9.99");
    // The last argument false replaces only the first match, so only the first deleted attribute
    // of that entry's text becomes true.
    deleted.Replace("deleted=\"false\"", "deleted=\"true\"", false);
    ASSERT_TRUE(fso.setXmlDoc(talTestDocument(
        talTestJournal("budget=\"false\" id=\"\" deleted=\"false\" nom=\"Banque\"",
                       talTestEntry("2024-03-10", "A", "601", "521", "1234.56") + talTestEntry("2024-03-11", "B", "601", "521", "100")
                           + talTestEntry("2024-03-12", "C", "601", "521", "0.125") + deleted)
            + talTestJournal("budget=\"true\" id=\"\" deleted=\"false\" nom=\"Budget\"",
                             talTestEntry("2024-04-01", "D", "601", "521", "5.5")),
        "<instances/><balances><balance date=\"2024-01-01 00:00:00:000\" realisation=\"true\">"
        "<debit num=\"521\" solde=\"10.1\"/><credit num=\"101\" solde=\"10.10\"/></balance></balances>")));
    const struct {
        int decimals;
        std::size_t finer;
        double first;
    } counts[] = {{0, 8, 1234.56}, {1, 4, 1234.56}, {2, 2, 0.125}, {3, 0, 0.0}, {15, 0, 0.0}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.decimals);
        const talFinerAmounts finer = talAmountsFinerThan(fso, c.decimals);
        EXPECT_EQ(finer.count, c.finer);
        EXPECT_EQ(finer.first, c.first);
    }

    // No question when the precision is kept, raised, or lowered without any amount finer than the
    // new one (none has more than 3 decimals).
    EXPECT_TRUE(talPrecisionLoweringQuestion(fso, 2, 2).empty());
    EXPECT_TRUE(talPrecisionLoweringQuestion(fso, 2, 5).empty());
    EXPECT_TRUE(talPrecisionLoweringQuestion(fso, 6, 3).empty());
    // Lowering 2 to 0 asks over the 8 amounts, shows the first as printed at the old and the new
    // precision, and ends by naming both precisions.
    const wxString toNone = talPrecisionLoweringQuestion(fso, 2, 0);
    EXPECT_TRUE(toNone.StartsWith(wxString::FromUTF8("8 montants du document ont plus de décimales"))) << toNone;
    EXPECT_TRUE(toNone.Contains("(" + talPrintDouble(1234.56, 2) + wxString::FromUTF8(" affiché ")
                                + talPrintDouble(1234.56, 0) + ")"))
        << toNone;
    EXPECT_TRUE(toNone.EndsWith(wxString::FromUTF8("de 2 à 0 ? «\u00A0Non\u00A0» garde la précision de 2."))) << toNone;
    const wxString toTwo = talPrecisionLoweringQuestion(fso, 3, 2);
    EXPECT_TRUE(toTwo.StartsWith(wxString::FromUTF8("2 montants du document ont"))) << toTwo;
    EXPECT_TRUE(toTwo.Contains("(" + talPrintDouble(0.125, 3) + wxString::FromUTF8(" affiché ")
                               + talPrintDouble(0.125, 2) + ")"))
        << toTwo;
}
