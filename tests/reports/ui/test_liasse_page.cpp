// The statements: the output dialog (sheets, check all / uncheck all, outputs
// by model, options), the statements page on each model's hand-checked book
// with the notes of the year, its PDF on A4, a model whose sheets have no
// files, and the workbook written through the file question.
#include <memory>

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/fs_mem.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include "../talStatementBook.h"
#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "core/talTranslate.h"
#include "document/talFileFormat.h"
#include "page/talReportTemplate.h"
#include "page/ui/talReportResources.h"
#include "reports/talReportingData.h"
#include "reports/ui/talLiasse.h"
#include "reports/ui/talLiasseDialog.h"
#include "reports/ui/talLiasseExport.h"
#include "talDialogAnswers.h"
#include "talFirstWebView.h"
#include "talPdfText.h"
#include "talReportHostFrame.h"
#include "../talModelSystem.h"
#include "talTestEnv.h"
#include "talUiWait.h"
#include "talDialogScript.h"
#include "talWebViewScript.h"

namespace {

// Source literals here are UTF-8, so accented text is built with FromUTF8 and compares equal
// whatever the locale's own encoding.
wxString fr(const char* utf8) { return wxString::FromUTF8(utf8); }

class talLiasseDialogTest : public talTestFixture {};

// Each case sets the global system to one model before the dialog is built, then checks the
// dialog's sheet and output counts against that model's figures.
TEST_F(talLiasseDialogTest, SheetsOutputsAndOptions)
{
    // sheets is the expected length of the sheet list and outputs the expected number of entries
    // in the output choice, both for the model named.
    struct Case {
        const char* model;
        unsigned sheets;
        unsigned outputs;
    };
    const Case cases[] = {
        {"SYSCOHADA2017_SN", 4, 6},
        {"SYSCOHADA2017_SMT", 3, 4},
        {"SYCEBNL_PDA", 5, 1},
        {"SYSCOHADA_SN", 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        talCurrentSystem = talModelSystem(c.model);
        // Index 1 is a real sheet in every case and 99 is past every list, so exactly one
        // selection, 1, must survive.
        wxArrayInt ticked;
        ticked.Add(1);
        ticked.Add(99);  // not a sheet of the system: ignored
        talLiasseDialog dialog(nullptr, ticked);
        EXPECT_EQ(dialog.GetTitle(), fr("États financiers"));
        ASSERT_EQ(dialog.getSheetList()->GetCount(), c.sheets);
        ASSERT_EQ(dialog.getSelections().size(), 1u);
        EXPECT_EQ(dialog.getSelections()[0], 1);
        EXPECT_EQ(dialog.getOutputChoice()->GetCount(), c.outputs);
        EXPECT_EQ(dialog.getOutputMode(), 0);
        EXPECT_EQ(dialog.getOutputChoice()->GetString(0), fr("États financiers - Affichage intégré"));

        // The buttons, as a click sends them.
        wxCommandEvent checkAll(wxEVT_BUTTON, talLiasseDialog::ID_CHECK_ALL);
        // The event goes through the button's own handler, as a click would send it, so the
        // button's binding is tested and not only the dialog's methods.
        dialog.FindWindow(talLiasseDialog::ID_CHECK_ALL)->GetEventHandler()->ProcessEvent(checkAll);
        EXPECT_EQ(dialog.getSelections().size(), c.sheets);
        wxCommandEvent uncheckAll(wxEVT_BUTTON, talLiasseDialog::ID_UNCHECK_ALL);
        dialog.FindWindow(talLiasseDialog::ID_UNCHECK_ALL)->GetEventHandler()->ProcessEvent(uncheckAll);
        EXPECT_TRUE(dialog.getSelections().empty());

        // The last valid output index is outputs - 1; for the one-output models that is 0, the
        // same as the default.
        dialog.setOutputMode(static_cast<int>(c.outputs) - 1);
        EXPECT_EQ(dialog.getOutputMode(), static_cast<int>(c.outputs) - 1);
        // 7 is out of range for every case: the largest count is 6, so the highest index is 5.
        dialog.setOutputMode(7);  // no such output: unchanged
        EXPECT_EQ(dialog.getOutputMode(), static_cast<int>(c.outputs) - 1);
        // The two options always get opposite values, so a getter that returned the other option's
        // value would fail on one of the two rounds.
        for (bool value : {true, false}) {
            dialog.setEnableEdition(value);
            dialog.setDisplayLargeTitle(!value);
            EXPECT_EQ(dialog.shouldEnableEdition(), value);
            EXPECT_EQ(dialog.shouldDisplayLargeTitle(), !value);
        }
    }
}

// code names the model system, folder is its directory under share/davove-res holding conf.xml,
// and book is the model's hand-checked book under the test data.
struct PageModel {
    const char* code;
    const char* folder;
    const char* book;
};

// Lets gtest name the parameter by its model code in failure messages instead of dumping its
// bytes.
void PrintTo(const PageModel& m, std::ostream* os) { *os << m.code; }

const PageModel kPageModels[] = {
    {"SYSCOHADA2017_SN", "syscohada2017/sn/", "syscohada2017-sn.book"},
    {"SYSCOHADA2017_SMT", "syscohada2017/smt/", "syscohada2017-smt.book"},
    {"SYCEBNL_AOP", "sycebnl/aop/", "sycebnl-aop.book"},
    {"SYCEBNL_PDA", "sycebnl/pda/", "sycebnl-pda.book"},
};

// Notes with what a script string and the page's placeholders must survive.
const char* kNotes = "<instance exercice=\"2024\">\n  <fird>\n    <activite>L'entreprise vend \"du riz\"\n"
                     "à Dakar; &lt;/script&gt;&lt;b&gt;@data&lt;/b&gt; \\u0041</activite>\n  </fird>\n</instance>\n";

// Each parameter gets fresh globals, rules, a posted book, a shown frame, an engine and a manager;
// tests then pick sheets and call show to load the page.
class talLiassePageTest : public talTestFixture, public ::testing::WithParamInterface<PageModel> {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        // The locale member is built before SetUp runs, so its check belongs here rather than in a
        // constructor.
        ASSERT_TRUE(locale.ok());
        // The handler is registered once per process; later tests find it already there and skip
        // adding it again.
        if (!wxFileSystem::HasHandlerForPath("memory:x"))
            wxFileSystem::AddHandler(new wxMemoryFSHandler);
        talRegisterReportResources();
        talCurrentSystem = talModelSystem(GetParam().code);
        talTheEnterpriseName = fr("Société d'essai & Fils");
        talUserStartDate = wxDateTime(1, wxDateTime::Jan, 2024);
        talUserLimitDate = wxDateTime(31, wxDateTime::Dec, 2024);
        talExoYears.Clear();
        talExoYears.Add("2024");
        talExoYears.Add("2023");
        // Rules, book and posting must all be ready before the engine is initialised below, since
        // it takes both the rules and the posted ledger.
        ASSERT_TRUE(rules.getFunc().Load(talTestSourceDir() + "/share/davove-res/" + GetParam().folder + "conf.xml"));
        wxString error;
        ASSERT_TRUE(book.read(talTestDataPath(wxString("reports/models/") + GetParam().book), error)) << error;
        book.post(talUserLimitDate);
        frame = new talReportHostFrame;
        frame->Show();
        engine.init(&rules, &book.ledger(), false);
        manager = std::make_unique<talReportingManager>(frame->area, nullptr, &engine, &book.ledger(), false);
        page = manager->getReport();
        // Every time the page asks for the year's notes it gets kNotes, whose apostrophe, quotes,
        // escaped tags and backslash test the page's escaping.
        page->setInstanceProvider([] { return wxString::FromUTF8(kNotes); });
    }
    void TearDown() override
    {
        // The manager's pages were made inside frame->area, so the manager goes before the frame;
        // the run afterwards lets the frame's deferred deletion happen.
        manager.reset();
        frame->Destroy();
        talRunFor(100);
        talTestFixture::TearDown();
    }

    void show()
    {
        // The handler is bound before loadTemplate so the load event cannot be missed, and unbound
        // afterwards because it captures the local flag by reference.
        bool loaded = false;
        auto onLoaded = [&](wxWebViewEvent&) { loaded = true; };
        page->getWebView()->Bind(wxEVT_WEBVIEW_LOADED, onLoaded);
        frame->area->selectPage(page->getWebView(), "Etats financiers");
        ASSERT_TRUE(page->loadTemplate());
        ASSERT_TRUE(talRunUntil([&] { return loaded; }));
        page->getWebView()->Unbind(wxEVT_WEBVIEW_LOADED, onLoaded);
    }

    wxString eval(const wxString& expression) { return talWebViewText(page->getWebView(), expression); }

    // Selects indexes 0 to n-1, every sheet of the current system, and chooses whether each sheet
    // gets a page title.
    void selectAll(bool largeTitles)
    {
        wxArrayInt all;
        for (size_t i = 0; i < talCurrentSystem.getReportingSheets().size(); ++i)
            all.Add(static_cast<int>(i));
        page->setSelections(all);
        page->setDisplayLargeTitle(largeTitles);
    }

    talScopedLocale locale{"fr_FR.UTF-8"};
    talFileFormat rules;
    talStatementBook book;
    talReferenceManager engine;
    talReportHostFrame* frame = nullptr;
    std::unique_ptr<talReportingManager> manager;
    talReport* page = nullptr;
};

TEST_P(talLiassePageTest, ChosenSheetsWithTheNotesOfTheYear)
{
    selectAll(false);
    show();
    const auto sheets = talCurrentSystem.getReportingSheets();
    EXPECT_EQ(wxAtol(eval("document.querySelectorAll('#sheets > .sheet:not(#notes)').length")),
              static_cast<long>(sheets.size()));
    // The balance-sheet total of the book, as the locale prints it.
    wxString total;
    // BZ.net wins even after another key was picked, since its test does not need total to be
    // empty; otherwise the first non-zero .net key is kept. With AD.net = 12 then BZ.net, total
    // ends as BZ.net and ref as BZ.
    for (const auto& [key, value] : book.expected())
        if (key == "BZ.net" || (total.empty() && key.EndsWith(".net") && value != "0"))
            total = key;
    ASSERT_FALSE(total.empty());
    const wxString ref = total.BeforeFirst('.');
    EXPECT_NE(eval("document.querySelector('[data-ref=\"" + ref + "\"][data-col=\"net\"]').textContent"), "");
    // The notes, as written.
    EXPECT_FALSE(wxAtol(eval("document.getElementById('notes').hidden ? 1 : 0")));
    // textContent shows the decoded notes: &lt; and &gt; become angle brackets, while the
    // backslash-u0041 stays as six literal characters, not a letter.
    EXPECT_EQ(eval("document.getElementById('notes-rows').textContent"),
              fr("fird / activiteL'entreprise vend \"du riz\"\nà Dakar; </script><b>@data</b> \\u0041"));
    // The notes as handed to the page script keep the apostrophe as an &apos; entity.
    EXPECT_EQ(eval("talNotesInstance.indexOf('&apos;') >= 0"), "true");
    // Page titles stay comments unless asked.
    EXPECT_EQ(eval("document.querySelectorAll('.sheet-page-title').length"), "0");
    // Every placeholder filled (a sheet's title stays in its comment).
    const wxString content = page->getContentText();
    for (const char* key : {"@instance", "@content", "@data", "@appName", "@talTheEnterprise", "@talUser", "@length",
                            "@decimal", "@group"})
        EXPECT_EQ(content.Find(key), wxNOT_FOUND) << key;
    // With large titles off, the title marker stays in its comment in the content.
    EXPECT_NE(content.Find("<!--TitleStart"), wxNOT_FOUND);
}

TEST_P(talLiassePageTest, TitlesNoSheetAndPdf)
{
    selectAll(true);
    show();
    EXPECT_EQ(wxAtol(eval("document.querySelectorAll('.sheet-page-title').length")),
              static_cast<long>(talCurrentSystem.getReportingSheets().size()));
    EXPECT_EQ(eval("document.querySelector('.sheet-page-title').textContent"),
              talCurrentSystem.getReportingSheets()[0].getName().Upper());

    // Cleared so the wait below can only end on the PDF of this print.
    frame->pdfFiles.clear();
    const wxString path = tempDir() + "/etats.pdf";
    {
        // The script answers the one file question with path; leaving the scope removes it before
        // the wait.
        talDialogScript answers;
        answers.files.push_back(wxArrayString(1, &path));
        page->print(true);
        ASSERT_EQ(answers.asked.size(), 1u);
    }
    // The PDF is written after print returns, so the test waits until the frame records a file.
    ASSERT_TRUE(talRunUntil([&] { return !frame->pdfFiles.empty(); }));
    EXPECT_TRUE(frame->pdfOk);
    const std::string bytes = talTestReadFile(path);
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
    // 595 by 842 points is the A4 page size.
    EXPECT_NE(bytes.find("/MediaBox [0 0 595 842]"), std::string::npos);
    // Numbered pages; each sheet begins a page, under its title.
    const long pages = talPdfPageCount(path);
    ASSERT_GE(pages, static_cast<long>(talCurrentSystem.getReportingSheets().size()));
    long sheetsOnTop = 0;
    // Every page must carry its own footer, and sheetsOnTop counts pages whose text, once leading
    // blanks are trimmed, begins with a sheet's upper-case name; one per sheet means each sheet
    // starts a page.
    for (long number = 1; number <= pages; ++number) {
        wxString text = talPdfText(path, number);
        EXPECT_TRUE(text.Contains(wxString::Format("Page %ld / %ld", number, pages))) << number << "\n" << text;
        for (const auto& sheet : talCurrentSystem.getReportingSheets())
            sheetsOnTop += text.Trim(false).StartsWith(sheet.getName().Upper()) ? 1 : 0;
    }
    EXPECT_EQ(sheetsOnTop, static_cast<long>(talCurrentSystem.getReportingSheets().size()));

    // With no sheet chosen the page shows no sheet and unhides its no-sheet message.
    page->setSelections(wxArrayInt());
    show();
    EXPECT_EQ(eval("document.querySelectorAll('#sheets .sheet').length"), "0");
    EXPECT_EQ(eval("document.getElementById('no-sheet').hidden"), "false");
}

// Naming instances by model code gives test names such as
// Models/talLiassePageTest.TitlesNoSheetAndPdf/SYSCOHADA2017_SN.
INSTANTIATE_TEST_SUITE_P(Models, talLiassePageTest, ::testing::ValuesIn(kPageModels),
                         [](const ::testing::TestParamInfo<PageModel>& info) { return info.param.code; });

class talLiasseOlderModelTest : public talTestFixture {};

// The former SYSCOHADA lists sheets without rules or sheet files: told, no crash.
TEST_F(talLiasseOlderModelTest, SheetsWithoutFilesAreToldAbout)
{
    if (!wxFileSystem::HasHandlerForPath("memory:x"))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    talRegisterReportResources();
    talCurrentSystem = talModelSystem("SYSCOHADA_SN");
    talUserStartDate = wxDateTime(1, wxDateTime::Jan, 2024);
    talUserLimitDate = wxDateTime(31, wxDateTime::Dec, 2024);
    talFileFormat rules;
    // The older model's rules are paired with the 2017 book, so the chosen sheets 0 and 3 have no
    // files and the page must report them.
    ASSERT_TRUE(rules.getFunc().Load(talTestSourceDir() + "/share/davove-res/syscohada/sn/conf.xml"));
    talStatementBook book;
    wxString error;
    ASSERT_TRUE(book.read(talTestDataPath("reports/models/syscohada2017-sn.book"), error)) << error;
    book.post(wxDateTime(31, wxDateTime::Dec, 2024));
    auto* frame = new talReportHostFrame;
    frame->Show();
    {
        talReferenceManager engine;
        engine.init(&rules, &book.ledger(), false);
        talReportingManager manager(frame->area, nullptr, &engine, &book.ledger(), false);
        talReport* page = manager.getReport();
        wxArrayInt all;
        all.Add(0);
        all.Add(3);
        page->setSelections(all);
        bool loaded = false;
        page->getWebView()->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent&) { loaded = true; });
        frame->area->selectPage(page->getWebView(), "Etats financiers");
        ASSERT_TRUE(page->loadTemplate());
        ASSERT_TRUE(talRunUntil([&] { return loaded; }));
        EXPECT_TRUE(log().contains(fr("ne sont pas disponibles pour le système comptable « SYSCOHADA_SN »")));
        EXPECT_NE(page->getContentText().Find(fr("La feuille « Bilan » n&apos;est pas disponible")), wxNOT_FOUND);
        EXPECT_NE(page->getContentText().Find(fr("La feuille « Notes annexes » n&apos;est pas disponible")),
                  wxNOT_FOUND);

        // No workbook for this system: said before any file is asked for.
        talDialogAnswers answers(nullptr);
        EXPECT_FALSE(talExportLiasse(frame, 1, engine));
        EXPECT_EQ(answers.asked, 0);
        EXPECT_TRUE(log().contains(fr("n'a pas de classeur Excel des états financiers")));
    }
    frame->Destroy();
    talRunFor(100);
}

class talLiasseRulesTest : public talTestFixture {};

// A model whose rules lack a section: the page computes the statements with the
// sections it has; the missing one is told and its table stays empty.
TEST_F(talLiasseRulesTest, AMissingSectionLeavesTheOthersComputed)
{
    talScopedLocale locale("fr_FR.UTF-8");
    talUserStartDate = wxDateTime(1, wxDateTime::Jan, 2024);
    talUserLimitDate = wxDateTime(31, wxDateTime::Dec, 2024);
    talModelStatements whole;
    ASSERT_TRUE(whole.load("SYSCOHADA2017_SN", "syscohada2017/sn/", "syscohada2017-sn.book"));
    talFileFormat rules;
    ASSERT_TRUE(rules.getFunc().Load(talTestSourceDir() + "/share/davove-res/syscohada2017/sn/conf.xml"));
    // Walks the root's children to the model's node, then its children to pmvalues; RemoveChild in
    // wxXml does not free the node, hence the delete.
    wxXmlNode* model = rules.getFunc().GetRoot()->GetChildren();
    while (model && model->GetName() != "SYSCOHADA2017_SN")
        model = model->GetNext();
    ASSERT_NE(model, nullptr);
    wxXmlNode* section = model->GetChildren();
    while (section && section->GetName() != "pmvalues")
        section = section->GetNext();
    ASSERT_NE(section, nullptr);
    model->RemoveChild(section);
    delete section;

    auto* frame = new talReportHostFrame;
    frame->Show();
    {
        // Cleared so the E392 error checked below can only come from this generation.
        log().clear();
        talReferenceManager engine;
        engine.init(&rules, &whole.book.ledger(), false);
        talReportingManager manager(frame->area, nullptr, &engine, &whole.book.ledger(), false);
        std::unique_ptr<wxXmlNode> tree(manager.getReport()->generate(wxString()));
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(log().has(fr("E392 Impossible d'initialiser le gestionnaire de référence"), wxLOG_Error));
        // The complete model's engine gives the figures each kind must still match once pmvalues
        // is gone.
        const std::unique_ptr<wxXmlNode> expected(talExportReporting(whole.engine).release());
        // Returns the first direct child of root with that name, or nullptr when there is none.
        const auto kindOf = [](const wxXmlNode* root, const wxString& name) {
            const wxXmlNode* kind = root->GetChildren();
            while (kind && kind->GetName() != name)
                kind = kind->GetNext();
            return kind;
        };
        for (const char* kind : {"references", "immobilisations", "amortissements", "provisions"}) {
            SCOPED_TRACE(kind);
            ASSERT_NE(kindOf(tree.get(), kind), nullptr);
            // The expected kind must have children, so the comparison cannot pass on two empty
            // tables.
            ASSERT_NE(kindOf(expected.get(), kind)->GetChildren(), nullptr);
            EXPECT_EQ(talReportDataText(new wxXmlNode(*kindOf(tree.get(), kind))),
                      talReportDataText(new wxXmlNode(*kindOf(expected.get(), kind))));
        }
        // cessions is the one table that stays empty once pmvalues is removed.
        ASSERT_NE(kindOf(tree.get(), "cessions"), nullptr);
        EXPECT_EQ(kindOf(tree.get(), "cessions")->GetChildren(), nullptr);
    }
    frame->Destroy();
    talRunFor(100);
}

class talLiasseExportTest : public talTestFixture {};

// The workbook through the file question: written, then the offer to open it
// (declined; accepted where no program opens it, which is said).
TEST_F(talLiasseExportTest, WritesTheChosenFile)
{
    talModelStatements model;
    ASSERT_TRUE(model.load("SYSCOHADA2017_SN", "syscohada2017/sn/", "syscohada2017-sn.book"));
    talReferenceManager& engine = model.engine;
    const wxString target = tempDir() + "/etats";
    wxString wildcard;
    wxString question;
    // The question returns the target without an extension; the file checked below is target plus
    // .xlsm, taken from the chosen filter.
    talSetLiasseFileQuestion([&](wxWindow*, const wxString& message, const wxString& filter) {
        question = message;
        wildcard = filter;
        return target;
    });
    talDialogAnswers answers([](wxDialog*) { return wxID_NO; });
    EXPECT_TRUE(talExportLiasse(nullptr, 2, engine));
    EXPECT_EQ(question, "Choisissez un nom pour le fichier");
    EXPECT_EQ(wildcard, "Classeur Microsoft Excel avec Macros (*.xlsm)|*.xlsm");
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].title, fr("Exportation terminée"));
    EXPECT_EQ(talTestReadFile(target + ".xlsm").substr(0, 2), "PK");

    // « Oui » on a desktop without the opener: the user is told where the workbook is.
    {
        // PATH is pointed at the empty temporary folder so no program can open the workbook, and
        // put back right after the export, before any check.
        wxString searchPath;
        wxGetEnv("PATH", &searchPath);
        wxSetEnv("PATH", tempDir());
        log().clear();
        talDialogAnswers yes([](wxDialog*) { return wxID_YES; });
        EXPECT_TRUE(talExportLiasse(nullptr, 2, engine));
        wxSetEnv("PATH", searchPath);
        // The message wraps the file name and the folder in no-break spaces and directional
        // isolate marks.
        EXPECT_TRUE(log().has(wxString::FromUTF8("Aucun programme de cet ordinateur n'a pu ouvrir le fichier «\u00A0\u2068"
                                                 "etats.xlsm\u2069\u00A0». Il est enregistré dans le dossier «\u00A0\u2068")
                                  + tempDir() + wxString::FromUTF8("\u2069\u00A0»."),
                              wxLOG_Error));
    }

    // Cancelled: nothing written.
    talSetLiasseFileQuestion([](wxWindow*, const wxString&, const wxString&) { return wxString(); });
    EXPECT_FALSE(talExportLiasse(nullptr, 1, engine));
    EXPECT_FALSE(wxFileExists(target + ".xlsx"));
    // Resetting the question to nullptr keeps the recorded answers from leaking into later tests.
    talSetLiasseFileQuestion(nullptr);
}

}  // namespace
