// The main window assembled: its parts after opening a document, every command
// keyword through talFrame::clicBtn, the accounting-mode guard, the working
// period and the page commands.
#include <map>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dateevt.h>
#include <wx/fdrepdlg.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/sstream.h>
#include <wx/srchctrl.h>
#include <wx/statusbr.h>

#include "core/talTranslate.h"
#include "core/ui/talDatePickerCtrl.h"
#include "frame/talCommandTable.h"
#include "frame/ui/talCageControl.h"
#include "page/talPageBase.h"
#include "page/ui/talPageArea.h"
#include "reports/ui/talReportPage.h"
#include "ribbon/talUIDescription.h"
#include "talCommandFamilyName.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talFirstWebView.h"
#include "talStderrCapture.h"
#include "talUiWait.h"

namespace {

// A page that records which of its operations ran.
class talRecordingPage : public wxWindow, public talPageBase {
public:
    explicit talRecordingPage(wxWindow* parent) : wxWindow(parent, wxID_ANY) {}
    // Each operation appends its own name here, in call order; the tests clear it before a command
    // and then compare it whole, so a page command must add exactly one entry.
    std::vector<wxString> calls;
    void mooveLeft() override { calls.push_back("mooveLeft"); }
    void mooveRight() override { calls.push_back("mooveRight"); }
    // A zoom in is recorded as "zoom+", so the Ctrl+Up test below expects "zoom+" after "copy".
    void zoom(bool in) override { calls.push_back(in ? "zoom+" : "zoom-"); }
    void go(bool up) override { calls.push_back(up ? "up" : "down"); }
    void goPS(const wxString& direction) override { calls.push_back("goPS " + direction); }
    void onDelete() override { calls.push_back("delete"); }
    void onCut() override { calls.push_back("cut"); }
    void onCopy() override { calls.push_back("copy"); }
    void onPaste() override { calls.push_back("paste"); }
    void onSource() override { calls.push_back("source"); }
    void onProperties() override { calls.push_back("properties"); }
    void onRightPanel() override { calls.push_back("rightPanel"); }
    void onAccounts() override { calls.push_back("accounts"); }
    void onDateChanged() override { calls.push_back("dateChanged"); }
    void onStartDateChanged() override { calls.push_back("startDateChanged"); }
};

// The main window with every command family recorded instead of run, and an
// accounting controller taken as present.
class talRecordingFrame : public talFrame {
public:
    // Built with no parent and no document, so it has no controller of its own; hasAccounting
    // answering true keeps accounting commands from being refused, as they are for the bare
    // talFrame in AccountingCommandsNeedTheAccountingMode.
    talRecordingFrame() : talFrame(nullptr, nullptr, wxID_ANY, wxString()) {}
    std::vector<wxString> calls;
    // The window's title as each command ran.
    std::vector<wxString> titles;
    // Null until a test sets it, and then a child of this frame, so it goes when the frame is
    // destroyed; currentPageBase hands it to the page-family commands.
    talRecordingPage* page = nullptr;

    talPageBase* currentPageBase() override { return page; }
    bool hasAccounting() override { return true; }
    // Each family override records its operation as an int instead of running it, so the command
    // table's dispatch can be checked without a document.
    void pageAreaCommand(talPageAreaOp op) override { record("pageArea", static_cast<int>(op)); }
    void accountingCommand(talAccountingOp op, const wxString& label, bool flag, const wxString& source) override
    {
        // The label, the flag as the word true or false, and the source follow the op, so a row's
        // whole argument list is checked.
        record("accounting", static_cast<int>(op), label + (flag ? " true " : " false ") + source);
    }
    void sigCommand(talSigOp op) override { record("sig", static_cast<int>(op)); }
    void journalPageCommand(talJournalPageOp op) override { record("journalPage", static_cast<int>(op)); }
    void documentCommand(talDocumentOp op) override { record("document", static_cast<int>(op)); }
    void printCommand(talPrintOp op) override { record("print", static_cast<int>(op)); }
    void chartCommand(talChartOp op) override { record("chart", static_cast<int>(op)); }
    void windowCommand(talWindowOp op) override { record("window", static_cast<int>(op)); }

private:
    // The title is taken before the call is recorded, so titles and calls grow together and the
    // last title is the one in force while the latest command ran.
    void record(const char* family, int op, const wxString& arguments = wxString())
    {
        titles.push_back(GetTitle());
        // For example, record("sig", 1) yields "sig 1", and record("sig", 1, "x") yields "sig 1
        // x".
        calls.push_back(wxString::Format("%s %d", family, op) + (arguments.empty() ? "" : " " + arguments));
    }
};

// The number of "page" elements of the shipped UI description.
size_t shippedPages()
{
    // Counts only the direct "page" children of the ui node; with no ui node the loop never runs
    // and the count is 0, which the status test below rejects.
    wxXmlNode* ui = talUIDescription::findUINode(talConfigDoc);
    size_t count = 0;
    for (wxXmlNode* child = ui ? ui->GetChildren() : nullptr; child; child = child->GetNext())
        if (child->GetName() == "page")
            ++count;
    return count;
}

using talMainWindowTest = talDocumentWindowsTest;

}   // namespace

TEST_F(talMainWindowTest, EveryCommandKeywordReachesItsOperationWithTheButtonLabelInTheTitle)
{
    // One button per keyword, in table order, after a page-opening command and
    // a keyword in the wrong case.
    wxString xml = "<catalogue><main><ui><page label=\"Tout\" img=\"a\"><panel label=\"Commandes\">";
    // A page-opening sid and a lower-case keyword come first, and neither may reach a recorded
    // operation.
    xml += "<button label=\"Vers une page\" img=\"a\" sid=\"/pages/une\"/>";
    xml += "<button label=\"Minuscules\" img=\"a\" sid=\"save\"/>";
    // One button per table row, labelled "L " and its keyword, so the window title during the run
    // names the row.
    for (const talCommandRow& row : talCommandTable::rows())
        xml += wxString::Format("<button label=\"L %s\" img=\"a\" sid=\"%s\"/>", row.keyword, row.keyword);
    xml += "</panel></page></ui></main></catalogue>";
    wxStringInputStream input(xml);
    // The shipped description is replaced by this one, so setupUINode and loadUI build the ribbon
    // from these buttons alone.
    ASSERT_TRUE(talConfigDoc.Load(input));
    talCurrentUI = "davove-gene";

    // Allocated with new and released by Destroy at the end; settle then lets the pending deletion
    // run before the next test.
    auto* frame = new talRecordingFrame;
    frame->page = new talRecordingPage(frame);
    ASSERT_TRUE(frame->setupUINode());
    frame->loadUI();
    const talSIdMap& commands = frame->getCommandMap();
    // The panel takes 20001, then the buttons in document order.
    EXPECT_EQ(talSIdLookup(commands, 20002), "/pages/une");
    EXPECT_EQ(talSIdLookup(commands, 20003), "save");

    // Neither the page path nor the wrong-case keyword may record a call, reach the page or leave
    // its label in the title.
    frame->clicBtn(20002);
    frame->clicBtn(20003);
    EXPECT_FALSE(frame->GetTitle().Contains("Minuscules")) << frame->GetTitle();
    EXPECT_TRUE(frame->calls.empty());
    EXPECT_TRUE(frame->page->calls.empty());

    // Table rows start at 20004, after the panel and the two leading buttons, and are matched one
    // by one with the map below.
    int id = 20004;
    for (const talCommandRow& row : talCommandTable::rows()) {
        SCOPED_TRACE(row.keyword);
        ASSERT_EQ(talSIdLookup(commands, id), row.keyword);
        frame->calls.clear();
        frame->titles.clear();
        frame->page->calls.clear();
        // Cleared so the message checks see only what this command logged.
        log().clear();
        frame->clicBtn(id++);
        const wxString label = wxString("L ") + row.keyword;
        // The label while the command runs; once it ended, the title is the window's own.
        if (!frame->titles.empty())
            EXPECT_TRUE(frame->titles.back().EndsWith(" | " + label)) << frame->titles.back();
        EXPECT_FALSE(frame->GetTitle().Contains(" | L ")) << frame->GetTitle();
        // The page family must reach the page exactly once, the two refusing families must log
        // their message and record nothing, and every other family must record exactly one call.
        switch (row.family) {
        case talCommandFamily::page:
            EXPECT_EQ(frame->page->calls.size(), 1u);
            EXPECT_TRUE(frame->calls.empty());
            break;
        case talCommandFamily::unavailable:
            EXPECT_TRUE(log().contains(wxString("Fonction non disponible, id: ") + row.keyword));
            EXPECT_TRUE(frame->calls.empty());
            break;
        case talCommandFamily::noUndo:
            EXPECT_TRUE(log().contains(wxString::FromUTF8("Il n'y a pas de commande"))) << row.keyword;
            EXPECT_TRUE(frame->calls.empty());
            break;
        default: {
            // The expected line is built the way record formats it: the family's name and op, and
            // for accounting the label, flag and source too.
            wxString expected = wxString::Format("%s %d", talCommandFamilyName(row.family), row.op);
            if (row.family == talCommandFamily::accounting)
                expected += " " + label + (row.flag ? " true " : " false ") + row.source;
            ASSERT_EQ(frame->calls.size(), 1u);
            EXPECT_EQ(frame->calls[0], expected);
        }
        }
    }
    // Fixed ids share the map: Ctrl+S has no label, so the title loses it.
    frame->calls.clear();
    frame->clicBtn(2187);
    ASSERT_EQ(frame->calls.size(), 1u);
    // The fixed Ctrl+S id is dispatched to the document family's save operation.
    EXPECT_EQ(frame->calls[0], wxString::Format("document %d", static_cast<int>(talDocumentOp::save)));
    EXPECT_FALSE(frame->GetTitle().Contains(" | L "));
    // An id without command changes nothing.
    const wxString title = frame->GetTitle();
    // 19999 is below the description's ids and has no entry in the map, so the click must leave
    // the title as it was.
    frame->clicBtn(19999);
    EXPECT_EQ(frame->GetTitle(), title);
    frame->Destroy();
    settle();
}

TEST_F(talMainWindowTest, AnOpenedDocumentShowsRibbonPeriodToolbarAndStatusBar)
{
    talFrame* frame = openFrame(copyFixture());
    ASSERT_NE(frame, nullptr);

    wxRibbonBar* ribbon = frame->getRibbon();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_GT(shippedPages(), 0u);
    EXPECT_EQ(ribbon->GetPageCount(), shippedPages());
    // A fixed id of the shipped ribbon; finding it shown proves the ribbon was built from the
    // shipped description.
    wxWindow* documentButton = ribbon->FindWindow(2116);
    ASSERT_NE(documentButton, nullptr);
    EXPECT_TRUE(documentButton->IsShown());
    // The menu bar is built under the UI's name even though none is attached to the frame.
    ASSERT_NE(frame->getMenuBar("davove-gene"), nullptr);
    EXPECT_EQ(frame->GetMenuBar(), nullptr) << "the menu bar starts detached";
    // One menu per page of the description, the same count as the ribbon's pages.
    EXPECT_EQ(frame->getMenuBar("davove-gene")->GetMenuCount(), shippedPages());

    talCageControl* cage = frame->getCageControl();
    ASSERT_NE(cage, nullptr);
    EXPECT_TRUE(cage->IsShown());
    // The fiscal year of the book's latest entry.
    EXPECT_TRUE(cage->getDateCtrl()->GetValue().IsSameDate(wxDateTime(31, wxDateTime::Dec, 2024)));
    // The start field shows the program-wide start date, which the working-period test also leaves
    // in place.
    EXPECT_TRUE(cage->getStartDateCtrl()->GetValue().IsSameDate(talUserStartDate));
    EXPECT_NE(cage->getSearchCtrl(), nullptr);
    auto* refresh = dynamic_cast<wxButton*>(cage->FindWindow(2180));
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->GetLabel(), talXTranslate("Refresh"));
    EXPECT_GT(cage->GetParent()->GetSize().y, 0) << "the period toolbar's strip has its height";

    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 4);
    EXPECT_EQ(status->GetName(), "status_line");
    // Called in this order, the reset leaves field 0 empty while field 1 keeps the message about
    // missing descriptions.
    frame->displayNonEqInfo();
    frame->displayNoCommentInfo();
    frame->resetEqInfo();
    EXPECT_EQ(status->GetStatusText(0), "");
    EXPECT_EQ(status->GetStatusText(1), talXTranslate("Each operation should have a description"));

    // The fixture holds a single fiscal year, which the title names with its bounds.
    EXPECT_EQ(talExoYears.size(), 1u);
    EXPECT_TRUE(frame->GetTitle().Contains(" | Exercice 2024 (Du: ")) << frame->GetTitle();

    // Ids of the description start at 20001: the first panel of the first page.
    wxRibbonPage* first = ribbon->GetPage(0);
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->GetChildren().empty());
    EXPECT_EQ(first->GetChildren().front()->GetId(), 20001);
    // Each id is either a fixed one below 20001 or one the description handed out, no higher than
    // talNextButtonId.
    for (const auto& [id, command] : frame->getCommandMap())
        EXPECT_TRUE(id < 20001 || id <= talNextButtonId) << id;
}

TEST_F(talMainWindowTest, EveryCommandOfTheShippedDescriptionRunsWithoutHarm)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    // Copied into an ordered map so commands run by increasing id, the same order on every run.
    std::map<int, wxString> commands(frame->getCommandMap().begin(), frame->getCommandMap().end());
    talDialogScript dialogs;   // every question cancelled
    for (const auto& [id, command] : commands) {
        // New and Open start another process of the program, CALC a calculator.
        if (command == "NEW" || command == "OPEN" || command == "CALC")
            continue;
        SCOPED_TRACE(command);
        frame->clicBtn(id);
        settle();
        // No command may close the main window or open a second one.
        ASSERT_EQ(liveFrames().size(), 1u);
        EXPECT_EQ(liveFrames()[0], frame);
    }
}

TEST_F(talMainWindowTest, AccountingCommandsNeedTheAccountingMode)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr);
    talFrame* frame = talFrameOf(doc);
    int viewGl = 0;
    for (const auto& [id, command] : frame->getCommandMap())
        if (command == "VIEW_GL")
            viewGl = id;
    ASSERT_NE(viewGl, 0);
    // Any UI name other than the accounting one makes VIEW_GL refuse and ask, in a message box,
    // for the switch.
    talCurrentUI = "autre";
    log().clear();
    frame->clicBtn(viewGl);
    EXPECT_TRUE(log().has(talXTranslate("Please switch to accounting mode and try again."), wxLOG_Message));

    // A window without controller refuses them too.
    auto* bare = new talFrame(nullptr, nullptr, wxID_ANY, wxString());
    talCurrentUI = "davove-gene";
    log().clear();
    bare->accountingCommand(talAccountingOp::openGL, "Grand livre", false, wxString());
    talCommandTable::run("VIEW_GL", "Grand livre", *bare);
    EXPECT_TRUE(log().has(talXTranslate("Please switch to accounting mode and try again."), wxLOG_Message));
    bare->Destroy();
    settle();
}

TEST_F(talMainWindowTest, TheWorkingPeriodIsAppliedFromTheDateFields)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr);
    talFrame* frame = talFrameOf(doc);
    // A recording page placed in the page area and selected, so the date handlers have a page to
    // tell.
    auto* page = new talRecordingPage(frame->getPageArea());
    frame->selectPage(page, "Essai");
    ASSERT_EQ(frame->getCurrentPage(), page);

    talDatePickerCtrl* end = frame->getCageControl()->getDateCtrl();
    const wxDateTime limitBefore = talUserLimitDate;
    // Before the opening balance (1 January 2024): refused, the field shows the period in force.
    end->SetValue(wxDateTime(31, wxDateTime::Dec, 2023));
    // The event is processed at once, as if the user had picked the date, so the checks can follow
    // immediately.
    wxDateEvent refused(end, end->GetValue(), wxEVT_DATE_CHANGED);
    end->GetEventHandler()->ProcessEvent(refused);
    EXPECT_TRUE(talUserLimitDate.IsSameDate(limitBefore));
    EXPECT_TRUE(end->GetValue().IsSameDate(limitBefore));
    EXPECT_TRUE(page->calls.empty());

    // Past the book's last year (2024): refused too, the book's years stay.
    end->SetValue(wxDateTime(31, wxDateTime::Mar, 2025));
    wxDateEvent pastTheYears(end, end->GetValue(), wxEVT_DATE_CHANGED);
    end->GetEventHandler()->ProcessEvent(pastTheYears);
    EXPECT_TRUE(talUserLimitDate.IsSameDate(limitBefore));
    EXPECT_TRUE(end->GetValue().IsSameDate(limitBefore));
    EXPECT_TRUE(page->calls.empty());

    // A date inside 2024 is accepted: the limit moves to it, the year list stays 2024 alone and
    // the page is told exactly once.
    end->SetValue(wxDateTime(30, wxDateTime::Sep, 2024));
    wxDateEvent accepted(end, end->GetValue(), wxEVT_DATE_CHANGED);
    end->GetEventHandler()->ProcessEvent(accepted);
    EXPECT_TRUE(talUserLimitDate.IsSameDate(wxDateTime(30, wxDateTime::Sep, 2024)));
    ASSERT_EQ(talExoYears.size(), 1u);
    EXPECT_EQ(talExoYears[0], "2024");
    EXPECT_EQ(page->calls, std::vector<wxString>{"dateChanged"});
    EXPECT_TRUE(frame->GetTitle().Contains("Exercice 2024 (Du: ")) << frame->GetTitle();
}

TEST_F(talMainWindowTest, PageCommandsReachThePageShownAndClosingHidesIt)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr);
    talFrame* frame = talFrameOf(doc);
    auto* page = new talRecordingPage(frame->getPageArea());
    frame->selectPage(page, "Essai");
    // Fixed ids reach the page shown; the recorded order proves each key went to its own
    // operation.
    frame->clicBtn(2129);   // Ctrl+C
    frame->clicBtn(2178);   // Ctrl+Up
    EXPECT_EQ(page->calls, (std::vector<wxString>{"copy", "zoom+"}));
    // The page still exists after closing, since IsShown is asked of it; closing only hides it and
    // leaves no current page.
    frame->clicBtn(2181);   // Ctrl+W, "x" of the period toolbar
    EXPECT_EQ(frame->getCurrentPage(), nullptr);
    EXPECT_FALSE(page->IsShown());
}

TEST_F(talMainWindowTest, ShowHideMenuBarToggles)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr);
    talFrame* frame = talFrameOf(doc);
    // Each press swaps between no menu bar and the bar built for the current UI.
    frame->clicBtn(2164);   // Ctrl+M
    EXPECT_EQ(frame->GetMenuBar(), frame->getMenuBar("davove-gene"));
    frame->clicBtn(2164);
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
}

TEST_F(talMainWindowTest, DesignModeCommandsOpenNoFindDialog)
{
    // Set before opening, so the ribbon built for this document includes the design-mode commands.
    talDebuging = true;   // the shipped ribbon offers them in debug mode
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    for (const char* command : {"EDIT_HTML_ON", "EDIT_HTML_OFF"}) {
        SCOPED_TRACE(command);
        int id = 0;
        // Looked up by text, since ids are handed out while the description is read; the last
        // match wins.
        for (const auto& [key, text] : frame->getCommandMap())
            if (text == command)
                id = key;
        ASSERT_NE(id, 0);
        log().clear();
        frame->clicBtn(id);
        settle();
        // Every top-level window is checked, as a find dialog would open outside the main window.
        for (wxWindow* window : wxTopLevelWindows)
            EXPECT_EQ(dynamic_cast<wxFindReplaceDialog*>(window), nullptr) << "a find dialog opened";
        // No page shown: nothing to switch, and nothing said.
        EXPECT_FALSE(log().has("Fonction non disponible", wxLOG_Message)) << logText();
    }
}

// Opening a book (its journal pages with their attribute grids) and showing two
// report pages (two more web views) tells the standard error of no toolkit
// fault: the pages' address schemes are registered with the web engine once.
TEST_F(talMainWindowTest, OpeningABookAndItsReportPagesTellsNoToolkitFault)
{
    const wxString path = copyFixture();
    wxString written;
    {
        // Standard error is written to the file only while the capture lives, so its text is read
        // before the scope ends.
        talStderrCapture capture(tempDir() + "/stderr.txt");
        talFrame* frame = openFrame(path);
        ASSERT_NE(frame, nullptr);
        // Each command is paired with the report page it should fill, and the click must make that
        // page's web view load.
        for (const auto& [command, kind] : {std::pair{"VIEW_GL", talReportPageKind::grandLivre},
                                            std::pair{"VIEW_BAL", talReportPageKind::balance}}) {
            talReportPage* page = frame->getReportPage(kind);
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(talLoadWith(page->getWebView(), [&] { frame->clicBtn(talCommandId(frame, command)); }));
        }
        // Lets pending events run, so messages they write reach the capture before it is read.
        settle();
        written = capture.text();
    }
    // The toolkit marks its critical warnings with the word CRITICAL, so its absence means none
    // was written.
    EXPECT_FALSE(written.Contains("CRITICAL")) << written;
}
