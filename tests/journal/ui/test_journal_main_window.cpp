// Journal pages in the assembled main window: the journal list's pages are
// journal page windows; typing an entry from the chart tree marks the document
// modified and the entry survives saving and reopening; the reversal command;
// deleting through the Suppr key and the ribbon.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "document/talAccounting.h"
#include "document/talJournal.h"
#include "journal/ui/talDebitOrCreditDialog.h"
#include "talDocumentWindows.h"
#include "talJournalUiKit.h"

namespace {

class talJournalMainWindowTest : public talDocumentWindowsTest {
protected:
    talJrn* pageNamed(talFrame* frame, const wxString& name)
    {
        for (talJournalPage* page : frame->getJournal(false)->getPages())
            if (page->getName() == name)
                return dynamic_cast<talJrn*>(page);
        return nullptr;
    }
    void showPage(talFrame* frame, talJrn* page)
    {
        frame->setUserStartDate(wxDateTime(1, wxDateTime::Jan, 2024));
        frame->setUserLimitDate(wxDateTime(31, wxDateTime::Dec, 2024));
        frame->selectPage(page, page->getName());
        page->goingToShow(page->getName());
    }
};

TEST_F(talJournalMainWindowTest, AnEntryTypedFromTheChartTreeIsKept)
{
    const wxString path = copyFixture();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = liveFrames()[0];
    talJrn* page = pageNamed(frame, "Banque");
    ASSERT_NE(page, nullptr);
    showPage(frame, page);
    EXPECT_TRUE(page->IsShownOnScreen());

    // The fresh empty entry that ends the page, ready for typing.
    const auto& dates = page->getModel().getDateItems();
    ASSERT_FALSE(dates.empty());
    talArticle* entry = static_cast<talArticleID*>(dates.back().get())->getArticle();
    ASSERT_FALSE(entry->hasMouvement());
    entry->setDescription("Frais bancaires");
    talClickRow(page, page->getModel().dateRowOf(entry));

    talDialogAnswers answers([](wxDialog* dialog) {
        auto* amount = dynamic_cast<talDebitOrCreditDialog*>(dialog);
        if (!amount)
            return wxID_CANCEL;
        if (amount->getCreditVal().empty())
            amount->getDebitField()->SetValue("2500");
        return wxID_OK;
    });
    wxTreeListCtrl* tree = page->getChartTree();
    talActivateAccount(tree, talFindAccountItem(tree, "60"));
    talClickRow(page, page->getModel().dateRowOf(entry));
    talActivateAccount(tree, talFindAccountItem(tree, "52"));
    settle();
    EXPECT_EQ(answers.asked, 2);
    ASSERT_EQ(entry->getMouvements().size(), 2u);
    EXPECT_DOUBLE_EQ(entry->getSolde(), 0.0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "");

    // The reversal command of the window, on the entry selected.
    talClickRow(page, page->getModel().dateRowOf(entry));
    frame->journalPageCommand(talJournalPageOp::contrePasser);
    bool reversed = false;
    for (talArticle* a : page->getShownArticles())
        reversed = reversed || a->getDescription() == "Annulation : ";
    EXPECT_TRUE(reversed);

    ASSERT_TRUE(doc->Save()) << logText();
    talFileFormat reopened;
    ASSERT_TRUE(reopened.openFile(path));
    int kept = 0;
    for (const auto& journal : reopened.getJournals())
        for (const auto& a : journal->getArticles())
            if (a->getDescription() == "Frais bancaires" && a->getMouvements().size() == 2)
                ++kept;
    EXPECT_EQ(kept, 1);
}

// The Suppr key and the ribbon's "Delete" on a selected line or entry of the page
// shown: the row goes, the selection follows the table, nothing is left pointing
// at what was deleted (the sanitizers watch), and the document is marked modified.
TEST_F(talJournalMainWindowTest, SupprAndTheDeleteButtonRemoveTheSelectedLineOrEntry)
{
    struct Case {
        const char* name;
        bool line;       // a line row selected, else the entry's date row
        bool byKey;      // the accelerator of Suppr, else the ribbon's button
    };
    for (const Case& c : {Case{"line, Suppr", true, true}, Case{"entry, Suppr", false, true},
                          Case{"line, ribbon", true, false}, Case{"entry, ribbon", false, false}}) {
        SCOPED_TRACE(c.name);
        talDocument* doc = open(copyFixture("boulangerie.talx", wxString(c.name).BeforeFirst(',') + ".talx"));
        ASSERT_NE(doc, nullptr) << logText();
        talFrame* frame = talFrameOf(doc);
        talJrn* page = pageNamed(frame, "Caisse");
        ASSERT_NE(page, nullptr);
        showPage(frame, page);
        talArticle* entry = nullptr;
        for (talArticle* shown : page->getShownArticles())
            if (shown->getDescription() == "Vente du jour")
                entry = shown;
        ASSERT_NE(entry, nullptr);
        talArticleID* date = page->getModel().dateRowOf(entry);
        talArticleModelBase* target = date;
        if (c.line) {
            talClickRow(page, date);
            page->getArticleModel()->toggle(page->getArticleModel()->itemOf(date));
            ASSERT_TRUE(date->isExpanded());
            target = page->getModel().getChildren(date).front().get();
            ASSERT_TRUE(target->isMouvementLine());
        }
        talClickRow(page, target);
        ASSERT_EQ(talCurrentArticle, entry);
        const std::size_t lines = entry->getMouvements().size();
        doc->Modify(false);

        if (c.byKey)
            talPressKey(page->getTable(), WXK_DELETE);
        else
            ASSERT_TRUE(talClickRibbonButton(frame, "DELETE"));
        settle();

        if (c.line) {
            EXPECT_EQ(entry->getMouvements().size(), lines - 1);
            EXPECT_FALSE(entry->isDeleted());
        } else {
            EXPECT_EQ(page->getModel().dateRowOf(entry), nullptr);
        }
        EXPECT_TRUE(doc->IsModified());
        // The selection is what the table shows now, or nothing.
        const wxDataViewItem selected = page->getTable()->GetSelection();
        talArticleModelBase* row = page->getArticleModel()->rowOf(selected);
        EXPECT_EQ(page->getSelectedRow(), row);
        // The page goes on: a rebuild and another deletion through the key.
        page->init(wxString());
        talClickRow(page, page->getModel().getDateItems().front().get());
        talPressKey(page->getTable(), WXK_DELETE);
        settle();
        doc->Modify(false);
        talDocManager::closeAll(manager, true);
        settle();
    }
}

}  // namespace
