// The voucher form driven through its grid: typed cells commit through the
// grid's own editor, so the form sees the edits as it does from the keyboard.
#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/bannerwindow.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/dcscreen.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include "core/talGlobals.h"
#include "core/ui/talDatePickerCtrl.h"
#include "journal/ui/talSaisiePieceDlg.h"
#include "talScreenshot.h"
#include "talShowOnScreen.h"
#include "talDateFieldText.h"
#include "talJournalHands.h"
#include "talVoucherKit.h"
#include "talTestEnv.h"
#include "talWindowManager.h"

namespace {

// kRed is the same value the document test expects for the wording of an account missing from the
// chart.
const wxColour kGreen(0, 128, 0);
const wxColour kRed(200, 0, 0);

// Runs the form over a talFakeEntryHost, with no document, and drives it through the grid's own
// editor; the host records the pages, the modified flag and the amount dialogs the form asks for.
class talVoucherFormTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        // The form reads these globals, so each case resets them: two decimals give totals such as
        // 1000.00, Banque is the preselected journal, 3 March 2024 is the date, and 2024 is the
        // period.
        talResetCopiedArticle();
        talPrecisionDecimale = 2;
        talUserLastJrn = "Banque";
        talUserLastDate = wxDateTime(3, wxDateTime::Mar, 2024);
        talUserStartDate = wxDateTime(1, wxDateTime::Jan, 2024);
        talUserLimitDate = wxDateTime(31, wxDateTime::Dec, 2024);
        host = std::make_unique<talFakeEntryHost>();
        // The document argument is null and the host takes its place; the fixture owns the host,
        // and TearDown keeps it alive until the form is gone.
        form = new talSaisiePieceDlg(host->frame, nullptr, false, host.get());
        // An ASSERT in SetUp stops the case before any of its checks run on a form that is not
        // shown.
        ASSERT_TRUE(talShowOnScreen(form));
        grid = form->getGrid();
    }
    void TearDown() override
    {
        // wxWidgets destroys top-level windows lazily, so talRunFor lets that happen before the
        // host the form points to is released.
        form->Destroy();
        talRunFor(20);
        host.reset();
        talTestFixture::TearDown();
    }

    void type(int row, int col, const wxString& text) { talTypeInCell(grid, row, col, text); }
    wxString cell(int row, int col) const { return grid->GetCellValue(row, col); }
    void pressOK() { talPressOK(form); }
    void fillHeader(const wxString& reference, const wxString& description)
    {
        form->getReferenceCtrl()->SetValue(reference);
        form->getDescriptionCtrl()->SetValue(description);
    }
    // The balanced voucher of the main path: 601 debit 1000, 401 credit 1000.
    void typeBalancedVoucher()
    {
        type(0, TAL_VOUCHER_ACCOUNT, "601");
        type(0, TAL_VOUCHER_DEBIT, "1000");
        type(1, TAL_VOUCHER_ACCOUNT, "401");
    }

    std::unique_ptr<talFakeEntryHost> host;
    talSaisiePieceDlg* form = nullptr;
    wxGrid* grid = nullptr;
};

}  // namespace

TEST_F(talVoucherFormTest, OpensWithItsBannerGridAccountsAndLastJournal)
{
    EXPECT_EQ(form->GetTitle(), "New journal entry");
    EXPECT_TRUE(form->HasFlag(wxRESIZE_BORDER));
    bool banner = false;
    for (wxWindow* child : form->GetChildren())
        banner = banner || dynamic_cast<wxBannerWindow*>(child) != nullptr;
    EXPECT_TRUE(banner);

    // Ten rows and four columns, labelled in the column order the TAL_VOUCHER_ constants index.
    EXPECT_EQ(grid->GetNumberRows(), 10);
    ASSERT_EQ(grid->GetNumberCols(), 4);
    const char* labels[] = {"Accounts", "Wordings", "Debit", "Credit"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid->GetColLabelValue(c), labels[c]);
    EXPECT_EQ(grid->GetSelectionMode(), wxGrid::wxGridSelectCells);
    EXPECT_NE(grid->GetValidator(), nullptr);

    // Ordinary journals, the last one used preselected; the last date used.
    wxChoice* journals = form->getJournalChoice();
    // The fake host's two ordinary journals; Banque is selected because talUserLastJrn named it.
    ASSERT_EQ(journals->GetCount(), 2u);
    EXPECT_EQ(journals->GetStringSelection(), "Banque");
    EXPECT_TRUE(form->getDateCtrl()->GetValue().IsSameDate(talUserLastDate));
    EXPECT_EQ(form->getReferenceCtrl()->GetHint(), "Number voucher");
    EXPECT_EQ(form->getDescriptionCtrl()->GetHint(), "Description");
    EXPECT_EQ(form->getTotalDebitLabel()->GetLabel(), "Total debit:");
    EXPECT_EQ(form->getTotalCreditLabel()->GetLabel(), "Total credit:");

    // Usable accounts: the chart's leaves in chart order.
    wxListCtrl* list = form->getAccountsList();
    // Only the chart's leaves are usable; 60, a group, is not among the four.
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetItemText(0), "601 - Achats de marchandises");
    EXPECT_EQ(list->GetItemText(1), wxString::FromUTF8("6011 - Achats dans la région"));
    EXPECT_EQ(list->GetItemText(3), "521 - Banques locales");

    // The grid sits on a page of a two-page AUI notebook, with the chart's tree on the second
    // page.
    auto* book = dynamic_cast<wxAuiNotebook*>(grid->GetParent()->GetParent());
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->GetPageCount(), 2u);
    EXPECT_EQ(book->GetPageText(0), "Grille de saisie");
    EXPECT_EQ(book->GetPageText(1), "Plan comptable");
    EXPECT_TRUE(form->getAccountsTree()->GetItemText(form->getAccountsTree()->GetFirstItem()).StartsWith("Chart of accounts of"));
}

TEST_F(talVoucherFormTest, TheFirstJournalAndThePeriodsEndWhenNothingFits)
{
    // No journal used yet, or one that is gone: the first is proposed, so the
    // form never opens on "Le journal n'est pas renseigné".
    for (const char* last : {"", "Caisse"}) {
        // An empty name and a name of no journal both fall back to index 0.
        talUserLastJrn = last;
        talSaisiePieceDlg other(host->frame, nullptr, false, host.get());
        EXPECT_EQ(other.getJournalChoice()->GetSelection(), 0) << last;
    }
    // Today (the date of a first entry) lies after the 2024 period: its end is proposed.
    talUserLastDate = wxDateTime(14, wxDateTime::Dec, 2026);
    talSaisiePieceDlg late(host->frame, nullptr, false, host.get());
    EXPECT_TRUE(late.getDateCtrl()->GetValue().IsSameDate(wxDateTime(31, wxDateTime::Dec, 2024)))
        << late.getDateCtrl()->GetValue().FormatISODate();
}

TEST_F(talVoucherFormTest, AGroupAccountIsRefusedWhenTyped)
{
    // Every box is accepted with OK; the group-account box is the only one expected.
    talDialogAnswers answers([](wxDialog*) { return wxID_OK; });
    // Typing the group 60 empties both cells and shows one box whose message lists its leaves 601
    // and 6011.
    type(0, TAL_VOUCHER_ACCOUNT, "60");
    talRunFor(50);
    EXPECT_EQ(cell(0, TAL_VOUCHER_ACCOUNT), "");
    EXPECT_EQ(cell(0, TAL_VOUCHER_WORDING), "");
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].title, "Compte de regroupement");
    EXPECT_TRUE(answers.seen[0].message.StartsWith("Le compte 60 regroupe")) << answers.seen[0].message;
    EXPECT_TRUE(answers.seen[0].message.Contains("601, 6011")) << answers.seen[0].message;

    // A leaf of the chart is taken with its title.
    type(0, TAL_VOUCHER_ACCOUNT, "601");
    talRunFor(50);
    EXPECT_EQ(cell(0, TAL_VOUCHER_ACCOUNT), "601");
    EXPECT_EQ(cell(0, TAL_VOUCHER_WORDING), "Achats de marchandises");
    EXPECT_EQ(answers.seen.size(), 1u);
}

TEST_F(talVoucherFormTest, CounterpartProposedAndTotalsGreenOnlyWhenBalanced)
{
    talDialogAnswers answers([](wxDialog*) { return wxID_CANCEL; });

    // With no amount to balance yet, the cursor stops on row 0's empty debit cell.
    type(0, TAL_VOUCHER_ACCOUNT, "601");
    EXPECT_EQ(cell(0, TAL_VOUCHER_WORDING), "Achats de marchandises");
    // Nothing to balance yet: the cursor waits in the debit cell, empty.
    EXPECT_EQ(grid->GetGridCursorRow(), 0);
    EXPECT_EQ(grid->GetGridCursorCol(), TAL_VOUCHER_DEBIT);
    EXPECT_EQ(cell(0, TAL_VOUCHER_DEBIT), "");

    // After 1000 debit against no credit the totals read 1000.00 and 0.00, both red, and the
    // cursor moves to the next row's account.
    type(0, TAL_VOUCHER_DEBIT, "1000");
    EXPECT_EQ(form->getTotalDebitLabel()->GetLabel(), "Total debit:1000.00");
    EXPECT_EQ(form->getTotalCreditLabel()->GetLabel(), "Total credit:0.00");
    EXPECT_EQ(form->getTotalDebitLabel()->GetForegroundColour(), kRed);
    EXPECT_EQ(form->getTotalCreditLabel()->GetForegroundColour(), kRed);
    EXPECT_EQ(grid->GetGridCursorRow(), 1);
    EXPECT_EQ(grid->GetGridCursorCol(), TAL_VOUCHER_ACCOUNT);

    // 401 on row 1 gets the balancing credit of 1000.00, selected with the cursor on it, and both
    // totals turn green.
    type(1, TAL_VOUCHER_ACCOUNT, "401");
    EXPECT_EQ(cell(1, TAL_VOUCHER_WORDING), "Fournisseurs, dettes");
    EXPECT_EQ(cell(1, TAL_VOUCHER_CREDIT), "1000.00");
    EXPECT_EQ(grid->GetGridCursorRow(), 1);
    EXPECT_EQ(grid->GetGridCursorCol(), TAL_VOUCHER_CREDIT);
    EXPECT_TRUE(grid->IsInSelection(1, TAL_VOUCHER_CREDIT));
    EXPECT_EQ(form->getTotalCreditLabel()->GetLabel(), "Total credit:1000.00");
    EXPECT_EQ(form->getTotalDebitLabel()->GetForegroundColour(), kGreen);
    EXPECT_EQ(form->getTotalCreditLabel()->GetForegroundColour(), kGreen);
    EXPECT_TRUE(answers.seen.empty());
}

TEST_F(talVoucherFormTest, TypingOneSideEmptiesTheOtherAndTypedFormsCount)
{
    // In the French locale "1 500,50" is read as 1500.5.
    talScopedLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok());
    type(0, TAL_VOUCHER_ACCOUNT, "601");
    type(0, TAL_VOUCHER_DEBIT, "1 500,50");
    EXPECT_DOUBLE_EQ(form->getTotalDebit(), 1500.5);
    // A credit typed on row 0 empties its debit; emptying the credit afterwards does not bring the
    // debit back.
    type(0, TAL_VOUCHER_CREDIT, "200");
    EXPECT_EQ(cell(0, TAL_VOUCHER_DEBIT), "");
    type(0, TAL_VOUCHER_CREDIT, "");
    EXPECT_EQ(cell(0, TAL_VOUCHER_DEBIT), "");   // emptying leaves the other side as it is

    type(0, TAL_VOUCHER_DEBIT, "1 500,50");
    type(1, TAL_VOUCHER_ACCOUNT, "401");
    // The proposed counterpart uses the locale's decimal comma without grouping, while the total
    // groups its thousands with a narrow no-break space.
    EXPECT_EQ(cell(1, TAL_VOUCHER_CREDIT), "1500,50");   // the user's format, no grouping
    EXPECT_EQ(form->getTotalCreditLabel()->GetLabel(), L"Total credit:1\u202F500,50");
    EXPECT_EQ(form->getTotalCreditLabel()->GetForegroundColour(), kGreen);
}

TEST_F(talVoucherFormTest, AnAccountInTheLastRowAddsARow)
{
    // The debit typed before the account does not stay on row 9; typing an account on the last row
    // adds row 10, which carries the wording Total and is scrolled into view.
    type(9, TAL_VOUCHER_DEBIT, "70");
    type(9, TAL_VOUCHER_ACCOUNT, "521");
    ASSERT_EQ(grid->GetNumberRows(), 11);
    EXPECT_EQ(cell(9, TAL_VOUCHER_DEBIT), "");
    EXPECT_EQ(cell(10, TAL_VOUCHER_WORDING), "Total");
    EXPECT_TRUE(grid->IsVisible(10, TAL_VOUCHER_ACCOUNT, false));

    // The last row's amounts count in the totals, not in the check.
    type(10, TAL_VOUCHER_DEBIT, "5");
    EXPECT_EQ(form->getTotalDebitLabel()->GetLabel(), "Total debit:5.00");
    wxString reasons;
    EXPECT_FALSE(form->isEquilibre(reasons));
    EXPECT_EQ(reasons, wxString(L"La fiche d'imputation en cours n'a pu être validée à cause des raisons suivantes.\n\n"
                                L"- Vous devriez débiter au moins un compte.\n"
                                L"- Vous devriez créditer au moins un compte.\n"));
}

TEST_F(talVoucherFormTest, OkStoresOneEntryInTheChosenJournal)
{
    // Cancel answers the confirmation, which closes the form once the entry is stored.
    talDialogAnswers answers([](wxDialog*) { return wxID_CANCEL; });
    typeBalancedVoucher();
    form->getJournalChoice()->SetStringSelection("Achats");
    fillHeader("P-17", "Facture 17");
    pressOK();

    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].title, L"Saisie validée");
    EXPECT_TRUE(answers.seen[0].message.StartsWith(L"Félicitations. Votre saisie a été validée.\n\n"));
    EXPECT_FALSE(form->IsShown());   // Cancel in the question closes the form

    // The entry is appended to the Achats page without rebuilding it, and the host is marked
    // modified.
    talRecordingJrnPage* achats = host->page("Achats");
    ASSERT_EQ(achats->getData().getArticles().size(), 1u);
    EXPECT_TRUE(host->page("Banque")->getData().getArticles().empty());
    EXPECT_TRUE(achats->rebuilds.empty());   // stored without rebuilding the page
    EXPECT_TRUE(host->modified);
    const talArticle& entry = achats->getData().getArticles()[0];
    EXPECT_EQ(entry.getDescription(), "Facture 17");
    EXPECT_EQ(entry.storedReference(), "P-17");
    // The date is talUserLastDate from SetUp, since the date field was left as it opened.
    EXPECT_TRUE(entry.getValueDate().IsSameDate(wxDateTime(3, wxDateTime::Mar, 2024)));
    ASSERT_EQ(entry.getMouvements().size(), 2u);
    EXPECT_EQ(entry.getMouvements()[0].getNumber(), "601");
    EXPECT_EQ(entry.getMouvements()[0].getType(), TAL_MVT_DEBIT);
    EXPECT_EQ(entry.getMouvements()[0].getValue(), "1000");
    EXPECT_EQ(entry.getMouvements()[1].getNumber(), "401");
    EXPECT_EQ(entry.getMouvements()[1].getType(), TAL_MVT_CREDIT);
    EXPECT_EQ(entry.getMouvements()[1].getValue(), "1000");   // the proposed counterpart, as documents store amounts
    // A stored entry makes its journal the one the next form preselects.
    EXPECT_EQ(talUserLastJrn, "Achats");
    EXPECT_TRUE(log().texts(wxLOG_Error).empty());
}

TEST_F(talVoucherFormTest, MissingHeaderFieldsStoreNothing)
{
    struct Case {
        const char* journal;
        const char* reference;
        const char* description;
        const wchar_t* message;
    };
    // Each case leaves out one field: the reference, the description or the journal.
    const Case cases[] = {
        {"Achats", "", "Facture", L"La référence n'est pas renseignée"},
        {"Achats", "P1", "", L"La description n'est pas renseignée"},
        {"", "P1", "Facture", L"Le journal n'est pas renseigné"},
    };
    talDialogAnswers answers([](wxDialog*) { return wxID_CANCEL; });
    typeBalancedVoucher();
    // The balanced voucher stays typed across the cases; the log is cleared each time, so has()
    // only sees the message of that press.
    for (const Case& c : cases) {
        log().clear();
        if (*c.journal)
            form->getJournalChoice()->SetStringSelection(c.journal);
        else
            form->getJournalChoice()->SetSelection(wxNOT_FOUND);
        fillHeader(c.reference, c.description);
        pressOK();
        // The message is logged at wxLOG_Message level, and the form stays open.
        EXPECT_TRUE(log().has(c.message, wxLOG_Message)) << c.reference << "/" << c.description;
        EXPECT_TRUE(form->IsShown());
    }
    EXPECT_TRUE(answers.seen.empty());
    // After all three cases nothing was asked of the host, nothing is marked modified and no page
    // holds an entry.
    EXPECT_TRUE(host->asked.empty());
    EXPECT_FALSE(host->modified);
    for (auto& page : host->pages)
        EXPECT_TRUE(page->getData().getArticles().empty());
}

TEST_F(talVoucherFormTest, UnbalancedOrUnknownAccountsAreRefusedWithTheReasons)
{
    talDialogAnswers answers([](wxDialog*) { return wxID_CANCEL; });
    fillHeader("P1", "Facture");
    form->getJournalChoice()->SetStringSelection("Achats");

    type(0, TAL_VOUCHER_ACCOUNT, "601");
    type(0, TAL_VOUCHER_DEBIT, "1000");
    pressOK();
    EXPECT_TRUE(log().has(L"La fiche d'imputation en cours n'a pu être validée à cause des raisons suivantes.\n\n"
                          L"- La partie double n'est pas respectée.\n"
                          L"- Vous devriez créditer au moins un compte.\n",
                          wxLOG_Message));

    // A number that only begins like an account of the chart is no account.
    log().clear();
    type(1, TAL_VOUCHER_ACCOUNT, "40199");
    // Said beside it, not shown under the title of the account it begins like.
    EXPECT_EQ(cell(1, TAL_VOUCHER_WORDING), wxString::FromUTF8("Compte absent du plan comptable (le plan a le compte 401)"));
    EXPECT_EQ(grid->GetCellTextColour(1, TAL_VOUCHER_WORDING), kRed);
    EXPECT_EQ(cell(1, TAL_VOUCHER_CREDIT), "1000.00");
    pressOK();
    EXPECT_TRUE(log().has(L"Le compte 40199 ne peut être mouvementé. Veuillez vérifiez votre saisie.\n", wxLOG_Message));

    EXPECT_TRUE(form->IsShown());
    EXPECT_TRUE(answers.seen.empty());
    EXPECT_FALSE(host->modified);
}

TEST_F(talVoucherFormTest, NoPageForTheJournalClaimsNothing)
{
    talDialogAnswers answers([](wxDialog*) { return wxID_CANCEL; });
    // With noPages set, the host gives no page for the chosen journal.
    host->noPages = true;
    typeBalancedVoucher();
    form->getJournalChoice()->SetStringSelection("Achats");
    fillHeader("P1", "Facture");
    pressOK();

    // The form logs E52353 as an error and stops there: no confirmation, no modification, and the
    // grid and header kept as typed.
    EXPECT_TRUE(log().has(L"E52353 Incohérence interne", wxLOG_Error));
    EXPECT_TRUE(answers.seen.empty());   // no "Félicitations"
    EXPECT_TRUE(form->IsShown());
    EXPECT_FALSE(host->modified);
    EXPECT_EQ(cell(0, TAL_VOUCHER_ACCOUNT), "601");   // everything as typed
    EXPECT_EQ(form->getReferenceCtrl()->GetValue(), "P1");
}

TEST_F(talVoucherFormTest, AfterAStoredEntryYesClearsTheGridAndNoKeepsIt)
{
    // The first confirmation is answered No, the second Yes.
    talDialogAnswers answers(talAnswersInTurn({wxID_NO, wxID_YES}));
    typeBalancedVoucher();
    form->getJournalChoice()->SetStringSelection("Achats");
    const wxDateTime date(20, wxDateTime::May, 2024);
    form->getDateCtrl()->SetValue(date);

    fillHeader("P1", "Facture 1");
    // No keeps the lines, the proposed credit 1000.00 included, and empties only the reference and
    // the description.
    pressOK();   // No: a similar entry follows
    EXPECT_TRUE(form->IsShown());
    EXPECT_EQ(cell(0, TAL_VOUCHER_ACCOUNT), "601");
    EXPECT_EQ(cell(1, TAL_VOUCHER_CREDIT), "1000.00");
    EXPECT_EQ(form->getReferenceCtrl()->GetValue(), "");
    EXPECT_EQ(form->getDescriptionCtrl()->GetValue(), "");

    fillHeader("P2", "Facture 2");
    // Yes empties every cell, brings the grid back to ten rows and blanks the totals, while the
    // journal and the typed date stay, the date also kept as talUserLastDate.
    pressOK();   // Yes: a different entry follows
    EXPECT_TRUE(form->IsShown());
    EXPECT_EQ(grid->GetNumberRows(), 10);
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(cell(r, c), "") << r << "," << c;
    EXPECT_EQ(form->getTotalDebitLabel()->GetLabel(), "");
    EXPECT_EQ(form->getTotalCreditLabel()->GetLabel(), "");
    EXPECT_EQ(form->getReferenceCtrl()->GetValue(), "");
    EXPECT_EQ(form->getJournalChoice()->GetStringSelection(), "Achats");
    EXPECT_TRUE(form->getDateCtrl()->GetValue().IsSameDate(date));
    EXPECT_TRUE(talUserLastDate.IsSameDate(date));

    // Both entries are stored in Achats in the order they were validated.
    const talArticleObjContainer& stored = host->page("Achats")->getData().getArticles();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].storedReference(), "P1");
    EXPECT_EQ(stored[1].storedReference(), "P2");
}

TEST_F(talVoucherFormTest, ActivatingAnAccountAsksAboutEachOfItsLines)
{
    // Rows 0 and 1 debit 601 with 300 and 200, and row 2 gets the proposed credit of 500 on 401.
    type(0, TAL_VOUCHER_ACCOUNT, "601");
    type(0, TAL_VOUCHER_DEBIT, "300");
    type(1, TAL_VOUCHER_ACCOUNT, "601");
    type(1, TAL_VOUCHER_DEBIT, "200");
    type(2, TAL_VOUCHER_ACCOUNT, "401");   // credit 500 proposed

    // No to both questions: the amount dialog opens and its debit adds a third line.
    {
        // Activating 601 asks about each of its debit lines in turn; with No to both, the amount
        // dialog opens and its debit of 50 lands on row 3, the first free row, for a debit total
        // of 300 + 200 + 50 = 550.
        talDialogAnswers answers(talAnswersInTurn({wxID_NO, wxID_NO}));
        host->amountAnswer = [](wxString& debit, wxString& credit) {
            debit = "50";
            credit.clear();
            return true;
        };
        form->onCompteActivated(wxString("601"));
        ASSERT_EQ(answers.seen.size(), 2u);
        EXPECT_EQ(answers.seen[0].title, "Cancel debit movement");
        EXPECT_EQ(answers.seen[0].message,
                  "Are you sure you want to remove account 601 with amount 300.00 from debited accounts list?");
        EXPECT_EQ(answers.seen[1].message,
                  "Are you sure you want to remove account 601 with amount 200.00 from debited accounts list?");
        ASSERT_EQ(host->amountAsked.size(), 1u);
        EXPECT_EQ(host->amountAsked[0].parent, form);
        EXPECT_EQ(cell(3, TAL_VOUCHER_ACCOUNT), "601");
        EXPECT_EQ(cell(3, TAL_VOUCHER_WORDING), "Achats de marchandises");
        EXPECT_EQ(cell(3, TAL_VOUCHER_DEBIT), "50");
        EXPECT_EQ(form->getTotalDebitLabel()->GetLabel(), "Total debit:550.00");
    }
    // Yes to the first removes that row; the row moving up is asked about next (Cancel).
    {
        // Yes removes the 300 row and the 200 row moves up to row 0 and is asked about next; once
        // a line is handled no amount dialog opens, and the debit total is 200 + 50 = 250, red
        // against the credit of 500.
        talDialogAnswers answers(talAnswersInTurn({wxID_YES, wxID_CANCEL, wxID_NO}));
        form->onCompteActivated(wxString("601"));
        ASSERT_EQ(answers.seen.size(), 3u);
        EXPECT_EQ(answers.seen[1].message,
                  "Are you sure you want to remove account 601 with amount 200.00 from debited accounts list?");
        EXPECT_EQ(cell(0, TAL_VOUCHER_DEBIT), "200");
        EXPECT_EQ(cell(1, TAL_VOUCHER_ACCOUNT), "401");
        EXPECT_EQ(host->amountAsked.size(), 1u);   // handled: no amount dialog
        EXPECT_EQ(form->getTotalDebitLabel()->GetLabel(), "Total debit:250.00");
        EXPECT_EQ(form->getTotalDebitLabel()->GetForegroundColour(), kRed);
    }
}

TEST_F(talVoucherFormTest, AmountDialogPrefillAndItsAnswers)
{
    // Runs in the C locale, where a period is the decimal mark.
    talScopedLocale c("C");
    type(0, TAL_VOUCHER_ACCOUNT, "601");
    type(0, TAL_VOUCHER_DEBIT, "500");
    type(1, TAL_VOUCHER_ACCOUNT, "401");
    // Debits of 500 and credits of 200 leave 300 to credit, which is the credit prefill, with the
    // debit prefill empty.
    type(1, TAL_VOUCHER_CREDIT, "200");

    // A debit and a credit given together make two lines, in the first free rows.
    host->amountAnswer = [](wxString& debit, wxString& credit) {
        debit = "1 000,25";
        credit = "abc";   // not a number: ignored
        return true;
    };
    form->onCompteActivated(wxString("521"));
    ASSERT_EQ(host->amountAsked.size(), 1u);
    EXPECT_EQ(host->amountAsked[0].account, "521");
    EXPECT_EQ(host->amountAsked[0].debitPrefill, "");
    EXPECT_EQ(host->amountAsked[0].creditPrefill, "300.00");
    EXPECT_EQ(cell(2, TAL_VOUCHER_ACCOUNT), "521");
    EXPECT_EQ(cell(2, TAL_VOUCHER_DEBIT), "1000.25");
    EXPECT_EQ(cell(2, TAL_VOUCHER_CREDIT), "");
    EXPECT_EQ(cell(3, TAL_VOUCHER_ACCOUNT), "");

    // Cancel writes nothing.
    host->amountAnswer = [](wxString&, wxString&) { return false; };
    form->onCompteActivated(wxString("6011"));
    EXPECT_EQ(cell(3, TAL_VOUCHER_ACCOUNT), "");
    EXPECT_EQ(host->amountAsked[1].debitPrefill, "");
    EXPECT_EQ(host->amountAsked[1].creditPrefill, "1300.25");
}

TEST_F(talVoucherFormTest, ActivationsFromTheListAndTheTree)
{
    host->amountAnswer = [](wxString& debit, wxString&) {
        debit = "10";
        return true;
    };
    // A list activation is simulated by sending the event straight to the list with the item's
    // index.
    wxListCtrl* list = form->getAccountsList();
    wxListEvent listEvent(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    listEvent.SetEventObject(list);
    listEvent.m_itemIndex = 2;   // "401 - Fournisseurs, dettes"
    list->GetEventHandler()->ProcessEvent(listEvent);
    ASSERT_EQ(host->amountAsked.size(), 1u);
    EXPECT_EQ(host->amountAsked[0].account, "401");

    wxTreeListCtrl* tree = form->getAccountsTree();
    // The tree-list control makes its own events from its data view's.
    auto activate = [&](wxTreeListItem item) {
        wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, tree->GetDataView(), wxDataViewItem(item.GetID()));
        tree->GetDataView()->GetEventHandler()->ProcessEvent(event);
    };
    const wxTreeListItem title = tree->GetFirstItem();
    // The title item does nothing, a group account logs a refusal, and the leaf 601 opens the
    // amount dialog and fills row 1, since row 0 holds 401's line.
    activate(title);   // the title item: nothing
    const wxTreeListItem charges = tree->GetFirstChild(title);
    activate(charges);   // a group account
    EXPECT_TRUE(log().has("This account can't be used. Please check your input.", wxLOG_Message));
    const wxTreeListItem purchases = tree->GetFirstChild(tree->GetFirstChild(charges));   // 601
    activate(purchases);
    ASSERT_EQ(host->amountAsked.size(), 2u);
    EXPECT_EQ(host->amountAsked[1].account, "601");
    EXPECT_EQ(cell(1, TAL_VOUCHER_ACCOUNT), "601");

    // An item appended without account data logs "Problem 3" as an error and opens no amount
    // dialog.
    const wxTreeListItem bare = tree->AppendItem(title, "no data");
    activate(bare);
    EXPECT_TRUE(log().has("Problem 3", wxLOG_Error));
    EXPECT_EQ(host->amountAsked.size(), 2u);
}

TEST_F(talVoucherFormTest, ValidatorRefusesAWindowThatIsNoGrid)
{
    talSaisiePieceValidator validator;
    wxTextCtrl text(form, wxID_ANY);
    // SetValidator attaches a copy, so Validate is called on the control's own validator, which
    // finds a text control where it needs the grid and logs E2633.
    text.SetValidator(validator);
    EXPECT_FALSE(text.GetValidator()->Validate(form));
    EXPECT_TRUE(log().has("E2633 Internal error", wxLOG_Error));
}

// Keeps a picture of the form with a balanced voucher (banner, grid, usable
// accounts, green totals) beside the test program.
TEST_F(talVoucherFormTest, Screenshot)
{
    typeBalancedVoucher();
    form->getJournalChoice()->SetStringSelection("Achats");
    fillHeader("P-17", "Facture 17");
    // The size is given in DIPs so the picture and the column checks scale with the screen.
    form->SetSize(form->FromDIP(wxSize(1000, 560)));
    form->Raise();
    talRunFor(300);

    wxImage image;
    // Capturing is repeated until the image is varied, since a capture taken before drawing would
    // be blank.
    EXPECT_TRUE(talRunUntil([&] {
        image = talCaptureWindow(form);
        return talIsVaried(image);
    }));   // something was drawn
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(talSaveScreenshot(image, "voucher-form"));
    EXPECT_EQ(form->getTotalCreditLabel()->GetForegroundColour(), kGreen);

    // The wording column takes what the account and amount columns leave.
    EXPECT_EQ(grid->GetColSize(TAL_VOUCHER_ACCOUNT), form->FromDIP(100));
    EXPECT_EQ(grid->GetColSize(TAL_VOUCHER_DEBIT), form->FromDIP(120));
    EXPECT_EQ(grid->GetColSize(TAL_VOUCHER_CREDIT), form->FromDIP(120));
    EXPECT_EQ(grid->GetColSize(TAL_VOUCHER_WORDING),
              grid->GetClientSize().x - grid->GetRowLabelSize() - form->FromDIP(100) - 2 * form->FromDIP(120));
}

// Totals of fifteen digits in a book of two decimals show whole beside their
// captions.
TEST_F(talVoucherFormTest, TotalsOfFifteenDigitsShowWhole)
{
    talDialogAnswers answers([](wxDialog*) { return wxID_CANCEL; });
    type(0, TAL_VOUCHER_ACCOUNT, "601");
    // Fifteen nines debited make 401 get the same amount as its proposed credit, so both totals
    // carry the long number.
    type(0, TAL_VOUCHER_DEBIT, "999999999999999");
    type(1, TAL_VOUCHER_ACCOUNT, "401");
    form->SetSize(form->GetBestSize());
    talRunFor(50);
    for (wxStaticText* total : {form->getTotalDebitLabel(), form->getTotalCreditLabel()}) {
        EXPECT_TRUE(total->GetLabel().Contains("999")) << total->GetLabel();
        // Each label's width must cover the pixel extent of its text, so no digit is clipped.
        EXPECT_GE(total->GetSize().GetWidth(), total->GetTextExtent(total->GetLabel()).GetWidth()) << total->GetLabel();
    }
}

// Annuler, Échap or the close box with lines typed asks first: « Non » keeps
// the form and its lines; an empty grid goes without a question.
TEST_F(talVoucherFormTest, CancellingTypedLinesAsksFirst)
{
    // The three ways to leave: a click event sent as the Cancel button's, an ESC through the
    // form's char hook, and Close.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Annuler", [this] {
             wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
             click.SetEventObject(form->FindWindow(wxID_CANCEL));
             form->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(click);
         }},
        {"Échap", [this] {
             wxKeyEvent escape(wxEVT_CHAR_HOOK);
             escape.m_keyCode = WXK_ESCAPE;
             escape.SetEventObject(form);
             form->GetEventHandler()->ProcessEvent(escape);
         }},
        {"close box", [this] { form->Close(); }},
    };
    for (const auto& [name, cancel] : ways) {
        SCOPED_TRACE(name);
        // Each way starts from an emptied grid on a shown form; leaving an empty grid must raise
        // no question and hide the form.
        grid->ClearGrid();
        ASSERT_TRUE(talShowOnScreen(form));
        {
            talDialogAnswers none([](wxDialog*) { return wxID_NO; });
            cancel();
            talRunFor(20);
            EXPECT_EQ(none.asked, 0);
            EXPECT_FALSE(form->IsShown());
        }
        ASSERT_TRUE(talShowOnScreen(form));
        // With one typed account, No keeps the form and the line, and Yes then closes it, each
        // after exactly one question.
        type(0, TAL_VOUCHER_ACCOUNT, "601");
        {
            talDialogAnswers no([](wxDialog*) { return wxID_NO; });
            cancel();
            talRunFor(20);
            ASSERT_EQ(no.asked, 1);
            EXPECT_EQ(cell(0, TAL_VOUCHER_ACCOUNT), "601");
            EXPECT_TRUE(form->IsShown());
        }
        talDialogAnswers yes([](wxDialog*) { return wxID_YES; });
        cancel();
        talRunFor(20);
        EXPECT_EQ(yes.asked, 1);
        EXPECT_FALSE(form->IsShown());
    }
}

// An amount double-clicked in its current cell: what is typed replaces it.
TEST_F(talVoucherFormTest, AnAmountDoubleClickedIsReplacedByWhatIsTyped)
{
    type(0, TAL_VOUCHER_ACCOUNT, "601");
    type(0, TAL_VOUCHER_DEBIT, "310000");
    grid->SetGridCursor(0, TAL_VOUCHER_DEBIT);
    form->Raise();
    talRunFor(100);
    // The cell's rectangle is moved from grid to scrolled window coordinates and then to the
    // screen, so a real double click lands on its centre.
    const wxRect cellRect = grid->CellToRect(0, TAL_VOUCHER_DEBIT);
    const wxPoint inWindow = grid->CalcScrolledPosition(cellRect.GetPosition());
    const wxPoint at = grid->GetGridWindow()->ClientToScreen(inWindow + wxPoint(cellRect.width / 2, cellRect.height / 2));
    talClickOnScreen(at, true);
    talRunFor(100);
    // The typed value must replace 310000 whole, not be added to it.
    talTypeText("300000");
    talTypeKey(WXK_RETURN);
    talRunFor(100);
    EXPECT_EQ(cell(0, TAL_VOUCHER_DEBIT).ToStdString(), "300000");
}

// An impossible date typed in the form's date field, then Échap with a line
// typed: one box only, the question before the lines go (the date's own box
// came over it); « Non » keeps the form, its date field back to the date it
// held, nothing stored.
TEST_F(talVoucherFormTest, EscapeOverAnImpossibleDateAsksOneQuestionAndDropsTheTypedDate)
{
    // A running window manager is needed so the boxes get real focus and activation.
    talWindowManager windows;
    ASSERT_TRUE(windows.running());
    form->Raise();
    talRunFor(300);
    type(0, TAL_VOUCHER_ACCOUNT, "601");
    talDatePickerCtrl* date = form->getDateCtrl();
    const wxDateTime before = date->GetValue();
    wxTextCtrl* text = talDateFieldText(date);
    ASSERT_NE(text, nullptr);
    // The text the field shows before the impossible date is typed; it must show it again at the
    // end.
    const wxString shown = text->GetValue();
    text->SetFocus();
    text->SelectAll();
    talRunFor(100);
    // Each box shown for real and validated by Entrée (« Non » to the
    // question) as long as one is on the screen, one over another included:
    // the key is pressed once the box on top has the keyboard, as a user
    // presses it on a box seen, never on the form under a box still coming.
    class talEveryBoxValidated : public wxModalDialogHook {
    public:
        // Every 300 ms the timer presses Return, but only when the newest open dialog's GTK window
        // is mapped and active, so the key never reaches a box still appearing or the form under
        // it.
        talEveryBoxValidated()
        {
            m_press.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                if (m_open.empty())
                    return;
                GtkWidget* top = m_open.back()->GetHandle();
                if (top && GTK_IS_WINDOW(top) && gtk_widget_get_mapped(top) && gtk_window_is_active(GTK_WINDOW(top)))
                    wxUIActionSimulator().Char(WXK_RETURN);
            });
            m_press.Start(300);
            Register();
        }
        ~talEveryBoxValidated() override { Unregister(); }
        // Each modal dialog is recorded, a message box by its message and any other dialog by its
        // title, and pushed on the open stack; wxID_NONE lets it run as usual.
        int Enter(wxDialog* dialog) override
        {
            auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            told.push_back(box ? box->GetMessage() : dialog->GetTitle());
            m_open.push_back(dialog);
            return wxID_NONE;
        }
        void Exit(wxDialog* dialog) override
        {
            if (const auto it = std::find(m_open.begin(), m_open.end(), dialog); it != m_open.end())
                m_open.erase(it);
        }
        bool open() const { return !m_open.empty(); }
        std::vector<wxString> told;

    private:
        std::vector<wxDialog*> m_open;
        wxTimer m_press;
    } boxes;
    // 30 February does not exist; the field keeps the text as typed until ESC is pressed.
    talTypeText("30/02/2024");
    ASSERT_EQ(text->GetValue(), "30/02/2024");
    talTypeKey(WXK_ESCAPE);
    // Waited for: the question answered and the field showing its date again;
    // then what is still pending runs before no other box is checked.
    EXPECT_TRUE(talRunUntil([&] { return !boxes.told.empty() && !boxes.open() && text->GetValue() == shown; }))
        << boxes.told.size() << " " << text->GetValue();
    talLetEventsPass();
    // Exactly one box, the Abandonner question, so the date's own error box did not show as well.
    EXPECT_EQ(boxes.told.size(), 1u);
    for (const wxString& told : boxes.told)
        EXPECT_TRUE(told.Contains("Abandonner")) << told;
    EXPECT_TRUE(form->IsShown());
    EXPECT_EQ(text->GetValue(), shown);
    EXPECT_TRUE(date->GetValue().IsSameDate(before));
    EXPECT_FALSE(host->modified);
    for (auto& page : host->pages)
        EXPECT_TRUE(page->getData().getArticles().empty());
}
