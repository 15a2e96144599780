// The accounting controller's operations and the commands that reach them.
#include <map>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "core/talGlobals.h"
#include "core/talReferentiel.h"
#include "core/talSystem.h"
#include "document/talAccounting.h"
#include "document/talGrandLivreData.h"
#include "document/talWorkingPeriod.h"
#include "frame/talAccountingCommands.h"
#include "talFakeAccountingHost.h"
#include "talTestEnv.h"

namespace {

// The stored name of the SIG journal that talTestSigJournal adds; it is compared with the name
// getSigJrn reports, and given as an answer to check that a name already in use is refused.
const wxString kSIGName = "Journal des Soldes Significatifs de Gestion";

// Builds a journal that is not a budget, not deleted, has an empty id and carries the given name;
// the body holds its entries, such as talTestEntry output.
wxString journal(const wxString& name, const wxString& body = wxString())
{
    return talTestJournal("budget=\"false\" id=\"\" deleted=\"false\" nom=\"" + name + "\"", body);
}

// Each test calls start to build its document; host is a fake that records every question, answer,
// page, call and export the controller makes, and it lives across repeated start calls within one
// test.
class talAccountingTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talResetCopiedArticle();
    }

    // Builds the document from the journals, an empty instances element and the balances; the
    // default has one realisation balance dated 1 Jan 2024 with no account lines. The host gets
    // the exercice's plan_comptable and balances nodes before the controller is built, because the
    // controller is given the host. After resetGL, the limit date is set before the exercise years
    // are computed from it and the balance date, and display then loads the journals.
    void start(const wxString& journals,
               const wxString& balances = "<balances><balance date=\"2024-01-01 00:00:00:000\" realisation=\"true\"/></balances>")
    {
        ASSERT_TRUE(fso.setXmlDoc(talTestDocument(journals, "<instances/>" + balances)));
        wxXmlNode* exercice = fso.getXmlDoc().GetRoot()->GetChildren();
        host.plan = talTestChild(exercice, "plan_comptable");
        host.balances = talTestChild(exercice, "balances");
        accounting = std::make_unique<talAccounting>(false, &fso, &host);
        accounting->resetGL();
        talUserLimitDate = wxDateTime(31, wxDateTime::Dec, 2024);
        // With a balance date of 1 Jan 2024 and a limit of 31 Dec 2024 this yields the single year
        // "2024", as a later test asserts.
        talComputeExoYears(talUserLimitDate, accounting->getBalanceDate());
        accounting->display();
    }

    talFakeHost host;
    talFileFormat fso;
    std::unique_ptr<talAccounting> accounting;
};

// Two pages appear after display: Banque and the SIG journal; posting stays pending until
// something reads the ledger, and the balance date comes from the balance element.
TEST_F(talAccountingTest, ConstructionAsksForPostingAndDisplayLoadsTheJournals)
{
    start(journal("Banque") + talTestSigJournal());
    EXPECT_EQ(accounting->getTitle(), "Financial Accounting");
    EXPECT_TRUE(accounting->getJournal()->isPostPending());
    EXPECT_EQ(accounting->getJournal()->getPages().size(), 2u);
    ASSERT_NE(accounting->getSigJrn(), nullptr);
    EXPECT_EQ(accounting->getSigJrn()->getStoredName(), kSIGName);
    EXPECT_TRUE(accounting->getBalanceDate().IsSameDate(wxDateTime(1, wxDateTime::Jan, 2024)));
}

// An empty answers queue stands for a cancelled prompt; pages is the number of journals expected
// after the call.
struct NewJournalCase {
    const char* title;
    std::deque<wxString> answers;
    bool result;
    std::size_t pages;
};

TEST_F(talAccountingTest, NewJournalSucceedsOnlyWhenAJournalWasAdded)
{
    const std::vector<NewJournalCase> cases = {
        {"cancelled", {}, false, 1},
        {"empty name", {""}, false, 1},
        {"name in use", {"Banque"}, false, 1},
        {"new name", {"Caisse"}, true, 2},
    };
    // Clearing the host and restarting makes each case begin from the single journal Banque, with
    // exactly one prompt recorded as title and text joined by "|".
    for (const NewJournalCase& c : cases) {
        SCOPED_TRACE(c.title);
        host.pages.clear();
        host.questions.clear();
        start(journal("Banque"));
        host.textAnswers = c.answers;
        EXPECT_EQ(accounting->newJournal(), c.result);
        EXPECT_EQ(accounting->getJournal()->getPages().size(), c.pages);
        EXPECT_EQ(host.questions, std::vector<wxString>{"Add journal|Journal's name"});
    }
}

// questions is the number of prompts expected, and forms is the number of voucher forms the host
// is asked to open.
struct VoucherCase {
    const char* title;
    wxString journals;
    std::deque<wxString> answers;
    std::size_t questions;
    int forms;
};

// A plain journal opens the form without asking anything. When only the SIG journal exists, one
// name is asked for, and the form opens only if that name adds a journal.
TEST_F(talAccountingTest, SaisirPieceAsksForAJournalWhenOnlyTheSpecialOnesExist)
{
    const std::vector<VoucherCase> cases = {
        {"a plain journal: straight to the form", journal("Banque") + talTestSigJournal(), {}, 0, 1},
        {"only SIG, cancelled: no form", talTestSigJournal(), {}, 1, 0},
        {"only SIG, empty name: no form", talTestSigJournal(), {""}, 1, 0},
        {"only SIG, a name given: the form", talTestSigJournal(), {"Banque"}, 1, 1},
        // The journal list refuses a name in use: that opens no form either.
        {"only SIG, its own name: no form", talTestSigJournal(), {kSIGName}, 1, 0},
    };
    for (const VoucherCase& c : cases) {
        SCOPED_TRACE(c.title);
        host.pages.clear();
        host.questions.clear();
        // The form counter is kept by the host, which outlives each start, so it is reset for
        // every case.
        host.voucherForms = 0;
        start(c.journals);
        host.textAnswers = c.answers;
        accounting->saisirPiece();
        EXPECT_EQ(host.questions.size(), c.questions);
        EXPECT_EQ(host.voucherForms, c.forms);
    }
}

// Renaming offers only the ordinary journals, preselecting talUserLastJrn. An empty new name
// leaves the name unchanged and the document unmodified. An empty delete answer asks no
// confirmation, while "Caisse" confirmed with wxYES removes it.
TEST_F(talAccountingTest, RenameAndDeleteDialogsOfferTheirNamesAndIgnoreEmptyAnswers)
{
    start(journal("Banque") + talTestSigJournal() + journal("Caisse"));
    talUserLastJrn = "Caisse";

    // Each pair is the journal picked and the new name typed for it.
    host.renameAnswers = {{"Banque", ""}};
    accounting->renameJournal();
    // The SIG journal keeps its name: it is not offered.
    EXPECT_EQ(std::vector<wxString>(host.offeredNames.begin(), host.offeredNames.end()),
              (std::vector<wxString>{"Banque", "Caisse"}));
    EXPECT_EQ(host.offeredCurrent, "Caisse");
    EXPECT_EQ(accounting->getJournal()->getPages()[0]->getStoredName(), "Banque");
    EXPECT_EQ(host.modified, 0);

    host.renameAnswers = {{"Banque", "BQ"}};
    accounting->renameJournal();
    EXPECT_EQ(accounting->getJournal()->getPages()[0]->getStoredName(), "BQ");

    host.textAnswers = {""};
    accounting->deleteJournal();
    EXPECT_EQ(std::vector<wxString>(host.offeredNames.begin(), host.offeredNames.end()),
              (std::vector<wxString>{"BQ", "Caisse"}));
    EXPECT_TRUE(host.questions.empty());

    host.textAnswers = {"Caisse"};
    // With BQ and the SIG journal left, the count goes from three to two.
    host.yesNoAnswers = {wxYES};
    accounting->deleteJournal();
    EXPECT_EQ(accounting->getJournal()->getPages().size(), 2u);
}

// Opening balance: 521 debit 1000 against 101 credit 1000. The entries move 100 and 30.5 out of
// 521 and 50 into it, so 521 ends at 1000 - 130.5 + 50 = 919.5. Credit balances come out negative:
// 101 at -1000 and 701 at -50.
TEST_F(talAccountingTest, ReadingTheLedgerPostsWhatIsPendingFirst)
{
    start(journal("Banque", talTestEntry("2024-03-10", "A", "601", "521", "100")
                                + talTestEntry("2024-04-10", "B", "602", "521", "30.5")
                                + talTestEntry("2024-05-10", "C", "521", "701", "50")),
          "<balances><balance date=\"2024-01-01 00:00:00:000\" realisation=\"true\">"
          "<debit num=\"521\" solde=\"1000\"/><credit num=\"101\" solde=\"1000\"/></balance></balances>");
    // Nothing was posted yet: reading the ledger posts it first.
    ASSERT_TRUE(accounting->getJournal()->isPostPending());
    // Asking for the grand livre is what triggers the posting, so the pending flag drops only
    // after this line.
    ASSERT_FALSE(accounting->getGrandLivre()->getAccounts().empty());
    EXPECT_FALSE(accounting->getJournal()->isPostPending());
    std::map<wxString, double> balances;
    // Year index 0 holds the accounts. Summing with += keeps the totals right even if an account
    // number appears more than once.
    for (const talAccount* account : accounting->getGrandLivre()->getAccounts()[0])
        balances[account->getNumber()] += account->getSoldeAsDouble(0, wxArrayString());
    EXPECT_EQ(balances, (std::map<wxString, double>{
                            {"101", -1000}, {"521", 1000 - 130.5 + 50}, {"601", 100}, {"602", 30.5}, {"701", -50}}));
}

// In output mode 0 the statements are shown on screen and the date is changed once. Mode 2 exports
// them, passing the mode, posts the journals and shows nothing. The dialog flag matters only for a
// system that has reporting sheets: a cancelled dialog shows nothing, and an accepted one shows
// the statements.
TEST_F(talAccountingTest, StatementsOnScreenOrAsAWorkbook)
{
    start(journal("Banque"));
    host.outputMode = 0;
    accounting->openLiasse("Etats", false);
    EXPECT_EQ(host.statementsDialogs, 0);  // the system has no reporting sheets
    EXPECT_EQ(host.shownStatements, std::vector<wxString>{"Etats"});
    EXPECT_EQ(host.dateChanges, 1);
    EXPECT_TRUE(host.exported.empty());

    host.outputMode = 2;
    accounting->openLiasse("Etats", false);
    EXPECT_EQ(host.exported, std::vector<int>{2});
    EXPECT_FALSE(accounting->getJournal()->isPostPending());
    EXPECT_EQ(host.shownStatements.size(), 1u);

    // A system with sheets: the flag offers the dialog.
    initReferentiels();
    // This system has reporting sheets, which the ASSERT below checks, so the dialog can be
    // offered from here on.
    talCurrentSystem = talSystem("SYSCOHADA2017_CG", "SYSCOHADA2017_SN");
    ASSERT_FALSE(talCurrentSystem.getReportingSheets().empty());
    host.outputMode = 0;
    accounting->openLiasse("Etats", false);
    EXPECT_EQ(host.statementsDialogs, 0);
    EXPECT_EQ(host.shownStatements.size(), 2u);
    host.statementsAccepted = false;
    accounting->openLiasse("Etats", true);
    EXPECT_EQ(host.statementsDialogs, 1);
    EXPECT_EQ(host.shownStatements.size(), 2u);  // cancelled
    host.statementsAccepted = true;
    accounting->openLiasse("Etats", true);
    EXPECT_EQ(host.statementsDialogs, 2);
    EXPECT_EQ(host.shownStatements.size(), 3u);
}

TEST_F(talAccountingTest, InitNotesStoresTheFreshInstanceUnderAQuotedKey)
{
    start(journal("Banque"));
    // The name mixes backslashes, an apostrophe and double quotes, and the text mixes an
    // apostrophe, a newline, U+2028 and a closing script tag, so that every escaping rule shows in
    // the script.
    host.documentName = "C:\\livres\\l'an \"24\"";
    host.instanceText = wxString::FromUTF8("<instance a='1'>\nligne\u2028</script>\n</instance>");
    host.webView = false;
    host.modified = 0;
    accounting->initNotes();
    EXPECT_EQ(host.resetKinds, std::vector<wxString>{"realisation"});
    // Not on a web page: the statements are opened first, then again after the script,
    // under their French title.
    EXPECT_EQ(host.shownStatements, (std::vector<wxString>{wxString::FromUTF8("États financiers"),
                                                           wxString::FromUTF8("États financiers")}));
    ASSERT_EQ(host.scripts.size(), 1u);
    // (The line break before a text is the text's: kept as a reference.)
    EXPECT_EQ(host.scripts[0], "try { localStorage.setItem(\"C:\\\\livres\\\\l\\'an \\\"24\\\"-" + talExoYears[0]
                                   + "-realisation\", \"\\u003Cinstance a=&apos;1&apos;>&#10;ligne\\u2028\\u003C/script>\\u003C/instance>\"); } catch (e) {}");
    EXPECT_EQ(host.modified, 1);
}

// The notes the statements page embeds: the stored ones of the year and kind,
// else fresh ones from the main window, which the document does not keep.
TEST_F(talAccountingTest, TheCurrentNotesAreTheStoredOnesElseFreshOnes)
{
    // Stored notes exist for 2023 and 2024, and the only exercise year is 2024, so the 2024
    // instance is the current one.
    start(journal("Banque"), "<instances><realisation><instance exercice=\"2023\"><n>old</n></instance>"
                             "<instance exercice=\"2024\"><n>l'an</n></instance></realisation></instances>"
                             "<balances><balance date=\"2024-01-01 00:00:00:000\" realisation=\"true\"/></balances>");
    ASSERT_EQ(talExoYears.size(), 1u);
    ASSERT_EQ(talExoYears[0], "2024");
    talCurrentSystem = talSystem("SYSCOHADA2017_CG", "SYSCOHADA2017_SN");
    const wxXmlNode* stored = accounting->getCurrentInstanceNode();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetChildren()->GetNodeContent(), "l'an");
    // The text form is the node printed with a two-space indent between surrounding newlines. The
    // encoded form drops the newlines and turns the apostrophe into &apos;.
    EXPECT_EQ(accounting->getCurrentInstanceText(), "\n<instance exercice=\"2024\">\n  <n>l'an</n>\n</instance>\n");
    EXPECT_EQ(talAccounting::getInstanceTextEncoded(accounting->getCurrentInstanceText()), "<instance exercice=\"2024\">  <n>l&apos;an</n></instance>");
    // Stored notes were found, so the host was never asked to create any.
    EXPECT_TRUE(host.calls.empty());

    // A forecast controller has no stored notes: the main window makes fresh
    // ones, after the year before the book's first, not stored, and once for the
    // year however often the page loads (the question on the notes to copy is
    // asked once).
    talAccounting forecast(true, &fso, &host);
    EXPECT_EQ(forecast.getCurrentInstanceNode(), nullptr);
    host.freshInstance = "<instance exercice=\"2024\"/>";
    EXPECT_EQ(forecast.getCurrentInstanceText(), "\n<instance exercice=\"2024\"/>\n");
    EXPECT_EQ(forecast.getCurrentInstanceText(), "\n<instance exercice=\"2024\"/>\n");
    // The call names the kind "prevision", the system's second id, the year and the year before
    // it. It is made once even though the text was read twice.
    EXPECT_EQ(host.calls, (std::vector<wxString>{"createInstance prevision SYSCOHADA2017_SN 2024 2023"}));
    EXPECT_EQ(forecast.getCurrentInstanceNode(), nullptr);
    EXPECT_EQ(host.modified, 0);
    // Another year: its own fresh notes.
    talExoYears = wxArrayString(1, "2025");
    host.freshInstance = "<instance exercice=\"2025\"/>";
    EXPECT_EQ(forecast.getCurrentInstanceText(), "\n<instance exercice=\"2025\"/>\n");
    EXPECT_EQ(host.calls.size(), 2u);
}

// The override shows nothing. No web view is used, yet no script runs, and the document is still
// marked modified. The controller is built directly, without start's resetGL and display.
TEST_F(talAccountingTest, InitNotesOnAPageThatIsNoWebViewRunsNoScriptWhenTheStatementsDoNotShow)
{
    struct NoStatements : talFakeHost {
        void showStatementsPage(const wxString&) override {}
    } quiet;
    quiet.instanceText = "\n<instance/>";
    ASSERT_TRUE(fso.setXmlDoc(talTestDocument(journal("Banque"))));
    talAccounting controller(false, &fso, &quiet);
    controller.initNotes();
    EXPECT_TRUE(quiet.scripts.empty());
    EXPECT_EQ(quiet.modified, 1);
}

// No fresh notes (the user cancelled the question, or no template): nothing
// shows, nothing runs, the document is not marked modified.
TEST_F(talAccountingTest, InitNotesWithoutFreshNotesChangesNothing)
{
    // An empty instance text means no fresh notes: the notes are reset for the realisation kind,
    // and nothing follows.
    start(journal("Banque"));
    host.instanceText = wxString();
    host.webView = false;
    host.modified = 0;
    accounting->initNotes();
    EXPECT_EQ(host.resetKinds, std::vector<wxString>{"realisation"});
    EXPECT_TRUE(host.shownStatements.empty());
    EXPECT_TRUE(host.scripts.empty());
    EXPECT_EQ(host.modified, 0);
}

// ---------------------------------------------------------------- commands

struct CommandCase {
    talAccountingOp op;
    const char* label;
    bool flag;
    std::vector<wxString> calls;
};

TEST_F(talAccountingTest, AccountingCommandsReachTheirOperationWithTheirArguments)
{
    start(journal("Banque"));
    const std::vector<CommandCase> cases = {
        {talAccountingOp::openGL, "Grand livre", true, {"report 0 Grand livre 1 0"}},
        {talAccountingOp::openGL, "Grand livre", false, {"report 0 Grand livre 0 0"}},
        {talAccountingOp::openBal, "Balance", true, {"report 1 Balance 1 0"}},
        {talAccountingOp::openBalAge, "Balance agee", false, {"report 2 Balance agee 0 0"}},
        {talAccountingOp::editFirstBalance, "", false, {"editFirstBalance"}},
        {talAccountingOp::listeSaisies, "", false, {"listeSaisies"}},
        {talAccountingOp::openJrn, "Journal", false, {}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.label);
        host.calls.clear();
        talRunAccountingCommand(*accounting, c.op, c.label, c.flag, wxString());
        EXPECT_EQ(host.calls, c.calls);
    }
    // The liasse export reaches the host with mode 1.
    talRunAccountingCommand(*accounting, talAccountingOp::exportLiasse, "Liasse", false, wxString());
    EXPECT_EQ(host.exported, std::vector<int>{1});
    host.textAnswers = {"Caisse"};
    talRunAccountingCommand(*accounting, talAccountingOp::newJournal, "", false, wxString());
    EXPECT_EQ(accounting->getJournal()->getPages().size(), 2u);
}

// A null controller makes both SIG commands do nothing and log nothing. A controller without a SIG
// journal logs error E372 on writeSIG.
TEST_F(talAccountingTest, SigCommandsNeedAController)
{
    talRunSigCommand(nullptr, talSigOp::writeSIG);
    talRunSigCommand(nullptr, talSigOp::clearSIG);
    EXPECT_TRUE(log().empty());

    start(journal("Banque"));
    talRunSigCommand(accounting.get(), talSigOp::writeSIG);
    EXPECT_TRUE(log().has("E372 Journal SIG invalide", wxLOG_Error));
}

// The first argument is the absolute path of the running test binary, which must exist; the second
// is the verb passed in.
TEST_F(talAccountingTest, NewAndOpenStartTheRunningExecutableByItsAbsolutePath)
{
    const std::vector<wxString> args = talProgramArguments("new");
    ASSERT_EQ(args.size(), 2u);
    EXPECT_TRUE(wxFileName(args[0]).IsAbsolute());
    EXPECT_TRUE(wxFileName::FileExists(args[0]));
    EXPECT_EQ(wxFileName(args[0]).GetFullName(), "tal_document_tests");
    EXPECT_EQ(args[1], "new");
    EXPECT_EQ(talProgramArguments("open")[1], "open");
}

}  // namespace
