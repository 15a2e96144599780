// The progress window of the FEC opening rows: Cancel and Skip both stop the
// run, and the window goes at the end.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/progdlg.h>

#include "reports/ui/talStoppableProgressDialog.h"
#include "talTestEnv.h"

namespace {

// Fixture that gives each test a shown top-level frame to parent the progress dialog; the frame is
// destroyed again after every test.
class talStoppableProgressTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        talTestFixture::TearDown();
    }

    // Finds the progress window through the top-level windows: a generic progress dialog titled
    // "Progression" that is still shown. It matches only because the tests pass that same title to
    // start(), and it gives null once finish() has taken the window down.
    static wxDialog* progressWindow()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxGenericProgressDialog*>(window);
                dialog && dialog->GetTitle() == "Progression" && dialog->IsShown())
                return dialog;
        return nullptr;
    }

    // Presses a button of the progress window (by its label) as the user would.
    static void press(const wxString& label)
    {
        // The ASSERTs in this static helper end only press itself, not the calling test, so the
        // button and event lines below never run on a null dialog or a null button.
        wxDialog* dialog = progressWindow();
        ASSERT_NE(dialog, nullptr);
        wxButton* button = nullptr;
        for (wxWindow* child : dialog->GetChildren())
            if (auto* b = dynamic_cast<wxButton*>(child); b && b->GetLabelText() == label)
                button = b;
        ASSERT_NE(button, nullptr) << label;
        ASSERT_TRUE(button->IsShown());
        // The click is processed synchronously through the button's own handler, so the dialog has
        // seen Cancel or Skip before the next update() is called.
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    wxFrame* frame = nullptr;
};

}  // namespace

TEST_F(talStoppableProgressTest, CancelOrSkipStopsTheRun)
{
    // Each label gets a fresh dialog, and the window is checked to be gone before the next round,
    // so progressWindow() cannot find the previous round's window.
    for (const char* button : {"Cancel", "Skip"}) {
        SCOPED_TRACE(button);
        talStoppableProgressDialog progress(frame);
        progress.start("Progression", "Ceci peut durer plusieurs minutes", 10);
        EXPECT_TRUE(progress.update(1, "101 - Capital social"));
        press(button);
        EXPECT_FALSE(progress.update(2, "231 - Bâtiments"));
        // Once stopped, it stays stopped.
        EXPECT_FALSE(progress.update(3, "401 - Fournisseurs"));
        progress.finish();
        EXPECT_EQ(progressWindow(), nullptr);
    }
}

TEST_F(talStoppableProgressTest, ARunToTheEndIsNotStopped)
{
    talStoppableProgressDialog progress(frame);
    progress.start("Progression", "Ceci peut durer plusieurs minutes", 3);
    for (int step = 1; step <= 3; ++step)
        EXPECT_TRUE(progress.update(step, "compte"));
    // After the last step the window is still shown; only finish() removes it.
    EXPECT_NE(progressWindow(), nullptr);
    progress.finish();
    EXPECT_EQ(progressWindow(), nullptr);
}
