/*
 * Dispatch from the command table is tested here: it turns a clicked id into its command keyword
 * and sends it either to a window target or to the page being shown. The fake target and the fake
 * page record every call as a string, such as "family:op". Each click builds one-entry id maps for
 * id 20001 and dispatches them. Afterwards, effects gathers the target's calls, then the page's
 * calls, then the logged messages, so a test can require exactly one effect per command. The tests
 * cover every shipped command and every table row, the accounting-mode guard, ids and keywords
 * that match nothing, and the fixed ids and accelerators.
 */
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "frame/talCommandTable.h"
#include "frame/talFixedCommands.h"
#include "page/talPageBase.h"
#include "ribbon/talUIDescription.h"
#include "talCommandFamilyName.h"
#include "talTestEnv.h"

namespace {

// Records every call as "family:op[:label:flag:source]".
class talFakeTarget : public talCommandTarget {
public:
    // Each dispatched label is stored here, separate from calls, so that setting the title is
    // never counted as an effect.
    void updateTitle(const wxString& label) override { titles.push_back(label); }
    void showPage(const wxString& command, const wxString& label) override
    {
        calls.push_back("showPage:" + command + ":" + label);
    }
    // Returns the fake page, or nullptr when a test unsets it to check page commands with no page
    // shown.
    talPageBase* currentPageBase() override { return page; }
    bool hasAccounting() override { return accounting; }
    void pageAreaCommand(talPageAreaOp op) override { record("pageArea", static_cast<int>(op)); }
    void accountingCommand(talAccountingOp op, const wxString& label, bool flag, const wxString& source) override
    {
        // Accounting calls also record the label, the flag and the source, so two rows with the
        // same op but different arguments count as different effects.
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
    // With true, the guard passes; the accounting-mode test sets it to false.
    bool accounting = true;

private:
    // The "family:op" form recorded here is the prefix that the per-family test checks at its
    // default case.
    void record(const char* family, int op) { calls.push_back(wxString::Format("%s:%d", family, op)); }
};

// The fake page records each page action by its method name, with the argument appended where
// there is one.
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

class talCommandTableTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        // This is the UI mode in which the accounting guard passes; the accounting test swaps it
        // for another.
        talCurrentUI = "davove-gene";
        target.page = &page;
    }
    // A button with the command and the label "L" under id 20001.
    void click(const wxString& command)
    {
        // Everything recorded is cleared first, so effects reflects only this click.
        target.calls.clear();
        target.titles.clear();
        page.calls.clear();
        log().clear();
        // Id 20001 is used because it is not below 20001, so it cannot clash with any fixed id;
        // the last test requires every fixed id to be below it.
        talSIdMap commands{{20001, command}};
        talSIdMap labels{{20001, "L"}};
        talCommandTable::dispatch(20001, commands, labels, target);
    }

    // What the last click did: the calls on the window and on the page shown,
    // and the messages logged.
    std::vector<wxString> effects()
    {
        // Target calls come first, unprefixed, then page calls prefixed "page:", then log texts
        // prefixed "log:".
        std::vector<wxString> all = target.calls;
        for (const wxString& call : page.calls)
            all.push_back("page:" + call);
        for (const wxString& text : log().texts())
            all.push_back("log:" + text);
        return all;
    }

    talFakeTarget target;
    talFakePage page;
};

}   // namespace

TEST_F(talCommandTableTest, EveryCommandOfTheShippedWindowDoesOneThingAfterTheTitle)
{
    // The ribbon, menus and tool bars as shipped (developer buttons included),
    // then the accelerators and the window's fixed ids.
    talDebuging = true;
    wxXmlDocument config;
    ASSERT_TRUE(config.Load(talTestSourceDir() + "/share/config.xml"));
    talSIdMap commands;
    talSIdMap labels;
    // The commands come from the UI description in the shipped config, and the fixed ids are added
    // to the same map afterwards.
    talUIDescription::read(talUIDescription::findUINode(config), commands, labels);
    talMapFixedCommands(commands);
    std::set<wxString> shipped;
    // The set removes keywords that several ids share, so each command is clicked once.
    for (const auto& [id, command] : commands)
        shipped.insert(command);
    ASSERT_FALSE(shipped.empty());

    for (const wxString& command : shipped) {
        SCOPED_TRACE(command);
        click(command);
        EXPECT_EQ(target.titles, std::vector<wxString>{"L"});
        EXPECT_NE(talCommandTable::find(command), nullptr);
        // Exactly one effect counts a target call, a page call or a logged message, with the title
        // not included.
        EXPECT_EQ(effects().size(), 1u);
    }
}

TEST_F(talCommandTableTest, EveryRowReachesItsFamilyAndNoTwoRowsDoTheSame)
{
    // The print button and the first item of its drop-down are one action.
    const std::set<wxString> printing = {"PRINT", "PRINTING"};
    // Each effect list is mapped to the first keyword that produced it; a later keyword with an
    // identical effect is allowed only if both keywords are PRINT and PRINTING.
    std::map<std::vector<wxString>, wxString> rowOfEffect;
    for (const talCommandRow& row : talCommandTable::rows()) {
        const wxString keyword = row.keyword;
        SCOPED_TRACE(keyword);
        // find must return the address of this very row; a duplicate keyword earlier in the table
        // would be returned instead.
        EXPECT_EQ(talCommandTable::find(keyword), &row) << "another row has the keyword";
        click(keyword);
        const std::vector<wxString> done = effects();
        // This is an ASSERT so that done[0] is always valid in the checks below.
        ASSERT_EQ(done.size(), 1u);
        switch (row.family) {
        case talCommandFamily::page:
            EXPECT_EQ(page.calls.size(), 1u);
            break;
        case talCommandFamily::unavailable:
            EXPECT_EQ(done[0], "log:Fonction non disponible, id: " + keyword);
            break;
        case talCommandFamily::noUndo:
            // Ctrl+Z and Ctrl+Y say there is none, naming the command.
            EXPECT_TRUE(done[0].StartsWith(wxString::FromUTF8("log:Il n'y a pas de commande «\u00A0") +
                                           wxString::FromUTF8(keyword == "UNDO" ? "Annuler" : "Rétablir")))
                << done[0];
            break;
        default:
            // The other families are checked by the "family:op" prefix that the fake target
            // writes.
            EXPECT_TRUE(done[0].StartsWith(wxString::Format("%s:%d", talCommandFamilyName(row.family), row.op))) << done[0];
            break;
        }
        // emplace leaves an existing entry in place and returns it, with added false, when the
        // effect was already seen.
        const auto [same, added] = rowOfEffect.emplace(done, keyword);
        if (!added) {
            EXPECT_TRUE(printing.count(keyword) && printing.count(same->second))
                << keyword << " does what " << same->second << " does: " << done[0];
        }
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
    // With false, the mode is the accounting one but the target has no controller. With true, the
    // target has a controller but the mode is "davove-online". Both cases must be refused with the
    // message, after the title is set.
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
    // WRITE_SIG reaches the target even though accounting is false, and nothing is logged.
    click("WRITE_SIG");
    EXPECT_EQ(target.calls.size(), 1u);
    EXPECT_TRUE(log().empty());
}

TEST_F(talCommandTableTest, CommandsThatMatchNoKeyword)
{
    // No command: nothing at all, not even the title.
    talSIdMap commands{{20001, "SAVE"}};
    talSIdMap labels;
    // Id 20002 is absent from the map, so dispatch does nothing, not even set the title.
    talCommandTable::dispatch(20002, commands, labels, target);
    EXPECT_TRUE(target.titles.empty());
    EXPECT_TRUE(target.calls.empty());

    // A fixed id has a command but no label: the title gets an empty label.
    talCommandTable::dispatch(20001, commands, labels, target);
    EXPECT_EQ(target.titles, std::vector<wxString>{""});

    // Case differs, or no handler: only the title.
    for (const char* command : {"save", "HELP", "context_update"}) {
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
    // With no page shown, page commands must do nothing and log nothing.
    target.page = nullptr;
    for (const char* command : {"CUT", "CONTEXT_ZOOM_PLUS", "DELETE", "SOURCE"}) {
        click(command);
        EXPECT_TRUE(target.calls.empty()) << command;
        EXPECT_TRUE(log().empty()) << command;
    }
}

TEST(talFixedCommandsTest, AcceleratorsAndTheWindowsOwnControlsCarryTheirCommands)
{
    talSIdMap commands;
    // Only the fixed commands are mapped here, with no UI description read.
    talMapFixedCommands(commands);
    std::set<std::pair<int, int>> keys;
    for (const talAcceleratorSpec& spec : talAcceleratorSpecs()) {
        EXPECT_EQ(talSIdLookup(commands, spec.id), spec.command) << spec.id;
        // The set holds each (modifiers, keyCode) pair, and an insertion that fails means the key
        // is bound twice.
        EXPECT_TRUE(keys.emplace(spec.modifiers, spec.keyCode).second) << spec.command << ": key bound twice";
    }
    // The ids of the document menu, the period toolbar and the page area.
    const std::pair<talFixedId, const char*> controls[] = {
        {talIdNew, "NEW"},           {talIdOpen, "OPEN"},         {talIdSave, "SAVE"},
        {talIdSaveAs, "SAVEAS"},     {talIdPrint, "PRINT"},       {talIdPageSetup, "PAGE_SETUP"},
        {talIdRefresh, "CONTEXT_UPDATE"}, {talIdClose, "CONTEXT_CLOSE"}, {talIdPrevious, "CONTEXT_PREC"},
        {talIdNext, "CONTEXT_SUIV"}, {talIdFindEntries, "MES_SAISIES"},
    };
    for (const auto& [id, command] : controls)
        EXPECT_EQ(talSIdLookup(commands, id), command) << id;
    // Below the ids handed out from the UI description.
    for (const auto& [id, command] : commands)
        EXPECT_LT(id, 20001) << command;
}
