// The journal dialogs of the accounting controller, answered by a dialog hook.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "core/talGlobals.h"
#include "document/ui/talAccountingDialogs.h"
#include "talJournalDialogScript.h"
#include "talTestEnv.h"

namespace {

class talJournalDialogsTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        names.Add("Banque");
        names.Add("Caisse");
    }
    void TearDown() override
    {
        frame->Destroy();
        talTestFixture::TearDown();
    }

    wxFrame* frame = nullptr;
    wxArrayString names;
    talJournalDialogScript hook;
};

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

    name.clear();
    EXPECT_FALSE(talAskJournalName(frame, "Journal's name", "Add journal", name));
    EXPECT_EQ(name, "");
}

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
    EXPECT_FALSE(talAskJournalRename(frame, names, "Caisse", oldName, newName));
}

TEST_F(talJournalDialogsTest, DeleteOffersTheNamesAndStartsEmptyForAnUnknownLastJournal)
{
    hook.answers.push_back([](wxDialog* d) {
        auto* dialog = dynamic_cast<talJournalDeleteDialog*>(d);
        EXPECT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getNamesCtrl()->GetValue(), "");
        dialog->getNamesCtrl()->SetValue("Caisse");
        return wxID_OK;
    });
    wxString name;
    EXPECT_TRUE(talAskJournalToDelete(frame, names, "SIG", name));
    EXPECT_EQ(name, "Caisse");
    EXPECT_EQ(hook.titles, std::vector<wxString>{"Delete journal"});
}

TEST_F(talJournalDialogsTest, TheDeletionQuestionGivesYesNoOrCancel)
{
    for (const auto& [id, expected] : std::vector<std::pair<int, int>>{{wxID_YES, wxYES}, {wxID_NO, wxNO},
                                                                       {wxID_CANCEL, wxCANCEL}}) {
        hook.answers.push_back([id = id](wxDialog* d) {
            auto* message = dynamic_cast<wxMessageDialog*>(d);
            EXPECT_NE(message, nullptr);
            EXPECT_EQ(message->GetMessage(), "Perdre Banque ?");
            return id;
        });
        EXPECT_EQ(talAskYesNoCancel(frame, "Confirm journal deletion", "Perdre Banque ?"), expected);
    }
}

TEST_F(talJournalDialogsTest, ProgressRunsToItsEndAndToleratesAnEmptyRange)
{
    {
        talProgressDialog progress("Chargement des journaux...", "Ceci peut durer plusieurs minutes", 1000);
        for (int i = 1; i <= 1000; ++i)
            progress.update(i, wxString::Format("%d", i));
    }
    talProgressDialog empty("Vérification", "Ceci peut durer plusieurs minutes", 0);
    empty.update(1, "seul");
}

}  // namespace
