// Every question of the main window whose « Oui » deletes, loses or
// overwrites work, asked through the path a user takes (the ribbon, a double
// click in the chart tree, the voucher form's buttons, saving over a file that
// changed): each one has « Non » as its default button, so Entrée loses nothing.
#include <algorithm>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/grid.h>

#include "chart/ui/talFirstBalanceDlg.h"
#include "core/talAmountFormat.h"
#include "document/talJournal.h"
#include "document/talJournalPage.h"
#include "core/ui/talFileDialog.h"
#include "document/ui/talAccountingDialogs.h"
#include "journal/ui/talJrnOnDemand.h"
#include "journal/ui/talSaisiePieceDlg.h"
#include "talDialogAnswers.h"
#include "talDocumentWindows.h"
#include "talJournalUiKit.h"

namespace {

class talDestructiveQuestionsTest : public talDocumentWindowsTest {};

// A message box as the hook saw it.
struct Question {
    wxString caption;
    wxString message;
    long style;
};

}  // namespace

TEST_F(talDestructiveQuestionsTest, EveryQuestionThatLosesWorkDefaultsToNo)
{
    // The check on « de montant » at the end matches the program's French text, so the
    // translations are loaded before the document opens.
    updateTranslations();   // the program's French texts
    const wxString path = copyFixture();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    settle();

    // Each message box is recorded and answered Annuler (or Non when it has no Annuler);
    // the other dialogs get what the case scripts.
    std::vector<Question> questions;
    // Set to null before each step, so a step that scripts nothing gets Annuler from every dialog
    // that is not a message box; a step sets it to answer the dialogs it opens.
    std::function<int(wxDialog*)> other;
    talDialogAnswers answers([&](wxDialog* dialog) -> int {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            questions.push_back({box->GetCaption(), box->GetMessage(), box->GetMessageDialogStyle()});
            // Both answers refuse, so nothing is lost: a box with wxYES_NO|wxCANCEL gets
            // wxID_CANCEL, a bare wxYES_NO box gets wxID_NO.
            return (box->GetMessageDialogStyle() & wxCANCEL) ? wxID_CANCEL : wxID_NO;
        }
        return other ? other(dialog) : wxID_CANCEL;
    });

    talJrn* bank = nullptr;
    for (talJournalPage* page : frame->getJournal(false)->getPages())
        if (page->getName() == "Banque")
            bank = talJrnOnDemand::windowOf(page, true);
    ASSERT_NE(bank, nullptr);
    // The last entry of « Banque » that has a line; the later steps click it through this address,
    // so every step must leave it in place, which the refusing answers do.
    const talArticle* stored = nullptr;
    const talArticleObjContainer& entries = bank->getData().getArticles();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].hasMouvement())
            stored = &entries[i];
    ASSERT_NE(stored, nullptr);
    const std::size_t linesBefore = stored->getMouvements().size();
    // The first line's account, which the chart-tree step looks up and double-clicks.
    const wxString account = stored->getMouvements()[0].number();

    struct Step {
        const char* what;
        std::function<void()> ask;
    };
    // The steps run in this order and share the page's state: the period applied in the chart-tree
    // step is still in force when the two « Supprimer » steps click the entry's rows.
    const Step steps[] = {
        {"« Supprimer le journal » › Caisse",
         [&] {
             // Caisse is picked and confirmed, so the deletion goes on to ask its question, which
             // the hook then refuses.
             other = [](wxDialog* d) -> int {
                 auto* pick = dynamic_cast<talJournalDeleteDialog*>(d);
                 if (!pick)
                     return wxID_CANCEL;
                 pick->getNamesCtrl()->SetStringSelection("Caisse");
                 return wxID_OK;
             };
             ASSERT_TRUE(talClickRibbonButton(frame, "DELETE_JOURNAL"));
         }},
        {"a double click on an account of the entry in the chart tree",
         [&] {
             // A period covering 2024 makes the page show the stored entry, so its date row exists
             // to be clicked.
             ASSERT_TRUE(
                 frame->applyPeriod(wxDateTime(1, wxDateTime::Jan, 2024), wxDateTime(31, wxDateTime::Dec, 2024)));
             frame->selectPage(bank, bank->getName());
             bank->goingToShow(bank->getName());
             settle();
             talClickRow(bank, bank->getModel().dateRowOf(stored));
             wxTreeListCtrl* tree = bank->getChartTree();
             const wxTreeListItem item = talFindAccountItem(tree, account);
             ASSERT_TRUE(item.IsOk()) << account;
             talActivateAccount(tree, item);
         }},
        {"« Supprimer » on the entry",
         [&] {
             talClickRow(bank, bank->getModel().dateRowOf(stored));
             ASSERT_TRUE(talClickRibbonButton(frame, "DELETE"));
         }},
        {"« Supprimer » on a line of the entry",
         [&] {
             talArticleID* date = bank->getModel().dateRowOf(stored);
             ASSERT_NE(date, nullptr);
             talClickRow(bank, date);
             // The line row is a child of the date row and exists only while the entry is open;
             // toggling an already open entry would close it, hence the check first.
             if (!date->isExpanded())
                 bank->getArticleModel()->toggle(bank->getArticleModel()->itemOf(date));
             talClickRow(bank, bank->getModel().getChildren(date).front().get());
             ASSERT_TRUE(talClickRibbonButton(frame, "DELETE"));
         }},
        {"« Balance d'ouverture »: an amount typed, then « Annuler »",
         [&] {
             other = [](wxDialog* d) -> int {
                 auto* sheet = dynamic_cast<talFirstBalanceDlg*>(d);
                 if (!sheet)
                     return wxID_CANCEL;
                 // A debit typed on the first row leaves the sheet holding work, so its Annuler
                 // has something to lose and must ask.
                 sheet->beginEdit(0, talOpeningSheet::DEBIT);
                 sheet->endEdit(0, talOpeningSheet::DEBIT, "125000");
                 wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                 sheet->ProcessWindowEvent(cancel);
                 return wxID_CANCEL;
             };
             ASSERT_TRUE(talClickRibbonButton(frame, "FIRST_BALANCE"));
         }},
        {"« Saisir une pièce »: a double click on an account of the form, then « Annuler »",
         [&] {
             other = [&](wxDialog* d) -> int {
                 auto* form = dynamic_cast<talSaisiePieceDlg*>(d);
                 if (!form)
                     return wxID_CANCEL;
                 wxGrid* grid = form->getGrid();
                 // Row 0 gets account 601 and a debit of 300000; the double click on 601 then asks
                 // about this line, and that question is the one the amount check at the end looks
                 // for.
                 grid->SetCellValue(0, TAL_VOUCHER_ACCOUNT, "601");
                 grid->SetCellValue(0, TAL_VOUCHER_DEBIT, "300000");
                 form->onCompteActivated(wxString("601"));
                 wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                 form->ProcessWindowEvent(cancel);
                 return wxID_CANCEL;
             };
             ASSERT_TRUE(talClickRibbonButton(frame, "SAISIR_PIECE"));
         }},
        {"« Exporter les écritures » to a bare name whose « .csv » file exists",
         [&] {
             const wxString bare = tempDir() + "/ecritures";
             // « ecritures.csv » already holds « garde »; the dialog answers the bare name, so the
             // export's file is that one, and the read after the click checks it still holds «
             // garde ».
             wxFFile(bare + ".csv", "w").Write(wxString("garde"));
             other = [bare](wxDialog* d) -> int {
                 auto* file = dynamic_cast<talFileDialog*>(d);
                 if (!file)
                     return wxID_CANCEL;
                 // One name, given as the file dialog's answer in place of a user's choice.
                 file->setAnswer(wxArrayString(1, &bare));
                 return wxID_OK;
             };
             ASSERT_TRUE(talClickRibbonButton(frame, "EXPORT_ECRITURES"));
             wxString kept;
             wxFFile(bare + ".csv").ReadAll(&kept);
             EXPECT_EQ(kept, "garde");
         }},
        {"« Enregistrer » over a file another program changed",
         [&] {
             // The document is marked changed so « Enregistrer » writes, and a space appended to
             // the file on disk makes it differ from what was opened.
             doc->Modify(true);
             wxFFile file(path, "ab");
             ASSERT_TRUE(file.IsOpened());
             file.Write(wxString(" "));
             file.Close();
             ASSERT_TRUE(talClickRibbonButton(frame, "SAVE"));
         }},
    };
    std::vector<Question> all;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Each step starts with no question recorded and no scripted dialog, so a step is judged
        // only on what it asked.
        questions.clear();
        other = nullptr;
        step.ask();
        settle();
        // Every question the step asked: at least one, and each with « Non » as default.
        ASSERT_FALSE(questions.empty());
        for (const Question& q : questions)
            EXPECT_TRUE(q.style & wxNO_DEFAULT) << q.caption << ": " << q.message;
        all.insert(all.end(), questions.begin(), questions.end());
    }
    // The amount of a line offered for removal reads as every amount of the program.
    const wxString formatted = wxString::FromUTF8(" de montant ") + talPrintDouble(300000.0) + " ";
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Question& q) { return q.message.Contains(formatted); }))
        << formatted;
    // Nothing was lost by the answers given.
    EXPECT_EQ(frame->getJournal(false)->getJrnNameList(true).Index("Caisse"), 0);
    // Neither the line deletion nor the voucher form removed a line of the stored entry.
    EXPECT_EQ(stored->getMouvements().size(), linesBefore);
}
