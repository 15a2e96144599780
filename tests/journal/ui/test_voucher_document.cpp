// The entry dialogs in the assembled program: a document opened through the
// document framework, its main window and controller. The commands open the
// dialogs; an entry typed in the voucher form is in the document after a save
// and a new opening; the find-entries dialog moves the working period.
#include <vector>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/treelist.h>

#include "core/ui/talDatePickerCtrl.h"
#include "document/talAccounting.h"
#include "document/talFileFormat.h"
#include "document/talJournalPage.h"
#include "frame/ui/talCageControl.h"
#include "journal/ui/talJrn.h"
#include "journal/ui/talListeSaisieDlg.h"
#include "journal/ui/talSaisiePieceDlg.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talVoucherKit.h"

namespace {

class talVoucherDocumentTest : public talDocumentWindowsTest {
protected:
    // The fixture written as a document file of the case's folder.
    wxString makeDocument()
    {
        wxFFile in(talTestDataPath("journal/achats.xml"), "rb");
        wxString text;
        EXPECT_TRUE(in.ReadAll(&text, wxConvUTF8));
        talFileFormat fso;
        EXPECT_TRUE(fso.setXmlDoc(text));
        const wxString path = tempDir() + "/achats.talx";
        EXPECT_TRUE(fso.saveFile(path));
        return path;
    }
    // The references of the entries a page shows (not the empty one kept for typing).
    static std::vector<wxString> shownEntries(talJrn* page)
    {
        std::vector<wxString> shown;
        for (const talArticle* entry : page->getShownArticles())
            if (entry->hasMouvement())
                shown.push_back(entry->storedReference());
        return shown;
    }
    // The journal's entries that have lines (a journal page on show adds an empty one for typing).
    static std::vector<const talArticle*> entries(talFrame* frame, const wxString& journal)
    {
        const talArticleObjContainer& all = frame->getRDavove()->retreiveOrAddJrn(journal)->getData().getArticles();
        std::vector<const talArticle*> kept;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].hasMouvement())
                kept.push_back(&all[i]);
        return kept;
    }
};

}  // namespace

TEST_F(talVoucherDocumentTest, TheCommandsOpenTheDialogs)
{
    talDocument* doc = open(makeDocument());
    ASSERT_NE(doc, nullptr) << logText();
    talAccounting* accounting = doc->getFrame()->getRDavove();
    ASSERT_NE(accounting, nullptr);

    talDialogScript dialogs;   // every dialog cancelled
    accounting->saisirPiece();
    accounting->listeSaisies();
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].kind, "New journal entry");
    EXPECT_EQ(dialogs.asked[1].kind, "My journal entries");
    EXPECT_FALSE(log().contains("Fonction non disponible"));
}

TEST_F(talVoucherDocumentTest, AStoredEntryIsThereAfterSaveAndReopen)
{
    const wxString path = makeDocument();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    doc->Modify(false);   // whatever opening repaired: the voucher alone marks it now

    {
        talDialogScript dialogs;
        dialogs.answers = {wxID_CANCEL};   // "Saisie validée": leave the form
        auto* form = new talSaisiePieceDlg(frame, doc, false);
        form->Show();
        talRunFor(50);
        EXPECT_EQ(form->getUsableAccounts().size(), 4u);
        wxGrid* grid = form->getGrid();
        talTypeInCell(grid, 0, TAL_VOUCHER_ACCOUNT, "601");
        talTypeInCell(grid, 0, TAL_VOUCHER_DEBIT, "1000");
        talTypeInCell(grid, 1, TAL_VOUCHER_ACCOUNT, "401");
        EXPECT_EQ(grid->GetCellValue(1, TAL_VOUCHER_CREDIT), "1000");
        EXPECT_EQ(grid->GetCellValue(1, TAL_VOUCHER_WORDING), "Fournisseurs, dettes en compte");
        ASSERT_TRUE(form->getJournalChoice()->SetStringSelection("Banque"));
        form->getDateCtrl()->SetValue(wxDateTime(12, wxDateTime::Apr, 2024));
        form->getReferenceCtrl()->SetValue("P-17");
        form->getDescriptionCtrl()->SetValue("Facture 17");
        talPressOK(form);
        ASSERT_EQ(dialogs.asked.size(), 1u) << logText();
        EXPECT_EQ(dialogs.asked[0].caption, wxString::FromUTF8("Saisie validée"));
        EXPECT_FALSE(form->IsShown());
        form->Destroy();
        settle();
    }
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(entries(frame, "Banque").size(), 1u);
    EXPECT_EQ(entries(frame, "Achats").size(), 1u);

    talDialogScript quiet;
    ASSERT_TRUE(doc->Save()) << logText();
    EXPECT_FALSE(doc->IsModified());
    frame->Close();
    settle();
    ASSERT_TRUE(liveFrames().empty());

    talDocument* reopened = open(path);
    ASSERT_NE(reopened, nullptr) << logText();
    const std::vector<const talArticle*> banque = entries(talFrameOf(reopened), "Banque");
    ASSERT_EQ(banque.size(), 1u);
    const talArticle& entry = *banque[0];
    EXPECT_EQ(entry.getDescription(), "Facture 17");
    EXPECT_EQ(entry.storedReference(), "P-17");
    EXPECT_TRUE(entry.getValueDate().IsSameDate(wxDateTime(12, wxDateTime::Apr, 2024)));
    ASSERT_EQ(entry.getMouvements().size(), 2u);
    EXPECT_EQ(entry.getMouvements()[0].getNumber(), "601");
    EXPECT_EQ(entry.getMouvements()[0].getType(), TAL_MVT_DEBIT);
    EXPECT_EQ(entry.getMouvements()[0].getValue(), "1000");
    EXPECT_EQ(entry.getMouvements()[0].getLabel(), "Achats de marchandises");
    EXPECT_EQ(entry.getMouvements()[1].getNumber(), "401");
    EXPECT_EQ(entry.getMouvements()[1].getType(), TAL_MVT_CREDIT);
    EXPECT_EQ(entry.getMouvements()[1].getValue(), "1000");
    EXPECT_EQ(entries(talFrameOf(reopened), "Achats").size(), 1u);
}

TEST_F(talVoucherDocumentTest, FindEntriesMovesThePeriodToolbar)
{
    talDocument* doc = open(makeDocument());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    const wxDateTime start(1, wxDateTime::Mar, 2024);
    const wxDateTime end(31, wxDateTime::Mar, 2024);

    talListeSaisieDlg dialog(frame, doc, false);
    ASSERT_EQ(dialog.getJournalChoice()->GetCount(), 3u);   // the SIG journal too
    ASSERT_TRUE(dialog.getJournalChoice()->SetStringSelection("Achats"));
    dialog.getStartDateCtrl()->SetValue(start);
    dialog.getDateCtrl()->SetValue(end);
    ASSERT_TRUE(dialog.Validate() && dialog.TransferDataFromWindow());
    dialog.afficher();

    EXPECT_EQ(talUserLastJrn, "Achats");
    EXPECT_TRUE(talUserStartDate.IsSameDate(start));
    EXPECT_TRUE(talUserLimitDate.IsSameDate(end));
    EXPECT_TRUE(frame->getCageControl()->getStartDateCtrl()->GetValue().IsSameDate(start));
    EXPECT_TRUE(frame->getCageControl()->getDateCtrl()->GetValue().IsSameDate(end));
    // The journal's page is the one shown, rebuilt for the period, its chart tree filled.
    auto* page = dynamic_cast<talJrn*>(frame->getRDavove()->retreiveOrAddJrn("Achats"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame->getCurrentPage(), page);
    EXPECT_EQ(shownEntries(page), std::vector<wxString>{"A1"});
    EXPECT_TRUE(page->getChartTree()->GetFirstItem().IsOk());
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << logText();

    // Another period leaves the entry of March out.
    talListeSaisieDlg again(frame, doc, false);
    again.getJournalChoice()->SetStringSelection("Achats");
    again.getStartDateCtrl()->SetValue(wxDateTime(1, wxDateTime::Apr, 2024));
    again.getDateCtrl()->SetValue(wxDateTime(30, wxDateTime::Apr, 2024));
    ASSERT_TRUE(again.TransferDataFromWindow());
    again.afficher();
    EXPECT_TRUE(shownEntries(page).empty());
}
