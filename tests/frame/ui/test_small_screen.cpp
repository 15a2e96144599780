// On a 1 366 × 768 screen: the voucher form of a new book of each system opened
// from the ribbon (the whole form, « Valider » and its title bar are on the
// screen), and the trial-balance import's question on group lines. Run by its
// own CTest entry on a screen of that size (skipped on a larger one).
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/ffile.h>

#include "chart/ui/talBalanceImportDialog.h"
#include "chart/ui/talSubAccountDialog.h"

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "journal/ui/talSaisiePieceDlg.h"
#include "startup/talStartup.h"
#include "startup/ui/talStartupSteps.h"
#include "talDialogAnswers.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talScreenshot.h"
#include "talScriptedPrompter.h"
#include "talWindowManager.h"

namespace {

class talSmallScreenTest : public talDocumentWindowsTest {};

}  // namespace

TEST_F(talSmallScreenTest, TheVoucherFormOfEachSystemFitsTheScreen)
{
    const wxRect screen = wxDisplay(0u).GetClientArea();
    if (wxDisplay(0u).GetGeometry().GetWidth() > 1366)
        GTEST_SKIP() << "run on a 1366x768 screen";
    updateTranslations();
    talWindowManager desktop;   // the title bar counts
    for (std::size_t choice = 0; choice < talNewDocumentSystems().size(); ++choice) {
        SCOPED_TRACE(talNewDocumentSystems()[choice].modelCode);
        talScriptedPrompter prompter;
        prompter.choices = {static_cast<int>(choice)};
        prompter.paths = {tempDir() + wxString::Format("/livre%zu", choice)};
        ASSERT_TRUE(talAskNewDocument(prompter)) << logText();
        talDocument* doc = open(talUserDocument);
        ASSERT_NE(doc, nullptr) << logText();
        talFrame* frame = talFrameOf(doc);
        wxRect form;
        wxRect validate;
        wxSize asked;
        wxSize least;
        talDialogAnswers answers([&](wxDialog* dialog) {
            auto* voucher = dynamic_cast<talSaisiePieceDlg*>(dialog);
            if (!voucher)
                return wxID_CANCEL;
            asked = voucher->GetSize();
            least = voucher->GetMinSize();
            voucher->Show();
            talRunUntil([&] { return voucher->GetScreenRect().GetWidth() > 100; });
            talRunFor(200);
            form = voucher->GetScreenRect();
            if (wxWindow* ok = voucher->FindWindow(wxID_OK))
                validate = ok->GetScreenRect();
            voucher->Hide();
            return wxID_CANCEL;
        });
        ASSERT_TRUE(talClickRibbonButton(frame, "SAISIR_PIECE"));
        // The size the form asks for and the least it takes are the screen's at most.
        EXPECT_LE(asked.x, screen.width);
        EXPECT_LE(asked.y, screen.height);
        EXPECT_LE(least.x, screen.width);
        EXPECT_LE(least.y, screen.height);
        EXPECT_TRUE(screen.Contains(form)) << form.x << "," << form.y << " " << form.width << "x" << form.height;
        EXPECT_TRUE(!validate.IsEmpty() && screen.Contains(validate));
        doc->Modify(false);
        talDocManager::closeAll(manager, true);
        settle();
    }
}

// A trial balance of two-digit lines (28, 63), each above sub-accounts of long
// titles, imported from the ribbon into a new SYSCOHADA book on a 1 366 × 768
// screen: the question that has the user pick each line's sub-account fits the
// screen, and every list lies whole inside it, its arrow in sight (kept as a
// picture: screenshots/sub-account-question-1366.png).
TEST_F(talSmallScreenTest, TheSubAccountListsOfAGroupLineFitTheScreen)
{
    const wxRect screen = wxDisplay(0u).GetClientArea();
    if (wxDisplay(0u).GetGeometry().GetWidth() > 1366)
        GTEST_SKIP() << "run on a 1366x768 screen";
    updateTranslations();
    talWindowManager desktop;
    int normal = -1;
    for (std::size_t choice = 0; choice < talNewDocumentSystems().size(); ++choice)
        if (talNewDocumentSystems()[choice].modelCode == "SYSCOHADA2017_SN")
            normal = static_cast<int>(choice);
    ASSERT_GE(normal, 0);
    talScriptedPrompter prompter;
    prompter.choices = {normal};
    prompter.paths = {tempDir() + "/groupes"};
    ASSERT_TRUE(talAskNewDocument(prompter)) << logText();
    talDocument* doc = open(talUserDocument);
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    const wxString path = tempDir() + "/groupes.csv";
    {
        wxFFile out(path, "wb");
        out.Write(wxString::FromUTF8("28;Amortissements;0;1000\n63;Autres services;1000;0\n"), wxConvUTF8);
    }
    wxRect dialogRect;
    std::vector<wxRect> lists;
    wxRect rowsRect;
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &path)};
    dialogs.handlers = {[](wxDialog* dialog) {
                            return dynamic_cast<talBalanceImportDialog*>(dialog) ? static_cast<int>(wxID_OK)
                                                                                 : static_cast<int>(wxID_CANCEL);
                        },
                        [&](wxDialog* dialog) {
                            auto* question = dynamic_cast<talSubAccountDialog*>(dialog);
                            if (!question)
                                return static_cast<int>(wxID_CANCEL);
                            question->Show();
                            talRunUntil([&] { return question->GetScreenRect().GetWidth() > 100; });
                            talRunFor(300);
                            dialogRect = question->GetScreenRect();
                            EXPECT_TRUE(talSaveScreenshot(talCaptureWindow(question), "sub-account-question-1366"));
                            for (std::size_t line = 0; line < question->count(); ++line) {
                                lists.push_back(question->getChoice(line)->GetScreenRect());
                                rowsRect = question->getChoice(line)->GetParent()->GetScreenRect();
                            }
                            question->Hide();
                            return static_cast<int>(wxID_NO);
                        }};
    ASSERT_TRUE(talClickRibbonButton(frame, "IMPORT_BALANCE"));
    settle();
    ASSERT_EQ(lists.size(), 2u) << logText();
    EXPECT_TRUE(screen.Contains(dialogRect)) << dialogRect.x << "," << dialogRect.y << " " << dialogRect.width << "x"
                                             << dialogRect.height;
    for (const wxRect& list : lists) {
        EXPECT_TRUE(rowsRect.Contains(list)) << list.x << "," << list.y << " " << list.width << "x" << list.height
                                             << " in " << rowsRect.x << "," << rowsRect.y << " " << rowsRect.width
                                             << "x" << rowsRect.height;
        EXPECT_TRUE(dialogRect.Contains(list));
    }
    doc->Modify(false);
    talDocManager::closeAll(manager, true);
    settle();
}
