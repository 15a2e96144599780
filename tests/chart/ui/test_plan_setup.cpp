// The chart setup dialog: the free numbers of the selection, adding (in number
// order in the document), renaming and deleting (protected and used accounts
// kept), and OK keeping or Cancel dropping what was done.
#include <functional>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/treelist.h>

#include "chart/ui/talChartCommands.h"
#include "chart/ui/talPlanSetupDialog.h"
#include "document/talChartOfAccounts.h"
#include "talDialogAnswers.h"
#include "talChartUiKit.h"
#include "talDialogScript.h"
#include "talScreenshot.h"
#include "talShowOnScreen.h"
#include "talUiWait.h"
#include "talFindAccount.h"

namespace {

// Fixture that opens a fresh chart setup dialog on the fake host for each test and drives it with
// the same events its controls send. The helpers read the dialog's working chart, which reaches
// host.plan only through applyChanges.
class talPlanSetupTest : public talChartUiTest {
protected:
    void SetUp() override
    {
        talChartUiTest::SetUp();
        // The dialog is built after the base SetUp, which fills the host chart it reads.
        dialog = new talPlanSetupDialog(nullptr, host);
        // A failed ASSERT here aborts the test before any helper touches a dialog that is not on
        // screen.
        ASSERT_TRUE(talShowOnScreen(dialog));
    }
    void TearDown() override
    {
        // The dialog goes before the base TearDown, so the host it holds a reference to still
        // exists while it is destroyed.
        talDestroyWindow(dialog);
        talChartUiTest::TearDown();
    }

    // Selects the account as a click does and shows its free numbers.
    void select(const wxString& number)
    {
        const talTreeItem item = talFindAccountItem(*dialog, number);
        ASSERT_TRUE(item.IsOk()) << number;
        dialog->getTree()->select(item);
        // The number choice is rebuilt here after the tree selection, and choices() and add() read
        // that rebuilt list.
        dialog->updateAccountList();
    }
    // For example, with the title item selected on the fixture chart this gives "0 1 2 3 7 8 9".
    wxString choices() const { return wxJoin(dialog->getNumberChoice()->GetStrings(), ' '); }
    void add(const wxString& number, const wxString& title)
    {
        // An ASSERT in a void helper returns only from the helper, so the calling test goes on
        // after the failure is recorded.
        ASSERT_TRUE(dialog->getNumberChoice()->SetStringSelection(number)) << number;
        // ChangeValue sets the title without sending wxEVT_TEXT, so only the add command reacts.
        dialog->getTitleCtrl()->ChangeValue(title);
        wxCommandEvent click(wxEVT_BUTTON, TAL_ID_PLAN_ADD);
        // The command goes to the dialog's handler by id, without a real button object as its
        // source.
        dialog->GetEventHandler()->ProcessEvent(click);
    }
    void menu(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        dialog->GetEventHandler()->ProcessEvent(command);
    }
    wxXmlNode* work() const { return dialog->getWorkingChart(); }
    wxString treeText(const wxString& number) const
    {
        // Column 0 of a tree row shows "number - title", for example "4011 - Fournisseurs locaux".
        return dialog->getTreeList()->GetItemText(talFindAccountItem(*dialog, number).getListItem(), 0);
    }

    talPlanSetupDialog* dialog = nullptr;
};

// A rename dialog answered with the text.
std::function<int(wxDialog*)> renameTo(const wxString& text, int id = wxID_OK)
{
    // The handler sets the text only when the shown dialog is a text entry, and returns the id
    // either way. Passing wxID_CANCEL therefore models a user who types and then cancels.
    return [text, id](wxDialog* asked) {
        if (auto* entry = dynamic_cast<wxTextEntryDialog*>(asked))
            entry->SetValue(text);
        return id;
    };
}

}  // namespace

TEST_F(talPlanSetupTest, OpensWithNothingSelectedAndAddNeedsANumber)
{
    EXPECT_EQ(dialog->GetTitle(), "Setup Chart Of Accounts");
    // No tree selection means the number choice is empty, so Add has no number to use and must
    // refuse.
    EXPECT_FALSE(dialog->getTree()->getSelection().IsOk());
    EXPECT_EQ(dialog->getNumberChoice()->GetCount(), 0u);
    EXPECT_EQ(treeText("4011"), "4011 - Fournisseurs locaux");
    wxCommandEvent click(wxEVT_BUTTON, TAL_ID_PLAN_ADD);
    dialog->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(log().has(wxString::FromUTF8("Impossible de créer un compte sans numéro. Veillez choisir le numéro du "
                                             "compte dans la liste puis cliquez sur ajouter."),
                          wxLOG_Message));
}

TEST_F(talPlanSetupTest, AddingGoesInNumberOrderInTheDocumentAndLastInTheTree)
{
    select("");
    // The fixture chart holds classes 4, 5 and 6, so the top level offers every other single
    // digit.
    EXPECT_EQ(choices(), "0 1 2 3 7 8 9");
    add("7", "Produits");
    EXPECT_EQ(talShapeOf(work()).AfterLast(' '), "7");
    EXPECT_EQ(choices(), "0 1 2 3 8 9");
    // After an add the choice loses its selection, so a second click cannot add the same number
    // twice.
    EXPECT_EQ(dialog->getNumberChoice()->GetSelection(), wxNOT_FOUND);

    select("401");
    // 4011 and 4013 already exist under 401, so they are missing from the ten possible four-digit
    // numbers.
    EXPECT_EQ(choices(), "4010 4012 4014 4015 4016 4017 4018 4019");
    add("4012", "Fournisseurs groupe");
    EXPECT_TRUE(talShapeOf(work()).Contains("401(4011 4012 4013)"));
    // In the tree the new item comes after 4013 until the next opening.
    const wxTreeListItem first = dialog->getTreeList()->GetFirstChild(talFindAccountItem(*dialog, "401").getListItem());
    // The first child is still 4011, which shows the new 4012 was appended to the tree, not sorted
    // into it.
    EXPECT_EQ(dialog->getTreeList()->GetItemText(first, 0), "4011 - Fournisseurs locaux");
    EXPECT_TRUE(dialog->hasChanges());

    // Enter in the title field adds as the button does.
    select("40");
    dialog->getNumberChoice()->SetStringSelection("408");
    dialog->getTitleCtrl()->ChangeValue("Factures non parvenues");
    // Enter is sent with the title field's id, as the text control would send it.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, TAL_ID_PLAN_TITLE);
    dialog->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(talChartOfAccounts::retrieveName2(work(), "408", 0), "Factures non parvenues");

    // Nothing reached the document before OK.
    EXPECT_EQ(talFindAccount(host.plan, "4012"), nullptr);
    EXPECT_EQ(host.modified, 0);
}

TEST_F(talPlanSetupTest, ASubAccountUnderAUsedLeafIsAskedFirst)
{
    // Each case is a leaf used by an entry line, by the opening balance, or by nothing. The answer
    // is the queue of yes/no replies for host.yesNo, left empty where no question is expected.
    struct Case {
        const char* leaf;
        const char* number;
        std::deque<bool> answer;
        bool asked;
        bool added;
    } cases[] = {
        {"4011", "40110", {false}, true, false},   // an entry line
        {"411", "4110", {true}, true, true},       // the opening balance
        {"57", "570", {}, false, true},            // unused
    };
    for (const Case& c : cases) {
        host.questions.clear();
        host.yesNo = c.answer;
        select(c.leaf);
        add(c.number, "Sous-compte");
        EXPECT_EQ(!host.questions.empty(), c.asked) << c.leaf;
        EXPECT_EQ(talFindAccount(work(), c.number) != nullptr, c.added) << c.leaf;
    }
    // A second refused sub-account under 4011 checks that the question names the entry that uses
    // the leaf.
    select("4011");
    host.yesNo = {false};
    add("40111", "x");
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_TRUE(host.questions[0].Contains(wxString::FromUTF8("l'écriture « Facture 17 » du 12/04/2024 (journal Achats) "
                                                              "passe sur le compte 4011")))
        << host.questions[0];
}

TEST_F(talPlanSetupTest, RenamingChangesTheTitleAndTheItem)
{
    talDialogScript dialogs;
    select("57");
    // The four handlers are used in order, one per rename command: a new title, the same title, an
    // empty title, and Cancel.
    dialogs.handlers = {renameTo("Caisse centrale"), renameTo("Caisse centrale"), renameTo(""),
                        renameTo("Autre", wxID_CANCEL)};
    menu(TAL_ID_PLAN_RENAME);
    EXPECT_EQ(talChartOfAccounts::retrieveName2(work(), "57", 0), "Caisse centrale");
    EXPECT_EQ(treeText("57"), "57 - Caisse centrale");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, "Rename account");

    // The same title, an empty one and Cancel change nothing.
    for (int i = 0; i < 3; ++i)
        menu(TAL_ID_PLAN_RENAME);
    EXPECT_EQ(talChartOfAccounts::retrieveName2(work(), "57", 0), "Caisse centrale");

    // The title item is neither renamed nor deleted, and nothing is said.
    select("");
    log().clear();
    menu(TAL_ID_PLAN_RENAME);
    menu(TAL_ID_PLAN_DELETE);
    EXPECT_TRUE(log().empty());
    // The count stays at four, so the title item opened no rename dialog.
    EXPECT_EQ(dialogs.asked.size(), 4u);
}

// A title typed or pasted with a character a document cannot hold (ESC here)
// takes U+FFFD in its place, in the chart and in the tree alike.
TEST_F(talPlanSetupTest, ATitleWithACharacterXmlForbidsHoldsTheReplacement)
{
    const wxString mark = wxString::FromUTF8("\xEF\xBF\xBD");
    select("40");
    add("408", "Factures\x1B en attente");
    EXPECT_EQ(talChartOfAccounts::retrieveName2(work(), "408", 0), "Factures" + mark + " en attente");
    EXPECT_EQ(treeText("408"), "408 - Factures" + mark + " en attente");

    talDialogScript dialogs;
    dialogs.handlers = {renameTo("Caisse\x1B centrale")};
    select("57");
    menu(TAL_ID_PLAN_RENAME);
    EXPECT_EQ(talChartOfAccounts::retrieveName2(work(), "57", 0), "Caisse" + mark + " centrale");
    EXPECT_EQ(treeText("57"), "57 - Caisse" + mark + " centrale");
}

TEST_F(talPlanSetupTest, ProtectedAndUsedAccountsAreNotDeleted)
{
    // The cases run in order, and the selection left by the last deletion (57) is checked after
    // the loop. An empty told skips the message check.
    struct Case {
        const char* number;
        bool deleted;
        const char* told;
    } cases[] = {
        {"5", false, "Ce compte ne peut être supprimé, il est indispensable à l'établissement des états financiers de "
                     "synthèse."},
        {"52", false, ""},
        {"521", false, ""},
        {"4", false, "Le compte 4 ne peut être supprimé : l'écriture « Facture 17 » du 12/04/2024 (journal Achats) passe "
                     "sur le compte 4011."},
        {"4013", false, "Le compte 4013 ne peut être supprimé : la balance d'ouverture porte un solde sur le compte "
                        "4013."},
        {"5211", true, ""},
        {"57", true, ""},
    };
    for (const Case& c : cases) {
        log().clear();
        select(c.number);
        menu(TAL_ID_PLAN_DELETE);
        EXPECT_EQ(talFindAccount(work(), c.number) == nullptr, c.deleted) << c.number;
        EXPECT_EQ(talFindAccountItem(*dialog, c.number).IsOk(), !c.deleted) << c.number;
        // Testing the first character of told skips the cases that carry no message.
        if (*c.told) {
            EXPECT_TRUE(log().has(wxString::FromUTF8(c.told), wxLOG_Warning)) << c.number;
        }
    }
    // The parent of the last deleted account is selected and offers its number again.
    EXPECT_TRUE(dialog->getTree()->getSelection() == talFindAccountItem(*dialog, "5"));
    EXPECT_TRUE(choices().Contains("57"));
}

TEST_F(talPlanSetupTest, DeletingTakesTheSubAccounts)
{
    select("6");
    menu(TAL_ID_PLAN_DELETE);   // 601 is used: refused
    EXPECT_NE(talFindAccount(work(), "60"), nullptr);
    select("401");
    menu(TAL_ID_PLAN_DELETE);   // 4011 used
    select("41");
    menu(TAL_ID_PLAN_DELETE);   // 411 in the opening balance
    // All three deletions were refused, so the chart shape is unchanged.
    EXPECT_EQ(talShapeOf(work()), "4(40(401(4011 4013)) 41(411)) 5(52(521(5211)) 57) 6(60(601))");

    // This removes the num attribute from the first line of the first stored balance.
    host.balances->GetChildren()->GetChildren()->DeleteAttribute("num");   // 411 no longer in use
    select("41");
    menu(TAL_ID_PLAN_DELETE);
    EXPECT_EQ(talFindAccount(work(), "41"), nullptr);
    // Once 41 is free to delete, its whole subtree goes with it.
    EXPECT_EQ(talFindAccount(work(), "411"), nullptr);
    EXPECT_FALSE(talFindAccountItem(*dialog, "411").IsOk());
}

TEST_F(talPlanSetupTest, OkKeepsTheEditsAndCancelDropsThem)
{
    select("5");
    add("58", "Virements internes");
    select("5211");
    menu(TAL_ID_PLAN_DELETE);

    // Discarding copies the document's chart back into the working one, so both the add and the
    // deletion vanish.
    dialog->discardChanges();
    EXPECT_EQ(talFindAccount(host.plan, "58"), nullptr);
    EXPECT_NE(talFindAccount(host.plan, "5211"), nullptr);
    EXPECT_EQ(host.modified, 0);
    EXPECT_EQ(talShapeOf(work()), talShapeOf(host.plan));   // the dialog shows the document's chart again
    EXPECT_TRUE(talFindAccountItem(*dialog, "5211").IsOk());

    select("5");
    add("59", "Provisions");
    wxXmlNode* chart = host.plan;
    dialog->applyChanges();
    // applyChanges replaces the accounts inside the existing chart element; pointers held to
    // host.plan stay valid.
    EXPECT_EQ(host.plan, chart);   // the document's element stays; its accounts are the edited ones
    EXPECT_EQ(talShapeOf(host.plan), "4(40(401(4011 4013)) 41(411)) 5(52(521(5211)) 57 59) 6(60(601))");
    // One edit was applied, so the document is marked modified once.
    EXPECT_EQ(host.modified, 1);
}

TEST_F(talPlanSetupTest, OkTellsEachEditToTheAccountHooksInOrder)
{
    talDialogScript dialogs;
    dialogs.handlers = {renameTo("Caisse centrale")};
    select("5");
    add("58", "Virements internes");
    select("57");
    menu(TAL_ID_PLAN_RENAME);
    select("5211");
    menu(TAL_ID_PLAN_DELETE);
    EXPECT_TRUE(host.accountHooks.empty());   // nothing is in the document yet

    dialog->applyChanges();
    // Hooks fire in the order the edits were made; an add also names its parent account.
    const std::vector<wxString> told = {"add 58 Virements internes 5", "rename 57 Caisse centrale", "delete 5211"};
    EXPECT_EQ(host.accountHooks, told);
    // Each applied edit marks the document modified once, three times here.
    EXPECT_EQ(host.modified, 3);
    EXPECT_FALSE(dialog->hasChanges());
    // After applying, the change list is empty, so a second apply reports nothing.
    dialog->applyChanges();   // told once only
    EXPECT_EQ(host.accountHooks.size(), 3u);
}

TEST_F(talPlanSetupTest, SetPlanCommandRunsTheDialogModally)
{
    talDialogScript dialogs;
    // The first modal run adds 602 under 60 and confirms; the second adds 603 and cancels.
    dialogs.handlers = {talSetupAdds("60", "602", wxString::FromUTF8("Matières"), wxID_OK),
                        talSetupAdds("60", "603", "Stocks", wxID_CANCEL)};
    talClicSetPlan(nullptr, host);
    EXPECT_NE(talFindAccount(host.plan, "602"), nullptr);
    EXPECT_EQ(host.modified, 1);
    talClicSetPlan(nullptr, host);   // Cancel after adding: nothing
    EXPECT_EQ(talFindAccount(host.plan, "603"), nullptr);
    // A cancelled run leaves the modified count where the confirmed run left it.
    EXPECT_EQ(host.modified, 1);
}

// Keeps a picture of the dialog with the chart open on 401 beside the test program.
TEST_F(talPlanSetupTest, Screenshot)
{
    select("401");
    dialog->getTree()->expand(talFindAccountItem(*dialog, "4"));
    dialog->getTree()->expand(talFindAccountItem(*dialog, "40"));
    dialog->getTree()->expand(talFindAccountItem(*dialog, "401"));
    dialog->getNumberChoice()->SetStringSelection("4012");
    dialog->getTitleCtrl()->ChangeValue("Fournisseurs groupe");
    dialog->SetSize(dialog->FromDIP(wxSize(520, 480)));
    dialog->Raise();
    talRunFor(300);
    wxImage image;
    // Capture is retried until the image is not uniform, since the first frames may not be painted
    // yet.
    EXPECT_TRUE(talRunUntil([&] {
        image = talCaptureWindow(dialog);
        return talIsVaried(image);
    }));   // something was drawn
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(talSaveScreenshot(image, "chart-setup"));
}

// Annuler, Échap and the close box after an account was added, renamed or
// deleted: the user is asked first (« Non » keeps the dialog and its edits);
// with nothing changed the dialog goes without a question.
TEST_F(talPlanSetupTest, CancellingChangesAsksFirst)
{
    // Each way of cancelling is a name, used in the trace, and an action on the shown dialog.
    struct Way {
        const char* name;
        std::function<void(talPlanSetupDialog*)> cancel;
    };
    const Way ways[] = {
        {"Annuler", [](talPlanSetupDialog* shown) {
             wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
             click.SetEventObject(shown->FindWindow(wxID_CANCEL));
             shown->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(click);
         }},
        {"Échap", [](talPlanSetupDialog* shown) {
             wxKeyEvent escape(wxEVT_CHAR_HOOK);
             // The key code is set directly on the event, because a synthetic char-hook event has
             // no key data of its own.
             escape.m_keyCode = WXK_ESCAPE;
             escape.SetEventObject(shown);
             shown->GetEventHandler()->ProcessEvent(escape);
         }},
        {"close box", [](talPlanSetupDialog* shown) { shown->Close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way is tried first without changes, then with one added account. The dialog is
        // shown again at the start of every pass.
        for (const bool changed : {false, true}) {
            ASSERT_TRUE(talShowOnScreen(dialog));
            if (changed) {
                select("5");
                add("58", "Virements internes");
            }
            // This scoped answerer replies No to any question and counts how many it was asked.
            talDialogAnswers no([](wxDialog*) { return wxID_NO; });
            way.cancel(dialog);
            talRunFor(20);
            EXPECT_EQ(no.asked, changed ? 1 : 0);
            // With changes, No keeps the dialog shown; without changes it closed at once.
            EXPECT_EQ(dialog->IsShown(), changed);
            if (!changed)
                continue;
            EXPECT_TRUE(dialog->hasChanges());
            // A Yes answer lets the same way of cancelling close the dialog.
            talDialogAnswers yes([](wxDialog*) { return wxID_YES; });
            way.cancel(dialog);
            talRunFor(20);
            EXPECT_EQ(yes.asked, 1);
            EXPECT_FALSE(dialog->IsShown());
            // The working chart is reset so that the next pass starts with no changes and 58 can
            // be added again.
            dialog->discardChanges();
        }
    }
}
