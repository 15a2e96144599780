// The journal dialogs of the accounting controller, answered by a dialog hook.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/textdlg.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <array>
#include <vector>

#include "core/talGlobals.h"
#include "document/ui/talAccountingDialogs.h"
#include "talJournalDialogScript.h"
#include "talTestEnv.h"

namespace {

// Each test gets a fresh parent frame, the two journal names "Banque" and "Caisse" in that order,
// and a hook that answers the dialogs shown and records their titles.
class talJournalDialogsTest : public talTestFixture {
protected:
    // The base fixture is set up first; the frame has no parent and stays hidden, serving only as
    // the parent that the dialog functions are given.
    void SetUp() override
    {
        talTestFixture::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        names.Add("Banque");
        names.Add("Caisse");
    }
    // The frame is destroyed before the base fixture's own teardown runs, the reverse of the order
    // in SetUp.
    void TearDown() override
    {
        frame->Destroy();
        talTestFixture::TearDown();
    }

    wxFrame* frame = nullptr;
    wxArrayString names;
    // Each callback pushed on answers handles one dialog shown and returns the id that dialog ends
    // with; titles collects the caption of each dialog shown.
    talJournalDialogScript hook;
};

// The answer finds an empty text entry, types "Caisse" and confirms, so the function returns true
// and hands back the typed name.
TEST_F(talJournalDialogsTest, JournalNameIsTypedOrCancelled)
{
    hook.answers.push_back([](wxDialog* d) {
        auto* entry = dynamic_cast<wxTextEntryDialog*>(d);
        EXPECT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetValue(), "");
        entry->SetValue("Caisse");
        return wxID_OK;
    });
    wxString name;
    EXPECT_TRUE(talAskJournalName(frame, "Journal's name", "Add journal", name));
    EXPECT_EQ(name, "Caisse");
    EXPECT_EQ(hook.titles, std::vector<wxString>{"Add journal"});

    // The second call finds no answer queued and is expected to return false, leaving the cleared
    // name empty.
    name.clear();
    EXPECT_FALSE(talAskJournalName(frame, "Journal's name", "Add journal", name));
    EXPECT_EQ(name, "");
}

// The rename dialog lists both names with the journal passed in ("Caisse") already selected, and
// an empty new-name field showing a hint; the names handed back are the selection and the typed
// text.
TEST_F(talJournalDialogsTest, RenameOffersTheNamesPresetWithTheLastJournal)
{
    hook.answers.push_back([](wxDialog* d) {
        auto* dialog = dynamic_cast<talJournalRenameDialog*>(d);
        EXPECT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getNamesCtrl()->GetCount(), 2u);
        EXPECT_EQ(dialog->getNamesCtrl()->GetValue(), "Caisse");
        EXPECT_EQ(dialog->getNewNameCtrl()->GetHint(), "Type here the right name");
        dialog->getNamesCtrl()->SetValue("Banque");
        dialog->getNewNameCtrl()->SetValue("BQ");
        return wxID_OK;
    });
    wxString oldName;
    wxString newName;
    EXPECT_TRUE(talAskJournalRename(frame, names, "Caisse", oldName, newName));
    EXPECT_EQ(oldName, "Banque");
    EXPECT_EQ(newName, "BQ");
    EXPECT_EQ(hook.titles, std::vector<wxString>{"Rename journal"});
    // No answer is left for this call, so it must report false.
    EXPECT_FALSE(talAskJournalRename(frame, names, "Caisse", oldName, newName));
}

// The journals in a list, the one given chosen when it is among them (none
// for an unknown one); the name given back is the one chosen.
TEST_F(talJournalDialogsTest, DeleteOffersTheNamesChoosingTheJournalGiven)
{
    // given is the journal passed in, offered is the selection expected when the dialog opens, and
    // chosen is what the answer selects, where an empty string means it deselects everything.
    struct Case {
        const char* given;
        const char* offered;
        const char* chosen;
    };
    // "SIG" is not among the names, so nothing is selected and the answer picks "Caisse". "Caisse"
    // opens selected and is deselected, so the returned name must become empty.
    for (const Case& c : {Case{"SIG", "", "Caisse"}, Case{"Banque", "Banque", "Banque"}, Case{"Caisse", "Caisse", ""}}) {
        SCOPED_TRACE(c.given);
        hook.titles.clear();
        // The callback captures c by reference; it runs during the call at 160 in the same
        // iteration, while c is still alive.
        hook.answers.push_back([&c](wxDialog* d) {
            auto* dialog = dynamic_cast<talJournalDeleteDialog*>(d);
            EXPECT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->getNamesCtrl()->GetStrings(), (wxArrayString{2, std::array<const char*, 2>{"Banque", "Caisse"}.data()}));
            EXPECT_EQ(dialog->getNamesCtrl()->GetStringSelection(), c.offered);
            if (*c.chosen)
                dialog->getNamesCtrl()->SetStringSelection(c.chosen);
            else
                dialog->getNamesCtrl()->SetSelection(wxNOT_FOUND);
            return wxID_OK;
        });
        // The name starts as "avant" so that the test can see it overwritten, including by an
        // empty name when nothing is chosen.
        wxString name = "avant";
        EXPECT_TRUE(talAskJournalToDelete(frame, names, c.given, name));
        EXPECT_EQ(name, c.chosen);
        EXPECT_EQ(hook.titles, std::vector<wxString>{"Delete journal"});
    }
}

TEST_F(talJournalDialogsTest, TheDeletionQuestionGivesYesNoOrCancel)
{
    // Each button id the answer returns must come back as the matching wxYES, wxNO or wxCANCEL
    // code.
    for (const auto& [id, expected] : std::vector<std::pair<int, int>>{{wxID_YES, wxYES}, {wxID_NO, wxNO},
                                                                       {wxID_CANCEL, wxCANCEL}}) {
        // The binding is copied into a named capture because structured bindings cannot be
        // captured directly in a lambda before C++20.
        hook.answers.push_back([id = id](wxDialog* d) {
            auto* message = dynamic_cast<wxMessageDialog*>(d);
            EXPECT_NE(message, nullptr);
            EXPECT_EQ(message->GetMessage(), "Perdre Banque ?");
            return id;
        });
        EXPECT_EQ(talAskYesNoCancel(frame, "Confirm journal deletion", "Perdre Banque ?"), expected);
    }
}

// The progress window a run opens, found among the top-level windows by its title.
wxGenericProgressDialog* shownProgress(const wxString& title)
{
    // The search uses the wxWidgets list of all top-level windows and returns the first progress
    // dialog whose title matches.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxGenericProgressDialog*>(window); dialog && dialog->GetTitle() == title)
            return dialog;
    return nullptr;
}

TEST_F(talJournalDialogsTest, ProgressRunsToTheEndOfTheRangeItWasGiven)
{
    // range is what the run is given, shownRange is what the bar must report, and steps are the
    // values passed to update in order.
    struct Case {
        int range;
        int shownRange;          // an empty range still has one step
        std::vector<int> steps;
    };
    std::vector<int> thousand;
    for (int i = 1; i <= 1000; ++i)
        thousand.push_back(i);
    // A range of 0 is shown as 1. With range 10, a step of 25 is past the end, so the bar must
    // stop at 10, its shown range.
    const Case cases[] = {
        {1000, 1000, thousand},   // a step shown every hundredth, and the last one
        {3, 3, {1, 2, 3}},
        {0, 1, {1}},
        {10, 10, {4, 25}},        // a count past the range shows the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        const wxString title = wxString::Format("Chargement %d", c.range);
        talProgressDialog progress(title, "Ceci peut durer plusieurs minutes", c.range);
        wxGenericProgressDialog* shown = shownProgress(title);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetRange(), c.shownRange);
        // Across the steps the bar's value must never go down.
        int last = 0;
        for (const int step : c.steps) {
            progress.update(step, wxString::Format("%d", step));
            EXPECT_GE(shown->GetValue(), last) << step;
            last = shown->GetValue();
        }
        // After the last step the bar must stand at its shown range, and the message must be the
        // text of that step.
        EXPECT_EQ(shown->GetValue(), c.shownRange);
        EXPECT_EQ(shown->GetMessage(), wxString::Format("%d", c.steps.back()));
    }
}

TEST_F(talJournalDialogsTest, LongWorkShowsItsProgressOnlyOnceItLasts)
{
    std::vector<int> shown;
    // The hook records each value that actually reaches the screen; it is reset at the end so that
    // later tests run without it.
    talProgressDialog::shownUpdateHook = [&](const wxString&, int value, int) { shown.push_back(value); };
    // Work over before the delay: no dialog at all, not even its end.
    {
        // Fifty updates finish long before the 60000 given as the last argument, so no dialog may
        // appear and the hook must record nothing.
        talProgressDialog progress("Court", "Ceci peut durer plusieurs minutes", 50, 60000);
        for (int step = 1; step <= 50; ++step)
            progress.update(step, "pas");
        EXPECT_FALSE(progress.wasShown());
        EXPECT_EQ(shownProgress("Court"), nullptr);
    }
    EXPECT_TRUE(shown.empty());

    // Past the delay the dialog comes; updates reach the screen at most every
    // tenth of a second, and the end always does.
    {
        // The run is given 20 and then sleeps 30 ms, so by the first update it is already past
        // that delay.
        talProgressDialog progress("Long", "Ceci peut durer plusieurs minutes", 100000, 20);
        wxMilliSleep(30);
        const wxLongLong started = wxGetLocalTimeMillis();
        for (int step = 2; step <= 100000; ++step)
            progress.update(step, "pas");
        const long elapsed = (wxGetLocalTimeMillis() - started).ToLong();
        EXPECT_TRUE(progress.wasShown());
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), 100000);
        // At most one shown update per 100 ms of loop time, plus two for the first and the last.
        // For example, a 450 ms loop allows at most 6 recorded values.
        EXPECT_LE(static_cast<long>(shown.size()), 2 + elapsed / 100) << elapsed;
    }
    talProgressDialog::shownUpdateHook = nullptr;
}

}  // namespace
