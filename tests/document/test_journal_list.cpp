// The journal list: loading the document's journals, adding, renaming and
// deleting them, putting them back into the tree before a save, and the posting pass.
#include <random>

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talAccounting.h"
#include "document/talGrandLivreData.h"
#include "document/talEntryImport.h"
#include "document/talJournal.h"
#include "document/talJournalPage.h"
#include "document/talWorkingPeriod.h"
#include "talBookBytes.h"
#include "talFakeAccountingHost.h"
#include "talTestEnv.h"

namespace {

// Tests for talJournal, the journal list, run over a document parsed into a talFileFormat and a
// fake host that records progress dialogs, questions, messages and how often the document is
// marked modified. The fixture's open() parses the text, builds a new list of the chosen kind,
// binds the ledger and the host's plan and balances nodes, then loads through displayList.
// Table-driven tests share one fixture, so each case clears the log, the host's pages and counters
// before opening again. The posting-pass fixture adds an opening balance (521 debit 1000, 101
// credit 1000) and a limit date, then checks indicators and balances after init.
const wxString kSIGName = "Journal des Soldes Significatifs de Gestion";

// Builds a journal element's attributes; passing "-" for budget or deleted leaves that attribute
// out, which is how the load cases make the E483 and E483b errors. For example, attrs("Banque",
// "-") gives nom="Banque" deleted="false".
wxString attrs(const wxString& name, const wxString& budget = "false", const wxString& deleted = "false")
{
    wxString out = "nom=\"" + name + "\"";
    if (budget != "-")
        out += " budget=\"" + budget + "\"";
    if (deleted != "-")
        out += " deleted=\"" + deleted + "\"";
    return out;
}

// The SIG journal's element: marked so.
wxString sigAttrs()
{
    return attrs(kSIGName) + " special_type=\"sig\"";
}

class talJournalListTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        // Clears the process-wide copied article before each test, so no test sees one left by an
        // earlier test.
        talResetCopiedArticle();
    }

    // Parses the document and loads the list as the controller's display step does.
    void open(const wxString& text, bool budget = false)
    {
        ASSERT_TRUE(fso.setXmlDoc(text));
        // Each open replaces the list; pages of the previous list stay in host.pages unless a case
        // clears them.
        list = std::make_unique<talJournal>(host, fso, budget);
        list->setLedger(&ledger);
        // Taken again on each open, since these nodes point into the tree just parsed.
        host.plan = talTestChild(exercice(), "plan_comptable");
        host.balances = talTestChild(exercice(), "balances");
        list->displayList();
    }

    // The root's first child, taken as the exercice; in a document that puts <infos/> first, it
    // returns that element instead.
    wxXmlNode* exercice() { return fso.getXmlDoc().GetRoot()->GetChildren(); }

    // The pages' stored names in list order, which is what the cases compare.
    std::vector<wxString> storedNames() const
    {
        std::vector<wxString> names;
        for (talJournalPage* page : list->getPages())
            names.push_back(page->getStoredName());
        return names;
    }

    talFakeHost host;
    talFileFormat fso;
    talGrandLivreData ledger;
    std::unique_ptr<talJournal> list;
};

// ---------------------------------------------------------------- loading

struct LoadCase {
    const char* title;
    wxString journals;
    bool budgetList;
    std::vector<wxString> pages;
    wxString sig;  // stored name of the SIG page, empty for none
    // Error-level log texts expected, in order; empty when the load must log none.
    std::vector<wxString> errors;
};

TEST_F(talJournalListTest, LoadKeepsTheJournalsOfTheListsKindInDocumentOrder)
{
    // For example, "the forecast list loads only forecast journals" holds Banque (budget false)
    // and Prevision (budget true), opened with budgetList true, so only Prevision becomes a page.
    const std::vector<LoadCase> cases = {
        {"plain journals and the SIG journal",
         talTestJournal(attrs("Banque")) + talTestJournal(sigAttrs()) + talTestJournal(attrs("Caisse")),
         false, {"Banque", kSIGName, "Caisse"}, kSIGName, {}},
        {"a deleted journal is not loaded",
         talTestJournal(attrs("Banque")) + talTestJournal(attrs("Ancien", "false", "true")), false, {"Banque"}, "", {}},
        {"a forecast journal stays out of the actual list",
         talTestJournal(attrs("Banque")) + talTestJournal(attrs("Prevision", "true")), false, {"Banque"}, "", {}},
        {"the forecast list loads only forecast journals",
         talTestJournal(attrs("Banque")) + talTestJournal(attrs("Prevision", "true")), true, {"Prevision"}, "", {}},
        {"missing budget is logged and read as false", talTestJournal(attrs("Banque", "-")), false, {"Banque"}, "",
         {"E483 Attribut budget manquant sur un journal"}},
        {"an unknown budget value is false", talTestJournal(attrs("Banque", "oui")), false, {"Banque"}, "", {}},
        {"missing deleted is logged and the journal loaded", talTestJournal(attrs("Banque", "false", "-")), false,
         {"Banque"}, "", {"E483b Attribut deleted manquant sur un journal"}},
        {"a journal named SIG without the mark is an ordinary one",
         talTestJournal(sigAttrs()) + talTestJournal(attrs("SIG")), false, {kSIGName, "SIG"}, kSIGName, {}},
        {"the mark makes the SIG journal, not the name", talTestJournal(attrs(kSIGName)), false, {kSIGName}, "", {}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.title);
        log().clear();
        // The host keeps pages across opens, so each case starts from none.
        host.pages.clear();
        open(talTestDocument(c.journals), c.budgetList);
        EXPECT_EQ(storedNames(), c.pages);
        // A missing SIG page reads as the empty name, matching c.sig for cases without one.
        const wxString sig = list->getSigJrn() != nullptr ? list->getSigJrn()->getStoredName() : wxString();
        EXPECT_EQ(sig, c.sig);
        EXPECT_EQ(log().texts(wxLOG_Error), c.errors);
        // Loading ties each page to its own element, so the element's nom and the page's stored
        // name agree.
        for (talJournalPage* page : list->getPages())
            EXPECT_EQ(page->getData().getNode()->GetAttribute("nom"), page->getStoredName());
    }
}

TEST_F(talJournalListTest, LoadShowsProgressPerJournalAndReadsTheEntriesOfEachPage)
{
    // The <note/> between the two journals is no journal but still counts in the progress.
    open(talTestDocument(talTestJournal(attrs("Banque"), talTestEntry("2024-03-10", "Achat", "601", "521", "100"))
                         + "<note/>" + talTestJournal(attrs("Caisse"))));
    ASSERT_EQ(host.progresses.size(), 1u);
    EXPECT_EQ(host.progresses[0]->title, "Chargement des journaux...");
    EXPECT_EQ(host.progresses[0]->message, "Ceci peut durer plusieurs minutes");
    // Three children of the journal book: Banque, the note and Caisse; only journals post an
    // update, at their positions 1 and 3.
    EXPECT_EQ(host.progresses[0]->range, 3);
    // Every child counts, whatever its name.
    const std::vector<std::pair<int, wxString>> updates = {{1, "Banque"}, {3, "Caisse"}};
    EXPECT_EQ(host.progresses[0]->updates, updates);
    EXPECT_EQ(list->getPages()[0]->getData().getArticles().size(), 1u);
    EXPECT_TRUE(list->getPages()[1]->getData().getArticles().empty());
}

TEST_F(talJournalListTest, LoadAddsMissingInstancesOnceWithoutMarkingTheDocument)
{
    // An empty second argument gives a document without an instances element, so the load must add
    // one.
    open(talTestDocument(talTestJournal(attrs("Banque")), wxString()));
    wxXmlNode* last = exercice()->GetChildren();
    while (last->GetNext() != nullptr)
        last = last->GetNext();
    EXPECT_EQ(last->GetName(), "instances");
    EXPECT_TRUE(log().has(wxString::FromUTF8("L'initialisation de votre liasse fiscale est achevée: Non implémentée"),
                          wxLOG_Message));
    // Adding the instances element at load leaves the modified count at 0.
    EXPECT_EQ(host.modified, 0);

    log().clear();
    // A second load finds the instances element in place and logs nothing about it.
    list->displayList();
    EXPECT_FALSE(log().contains("liasse fiscale"));
}

TEST_F(talJournalListTest, LoadRefusesWhatIsNotATallDocument)
{
    // A root other than talliro is refused with a warning, and no page is loaded.
    open("<autre><exercice><livre_journal>" + talTestJournal(attrs("Banque")) + "</livre_journal></exercice></autre>");
    EXPECT_TRUE(list->getPages().empty());
    EXPECT_TRUE(log().has(wxString::FromUTF8(
                              "Le format de votre document n'est pas pris en charge par cette version de TALLIRO."),
                          wxLOG_Warning));

    log().clear();
    // A talliro root with <infos/> ahead of the exercice loads no page and logs nothing at all.
    open("<talliro><infos/><exercice><livre_journal>" + talTestJournal(attrs("Banque"))
         + "</livre_journal></exercice></talliro>");
    EXPECT_TRUE(list->getPages().empty());
    EXPECT_TRUE(log().empty());

    // A talFileFormat never given a document makes displayList log E343 at message level.
    talFileFormat empty;
    talJournal none(host, empty, false);
    none.displayList();
    EXPECT_TRUE(log().has("E343 Document invalide", wxLOG_Message));
}

TEST_F(talJournalListTest, InitializeLoadsOnlyWhenItsKindIsShownAndAlwaysAsksForPosting)
{
    ASSERT_TRUE(fso.setXmlDoc(talTestDocument(talTestJournal(attrs("Banque")))));
    talJournal actual(host, fso, false);
    // With the flag off, initialize loads no page yet still leaves a posting pass pending.
    talDisplayDavoveGene = false;
    actual.initialize();
    EXPECT_TRUE(actual.getPages().empty());
    EXPECT_TRUE(actual.isPostPending());
    talDisplayDavoveGene = true;
    actual.initialize();
    EXPECT_EQ(actual.getPages().size(), 1u);
}

// ---------------------------------------------------------------- add, rename, delete

TEST_F(talJournalListTest, AddRefusesANameInUseAndOtherwiseAppendsAMarkedJournal)
{
    open(talTestDocument(talTestJournal(attrs("Banque")) + talTestJournal(sigAttrs())));
    // A name already in use is refused: a message is logged, no page is added and the document is
    // not marked modified.
    EXPECT_EQ(list->addJrn("Banque"), nullptr);
    EXPECT_TRUE(log().has("Another journal has the same name. Please try again with another name.", wxLOG_Message));
    EXPECT_EQ(host.modified, 0);
    EXPECT_EQ(list->getPages().size(), 2u);

    // A new journal goes after every other page, the SIG one included, and marks the document
    // modified once.
    talJournalPage* added = list->addJrn("Caisse");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(list->getPages().back(), added);
    EXPECT_EQ(host.modified, 1);
    EXPECT_FALSE(added->isBudget());
    // The file format maps the new element to the page's own data.
    EXPECT_EQ(fso.getJournalData(added->getData().getNode()), &added->getData());

    // An existing name is found, not added again: the count stays at 3.
    EXPECT_EQ(list->retreiveOrAddJrn("Caisse"), added);
    EXPECT_EQ(list->getPages().size(), 3u);
    // With true the SIG journal is listed; with false it is left out.
    const wxArrayString all = list->getJrnNameList(true);
    const wxArrayString plain = list->getJrnNameList(false);
    EXPECT_EQ(std::vector<wxString>(all.begin(), all.end()), (std::vector<wxString>{"Banque", kSIGName, "Caisse"}));
    EXPECT_EQ(std::vector<wxString>(plain.begin(), plain.end()), (std::vector<wxString>{"Banque", "Caisse"}));
}

struct RenameCase {
    const char* title;
    wxString oldName;
    wxString newName;
    bool result;
    std::vector<wxString> names;
    wxString message;  // message level
    wxString error;
};

TEST_F(talJournalListTest, RenameRefusesDuplicatesAndAbsentJournals)
{
    const wxString same = "Another journal has the same name. Please try again with another name.";
    // Banque2 sits next to Banque so that names are matched whole, and duplicates are checked both
    // before and after the renamed journal. Renaming a journal to its own name succeeds, while an
    // empty old name fails without logging anything.
    const std::vector<RenameCase> cases = {
        {"plain rename", "Banque", "BQ", true, {"Banque2", "BQ", "Caisse"}, "", ""},
        {"to its own name", "Caisse", "Caisse", true, {"Banque2", "Banque", "Caisse"}, "", ""},
        {"onto a journal after it", "Banque", "Caisse", false, {"Banque2", "Banque", "Caisse"}, same, ""},
        {"onto a journal before it", "Caisse", "Banque2", false, {"Banque2", "Banque", "Caisse"}, same, ""},
        {"absent journal", "Autre", "X", false, {"Banque2", "Banque", "Caisse"}, "", "Journal not found: Autre"},
        {"empty old name", "", "X", false, {"Banque2", "Banque", "Caisse"}, "", ""},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.title);
        log().clear();
        host.pages.clear();
        host.modified = 0;
        open(talTestDocument(talTestJournal(attrs("Banque2")) + talTestJournal(attrs("Banque"))
                             + talTestJournal(attrs("Caisse"))));
        EXPECT_EQ(list->rename(c.oldName, c.newName), c.result);
        EXPECT_EQ(storedNames(), c.names);
        // A successful rename marks the document modified exactly once, even when the name is
        // unchanged.
        EXPECT_EQ(host.modified, c.result ? 1 : 0);
        EXPECT_EQ(log().texts(wxLOG_Message), c.message.empty() ? std::vector<wxString>{} : std::vector<wxString>{c.message});
        EXPECT_EQ(log().texts(wxLOG_Error), c.error.empty() ? std::vector<wxString>{} : std::vector<wxString>{c.error});
    }
}

struct DeleteCase {
    const char* title;
    wxString name;
    // The fake host's answers to the yes/no question, used in order.
    std::deque<int> answers;
    bool result;
    std::vector<wxString> names;
    const char* question;   // what is asked before anything goes, or null
    wxString message;
    wxString error;
};

// The question counts the entries that go with the journal (Banque holds one,
// Caisse two and one deleted, Divers none).
TEST_F(talJournalListTest, DeleteRefusesTheSIGJournalAndAsksBeforeDeleting)
{
    const std::vector<wxString> all = {"Banque", kSIGName, "Caisse", "Divers"};
    const char* banque = "L'écriture du journal «\u00A0Banque\u00A0» sera perdue avec lui. Cette opération est "
                         "irréversible. Voulez-vous continuer ?";
    // Banque holds one entry, Caisse three with one marked deleted below, so its question counts
    // 2, and Divers none, which asks a shorter question. The SIG journal is refused before
    // anything is asked; an absent journal logs an error, and an empty name does neither.
    const std::vector<DeleteCase> cases = {
        {"Yes deletes", "Banque", {wxYES}, true, {kSIGName, "Caisse", "Divers"}, banque, "", ""},
        {"No keeps", "Banque", {wxNO}, false, all, banque, "", ""},
        {"Cancel keeps", "Banque", {wxCANCEL}, false, all, banque, "", ""},
        {"two entries", "Caisse", {wxYES}, true, {"Banque", kSIGName, "Divers"},
         "Les 2 écritures du journal «\u00A0Caisse\u00A0» seront perdues avec lui. Cette opération est irréversible. "
         "Voulez-vous continuer ?",
         "", ""},
        {"no entry", "Divers", {wxNO}, false, all,
         "Supprimer le journal «\u00A0Divers\u00A0», qui ne contient aucune écriture ?", "", ""},
        {"the SIG journal is refused", kSIGName, {wxYES}, false, all, nullptr,
         "This is a system journal. It cannot be deleted.", ""},
        {"absent journal", "Autre", {wxYES}, false, all, nullptr, "", "Journal not found: Autre"},
        {"empty name", "", {wxYES}, false, all, nullptr, "", ""},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.title);
        log().clear();
        host.pages.clear();
        host.questions.clear();
        host.modified = 0;
        open(talTestDocument(
            talTestJournal(attrs("Banque"), talTestEntry("2024-03-10", "A", "601", "521", "1")) + talTestJournal(sigAttrs())
            + talTestJournal(attrs("Caisse"), talTestEntry("2024-03-11", "B", "601", "571", "2")
                                                   + talTestEntry("2024-03-12", "C", "601", "571", "3")
                                                   + talTestEntry("2024-03-13", "D", "601", "571", "4"))
            + talTestJournal(attrs("Divers"))));
        // host.pages follows load order (Banque, SIG, Caisse, Divers), so page 2 is Caisse; its
        // third entry is the one marked deleted.
        host.page(2)->getData().getArticles()[2].setDeleted(true);
        host.yesNoAnswers = c.answers;
        EXPECT_EQ(list->deleteJournal(c.name), c.result);
        EXPECT_EQ(storedNames(), c.names);
        EXPECT_EQ(host.modified, c.result ? 1 : 0);
        if (c.question) {
            ASSERT_EQ(host.questions.size(), 1u);
            // The host records each question as its title, a bar, then its text.
            EXPECT_EQ(host.questions[0], "Confirm journal deletion|" + wxString::FromUTF8(c.question));
        } else {
            EXPECT_TRUE(host.questions.empty());
        }
        EXPECT_EQ(log().texts(wxLOG_Message), c.message.empty() ? std::vector<wxString>{} : std::vector<wxString>{c.message});
        EXPECT_EQ(log().texts(wxLOG_Error), c.error.empty() ? std::vector<wxString>{} : std::vector<wxString>{c.error});
        // Only the deleted journal's page is disposed, and only when the answer was yes.
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(host.page(i)->disposed, c.result && all[i] == c.name) << all[i];
        // Deletion removes the journal from the file format's journals: four become three.
        EXPECT_EQ(fso.getJournals().size(), c.result ? 3u : 4u);
    }
}

TEST_F(talJournalListTest, DeletingAJournalDropsItsEntriesTheSelectionIntoThemAndItsPostedEntries)
{
    open(talTestDocument(talTestJournal(attrs("Banque"), talTestEntry("2024-03-10", "A", "601", "521", "1"))
                         + talTestJournal(attrs("Caisse"), talTestEntry("2024-03-11", "B", "601", "521", "2"))));
    // Posting both journals gives two posted entries, one for each.
    list->init(true, wxString());
    ASSERT_EQ(list->getPostedArticles().size(), 2u);
    talArticle& selected = list->getPages()[0]->getData().getArticles()[0];
    // The current entry and movement point into Banque; deleting the journal must clear both.
    talCurrentArticle = &selected;
    talCurrentMvt = &selected.getMouvements()[0];

    host.yesNoAnswers = {wxYES};
    ASSERT_TRUE(list->deleteJournal("Banque"));
    EXPECT_EQ(talCurrentArticle, nullptr);
    EXPECT_EQ(talCurrentMvt, nullptr);
    ASSERT_EQ(list->getPostedArticles().size(), 1u);
    EXPECT_EQ(list->getPostedArticles()[0]->getDescription(), "B");
    // The posted entries changed, so another pass is pending.
    EXPECT_TRUE(list->isPostPending());
    // The journal is gone from the tree too: saving now leaves it out.
    list->updateXml();
    const wxString text = talXmlTextOf(fso);
    EXPECT_FALSE(text.Contains("libelle=\"A\""));
    // The attributes written for a live Banque element are absent, so the journal is removed from
    // the tree, not just marked deleted.
    EXPECT_FALSE(text.Contains("deleted=\"false\" nom=\"Banque\""));
    EXPECT_TRUE(text.Contains("libelle=\"B\""));
}

// The SIG journal keeps its name and no journal takes a name the program
// keeps; a journal of the user's named « SIG » is an ordinary journal, which
// may be renamed and deleted.
TEST_F(talJournalListTest, TheSIGJournalKeepsItsNameAndNoJournalTakesANameTheProgramKeeps)
{
    // Both a user journal named SIG and the marked SIG journal are loaded.
    open(talTestDocument(talTestJournal(attrs("Banque")) + talTestJournal(attrs("SIG")) + talTestJournal(sigAttrs())));
    ASSERT_NE(list->getSigJrn(), nullptr);
    EXPECT_EQ(list->getSigJrn()->getStoredName(), kSIGName);
    struct Case {
        const char* title;
        wxString oldName;
        const char* newName;
        const char* said;
    };
    // The SIG journal cannot be renamed; " sig " is refused once its surrounding blanks are
    // trimmed, whatever its case, and the message shows the trimmed name; the imports journal's
    // name is refused in capitals.
    const Case cases[] = {
        {"the SIG journal", kSIGName, "Clôtures",
         "Le journal des soldes significatifs de gestion est tenu par le programme : il ne peut pas être renommé."},
        {"to the SIG journal's short name", "Banque", " sig ",
         "Le nom «\u00A0sig\u00A0» est réservé au journal des soldes significatifs de gestion, que le programme "
         "tient. Veuillez choisir un autre nom."},
        {"to the imports journal's name", "Banque", "JOURNAL DES IMPORTS",
         "Le nom «\u00A0JOURNAL DES IMPORTS\u00A0» est réservé au journal des écritures importées sans journal. "
         "Veuillez choisir un autre nom."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        log().clear();
        EXPECT_FALSE(list->rename(c.oldName, wxString::FromUTF8(c.newName)));
        // A refused rename changes no name and leaves the document unmarked.
        EXPECT_EQ(storedNames(), (std::vector<wxString>{"Banque", "SIG", kSIGName}));
        EXPECT_EQ(log().texts(wxLOG_Message), std::vector<wxString>{wxString::FromUTF8(c.said)});
        EXPECT_EQ(host.modified, 0);
    }
    // The user's SIG journal is an ordinary one: it can be renamed and then deleted, while the
    // program's SIG page stays.
    ASSERT_TRUE(list->rename("SIG", "Divers"));
    host.yesNoAnswers = {wxYES};
    ASSERT_TRUE(list->deleteJournal("Divers"));
    ASSERT_NE(list->getSigJrn(), nullptr);
    EXPECT_EQ(list->getSigJrn()->getStoredName(), kSIGName);
}

// The names the program keeps are refused however a user writes them: any
// case, and any blanks (of every kind, doubled, around the name) between their
// words. A name one letter away from them is a user's name.
TEST(talReservedJournalNames, RefusedWithAnyCaseAndBlanks)
{
    // The three names the program keeps: the short SIG, the SIG journal's full name and the
    // imports journal's name.
    const wxString kept[] = {"SIG", kSIGName, wxString::FromUTF8(talImportJournal)};
    // A space, a tab and six Unicode space characters, any of which may stand between words.
    const wxUniChar blanks[] = {' ', '\t', 0x00A0, 0x202F, 0x2007, 0x2008, 0x2009, 0x200A};
    wxString anyBlank;
    for (const wxUniChar blank : blanks)
        anyBlank += blank;
    // A fixed seed, so every run tries the same 400 writings.
    std::mt19937 random(76);
    // A uniform draw in [0, n - 1].
    const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    // A run of one to three blanks drawn from the table.
    const auto someBlanks = [&] {
        wxString run;
        for (std::size_t n = 1 + pick(3); n > 0; --n)
            run += blanks[pick(std::size(blanks))];
        return run;
    };
    // Each round may add a leading run, gives each letter a random case, turns each space into a
    // run and may add a trailing run. For example, "SIG" may come out as a tab, a space, then
    // "sIg" followed by a no-break space.
    for (int round = 0; round < 400; ++round) {
        const wxString& name = kept[pick(std::size(kept))];
        wxString written = pick(2) ? someBlanks() : wxString();
        for (const wxUniChar c : name) {
            if (c == ' ')
                written += someBlanks();
            else
                written += pick(2) ? wxString(c).Upper() : wxString(c).Lower();
        }
        if (pick(2))
            written += someBlanks();
        EXPECT_FALSE(talJournalPage::reservedNameRefusal(written).empty()) << written;
        // A file naming it sends its entries to the imports journal, never to one made under that name.
        EXPECT_EQ(talImportJournalName(written), talImportJournal) << written;

        // One letter changed, or the words run together: another name.
        wxString other = written;
        // Every kept name holds a letter, so a non-blank character is always found; it becomes
        // 'x', or 'y' when it already is 'x', so the name always changes.
        const std::size_t at = other.find_first_not_of(anyBlank);
        other[at] = other[at] == 'x' ? 'y' : 'x';
        EXPECT_TRUE(talJournalPage::reservedNameRefusal(other).empty()) << other;
        // A name that is not reserved passes through unchanged, blanks included.
        EXPECT_EQ(talImportJournalName(other), other) << other;
    }
    // The words run together make another name.
    for (const wxString& name : kept) {
        // Only names that contain spaces are tried; "SIG" has none and is skipped.
        wxString joined = name;
        joined.Replace(" ", "");
        if (joined != name) {
            EXPECT_TRUE(talJournalPage::reservedNameRefusal(joined).empty()) << joined;
        }
    }
}

// ---------------------------------------------------------------- back into the tree

TEST_F(talJournalListTest, XmlNodesCarryTheAttributesOfEachPageInListOrder)
{
    // The SIG journal's mark and an attribute this program does not read survive;
    // the name is the page's, the element says nothing of entries.
    open(talTestDocument(talTestJournal(attrs("Banque"), talTestEntry("2024-03-10", "A", "601", "521", "1"))
                         + talTestJournal(attrs("Caisse") + " id=\"7\" couleur=\"bleu\"")
                         + talTestJournal(attrs(kSIGName) + " special_type=\"sig\"")));
    // The rename comes before getXmlNodes, so the nodes must show the page's new name.
    list->rename("Caisse", "Petite caisse");
    // The test deletes the returned nodes itself at the end.
    std::vector<wxXmlNode*> nodes = list->getXmlNodes();
    ASSERT_EQ(nodes.size(), 3u);
    using Attributes = std::vector<std::pair<wxString, wxString>>;
    // Attributes come out as budget, id, deleted, nom and special_type, with id and special_type
    // written empty when absent; any other attribute, like Caisse's couleur, follows them with its
    // value kept.
    const Attributes expected[] = {
        {{"budget", "false"}, {"id", ""}, {"deleted", "false"}, {"nom", "Banque"}, {"special_type", ""}},
        {{"budget", "false"}, {"id", "7"}, {"deleted", "false"}, {"nom", "Petite caisse"}, {"special_type", ""},
         {"couleur", "bleu"}},
        {{"budget", "false"}, {"id", ""}, {"deleted", "false"}, {"nom", kSIGName}, {"special_type", "sig"}},
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Attributes got;
        for (wxXmlAttribute* a = nodes[i]->GetAttributes(); a != nullptr; a = a->GetNext())
            got.emplace_back(a->GetName(), a->GetValue());
        EXPECT_EQ(got, expected[i]) << i;
        EXPECT_EQ(nodes[i]->GetChildren(), nullptr);  // entries stay in the data
    }
    for (wxXmlNode* n : nodes)
        delete n;
}

TEST_F(talJournalListTest, UpdateXmlKeepsEveryJournalAndEntryThroughASaveAndAReopen)
{
    // A forecast journal, which the actual list does not load, must still survive the save.
    const wxString forecast = talTestJournal(attrs("Prevision", "true"),
                                             talTestEntry("2024-05-01", "Budget", "601", "521", "7"));
    open(talTestDocument(talTestJournal(attrs("Banque"), talTestEntry("2024-03-10", "A", "601", "521", "1"))
                         + talTestJournal(attrs("Ancien", "false", "true"),
                                          talTestEntry("2024-03-12", "Perdu", "601", "521", "3"))
                         + forecast + talTestJournal(sigAttrs())));
    list->rename("Banque", "Banque principale");
    talJournalPage* added = list->addJrn("Caisse");
    ASSERT_NE(added, nullptr);
    // A hand-built entry, balanced at 5 debit and 5 credit, inserted into the new page.
    talArticle entry(-1L, wxString(), wxString(), wxString());
    entry.setDescription("Nouvelle");
    entry.setValueDate(wxDateTime(1, wxDateTime::Apr, 2024));
    entry.add(talMouvement(-1, TAL_MVT_DEBIT, "601", "5", "", "", "", wxArrayString(), wxDateTime()));
    entry.add(talMouvement(-1, TAL_MVT_CREDIT, "521", "5", "", "", "", wxArrayString(), wxDateTime()));
    added->insertArticle(entry, false);

    // The tree is updated before saving, so the saved file holds the rename, the new journal and
    // its entry.
    list->updateXml();
    const wxString path = tempDir() + "/book.talx";
    ASSERT_TRUE(fso.saveFile(path));
    // Saving twice gives the same text: the rebound pages keep their entries.
    const wxString first = talXmlTextOf(fso);
    // Updating again without changes gives the same text, so the first update left every page's
    // entries in place.
    list->updateXml();
    EXPECT_EQ(talXmlTextOf(fso), first);

    talFileFormat reopened;
    ASSERT_TRUE(reopened.openFile(path));
    wxXmlNode* livre = talTestChild(reopened.getXmlDoc().GetRoot()->GetChildren(), "livre_journal");
    ASSERT_NE(livre, nullptr);
    std::vector<std::pair<wxString, std::size_t>> journals;
    for (wxXmlNode* j = livre->GetChildren(); j != nullptr; j = j->GetNext()) {
        const talJrnData* data = reopened.getJournalData(j);
        journals.emplace_back(j->GetAttribute("nom"), data != nullptr ? data->getArticles().size() : 0);
    }
    // The list's pages in list order, then the forecast journal; the SIG journal has no entries
    // and Ancien, loaded as deleted, is gone.
    const std::vector<std::pair<wxString, std::size_t>> expected = {
        {"Banque principale", 1}, {kSIGName, 0}, {"Caisse", 1}, {"Prevision", 1}};
    EXPECT_EQ(journals, expected);
    // "livre_journal" comes back as the last child of "exercice".
    EXPECT_EQ(livre->GetNext(), nullptr);
    // The deleted journal's entry is not saved either.
    EXPECT_FALSE(first.Contains("Perdu"));
}

TEST_F(talJournalListTest, UpdateXmlLeavesATreeItCannotReadAlone)
{
    // An empty journal book behind <infos/>: updateXml must leave the text as it was.
    open("<talliro><infos/><exercice><livre_journal/></exercice></talliro>");
    const wxString before = talXmlTextOf(fso);
    list->updateXml();
    EXPECT_EQ(talXmlTextOf(fso), before);
}

// ---------------------------------------------------------------- posting pass

class talPostingPassTest : public talJournalListTest {
protected:
    void openBook(const wxString& bankEntries)
    {
        // The balances open 2024 at 1000 on 521 (debit) and 101 (credit).
        open(talTestDocument(talTestJournal(attrs("Banque"), bankEntries) + talTestJournal(sigAttrs()),
                             "<instances/><balances><balance date=\"2024-01-01 00:00:00:000\" realisation=\"true\">"
                             "<debit num=\"521\" solde=\"1000\"/><credit num=\"101\" solde=\"1000\"/></balance></balances>"));
        // Taken again because open() read it before this document's balances were in place.
        host.balances = talTestChild(exercice(), "balances");
        // The limit date ends the posting window on 31 December 2024; the window opens on the
        // balance date, 1 January 2024.
        talUserLimitDate = wxDateTime(31, wxDateTime::Dec, 2024);
        ledger.setNodes(host.plan, host.balances);
        ledger.reset();
        talComputeExoYears(talUserLimitDate, ledger.getBalanceDate());
    }

    double balance(const wxString& number)
    {
        // Looks only in the first group of accounts; an account not found reads as 0.
        for (talAccount* account : ledger.getAccounts().at(0))
            if (account->getNumber() == number)
                return account->getSoldeAsDouble(0, wxArrayString());
        return 0.0;
    }
};

TEST_F(talPostingPassTest, NothingPendingMeansNoPassAndUntouchedIndicators)
{
    openBook(talTestEntry("2024-03-10", "", "601", "521", "100"));
    // Nothing is pending after the load, so init runs no pass: no second progress dialog and no
    // posting.
    list->init(false, wxString());
    EXPECT_TRUE(host.progresses.size() == 1u);  // the load's only
    EXPECT_EQ(host.eq, talIndicator::untouched);
    EXPECT_EQ(host.comment, talIndicator::untouched);
    EXPECT_TRUE(list->getPostedArticles().empty());
}

struct PassCase {
    const char* title;
    wxString entries;
    talIndicator eq;
    talIndicator comment;
    double bank;  // 521 after the pass (opening 1000 debit)
};

TEST_F(talPostingPassTest, PassPostsTheWindowAndShowsTheIndicatorsOfTheEntriesInIt)
{
    // Debit 601 and credit 521 of 100 leave 521 at 1000 - 100 = 900; the unbalanced entry credits
    // 90, giving 910. Entries dated 2023-12-31 and 2025-01-01 fall outside the window: they
    // neither post nor raise an indicator, and only the 2024-12-31 entry posts, giving 999.
    const std::vector<PassCase> cases = {
        {"balanced and described", talTestEntry("2024-03-10", "Achat", "601", "521", "100"), talIndicator::cleared,
         talIndicator::cleared, 900},
        {"without description", talTestEntry("2024-03-10", "", "601", "521", "100"), talIndicator::cleared,
         talIndicator::shown, 900},
        {"unbalanced", talTestEntry("2024-03-10", "Achat", "601", "521", "100", "90"), talIndicator::shown,
         talIndicator::cleared, 910},
        {"outside the window neither posts nor counts",
         talTestEntry("2023-12-31", "", "601", "521", "5", "4") + talTestEntry("2025-01-01", "", "601", "521", "7", "6")
             + talTestEntry("2024-12-31", "Dernier jour", "601", "521", "1"),
         talIndicator::cleared, talIndicator::cleared, 999},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.title);
        host.pages.clear();
        host.progresses.clear();
        host.eq = host.comment = talIndicator::untouched;
        openBook(c.entries);
        // The load itself leaves no pass pending; setShouldCallInit asks for one.
        EXPECT_TRUE(list->isPostPending() == false);
        list->setShouldCallInit();
        list->init(false, wxString());
        EXPECT_FALSE(list->isPostPending());
        EXPECT_EQ(host.eq, c.eq);
        EXPECT_EQ(host.comment, c.comment);
        EXPECT_DOUBLE_EQ(balance("521"), c.bank);
        ASSERT_EQ(host.progresses.size(), 2u);
        EXPECT_EQ(host.progresses[1]->title, wxString::FromUTF8("Vérification des articles..."));
        // The posting progress counts one step for each posted entry.
        EXPECT_EQ(host.progresses[1]->range, static_cast<int>(list->getPostedArticles().size()));
        // The posting's progress ends on its range, naming the last entry posted.
        ASSERT_FALSE(host.progresses[1]->updates.empty());
        EXPECT_EQ(host.progresses[1]->updates.back().first, host.progresses[1]->range);
        EXPECT_EQ(host.progresses[1]->updates.back().second, list->getPostedArticles().back()->getDescription());
    }
}

TEST_F(talPostingPassTest, PassGathersEveryPageSortedAndDropsDeletedEntries)
{
    openBook(talTestEntry("2024-05-01", "Mai", "601", "521", "1") + talTestEntry("2024-02-01", "Fevrier", "601", "521", "2"));
    // Mai, the first entry, is marked deleted before the pass.
    list->getPages()[0]->getData().getArticles()[0].setDeleted(true);
    list->init(true, wxString());
    ASSERT_EQ(list->getPostedArticles().size(), 1u);
    EXPECT_EQ(list->getPostedArticles()[0]->getDescription(), "Fevrier");
    // The pass drops the deleted entry from the page and posts only Fevrier, so 521 ends at 1000 -
    // 2 = 998.
    EXPECT_EQ(list->getPages()[0]->getData().getArticles().size(), 1u);
    EXPECT_DOUBLE_EQ(balance("521"), 998);
}

TEST_F(talPostingPassTest, APassWithoutLedgerSaysSoAndPostsNothing)
{
    openBook(talTestEntry("2024-03-10", "Achat", "601", "521", "100"));
    // Without a ledger the pass logs error 105d, posts nothing and is no longer pending.
    list->setLedger(nullptr);
    list->init(true, wxString());
    EXPECT_TRUE(log().has(wxString::FromUTF8("Erreur n°105d: Grand-livre invalide"), wxLOG_Error));
    EXPECT_FALSE(list->isPostPending());
}

}  // namespace
