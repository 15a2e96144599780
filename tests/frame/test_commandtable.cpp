#include <gtest/gtest.h>

#include "core/talGlobals.h"
#include "frame/talCommandTable.h"
#include "frame/talFixedCommands.h"
#include "page/talPageBase.h"
#include "talTestEnv.h"

namespace {

// Records every call as "family:op[:label:flag:source]".
class talFakeTarget : public talCommandTarget {
public:
    void updateTitle(const wxString& label) override { titles.push_back(label); }
    void showPage(const wxString& command, const wxString& label) override
    {
        calls.push_back("showPage:" + command + ":" + label);
    }
    talPageBase* currentPageBase() override { return page; }
    bool hasAccounting() override { return accounting; }
    void pageAreaCommand(talPageAreaOp op) override { record("pageArea", static_cast<int>(op)); }
    void accountingCommand(talAccountingOp op, const wxString& label, bool flag, const wxString& source) override
    {
        calls.push_back(wxString::Format("accounting:%d:", static_cast<int>(op)) + label + (flag ? ":true:" : ":false:") +
                        source);
    }
    void sigCommand(talSigOp op) override { record("sig", static_cast<int>(op)); }
    void journalPageCommand(talJournalPageOp op) override { record("journalPage", static_cast<int>(op)); }
    void documentCommand(talDocumentOp op) override { record("document", static_cast<int>(op)); }
    void printCommand(talPrintOp op) override { record("print", static_cast<int>(op)); }
    void chartCommand(talChartOp op) override { record("chart", static_cast<int>(op)); }
    void windowCommand(talWindowOp op) override { record("window", static_cast<int>(op)); }

    std::vector<wxString> titles;
    std::vector<wxString> calls;
    talPageBase* page = nullptr;
    bool accounting = true;

private:
    void record(const char* family, int op) { calls.push_back(wxString::Format("%s:%d", family, op)); }
};

class talFakePage : public talPageBase {
public:
    void mooveLeft() override { calls.push_back("mooveLeft"); }
    void mooveRight() override { calls.push_back("mooveRight"); }
    void zoom(bool in) override { calls.push_back(in ? "zoom:true" : "zoom:false"); }
    void go(bool up) override { calls.push_back(up ? "go:true" : "go:false"); }
    void goPS(const wxString& d) override { calls.push_back("goPS:" + d); }
    void print(bool f) override { calls.push_back(f ? "print:true" : "print:false"); }
    void onDelete() override { calls.push_back("onDelete"); }
    void onCut() override { calls.push_back("onCut"); }
    void onCopy() override { calls.push_back("onCopy"); }
    void onPaste() override { calls.push_back("onPaste"); }
    void onSource() override { calls.push_back("onSource"); }
    void onProperties() override { calls.push_back("onProperties"); }
    void onRightPanel() override { calls.push_back("onRightPanel"); }
    void onAccounts() override { calls.push_back("onAccounts"); }
    void onDateChanged() override { calls.push_back("onDateChanged"); }
    std::vector<wxString> calls;
};

wxString acc(talAccountingOp op, const char* flag, const char* source = "")
{
    return wxString::Format("accounting:%d:L:", static_cast<int>(op)) + flag + ":" + source;
}
template <typename E>
wxString fam(const char* family, E op)
{
    return wxString::Format("%s:%d", family, static_cast<int>(op));
}

struct Expect {
    const char* command;
    wxString targetCall;   // call on the window, "" when none
    wxString pageCall;     // call on the page shown, "" when none
};

// Every keyword of the dispatcher and where it must land, written out here
// independently of the table it checks.
std::vector<Expect> expectations()
{
    using A = talAccountingOp;
    return {
        {"EDIT_HTML_ON", fam("window", talWindowOp::editHtmlOn), ""},
        {"EDIT_HTML_OFF", fam("window", talWindowOp::editHtmlOff), ""},
        {"CONTEXT_MOOVE_LEFT", "", "mooveLeft"},
        {"CONTEXT_MOOVE_RIGHT", "", "mooveRight"},
        {"CONTEXT_ZOOM_PLUS", "", "zoom:true"},
        {"CONTEXT_ZOOM_MOINS", "", "zoom:false"},
        {"CONTEXT_CLOSE", fam("pageArea", talPageAreaOp::closeCurrent), ""},
        {"CONTEXT_CLOSE_ALL", fam("pageArea", talPageAreaOp::closeAll), ""},
        {"CONTEXT_UP", "", "go:true"},
        {"CONTEXT_DOWN", "", "go:false"},
        {"CONTEXT_PREC", "", "goPS:prec"},
        {"CONTEXT_SUIV", "", "goPS:suiv"},
        {"CONTEXT_UPDATE", "", "onDateChanged"},
        {"SHOW_HIDE_MENUBAR", fam("window", talWindowOp::showHideMenuBar), ""},
        {"PUT_INSTANCE", fam("window", talWindowOp::putInstance), ""},
        {"NEW", fam("document", talDocumentOp::newDocument), ""},
        {"OPEN", fam("document", talDocumentOp::openDocument), ""},
        {"WRITE_SIG", fam("sig", talSigOp::writeSIG), ""},
        {"CLEAR_SIG", fam("sig", talSigOp::clearSIG), ""},
        {"PEUPLER", fam("journalPage", talJournalPageOp::peupler), ""},
        {"EPROUVER", fam("journalPage", talJournalPageOp::eprouver), ""},
        {"PRINTING", fam("print", talPrintOp::printPage), ""},
        {"SEARCH_DOCUMENT", fam("window", talWindowOp::searchDocument), ""},
        {"PROPERTIES", "", "onProperties"},
        {"SHOW_RIGHT_PANEL", "", "onRightPanel"},
        {"ACCOUNTS", "", "onAccounts"},
        {"DELETE", "", "onDelete"},
        {"CTRE_PASS", fam("journalPage", talJournalPageOp::contrePasser), ""},
        {"TAL", fam("window", talWindowOp::about), ""},
        {"SUPPORT", fam("window", talWindowOp::support), ""},
        {"wxID_HELP", fam("window", talWindowOp::help), ""},
        {"INFO", fam("window", talWindowOp::enterprise), ""},
        {"CUT", "", "onCut"},
        {"COPY", "", "onCopy"},
        {"PASTE", "", "onPaste"},
        {"SOURCE", "", "onSource"},
        {"DEV", "", ""},
        {"SET_PLAN", fam("chart", talChartOp::setPlan), ""},
        {"PREVIEW_PLAN", fam("print", talPrintOp::previewPlan), ""},
        {"PRINT_PLAN", fam("print", talPrintOp::printPlan), ""},
        {"CALC", fam("window", talWindowOp::calculator), ""},
        {"CONTROL", fam("chart", talChartOp::accountControl), ""},
        {"CHANGE_SYSTEM", fam("chart", talChartOp::changeSystem), ""},
        {"EXPORT", fam("window", talWindowOp::exportView), ""},
        {"IMMO", "", ""},
        {"SKIN", fam("window", talWindowOp::changeSkin), ""},
        {"EXPORT_PLAN", fam("chart", talChartOp::exportPlan), ""},
        {"IMPORT_PLAN", fam("chart", talChartOp::importPlan), ""},
        {"IMPORT_BALANCE", fam("chart", talChartOp::importBalance), ""},
        {"SETUP_EVENTS", "", ""},
        {"NEW_JOURNAL", acc(A::newJournal, "false"), ""},
        {"RENAME_JOURNAL", acc(A::renameJournal, "false"), ""},
        {"DELETE_JOURNAL", acc(A::deleteJournal, "false"), ""},
        {"CHECK_JOURNAL", fam("journalPage", talJournalPageOp::checkJournal), ""},
        {"PRINT", fam("print", talPrintOp::printPage), ""},
        {"PRINT_PREVIEW", fam("print", talPrintOp::printPreview), ""},
        {"PAGE_SETUP", fam("print", talPrintOp::exportPage), ""},
        {"SAVE", fam("document", talDocumentOp::save), ""},
        {"SAVEAS", fam("document", talDocumentOp::saveAs), ""},
        {"FIRST_BALANCE", acc(A::editFirstBalance, "false"), ""},
        {"VIEW_JRN", acc(A::openJrn, "false"), ""},
        {"VIEW_GL", acc(A::openGL, "false"), ""},
        {"GL_BUTTON", acc(A::openGL, "true"), ""},
        {"VIEW_BAL", acc(A::openBal, "false"), ""},
        {"BALANCE_BUTTON", acc(A::openBal, "true"), ""},
        {"VIEW_BAL_AGE", acc(A::openBalAge, "false"), ""},
        {"AGED_BALANCE_BUTTON", acc(A::openBalAge, "true"), ""},
        {"VIEW_LIASSE", acc(A::openLiasse, "false"), ""},
        {"INIT_NOTES", acc(A::initNotes, "false"), ""},
        {"SAISIR_PIECE", acc(A::saisirPiece, "false"), ""},
        {"MES_SAISIES", acc(A::listeSaisies, "false"), ""},
        {"IMPORT_ECRITURES", acc(A::importEcritures, "false", "talliro"), ""},
        {"IMPORT_ECRITURES_PERFECTO", acc(A::importEcritures, "false", "perfecto"), ""},
        {"IMPORT_ECRITURES_CCMX", acc(A::importEcritures, "false", "ccmx"), ""},
        {"EXPORT_ECRITURES", acc(A::exportEcritures, "false"), ""},
        {"EXPORT_FEC", acc(A::exportFEC, "false"), ""},
        {"EXPORT_LIASSE", acc(A::exportLiasse, "false"), ""},
    };
}

class talCommandTableTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talCurrentUI = "davove-gene";
        target.page = &page;
    }
    // A button with the command and the label "L" under id 20001.
    void click(const wxString& command)
    {
        target.calls.clear();
        target.titles.clear();
        page.calls.clear();
        log().clear();
        talSIdMap commands{{20001, command}};
        talSIdMap labels{{20001, "L"}};
        talCommandTable::dispatch(20001, commands, labels, target);
    }

    talFakeTarget target;
    talFakePage page;
};

}   // namespace

TEST_F(talCommandTableTest, EveryKeywordReachesItsOperationAfterTheTitle)
{
    const auto table = expectations();
    EXPECT_EQ(table.size(), talCommandTable::rows().size());
    for (const Expect& e : table) {
        SCOPED_TRACE(e.command);
        click(e.command);
        EXPECT_EQ(target.titles, std::vector<wxString>{"L"});
        EXPECT_EQ(target.calls, e.targetCall.empty() ? std::vector<wxString>{} : std::vector<wxString>{e.targetCall});
        EXPECT_EQ(page.calls, e.pageCall.empty() ? std::vector<wxString>{} : std::vector<wxString>{e.pageCall});
    }
}

TEST_F(talCommandTableTest, UnavailableFunctionsNameTheirCommand)
{
    for (const char* command : {"DEV", "IMMO", "SETUP_EVENTS"}) {
        click(command);
        EXPECT_TRUE(log().has(wxString("Fonction non disponible, id: ") + command, wxLOG_Message)) << command;
    }
}

TEST_F(talCommandTableTest, AccountingCommandsNeedTheAccountingMode)
{
    for (const bool wrongMode : {false, true}) {
        // Either the mode is another one, or the window has no controller.
        talCurrentUI = wrongMode ? "davove-online" : "davove-gene";
        target.accounting = wrongMode;
        click("GL_BUTTON");
        EXPECT_TRUE(target.calls.empty());
        EXPECT_EQ(target.titles, std::vector<wxString>{"L"});
        EXPECT_TRUE(log().has("Please switch to accounting mode and try again.", wxLOG_Message));
    }
    // The SIG commands have no such guard: the window decides.
    target.accounting = false;
    click("WRITE_SIG");
    EXPECT_EQ(target.calls.size(), 1u);
    EXPECT_TRUE(log().empty());
}

TEST_F(talCommandTableTest, CommandsThatMatchNoKeyword)
{
    // No command: nothing at all, not even the title.
    talSIdMap commands{{20001, "SAVE"}};
    talSIdMap labels;
    talCommandTable::dispatch(20002, commands, labels, target);
    EXPECT_TRUE(target.titles.empty());
    EXPECT_TRUE(target.calls.empty());

    // A fixed id has a command but no label: the title gets an empty label.
    talCommandTable::dispatch(20001, commands, labels, target);
    EXPECT_EQ(target.titles, std::vector<wxString>{""});

    // Case differs, or no handler: only the title.
    for (const char* command : {"save", "UNDO", "REDO", "HELP", "context_update"}) {
        click(command);
        EXPECT_EQ(target.titles, std::vector<wxString>{"L"}) << command;
        EXPECT_TRUE(target.calls.empty()) << command;
        EXPECT_TRUE(page.calls.empty()) << command;
        EXPECT_TRUE(log().empty()) << command;
    }

    // "/" commands go to showPage with the label and nowhere else.
    click("/page?x=1");
    EXPECT_EQ(target.calls, std::vector<wxString>{"showPage:/page?x=1:L"});
}

TEST_F(talCommandTableTest, PageCommandsWithoutAPageDoNothing)
{
    target.page = nullptr;
    for (const char* command : {"CUT", "CONTEXT_ZOOM_PLUS", "DELETE", "SOURCE"}) {
        click(command);
        EXPECT_TRUE(target.calls.empty()) << command;
        EXPECT_TRUE(log().empty()) << command;
    }
}

TEST(talFixedCommandsTest, AcceleratorsAndFixedIdsMapToTheirCommands)
{
    EXPECT_EQ(talAcceleratorSpecs().size(), 18u);
    talSIdMap commands;
    talMapFixedCommands(commands);
    const std::pair<int, const char*> expected[] = {
        {2111, "NEW"}, {2112, "OPEN"}, {2187, "SAVE"}, {2188, "SAVEAS"}, {2134, "PRINT"},
        {2129, "COPY"}, {2128, "CUT"}, {2130, "PASTE"}, {2114, "UNDO"}, {2115, "REDO"},
        {2132, "CTRE_PASS"}, {2131, "DELETE"}, {5009, "HELP"}, {2164, "SHOW_HIDE_MENUBAR"},
        {2178, "CONTEXT_ZOOM_PLUS"}, {2179, "CONTEXT_ZOOM_MOINS"}, {2181, "CONTEXT_CLOSE"},
        {2182, "CONTEXT_CLOSE_ALL"}, {2185, "CONTEXT_PREC"}, {2186, "CONTEXT_SUIV"},
        {2136, "PAGE_SETUP"}, {2180, "CONTEXT_UPDATE"}, {2106, "VIEW_JRN"}, {2107, "MES_SAISIES"},
    };
    EXPECT_EQ(commands.size(), std::size(expected));
    for (const auto& [id, command] : expected)
        EXPECT_EQ(talSIdLookup(commands, id), command) << id;
    for (const auto& [id, command] : commands)
        EXPECT_LT(id, 20001);
}
