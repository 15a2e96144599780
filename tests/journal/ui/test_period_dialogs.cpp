// The find-entries and period dialogs: their frame, the period they check on
// OK (refusing a start after the end), and what afficher does with it: the
// period applied as the period toolbar applies it, nothing changed when refused.
#include <gtest/gtest.h>
#include <wx/bannerwindow.h>
#include <wx/choice.h>
#include <wx/srchctrl.h>
#include <wx/textctrl.h>

#include "talUiWait.h"
#include "core/talGlobals.h"
#include "core/ui/talDatePickerCtrl.h"
#include "journal/ui/talListeSaisieDlg.h"
#include "journal/ui/talSelectPeriodDlg.h"
#include "talVoucherKit.h"
#include "talTestEnv.h"

namespace {

const wxDateTime kJan1(1, wxDateTime::Jan, 2024);
const wxDateTime kMar31(31, wxDateTime::Mar, 2024);
const wxDateTime kJun15(15, wxDateTime::Jun, 2024);

class talPeriodDialogsTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talUserStartDate = kJan1;
        talUserLimitDate = kJun15;
        host = std::make_unique<talFakeEntryHost>();
        host->addJournal("SIG");   // the special journal
        host->search->SetValue("loyer");
    }
    void TearDown() override
    {
        talRunFor(20);
        host.reset();
        talTestFixture::TearDown();
    }
    // OK as the button does it: validators, then TransferDataFromWindow.
    static bool pressOK(wxDialog& dialog) { return dialog.Validate() && dialog.TransferDataFromWindow(); }
    static bool hasBanner(wxDialog* dialog, const wxString& title)
    {
        for (wxWindow* child : dialog->GetChildren())
            if (dynamic_cast<wxBannerWindow*>(child))
                return dialog->GetTitle() == title;
        return false;
    }

    std::unique_ptr<talFakeEntryHost> host;
};

}  // namespace

TEST_F(talPeriodDialogsTest, FindEntriesDialogListsEveryJournalAndThePeriod)
{
    talListeSaisieDlg dialog(host->frame, nullptr, false, host.get());
    EXPECT_TRUE(hasBanner(&dialog, "My journal entries"));
    wxChoice* journals = dialog.getJournalChoice();
    ASSERT_EQ(journals->GetCount(), 3u);   // the special journal too
    EXPECT_EQ(journals->GetString(2), "SIG");
    EXPECT_EQ(journals->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(dialog.getStartDateCtrl()->GetValue().IsSameDate(kJan1));
    EXPECT_TRUE(dialog.getDateCtrl()->GetValue().IsSameDate(kJun15));
    // It can be widened, not made taller.
    EXPECT_EQ(dialog.GetMaxSize().y, dialog.GetSize().y);
    EXPECT_EQ(dialog.GetMinSize(), dialog.GetSize());
}

TEST_F(talPeriodDialogsTest, BothDialogsRefuseAStartAfterTheEnd)
{
    talListeSaisieDlg find(host->frame, nullptr, false, host.get());
    find.getJournalChoice()->SetStringSelection("Banque");
    talSelectPeriodDlg period(host->frame, nullptr, false, host.get());
    for (wxDialog* dialog : {static_cast<wxDialog*>(&find), static_cast<wxDialog*>(&period)}) {
        talDialogAnswers answers([](wxDialog*) { return wxID_OK; });
        auto* start = dynamic_cast<talListeSaisieDlg*>(dialog) ? find.getStartDateCtrl() : period.getStartDateCtrl();
        auto* end = dynamic_cast<talListeSaisieDlg*>(dialog) ? find.getDateCtrl() : period.getDateCtrl();
        dialog->Show();
        start->SetValue(kJun15);
        end->SetValue(kMar31);
        EXPECT_FALSE(pressOK(*dialog));
        ASSERT_EQ(answers.seen.size(), 1u);
        EXPECT_EQ(answers.seen[0].title, "Invalid Period");
        EXPECT_EQ(answers.seen[0].message, "The start date cannot be later than the end date. Please check your input.");
        EXPECT_TRUE(talUserStartDate.IsSameDate(kJan1));
        EXPECT_TRUE(talUserLimitDate.IsSameDate(kJun15));
        talRunFor(30);
        wxWindow* focus = wxWindow::FindFocus();
        EXPECT_TRUE(focus == start || start->IsDescendant(focus));

        // A period of one day is accepted; afficher applies it.
        start->SetValue(kMar31);
        EXPECT_TRUE(pressOK(*dialog));
        EXPECT_EQ(answers.seen.size(), 1u);
        EXPECT_TRUE(talUserStartDate.IsSameDate(kJan1));
        EXPECT_TRUE(talUserLimitDate.IsSameDate(kJun15));
        dialog->Hide();
    }
}

TEST_F(talPeriodDialogsTest, FindEntriesShowsTheJournalForThePeriod)
{
    talListeSaisieDlg dialog(host->frame, nullptr, false, host.get());
    dialog.getJournalChoice()->SetStringSelection("Banque");
    dialog.getStartDateCtrl()->SetValue(kMar31);
    dialog.getDateCtrl()->SetValue(kJun15);
    ASSERT_TRUE(pressOK(dialog));
    dialog.afficher();

    EXPECT_EQ(talUserLastJrn, "Banque");
    EXPECT_TRUE(talUserStartDate.IsSameDate(kMar31));
    // Applied as the period bar applies a period: the book's years follow it.
    EXPECT_EQ(host->calls, std::vector<wxString>{"applyPeriod"});
    EXPECT_EQ(host->asked, std::vector<wxString>{"Banque"});
    EXPECT_EQ(host->shown, std::vector<wxString>{"Banque"});
    // The page rebuilt for the period with the toolbar's search text.
    EXPECT_EQ(host->page("Banque")->rebuilds, std::vector<wxString>{"loyer"});
    EXPECT_TRUE(log().empty());
}

TEST_F(talPeriodDialogsTest, FindEntriesWithoutJournalOrPage)
{
    talListeSaisieDlg dialog(host->frame, nullptr, false, host.get());
    dialog.getStartDateCtrl()->SetValue(kMar31);
    {
        // OK without a journal says what to choose, and the dialog stays on the list.
        talDialogAnswers answers([](wxDialog*) { return wxID_OK; });
        dialog.Show();
        EXPECT_FALSE(pressOK(dialog));
        ASSERT_EQ(answers.seen.size(), 1u);
        EXPECT_TRUE(answers.seen[0].message.StartsWith(wxString::FromUTF8("Choisissez dans la liste «\u00A0Journal")))
            << answers.seen[0].message;
        talRunFor(30);
        EXPECT_EQ(wxWindow::FindFocus(), dialog.getJournalChoice());
        dialog.Hide();
    }
    dialog.afficher();   // no journal: nothing is applied, nothing is shown
    EXPECT_TRUE(talUserStartDate.IsSameDate(kJan1));
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(host->shown.empty());

    host->noPages = true;
    dialog.getJournalChoice()->SetStringSelection("Achats");
    dialog.afficher();
    EXPECT_TRUE(log().has(L"E52353b Incohérence interne", wxLOG_Error));
    EXPECT_TRUE(host->shown.empty());
}

TEST_F(talPeriodDialogsTest, PeriodDialogAppliesKeywordsAndPeriod)
{
    talSelectPeriodDlg dialog(host->frame, nullptr, false, host.get());
    EXPECT_TRUE(hasBanner(&dialog, "Selecting period"));
    EXPECT_EQ(dialog.getKeywordsCtrl()->GetValue(), "loyer");
    EXPECT_EQ(dialog.getKeywordsCtrl()->GetHint(), "Limit research by using the keywords");

    std::vector<wxString> heard;
    host->search->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) { heard.push_back(e.GetString()); });
    dialog.getKeywordsCtrl()->ChangeValue("eau");
    dialog.getStartDateCtrl()->SetValue(kMar31);
    ASSERT_TRUE(pressOK(dialog));
    EXPECT_TRUE(talForceDateChanged);
    dialog.afficher(nullptr, "Balance");

    EXPECT_EQ(host->search->GetValue(), "eau");
    EXPECT_EQ(heard, std::vector<wxString>{"eau"});   // as typed text
    EXPECT_EQ(host->calls, std::vector<wxString>{"applyPeriod"});
    EXPECT_TRUE(talUserStartDate.IsSameDate(kMar31));
    EXPECT_TRUE(talUserLimitDate.IsSameDate(kJun15));
    EXPECT_FALSE(talForceDateChanged);
}

// A period the book's rules refuse changes nothing: the period dialog leaves the
// keywords and the period in force, « Mes saisies » shows no page.
TEST_F(talPeriodDialogsTest, ARefusedPeriodChangesNothing)
{
    host->refusePeriod = true;
    talSelectPeriodDlg period(host->frame, nullptr, false, host.get());
    period.getKeywordsCtrl()->ChangeValue("eau");
    period.getStartDateCtrl()->SetValue(kMar31);
    ASSERT_TRUE(pressOK(period));
    EXPECT_FALSE(period.afficher(nullptr, "Balance"));
    EXPECT_EQ(host->search->GetValue(), "loyer");

    talListeSaisieDlg find(host->frame, nullptr, false, host.get());
    find.getJournalChoice()->SetStringSelection("Banque");
    find.getStartDateCtrl()->SetValue(kMar31);
    ASSERT_TRUE(pressOK(find));
    find.afficher();
    EXPECT_EQ(host->calls, (std::vector<wxString>{"applyPeriod", "applyPeriod"}));
    EXPECT_TRUE(host->shown.empty());
    EXPECT_TRUE(talUserStartDate.IsSameDate(kJan1));
    EXPECT_TRUE(talUserLimitDate.IsSameDate(kJun15));
}
