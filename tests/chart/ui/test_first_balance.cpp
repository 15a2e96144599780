// The opening-balance editor: leaf rows with the book's amounts and the totals,
// the editing rules through the list's own events, OK refused while the sheet
// does not balance, and the lines saved.
#include <gtest/gtest.h>
#include <wx/dataview.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "chart/ui/talChartCommands.h"
#include "chart/ui/talFirstBalanceDlg.h"
#include "chart/ui/talFirstBalanceValidator.h"
#include "core/ui/talDatePickerCtrl.h"
#include "document/talChartOfAccounts.h"
#include "talChartUiKit.h"
#include "talDialogAnswers.h"
#include "talDialogScript.h"
#include "talScreenshot.h"
#include "talShowOnScreen.h"
#include "talUiWait.h"
#include "talFindAccount.h"

namespace {

class talFirstBalanceTest : public talChartUiTest {
protected:
    void SetUp() override
    {
        talChartUiTest::SetUp();
        host.openingDebit["411"] = "80";
        host.openingCredit["4013"] = "80";
        host.balanceDate = wxDateTime(1, wxDateTime::Jan, 2024);
        dialog = new talFirstBalanceDlg(nullptr, host, false);
        EXPECT_TRUE(talShowOnScreen(dialog));
    }
    void TearDown() override
    {
        talDestroyWindow(dialog);
        talChartUiTest::TearDown();
    }

    unsigned rowOf(const wxString& number) const
    {
        for (unsigned row = 0; row < static_cast<unsigned>(dialog->getList()->GetItemCount()); ++row)
            if (dialog->getList()->GetTextValue(row, 0) == number)
                return row;
        ADD_FAILURE() << number;
        return 0;
    }
    wxString cell(const wxString& number, unsigned column) const
    {
        return dialog->getList()->GetTextValue(rowOf(number), column);
    }
    // One edit of an amount cell as the list reports it: its start, then its end with the text.
    void type(const wxString& number, unsigned column, const wxString& text)
    {
        wxDataViewListCtrl* list = dialog->getList();
        const wxDataViewItem item = list->RowToItem(static_cast<int>(rowOf(number)));
        wxDataViewEvent start(wxEVT_DATAVIEW_ITEM_START_EDITING, list, list->GetColumn(column), item);
        list->ProcessWindowEvent(start);
        wxDataViewEvent done(wxEVT_DATAVIEW_ITEM_EDITING_DONE, list, list->GetColumn(column), item);
        done.SetValue(text);
        list->ProcessWindowEvent(done);
        if (done.IsAllowed()) {
            // The list stores what its editor held, as it does when the end is not vetoed.
            list->SetTextValue(text, rowOf(number), column);
        }
        talRunFor(10);
    }
    wxString totals() const
    {
        return dialog->getTotalDebitLabel()->GetLabel() + " / " + dialog->getTotalCreditLabel()->GetLabel();
    }

    talFirstBalanceDlg* dialog = nullptr;
};

}  // namespace

TEST_F(talFirstBalanceTest, LeafRowsWithTheBookAmountsAndTheTotals)
{
    EXPECT_EQ(dialog->GetTitle(), "First balance editing");
    wxArrayString numbers;
    for (unsigned row = 0; row < static_cast<unsigned>(dialog->getList()->GetItemCount()); ++row)
        numbers.Add(dialog->getList()->GetTextValue(row, 0));
    EXPECT_EQ(wxJoin(numbers, ' '), "4011 4013 411 5211 57 601");
    EXPECT_EQ(cell("411", 1), "Clients");
    EXPECT_EQ(cell("411", 2), "80");
    EXPECT_EQ(cell("4013", 3), "80");
    EXPECT_EQ(cell("57", 2), "");
    EXPECT_EQ(totals(), "80.00 / 80.00");
    EXPECT_TRUE(dialog->getDateCtrl()->GetValue().IsSameDate(wxDateTime(1, wxDateTime::Jan, 2024)));
    EXPECT_TRUE(dialog->isEquilibre());
}

TEST_F(talFirstBalanceTest, TheLeavesUnderAnAccountAreAppendedWithTheirAmounts)
{
    const int before = dialog->getList()->GetItemCount();
    dialog->parcourtPrefixe(talFindAccount(host.plan, "40"));
    ASSERT_EQ(dialog->getList()->GetItemCount(), before + 2);
    const unsigned first = static_cast<unsigned>(before);
    EXPECT_EQ(dialog->getList()->GetTextValue(first, 0), "4011");
    EXPECT_EQ(dialog->getList()->GetTextValue(first + 1, 0), "4013");
    EXPECT_EQ(dialog->getList()->GetTextValue(first + 1, 3), "80");
    EXPECT_EQ(dialog->getSheet().size(), static_cast<std::size_t>(before + 2));
    // A leaf has no account under it; without a node nothing is added.
    dialog->parcourtPrefixe(talFindAccount(host.plan, "57"));
    dialog->parcourtPrefixe(nullptr);
    EXPECT_EQ(dialog->getList()->GetItemCount(), before + 2);
    // Loading again starts from the chart's leaves.
    dialog->load();
    EXPECT_EQ(dialog->getList()->GetItemCount(), before);
}

TEST_F(talFirstBalanceTest, TypingIntoTheOtherSideMovesTheRowAndTheTotalsFollow)
{
    type("411", 3, "80");   // 411 held a debit: typing a credit empties it
    EXPECT_EQ(cell("411", 2), "");
    EXPECT_EQ(cell("411", 3), "80");
    EXPECT_EQ(totals(), "0.00 / 160.00");
    EXPECT_FALSE(dialog->isEquilibre());

    for (const char* refused : {"12abc", "-5"}) {
        log().clear();
        type("57", 2, refused);
        EXPECT_EQ(cell("57", 2), "") << refused;
        EXPECT_EQ(log().texts(wxLOG_Message).size(), 1u) << refused;
    }
    EXPECT_TRUE(log().has("Negative values are not accepted. Please us Debit or Credit", wxLOG_Message));
}

// In a book kept without decimals, an amount with a decimal that is not zero is
// refused as it is typed, naming the book's precision; 12 500,00 is an amount.
TEST_F(talFirstBalanceTest, AnAmountFinerThanTheBookIsRefusedAsItIsTyped)
{
    talPrecisionDecimale = 0;
    log().clear();
    type("57", 2, "12 500,50");
    EXPECT_EQ(cell("57", 2), "");
    EXPECT_EQ(log().texts(wxLOG_Message),
              std::vector<wxString>{wxString::FromUTF8("Montant « 12 500,50 » : le document tient ses montants à 0 "
                                                       "décimale.")});
    type("57", 2, "12 500,00");
    EXPECT_EQ(cell("57", 2), "12 500,00");
    type("4011", 3, "12500");
    talPressOK(dialog);
    EXPECT_FALSE(dialog->IsShown());
    ASSERT_EQ(host.savedBalances.size(), 0u);   // the command saves on OK, not the dialog
    dialog->save();
    ASSERT_EQ(host.savedBalances.size(), 1u);
    wxArrayString saved;
    for (const auto& line : host.savedBalances[0].lines)
        saved.Add(line->getNumber() + " " + line->getValue());
    EXPECT_EQ(wxJoin(saved, '|'), "4011 12500|4013 80|411 80|57 12500");
}

TEST_F(talFirstBalanceTest, OkIsRefusedWhileTheSheetDoesNotBalance)
{
    type("411", 2, "100");
    type("4013", 3, "100.01");
    EXPECT_EQ(totals(), "100.00 / 100.01");
    talPressOK(dialog);
    EXPECT_TRUE(log().has("The sheet is not balanced.", wxLOG_Message));
    EXPECT_TRUE(dialog->IsShown());
    dialog->save();
    EXPECT_TRUE(host.savedBalances.empty());
    EXPECT_TRUE(log().has("The sheet is not balanced.", wxLOG_Warning));

    type("4013", 3, "100");
    log().clear();
    talPressOK(dialog);
    EXPECT_FALSE(log().contains("not balanced"));
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(talFirstBalanceTest, TheValidatorWantsTheList)
{
    talFirstBalanceValidator validator;
    wxWindow other(dialog, wxID_ANY);
    other.SetValidator(validator);
    EXPECT_FALSE(other.GetValidator()->Validate(dialog));
    EXPECT_TRUE(log().has("E2633 Internal error", wxLOG_Error));
}

TEST_F(talFirstBalanceTest, SavingWritesEveryAmountOfTheSheetWithTheDate)
{
    type("5211", 2, "1 500");
    type("601", 3, "1500");
    dialog->getDateCtrl()->SetValue(wxDateTime(31, wxDateTime::Dec, 2023));
    dialog->save();
    ASSERT_EQ(host.savedBalances.size(), 1u);
    const talFakeChartHost::SavedBalance& saved = host.savedBalances[0];
    EXPECT_FALSE(saved.forecast);
    EXPECT_TRUE(saved.date.IsSameDate(wxDateTime(31, wxDateTime::Dec, 2023)));
    ASSERT_EQ(saved.lines.size(), 4u);
    EXPECT_EQ(saved.lines[0].getNumber(), "4013");
    EXPECT_EQ(saved.lines[2].getNumber(), "5211");
    EXPECT_EQ(saved.lines[2].getValue(), "1500");
    EXPECT_EQ(saved.lines[3].getType(), TAL_MVT_CREDIT);
}

TEST_F(talFirstBalanceTest, TheCommandSavesOnOkOnly)
{
    talDialogScript dialogs;
    dialogs.handlers = {[](wxDialog*) { return wxID_CANCEL; }, [](wxDialog*) { return wxID_OK; }};
    talEditFirstBalance(nullptr, host, false);
    EXPECT_TRUE(host.savedBalances.empty());
    talEditFirstBalance(nullptr, host, false);
    ASSERT_EQ(host.savedBalances.size(), 1u);
    EXPECT_EQ(host.savedBalances[0].lines.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].kind, "First balance editing");
}

// A click on an amount cell, then the digits typed and Entrée, as a user does
// it on the screen: the cell takes the amount (the list does not jump to the
// accounts whose numbers begin with the digits). « Annuler » then asks before
// the typed balances go: Entrée (« Non ») keeps the editor and its amounts;
// « Oui » closes it. Unchanged amounts close it without a question.
TEST_F(talFirstBalanceTest, AClickThenTypingEditsTheCellAndAnnulerAsksFirst)
{
    wxDataViewListCtrl* list = dialog->getList();
    dialog->Raise();
    talRunFor(200);
    std::vector<talSeenDialog> questions;
    bool yes = false;
    talDialogAnswers answers([&](wxDialog* shown) -> int {
        auto* box = dynamic_cast<wxMessageDialog*>(shown);
        if (!box)
            return wxID_CANCEL;
        questions.push_back({box->GetCaption(), box->GetMessage()});
        if (yes)
            return wxID_YES;
        return (box->GetMessageDialogStyle() & wxNO_DEFAULT) ? wxID_NO : wxID_YES;   // Entrée
    });
    auto cancel = [&] {
        wxCommandEvent event(wxEVT_BUTTON, wxID_CANCEL);
        event.SetEventObject(dialog->FindWindow(wxID_CANCEL));
        dialog->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(event);
        talRunFor(50);
    };
    // Nothing typed yet: « Annuler » asks nothing (the window hides, as a modal one closes).
    cancel();
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(dialog->IsShown());
    ASSERT_TRUE(talShowOnScreen(dialog));
    dialog->Raise();
    talRunFor(200);

    const unsigned row = rowOf("57");
    const wxRect area = list->GetItemRect(list->RowToItem(static_cast<int>(row)), list->GetColumn(2));
    ASSERT_FALSE(area.IsEmpty());
    wxUIActionSimulator hands;
    hands.MouseMove(list->ClientToScreen(wxPoint(area.x + area.width / 2, area.y + area.height / 2)));
    talRunFor(50);
    hands.MouseClick();
    ASSERT_TRUE(talRunUntil([&] { return list->GetSelectedRow() == static_cast<int>(row); }))
        << list->GetSelectedRow();
    hands.Text("60");
    talRunFor(50);
    hands.Char(WXK_RETURN);
    EXPECT_TRUE(talRunUntil([&] { return cell("57", 2) == "60"; })) << cell("57", 2);
    talRunFor(100);
    EXPECT_EQ(list->GetSelectedRow(), static_cast<int>(row));   // no jump to 601
    EXPECT_EQ(cell("57", 2), "60");
    EXPECT_EQ(dialog->getSheet().cell(row, talOpeningSheet::DEBIT), "60");
    EXPECT_EQ(totals(), "140.00 / 80.00");

    cancel();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Abandonner la saisie");
    EXPECT_EQ(questions[0].message, wxString::FromUTF8("Les soldes saisis seront perdus.\nAbandonner la saisie de la "
                                                       "balance d'ouverture\u00A0?"));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(cell("57", 2), "60");
    yes = true;
    cancel();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(host.savedBalances.empty());
}

// Keeps a picture of the editor with a balanced sheet beside the test program.
TEST_F(talFirstBalanceTest, Screenshot)
{
    type("5211", 2, "1 500");
    type("601", 3, "1 420");
    dialog->SetSize(dialog->FromDIP(wxSize(760, 480)));
    dialog->Raise();
    talRunFor(300);
    wxImage image;
    EXPECT_TRUE(talRunUntil([&] {
        image = talCaptureWindow(dialog);
        return talIsVaried(image);
    }));   // something was drawn
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(talSaveScreenshot(image, "opening-balance"));
}
