// The main window's notes bridge and small services, reached as the user
// reaches them: script messages and results of the pages, the design mode,
// "INFO", "TAL", "CALC" and the ribbon's help button.
#include <sys/stat.h>

#include <functional>

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/fs_mem.h>
#include <wx/html/htmlwin.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/ribbon/bar.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talAccounting.h"
#include "document/talContainers.h"
#include "document/talNotesInstances.h"
#include "frame/ui/talAboutDialog.h"
#include "frame/ui/talEnterpriseInfoDialog.h"
#include "frame/ui/talManual.h"
#include "reports/ui/talLiasse.h"
#include "reports/ui/talReportPage.h"
#include "talBookBytes.h"
#include "talDocumentWindows.h"
#include "talFirstWebView.h"
#include "talUiWait.h"

namespace {

// Answers each modal dialog with the function, which sees the dialog before it would show.
class talDialogAnswer : public wxModalDialogHook {
public:
    // Register() adds this object to wxWidgets' modal dialog hooks, so every ShowModal call during
    // its lifetime passes through Enter. The destructor's Unregister ends that, so a hook declared
    // in a block covers exactly that block.
    explicit talDialogAnswer(std::function<int(wxDialog*)> answer) : m_answer(std::move(answer)) { Register(); }
    ~talDialogAnswer() override { Unregister(); }
    // A value other than wxID_NONE returned from a modal hook's Enter makes ShowModal return that
    // value without the dialog being shown. The title is recorded before the answer is asked for,
    // so tests can count and order every dialog opened, including the ones the answer cancels.
    int Enter(wxDialog* dialog) override
    {
        titles.push_back(dialog->GetTitle());
        return m_answer(dialog);
    }
    // Nothing to undo: Enter changes no state the dialog needs after it closes.
    void Exit(wxDialog*) override {}
    // Titles in the order the dialogs were opened; one entry per ShowModal call.
    std::vector<wxString> titles;

private:
    // The test's function. Whatever it returns becomes the dialog's ShowModal result, after it may
    // have filled the dialog's fields.
    std::function<int(wxDialog*)> m_answer;
};

// Each test opens its own copy of the report fixture through openBook. It then drives the frame by
// command ids found in its command map, or by ribbon buttons.
class talNotesServicesTest : public talDocumentWindowsTest {
protected:
    void SetUp() override
    {
        talDocumentWindowsTest::SetUp();
        // The ledger page is loaded from a "memory:" URL (the notes test asserts this), which
        // needs wxMemoryFSHandler. The check keeps a second handler from being added when SetUp
        // runs again for the next test in the same process.
        if (!wxFileSystem::HasHandlerForPath("memory:x"))
            wxFileSystem::AddHandler(new wxMemoryFSHandler);
    }
    void TearDown() override
    {
        // Clears the viewer installed by the help test. Its lambda captures that test's local
        // vector by reference, so it must not outlive the test.
        talSetExternalViewer(nullptr);
        talDocumentWindowsTest::TearDown();
    }

    // The book of the report tests as an opened document; its year is 2024.
    talFrame* openBook()
    {
        // The fixture is XML text. It is rewritten as a .talx in the temporary folder, so each
        // test opens, and may modify, a copy of its own.
        wxFFile in(talTestDataPath("reports/book.xml"), "rb");
        std::string bytes(static_cast<std::size_t>(in.Length()), '\0');
        in.Read(bytes.data(), bytes.size());
        const wxString path = tempDir() + "/book.talx";
        EXPECT_TRUE(talWriteTalxBytes(bytes, path));
        // Kept in the fixture so tests can clear and check the document's modified flag around
        // each action.
        document = open(path);
        talFrame* frame = talFrameOf(document);
        // The book holds an entry of 2025 and opens on that year: the notes here are 2024's.
        if (frame) {
            // The whole of 2024 is applied, so the notes checks, the dialog titles and the
            // reporting year ("year_n") all refer to 2024.
            EXPECT_TRUE(frame->applyPeriod(wxDateTime(1, wxDateTime::Jan, 2024), wxDateTime(31, wxDateTime::Dec, 2024)));
        }
        return frame;
    }

    // Linear search of the frame's id-to-name map. It returns 0 when no command has that name,
    // which is why callers assert the id is not 0 before clicking.
    static int commandId(talFrame* frame, const wxString& command)
    {
        for (const auto& [id, text] : frame->getCommandMap())
            if (text == command)
                return id;
        return 0;
    }

    // Runs the action and waits until the web view has loaded a page.
    static void loadWith(wxWebView* view, const std::function<void()>& action)
    {
        // The handler is bound before the action, so a load that completes while the action is
        // still being handled is not missed. It is unbound after the wait, because it writes to
        // this function's local flag.
        bool loaded = false;
        auto onLoaded = [&](wxWebViewEvent&) { loaded = true; };
        view->Bind(wxEVT_WEBVIEW_LOADED, onLoaded);
        action();
        EXPECT_TRUE(talRunUntil([&] { return loaded; }));
        view->Unbind(wxEVT_WEBVIEW_LOADED, onLoaded);
    }

    // The general ledger shown through its command; its web view.
    wxWebView* showLedger(talFrame* frame)
    {
        // The page exists before its command runs. The VIEW_GL command is what makes its web view
        // load, so the click is wrapped in loadWith.
        talReportPage* page = frame->getReportPage(talReportPageKind::grandLivre);
        EXPECT_NE(page, nullptr);
        loadWith(page->getWebView(), [&] { frame->clicBtn(commandId(frame, "VIEW_GL")); });
        return page->getWebView();
    }

    static wxString evaluate(wxWebView* view, const wxString& script)
    {
        wxString result;
        // RunScript fills result with the script's value as a string; for example, "1 + 1" gives
        // "2" in the notes test. Its return value is ignored, so a script that fails yields "".
        view->RunScript(script, &result);
        return result;
    }

    static void post(wxWebView* view, const wxString& notes)
    {
        // Uses WebKit's message handler channel under the name wx_msg, the same route a page
        // script takes. The notes are wrapped by jsString so they reach the frame as typed.
        view->RunScript("window.webkit.messageHandlers.wx_msg.postMessage(" + jsString(notes) + ");");
    }

    // Backslashes are doubled first, so the backslashes added before quotes are not doubled again:
    // a'b\c becomes 'a\'b\\c'. Double quotes need no escape inside the single-quoted literal,
    // which is how the instances' attribute quotes survive.
    static wxString jsString(const wxString& text)
    {
        wxString quoted = text;
        quoted.Replace("\\", "\\\\");
        quoted.Replace("'", "\\'");
        return "'" + quoted + "'";
    }

    // The stored actual notes of 2024 as text, or "" without them.
    wxString storedNotes(talFrame* frame)
    {
        // Null when no 2024 "realisation" instance is stored. The result is then "", so
        // before/after comparisons still work on a book without notes.
        const wxXmlNode* instance = talGetInstance(frame->getExerciceNode(), "realisation", "2024");
        return instance ? talInstanceText(*instance) : wxString();
    }

    // Set by openBook; tests use it to clear and read the modified flag.
    talDocument* document = nullptr;
};

}   // namespace

// Notes reach the frame two ways, posted messages and asynchronous script results. Both are
// accepted from the memory: page and ignored once the same view shows a file: page.
TEST_F(talNotesServicesTest, NotesFromTheProgramsOwnPageAreStoredAndOthersIgnored)
{
    talFrame* frame = openBook();
    ASSERT_NE(frame, nullptr) << logText();
    // The frame refuses notes for any other year (the 2023 case below), so the open year must be
    // the one the posted instance names.
    ASSERT_EQ(talExoYears[0], "2024");
    wxWebView* view = showLedger(frame);
    ASSERT_TRUE(view->GetCurrentURL().StartsWith("memory:")) << view->GetCurrentURL();

    // A message of the program's own page: stored, document modified.
    document->Modify(false);
    // Cleared so that log().has sees only what this one post produced.
    log().clear();
    post(view, wxString::FromUTF8("<instance exercice=\"2024\"><note>Méthodes d'évaluation</note></instance>"));
    // The store is reported as a status message, which arrives after the web view delivers the
    // message, hence the wait instead of an immediate check.
    ASSERT_TRUE(talRunUntil([&] { return log().has(L"Vos modifications ont été prises en compte.", wxLOG_Status); }))
        << logText();
    EXPECT_TRUE(storedNotes(frame).Contains(wxString::FromUTF8("Méthodes d'évaluation")));
    EXPECT_TRUE(document->IsModified());
    // A single registered year after the post: the instance of 2024 is stored under the year, not
    // added beside another.
    EXPECT_EQ(talGetRegisteredInstances(frame->getExerciceNode(), "realisation").size(), 1u);

    // Another year's notes, or a text that is no instance: refused, nothing changes.
    struct Refused {
        const char* notes;
        const wchar_t* message;
    };
    // Two refusals: a year other than the open one, and text that does not parse as a complete
    // instance. Each must log at error level and leave both the stored notes and the modified flag
    // as they were.
    for (const Refused& r : {Refused{"<instance exercice=\"2023\"><note>autre</note></instance>",
                                     L"Les notes reçues ne sont pas celles de l'exercice 2024 : elles n'ont pas été "
                                     L"enregistrées."},
                             Refused{"<instance exercice=\"2024\"><note>", L"E4558 Doc invailde"}}) {
        SCOPED_TRACE(r.notes);
        // Taken per case, so the second case is compared with whatever the first case left, which
        // must itself be unchanged.
        const wxString before = storedNotes(frame);
        document->Modify(false);
        log().clear();
        post(view, r.notes);
        ASSERT_TRUE(talRunUntil([&] { return log().has(r.message, wxLOG_Error); })) << logText();
        EXPECT_EQ(storedNotes(frame), before);
        EXPECT_FALSE(document->IsModified());
    }

    // Script results: the program's own scripts give values that are no notes.
    document->Modify(false);
    log().clear();
    EXPECT_EQ(evaluate(view, "1 + 1"), "2");
    // Fired without waiting. The final check that no error was logged is what covers them, so
    // values that are not instances must be dropped silently.
    for (const char* script : {"undefined", "'{}'", "'https://exemple.org/'"})
        view->RunScriptAsync(script);
    // (the toolkit's wrapper of asynchronous scripts loses double quotes: the page makes them)
    const wxString resultScript = "'<instance exercice=' + String.fromCharCode(34) + '2024' + String.fromCharCode(34) + "
                                  "'><note>par resultat</note></instance>'";
    // String.fromCharCode(34) yields the double quote, so the value the page returns is <instance
    // exercice="2024"><note>par resultat</note></instance>.
    view->RunScriptAsync(resultScript);
    // Script results are reported at message level with "Les modifications", while posted notes
    // get a status message with "Vos modifications". This wait therefore shows that the result
    // path stored the notes.
    ASSERT_TRUE(talRunUntil([&] { return log().has(L"Les modifications ont été prises en compte.", wxLOG_Message); }))
        << logText();
    EXPECT_TRUE(storedNotes(frame).Contains("par resultat"));
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << logText();

    // The same web view on a page from elsewhere: its messages are ignored.
    const wxString elsewhere = tempDir() + "/ailleurs.html";
    // The temporary wxFFile is closed at the end of this statement, so the file is complete before
    // the view loads it.
    wxFFile(elsewhere, "w").Write("<html><body>ailleurs</body></html>");
    loadWith(view, [&] { view->LoadURL(wxFileName::FileNameToURL(wxFileName(elsewhere))); });
    ASSERT_TRUE(view->GetCurrentURL().StartsWith("file:")) << view->GetCurrentURL();
    const wxString before = storedNotes(frame);
    document->Modify(false);
    log().clear();
    post(view, "<instance exercice=\"2024\"><note>intrus</note></instance>");
    view->RunScriptAsync(resultScript);
    // When messages are ignored there is no event to wait for, so the loop runs for a fixed span
    // and the checks below look for the absence of any effect.
    talRunFor(1500);
    EXPECT_EQ(storedNotes(frame), before);
    EXPECT_FALSE(document->IsModified());
    // texts() without a level: nothing at all may be logged, not even a refusal.
    EXPECT_TRUE(log().texts().empty()) << logText();
}

// "Réinitialiser les notes" on the ribbon, notes of the year stored: blank
// fields are one of the list's items; Annuler (as Échap) changes nothing, and
// the typed notes give way to blank fields only on a second « Oui » (Entrée
// answers « Non »).
TEST_F(talNotesServicesTest, ResetNotesStoresAFreshInstanceOfTheYearOnlyWhenAsked)
{
    talFrame* frame = openBook();
    ASSERT_NE(frame, nullptr) << logText();
    // The <vieux/> marker makes it visible whether the stored instance was replaced, since only
    // the accepted reset may remove it.
    frame->updateInstance("realisation", "2024", wxString("<instance exercice=\"2024\"><vieux/></instance>"));
    const wxString before = storedNotes(frame);
    enum Answer { cancelled, blankThenEnter, blankThenYes };
    for (const Answer how : {cancelled, blankThenEnter, blankThenYes}) {
        SCOPED_TRACE(how == cancelled ? "cancelled" : how == blankThenEnter ? "blank fields, Entrée" : "blank fields, Oui");
        document->Modify(false);
        std::vector<wxString> questions;
        // A new hook is made for each pass and destroyed at the end of it, including on continue,
        // so hooks never pile up across the three cases.
        talDialogAnswer answer([how, &questions](wxDialog* dialog) {
            if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
                questions.push_back(box->GetMessage());
                // With Oui every question is accepted. Otherwise the default button is mimicked:
                // wxNO_DEFAULT means Non is the default, so Entrée answers Non.
                if (how == blankThenYes)
                    return wxID_YES;
                // Entrée: the default button.
                return (box->GetMessageDialogStyle() & wxNO_DEFAULT) ? wxID_NO : wxID_YES;
            }
            // Any dialog that is neither a message box nor a list is cancelled, as is the list
            // itself in the cancelled case.
            auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
            if (how == cancelled || !choice)
                return wxID_CANCEL;
            choice->SetSelection(1);   // 2024, then "Champs vierges"
            return wxID_OK;
        });
        ASSERT_TRUE(talClickRibbonButton(frame, "INIT_NOTES"));
        settle();
        ASSERT_FALSE(answer.titles.empty());
        // The first dialog opened is the list, titled with the year applied by openBook.
        EXPECT_EQ(answer.titles[0], "Initialisation des notes de l'exercice 2024");
        const wxString notes = storedNotes(frame);
        // The cancelled and Entrée cases must leave the notes and the flag untouched. Entrée must
        // also have asked exactly one question, showing the list's choice was taken and Non was
        // the default.
        if (how != blankThenYes) {
            EXPECT_EQ(notes, before);
            EXPECT_FALSE(document->IsModified());
            if (how == blankThenEnter) {
                ASSERT_EQ(questions.size(), 1u);
                EXPECT_EQ(questions[0], wxString::FromUTF8("Les notes saisies pour l'exercice 2024 seront remplacées par "
                                                           "des champs vierges.\n\nVoulez-vous vraiment remplacer les "
                                                           "notes saisies\u00A0?"));
            }
            continue;
        }
        EXPECT_FALSE(notes.empty());
        EXPECT_FALSE(notes.Contains("<vieux/>"));
        // The fresh instance carries the year's opening date, 2024-01-01 for the period applied by
        // openBook.
        EXPECT_TRUE(notes.Contains("ouverture=\"2024-01-01\"")) << notes;
        EXPECT_TRUE(document->IsModified());
        // The statements page's script runs without an error box.
        talRunFor(300);
        // No logged text may mention JavaScript once the statements page has run its script on the
        // new notes.
        EXPECT_FALSE(log().contains("JavaScript")) << logText();
    }
}

TEST_F(talNotesServicesTest, TheMainWindowsNotesInstances)
{
    talFrame* frame = openBook();
    ASSERT_NE(frame, nullptr) << logText();
    const wxString model = talCurrentSystem.getModelCode();
    // The <fird><exercice/></fird> part gives createInstance an element to put dates in. The
    // checks further down read them from next's first child's first child.
    frame->updateInstance("realisation", "2024",
                          wxString("<instance exercice=\"2024\"><fird><exercice/></fird><note>n</note></instance>"));

    // The stored notes stay in the document; their copy is detached.
    wxXmlNode* stored = talGetInstance(frame->getExerciceNode(), "realisation", "2024");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetParent()->GetName(), "realisation");
    // The copy has no parent and is owned here, hence the unique_ptr. The stored node above
    // belongs to the document and is not freed.
    std::unique_ptr<wxXmlNode> copy(talGetInstanceCopy(frame->getExerciceNode(), "realisation", "2024"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(talInstanceText(*copy), talInstanceText(*stored));
    // A year never stored gives null rather than a blank instance.
    EXPECT_EQ(talGetInstance(frame->getExerciceNode(), "realisation", "1999"), nullptr);
    const wxArrayString years = talGetRegisteredInstances(frame->getExerciceNode(), "realisation");
    ASSERT_NE(years.Index("2024"), wxNOT_FOUND);

    // New notes for 2025: the stored years are offered over the window; 2024 is copied with the dates of 2025.
    talDialogAnswer choose([&](wxDialog* dialog) {
        // Only the expected list, parented to the frame, gets a selection. Any other dialog is
        // cancelled, so a wrong title or parent shows up as blank notes in the checks below.
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (!choice || dialog->GetParent() != frame || choice->GetTitle() != "Initialisation des notes de l'exercice 2025")
            return wxID_CANCEL;   // blank notes
        // Assumes the list offers the years in the order talGetRegisteredInstances returns them,
        // so 2024's index there is its row in the dialog.
        choice->SetSelection(years.Index("2024"));
        return wxID_OK;
    });
    // Notes for 2025 are asked for with 2024 passed as the other year. The returned node is owned
    // by the caller.
    std::unique_ptr<wxXmlNode> next(frame->createInstance("realisation", model, "2025", "2024"));
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(choose.titles.size(), 1u);
    EXPECT_EQ(choose.titles[0], "Initialisation des notes de l'exercice 2025");
    EXPECT_EQ(next->GetAttribute("exercice"), "2025");
    EXPECT_TRUE(talInstanceText(*next).Contains("<note>n</note>"));
    // The copied dates are moved one year on: ouverture becomes 2025-01-01 and cloture-precedant
    // 2024-12-31.
    EXPECT_EQ(next->GetChildren()->GetChildren()->GetAttribute("ouverture"), "2025-01-01");
    EXPECT_EQ(next->GetChildren()->GetChildren()->GetAttribute("cloture-precedant"), "2024-12-31");

    // The system's blank notes.
    std::unique_ptr<wxXmlNode> blank(talGetInstanceTemplate(*frame->getDoc()->getFso(), model));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetName(), "instance");
}

// The statements page's reporting data: the statements of its engine over the posted ledger.
TEST_F(talNotesServicesTest, TheStatementsPagesReportingData)
{
    talFrame* frame = openBook();
    ASSERT_NE(frame, nullptr) << logText();
    // The journal is initialised first, so the statements are computed over the posted ledger.
    frame->getRDavove()->initJournal(true);
    ASSERT_NE(frame->getStatementsPage(), nullptr);
    std::unique_ptr<wxXmlNode> tree(frame->getStatementsPage()->generate(wxString()));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetName(), "xbrl-data");
    // year_n follows the period applied by openBook, not the 2025 entry the book also holds.
    EXPECT_EQ(tree->GetAttribute("year_n"), "2024");
    wxArrayString kinds;
    for (wxXmlNode* kind = tree->GetChildren(); kind; kind = kind->GetNext())
        kinds.Add(kind->GetName());
    // wxJoin with a space checks both the names and the order of the five sections in one
    // comparison.
    EXPECT_EQ(wxJoin(kinds, ' '), "references immobilisations amortissements cessions provisions");
    // Lines are the children of the first section; the one whose ref is "BZ" must carry a
    // non-empty net value.
    const wxXmlNode* line = tree->GetChildren()->GetChildren();
    while (line && line->GetAttribute("ref") != "BZ")
        line = line->GetNext();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->GetAttribute("net").empty());
}

TEST_F(talNotesServicesTest, DesignModeFollowsTheCommands)
{
    // Set before the book is opened, so the flag is already in force when the frame is built.
    talDebuging = true;   // the shipped ribbon offers them in debug mode
    talFrame* frame = openBook();
    ASSERT_NE(frame, nullptr) << logText();
    wxWebView* view = showLedger(frame);
    frame->clicBtn(commandId(frame, "EDIT_HTML_ON"));
    // Reads the DOM's own designMode property, so the check reflects the page's state, not a flag
    // kept by the frame.
    EXPECT_EQ(evaluate(view, "document.designMode"), "on");
    frame->clicBtn(commandId(frame, "EDIT_HTML_OFF"));
    EXPECT_EQ(evaluate(view, "document.designMode"), "off");
}

TEST_F(talNotesServicesTest, EnterpriseDialogStoresTheFourAttributesAndTheHeadersShowThem)
{
    talFrame* frame = openBook();
    ASSERT_NE(frame, nullptr) << logText();
    wxWebView* view = showLedger(frame);
    const int info = commandId(frame, "INFO");
    ASSERT_NE(info, 0);

    // Cancel changes nothing.
    const wxString name = talTheEnterpriseName;
    document->Modify(false);
    {
        // Scoped so this hook is gone before the next one is installed; cancelling must not open
        // any further dialog.
        talDialogAnswer cancel([](wxDialog*) { return wxID_CANCEL; });
        frame->clicBtn(info);
        // Exactly one dialog: the form, with no question after the cancel.
        EXPECT_EQ(cancel.titles.size(), 1u);
    }
    EXPECT_EQ(talTheEnterpriseName, name);
    EXPECT_FALSE(document->IsModified());

    // OK with new values: stored, applied, and the page shown follows.
    int offeredMax = -1;
    // The fields are filled inside the hook, before ShowModal returns OK, so the frame reads them
    // as if typed. The name's < and & test escaping in both the XML attribute and the page.
    talDialogAnswer enter([&](wxDialog* dialog) {
        auto* form = dynamic_cast<talFrame::talEnterpriseInfoDialog*>(dialog);
        if (!form)
            return wxID_CANCEL;
        // The precision field's upper bound, 15, is read from the form the frame builds.
        offeredMax = form->precisionField()->GetMax();
        form->nameField()->SetValue(wxString::FromUTF8("Boulangerie <Étoile> & Fils"));
        form->addressField()->SetValue("12 rue du Port, Dakar");
        form->idField()->SetValue("SN-DKR-2024-B-1");
        form->precisionField()->SetValue(3);
        return wxID_OK;
    });
    // OK reloads the page shown, so the click is wrapped in loadWith and the header checks read
    // the new page.
    loadWith(view, [&] { frame->clicBtn(info); });
    EXPECT_EQ(offeredMax, 15);
    const wxXmlNode* exercice = frame->getExerciceNode();
    ASSERT_NE(exercice, nullptr);
    EXPECT_EQ(exercice->GetAttribute("designation_entreprise"), wxString::FromUTF8("Boulangerie <Étoile> & Fils"));
    EXPECT_EQ(exercice->GetAttribute("addresse"), "12 rue du Port, Dakar");
    EXPECT_EQ(exercice->GetAttribute("numero_identification"), "SN-DKR-2024-B-1");
    EXPECT_EQ(exercice->GetAttribute("precision_decimale"), "3");
    EXPECT_EQ(talPrecisionDecimale, 3);
    EXPECT_TRUE(document->IsModified());
    // textContent decodes entities. Equality therefore shows the name was escaped exactly once:
    // raw markup would lose "<Étoile>" as a tag, and double escaping would show "&lt;".
    EXPECT_EQ(evaluate(view, "document.querySelector('.firm-name').textContent"),
              wxString::FromUTF8("Boulangerie <Étoile> & Fils"));
    EXPECT_TRUE(evaluate(view, "document.body.textContent").Contains("SN-DKR-2024-B-1"));
}

// Lowering « Précision décimale » below the decimals of the book's amounts
// (25,25 and 4 500,5 on two lines each) asks first, saying how many amounts
// would show rounded; « Non », the default, keeps the precision and applies
// the rest. Raising it, or lowering it over whole amounts only, asks nothing.
TEST_F(talNotesServicesTest, LoweringThePrecisionBelowTheBooksAmountsIsAsked)
{
    talFrame* frame = openBook();
    ASSERT_NE(frame, nullptr) << logText();
    ASSERT_EQ(talPrecisionDecimale, 2);
    struct Case {
        int typed;
        int answer;            // to the question, when one is asked
        const char* count;     // what the question says, or null: none asked
        int kept;
    };
    // The cases run in order, each starting from the precision the last one kept. From 2, typing 1
    // rounds the two 25,25 amounts, and typing 0 also rounds the two 4 500,5 amounts, making four.
    // From 3, typing 0 asks again, and Oui keeps 0. From 0, typing 0 again lowers nothing, so
    // nothing is asked.
    const Case cases[] = {
        {1, wxID_NO, "2 montants", 2},
        {0, wxID_NO, "4 montants", 2},
        {3, wxID_YES, nullptr, 3},
        {0, wxID_YES, "4 montants", 0},
        {0, wxID_NO, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<wxString> questions;
        long style = 0;
        talDialogAnswer enter([&](wxDialog* dialog) -> int {
            if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
                questions.push_back(box->GetMessage());
                style = box->GetMessageDialogStyle();
                return c.answer;
            }
            auto* form = dynamic_cast<talFrame::talEnterpriseInfoDialog*>(dialog);
            if (!form)
                return wxID_CANCEL;
            // The identifier changes on every pass. The check at the end of the loop therefore
            // shows that the rest of the form is applied even when Non keeps the precision.
            form->idField()->SetValue(wxString::Format("SN-%d", c.typed));
            form->precisionField()->SetValue(c.typed);
            return wxID_OK;
        });
        ASSERT_TRUE(talClickRibbonButton(frame, "INFO"));
        settle();
        if (c.count) {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_TRUE(questions[0].Contains(wxString::FromUTF8(c.count))) << questions[0];
            // Non must be the default, so Entrée on the question keeps the precision.
            EXPECT_TRUE(style & wxNO_DEFAULT);
        } else {
            EXPECT_TRUE(questions.empty());
        }
        EXPECT_EQ(talPrecisionDecimale, c.kept);
        EXPECT_EQ(frame->getExerciceNode()->GetAttribute("precision_decimale"), wxString::Format("%d", c.kept));
        EXPECT_EQ(frame->getExerciceNode()->GetAttribute("numero_identification"), wxString::Format("SN-%d", c.typed));
    }
    document->Modify(false);
}

// « Non » to the lowering question, nothing else typed: the book is as it was,
// not marked modified (closing it asks nothing).
TEST_F(talNotesServicesTest, NoToTheLoweringQuestionLeavesTheBookUnmodified)
{
    talFrame* frame = openBook();
    ASSERT_NE(frame, nullptr) << logText();
    ASSERT_EQ(talPrecisionDecimale, 2);
    const wxString before = frame->getExerciceNode()->GetAttribute("precision_decimale");
    document->Modify(false);
    // Counts the questions; exactly one is expected, the lowering one, answered Non.
    int questions = 0;
    talDialogAnswer enter([&](wxDialog* dialog) -> int {
        if (dynamic_cast<wxMessageDialog*>(dialog)) {
            ++questions;
            return wxID_NO;
        }
        auto* form = dynamic_cast<talFrame::talEnterpriseInfoDialog*>(dialog);
        if (!form)
            return wxID_CANCEL;
        // Only the precision is changed, so once Non keeps it there is nothing else that could
        // mark the book modified.
        form->precisionField()->SetValue(0);
        return wxID_OK;
    });
    ASSERT_TRUE(talClickRibbonButton(frame, "INFO"));
    settle();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(talPrecisionDecimale, 2);
    EXPECT_EQ(frame->getExerciceNode()->GetAttribute("precision_decimale"), before);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(talNotesServicesTest, AboutBoxShowsTheNameAndVersion)
{
    talFrame* frame = openBook();
    ASSERT_NE(frame, nullptr) << logText();
    // Set after the book is opened but before the box is built, which is when the box reads the
    // version.
    talAppVersion = "3.1.4";
    wxString text;
    talDialogAnswer read([&](wxDialog* dialog) {
        // The HTML windows sit three levels under the dialog; the text of each one found there is
        // gathered.
        for (wxWindow* child : dialog->GetChildren())
            for (wxWindow* inner : child->GetChildren())
                for (wxWindow* leaf : inner->GetChildren())
                    if (auto* html = dynamic_cast<wxHtmlWindow*>(leaf))
                        text << html->ToText() << "\n";
        return wxID_OK;
    });
    // The modal hook runs inside clicBtn, so the title and text are already collected when it
    // returns.
    frame->clicBtn(commandId(frame, "TAL"));
    ASSERT_EQ(read.titles.size(), 1u);
    EXPECT_EQ(read.titles[0], wxString::FromUTF8("À propos de ") + wxTheApp->GetAppName());
    EXPECT_TRUE(text.Contains(wxTheApp->GetAppName())) << text;
    EXPECT_TRUE(text.Contains("3.1.4")) << text;
    EXPECT_TRUE(text.Contains("Contrat de Licence Utilisateur Final de " + wxTheApp->GetAppName())) << text;
}

TEST_F(talNotesServicesTest, CalculatorIsTheFirstFoundOnThePathOrTheUserIsTold)
{
    talFrame* frame = openBook();
    ASSERT_NE(frame, nullptr) << logText();
    const int calc = commandId(frame, "CALC");
    ASSERT_NE(calc, 0);
    wxString path;
    wxGetEnv("PATH", &path);
    struct Case {
        std::vector<const char*> installed;
        const char* started;   // null: none
    };
    // The cases fix the order of preference: kcalc is tried before mate-calculator and xcalc, and
    // gnome-calculator before mate-calculator. With no calculator installed, the user is told.
    const Case cases[] = {
        {{"xcalc"}, "xcalc"},
        {{"mate-calculator", "kcalc", "xcalc"}, "kcalc"},
        {{"mate-calculator", "gnome-calculator"}, "gnome-calculator"},
        {{}, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh folder for each case, so the programs written for earlier cases are not on PATH.
        const wxString folder = tempDir() + wxString::Format("/bin%d", n++);
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
        const wxString marker = folder + "/started";
        for (const char* program : c.installed) {
            const wxString file = folder + "/" + program;
            // Each fake program writes its own name into the marker, which tells which one was
            // started. The scripts need nothing from PATH: /bin/sh is absolute and echo is built
            // into the shell.
            wxFFile(file, "w").Write(wxString("#!/bin/sh\necho ") + program + " > '" + marker + "'\n");
            ASSERT_EQ(chmod(file.fn_str(), 0755), 0);
        }
        SCOPED_TRACE(c.started ? c.started : "none");
        // PATH holds only this folder during the click and is restored straight after, so the
        // lookup sees just this case's programs.
        wxSetEnv("PATH", folder);
        log().clear();
        frame->clicBtn(calc);
        wxSetEnv("PATH", path);
        if (c.started) {
            // The program runs in another process and the marker can exist before it is written,
            // hence the wait for a non-empty file.
            ASSERT_TRUE(talRunUntil([&] { return wxFileName::FileExists(marker) && wxFileName(marker).GetSize() > 0; }));
            wxString started;
            wxFFile(marker).ReadAll(&started);
            // Trim drops the newline echo writes after the name.
            EXPECT_EQ(started.Trim(), c.started);
            EXPECT_FALSE(log().has(L"La calculatrice standard", wxLOG_Message));
        } else {
            EXPECT_TRUE(log().has(L"La calculatrice standard n'est pas installée ou n'a pas pu être démarrée sur cet "
                                  L"ordinateur.",
                                  wxLOG_Message))
                << logText();
        }
    }
}

TEST_F(talNotesServicesTest, HelpButtonAndF1OpenTheManual)
{
    talFrame* frame = openBook();
    ASSERT_NE(frame, nullptr) << logText();
    wxRibbonBar* ribbon = frame->getRibbon();
    ASSERT_NE(ribbon, nullptr);
    auto clickHelp = [&] {
        // Builds the event the ribbon bar sends for its help button and processes it on the ribbon
        // itself, so the frame's handler receives it as from a click.
        wxRibbonBarEvent event(wxEVT_RIBBONBAR_HELP_CLICK, ribbon->GetId());
        event.SetEventObject(ribbon);
        ribbon->ProcessWindowEvent(event);
    };
    std::vector<wxString> opened;
    // Records the files instead of opening them and reports success, so no real viewer starts
    // during the test.
    talSetExternalViewer([&](const wxString& file) {
        opened.push_back(file);
        return true;
    });

    // Without the manual in the resource folder the user is told.
    talExecutablePath = tempDir();
    log().clear();
    clickHelp();
    EXPECT_TRUE(log().has(wxString::FromUTF8("Le manuel est introuvable : ") + talManualPath(), wxLOG_Message));

    // With it: the manual's dialog, the same one each time, or the desktop's viewer
    // when the web engine cannot show a PDF.
    ASSERT_TRUE(wxFileName::Mkdir(tempDir() + "/share", 0755, wxPATH_MKDIR_FULL));
    // A minimal PDF header and trailer: only the file's presence matters to the code under test.
    wxFFile(talManualPath(), "w").Write("%PDF-1.4\n%%EOF\n");
    std::vector<wxDialog*> dialogs;
    talDialogAnswer shown([&](wxDialog* dialog) {
        dialogs.push_back(dialog);
        return wxID_OK;
    });
    clickHelp();
    clickHelp();
    // F1 opens it as the button does.
    talPressKey(frame, WXK_F1);
    // Which branch runs depends on whether the web engine can show a PDF on this machine; either
    // way, all three opens must take the same route.
    if (!dialogs.empty()) {
        // The same pointer three times: the manual's dialog is reused, not rebuilt, across the two
        // clicks and F1.
        EXPECT_EQ(dialogs, std::vector<wxDialog*>(3, dialogs.front()));
        EXPECT_EQ(shown.titles, std::vector<wxString>({"Manuel", "Manuel", "Manuel"}));
        EXPECT_TRUE(opened.empty());
    } else {
        EXPECT_TRUE(shown.titles.empty());
        EXPECT_EQ(opened, std::vector<wxString>({talManualPath(), talManualPath(), talManualPath()}));
    }
}
