// The voucher form of a new book of each system opened from the ribbon on a
// 1 366 × 768 screen: the whole form, « Valider » and its title bar are on the
// screen. Run by its own CTest entry on a screen of that size (skipped on a
// larger one).
#include <gtest/gtest.h>
#include <wx/display.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "journal/ui/talSaisiePieceDlg.h"
#include "startup/talStartup.h"
#include "startup/ui/talStartupSteps.h"
#include "talDialogAnswers.h"
#include "talDocumentWindows.h"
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
