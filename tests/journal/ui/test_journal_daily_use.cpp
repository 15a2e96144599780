// A day in the journal pages, done through the display server as an accountant
// does it under a window manager: cell edits, « Actualiser », Suppr, copy and
// paste, « Mes saisies ».
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "core/talTranslate.h"
#include "core/ui/talDatePickerCtrl.h"
#include "document/talAccounting.h"
#include "document/talJournal.h"
#include "frame/talFixedCommands.h"
#include "frame/ui/talCageControl.h"
#include "document/talJrnData.h"
#include "journal/ui/talJournalCheckDialog.h"
#include "journal/ui/talJrnOnDemand.h"
#include "journal/ui/talListeSaisieDlg.h"
#include "reports/ui/talReportPage.h"
#include "core/ui/talSplitterWindow.h"
#include <wx/choice.h>
#include <wx/prntbase.h>
#include "talDialogAnswers.h"
#include "talDocumentWindows.h"
#include "talBookBytes.h"
#include "talGeneratedBook.h"
#include "talJournalHands.h"
#include "talWindowManager.h"

namespace {

class talJournalDailyUseTest : public talDocumentWindowsTest {
protected:
    // Under a window manager, as on the desktop.
    void SetUp() override
    {
        talDocumentWindowsTest::SetUp();
        windows = std::make_unique<talWindowManager>();
        ASSERT_TRUE(windows->running()) << "openbox est nécessaire (tools/install-deps.sh)";
    }
    void TearDown() override
    {
        windows.reset();
        talDocumentWindowsTest::TearDown();
    }
    // The bakery's book with more entries in its cash journal (two: « Caisse »
    // shows four entries), dated before « Achat de farine », which comes last.
    talFrame* openBook(const wxString& name, int added = 2)
    {
        const wxString path = tempDir() + "/" + name;
        EXPECT_TRUE(talWriteGeneratedBook(path, added));
        return openWindow(path);
    }
    // The book's window, 1600×1000 (null, the log saying why, when it does not open).
    talFrame* openWindow(const wxString& path)
    {
        document = open(path);
        EXPECT_NE(document, nullptr) << logText();
        talFrame* frame = talFrameOf(document);
        if (frame) {
            frame->SetSize(wxRect(0, 0, 1600, 1000));
            settle();
        }
        return frame;
    }
    static talJrn* pageNamed(talFrame* frame, const wxString& name)
    {
        for (talJournalPage* page : frame->getJournal(false)->getPages())
            if (page->getName() == name)
                return talJrnOnDemand::windowOf(page, true);
        return nullptr;
    }
    static void showPage(talFrame* frame, talJrn* page)
    {
        ASSERT_TRUE(frame->applyPeriod(wxDateTime(1, wxDateTime::Jan, 2024), wxDateTime(31, wxDateTime::Dec, 2024)));
        frame->selectPage(page, page->getName());
        page->goingToShow(page->getName());
        talRunFor(300);
    }
    // The cash journal shown (null without the window).
    static talJrn* cashPage(talFrame* frame)
    {
        talJrn* page = frame ? pageNamed(frame, "Caisse") : nullptr;
        if (page)
            showPage(frame, page);
        return page;
    }
    static talArticle* shownEntry(talJrn* page, const wxString& description)
    {
        talArticle* found = nullptr;
        for (talArticle* shown : page->getShownArticles())
            if (shown->getDescription() == description)
                found = shown;
        return found;
    }
    // A click on the entry's date row, then on its expander: its date row,
    // or null when the entry is not shown open.
    static talArticleID* openByHand(talJrn* page, talArticle* entry)
    {
        talArticleID* date = entry ? page->getModel().dateRowOf(entry) : nullptr;
        if (!date)
            return nullptr;
        talClickCell(page, date, 3);
        talClickCell(page, date, talArticleModel::COLUMN_EXPANDER);
        return date->isExpanded() ? date : nullptr;
    }
    // « Achat de farine » of the cash journal of a new book, opened by hand: its date row, or null.
    talArticleID* openFlourPurchase(const wxString& name, talFrame*& frame, talJrn*& page)
    {
        frame = openBook(name);
        page = cashPage(frame);
        return page ? openByHand(page, shownEntry(page, "Achat de farine")) : nullptr;
    }
    // The bakery's book, its text changed by edit first, in its window.
    talFrame* openBakery(const wxString& name, const std::function<void(std::string&)>& edit)
    {
        wxFFile in(talTestDataPath("frame/boulangerie.xml"), "rb");
        std::string text(static_cast<std::size_t>(in.IsOpened() ? in.Length() : 0), '\0');
        EXPECT_EQ(in.Read(text.data(), text.size()), text.size());
        edit(text);
        const wxString path = tempDir() + "/" + name;
        EXPECT_TRUE(talWriteTalxBytes(text, path));
        return openWindow(path);
    }
    // Replaces the only place of a text in a book's text.
    static void replaceOnce(std::string& text, const std::string& from, const std::string& to)
    {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    // The page shown for the year, the keyboard on its first row.
    static void showForYear(talFrame* frame, talJrn* page, int year, const wxDateTime& from = wxDateTime())
    {
        ASSERT_TRUE(frame->applyPeriod(from.IsValid() ? from : wxDateTime(1, wxDateTime::Jan, year),
                                       wxDateTime(31, wxDateTime::Dec, year)));
        frame->selectPage(page, page->getName());
        page->goingToShow(page->getName());
        talRunFor(300);
        ASSERT_FALSE(page->getModel().getDateItems().empty());
        ASSERT_TRUE(talClickCell(page, page->getModel().getDateItems().front().get(), 3));
    }
    // Ctrl+S, then the window closed: the book as the file now holds it.
    void saveByKeyAndClose(talFrame* frame)
    {
        talTypeKey('S', wxMOD_CONTROL);
        settle();
        EXPECT_FALSE(document->IsModified()) << logText();
        frame->Close();
        settle();
        EXPECT_TRUE(liveFrames().empty());
    }
    // What « Contrôler le journal » says first on the page shown.
    static wxString checkSummary(talFrame* frame)
    {
        wxString summary;
        talDialogAnswers answers([&summary](wxDialog* dialog) {
            if (auto* check = dynamic_cast<talJournalCheckDialog*>(dialog))
                summary = check->getSummary()->GetLabel();
            return wxID_CANCEL;
        });
        EXPECT_TRUE(talClickRibbonButton(frame, "CHECK_JOURNAL"));
        settle();
        return summary;
    }
    // « Actualiser » on the period toolbar.
    static void refresh(talFrame* frame)
    {
        wxWindow* button = frame->getCageControl()->FindWindow(talIdRefresh);
        ASSERT_NE(button, nullptr);
        talClickButton(button);
        settle();
    }
    // The selection the page works on is the row the table selects.
    static void expectSelectionInStep(talJrn* page)
    {
        wxDataViewCtrl* table = page->getTable();
        EXPECT_EQ(page->getSelectedRow(), page->getArticleModel()->rowOf(table->GetSelection()));
        EXPECT_EQ(static_cast<long>(page->getArticleModel()->GetCount()), rowsShown(page));
        EXPECT_EQ(rowsInView(page), rowsShown(page));
    }
    // The rows the native view holds (a row it does not hold has no area).
    static long rowsInView(talJrn* page)
    {
        GtkTreeView* view = GTK_TREE_VIEW(page->getTable()->GtkGetTreeView());
        long rows = 0;
        for (;; ++rows) {
            GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<gint>(rows), -1);
            GdkRectangle area{};
            gtk_tree_view_get_cell_area(view, path, nullptr, &area);
            gtk_tree_path_free(path);
            if (area.height == 0)
                return rows;
        }
    }
    // The rows of the list as the page's rows count them.
    static long rowsShown(talJrn* page)
    {
        long rows = 0;
        for (const auto& date : page->getModel().getDateItems()) {
            ++rows;
            if (date->isExpanded())
                rows += static_cast<long>(page->getModel().getChildren(date.get()).size());
        }
        return rows;
    }

    talDocument* document = nullptr;
    std::unique_ptr<talWindowManager> windows;
};

// The last entry made unbalanced (by an amount typed over its debit, the
// « Déséquilibre » box validated; or by a line deleted from a pasted copy),
// « Actualiser », a click on another row, a click on that entry's date row,
// then Suppr: the entry goes, after its question, and the table, the rows and
// the selection stay in step. Whether the table could read its selection while
// the entry's rows left it depended on how the native view had arranged its
// rows, so each way is tried on cash journals of three and five entries.
TEST_F(talJournalDailyUseTest, SupprAfterRefreshDeletesAnUnbalancedEntry)
{
    struct Way {
        const char* name;
        // Makes an entry of the page unbalanced and gives it.
        std::function<talArticle*(talJrn*)> unbalance;
    };
    const Way ways[] = {
        {"debit typed over",
         [](talJrn* page) -> talArticle* {
             talArticle* entry = shownEntry(page, "Achat de farine");
             talArticleID* date = openByHand(page, entry);
             if (!date)
                 return nullptr;
             talArticleModelBase* debit = page->getModel().getChildren(date).front().get();
             talClickCell(page, debit, 4, true);
             talTypeKey('A', wxMOD_CONTROL);
             talTypeText("12000");
             talTypeKey(WXK_RETURN);
             settle();
             return entry;
         }},
        {"line of a pasted copy deleted",
         [](talJrn* page) -> talArticle* {
             talArticle* original = shownEntry(page, "Achat de farine");
             if (!original)
                 return nullptr;
             talClickCell(page, page->getModel().dateRowOf(original), 3);
             talTypeKey('C', wxMOD_CONTROL);
             talTypeKey('V', wxMOD_CONTROL);
             settle();
             // The copy comes last and open.
             talArticle* copy = nullptr;
             for (talArticle* shown : page->getShownArticles())
                 if (shown != original && shown->getDescription() == "Achat de farine")
                     copy = shown;
             if (!copy)
                 return nullptr;
             talArticleID* date = page->getModel().dateRowOf(copy);
             if (!date->isExpanded())
                 return nullptr;
             talClickCell(page, page->getModel().getChildren(date).front().get(), 3);
             talTypeKey(WXK_DELETE);
             settle();
             return copy->getMouvements().size() == 1 ? copy : nullptr;
         }},
    };
    for (const Way& way : ways) {
        for (const int added : {1, 3}) {
            SCOPED_TRACE(wxString::Format("%s, %d entries", way.name, added + 2).ToStdString());
            // The question before an entry goes is answered « Oui »; the
            // other boxes (the imbalance told) are validated by hand.
            talBoxesValidatedByHand boxes([](wxDialog* dialog) {
                auto* box = dynamic_cast<wxMessageDialog*>(dialog);
                return box && box->GetMessage().StartsWith("Supprimer") ? wxID_YES : wxID_NONE;
            });
            wxLogGui shownLog;
            wxLog* kept = wxLog::SetActiveTarget(&shownLog);
            const std::unique_ptr<wxLog, void (*)(wxLog*)> restore(kept, [](wxLog* log) { wxLog::SetActiveTarget(log); });
            talFrame* frame = openBook(wxString::Format("%s-%d.talx", wxString(way.name).BeforeFirst(' '), added), added);
            ASSERT_NE(frame, nullptr);
            talJrn* page = pageNamed(frame, "Caisse");
            ASSERT_NE(page, nullptr);
            showPage(frame, page);

            talArticle* entry = way.unbalance(page);
            ASSERT_NE(entry, nullptr);
            ASSERT_FALSE(entry->isBalanced());
            expectSelectionInStep(page);
            EXPECT_FALSE(boxes.validated.empty());

            // The rebuild keeps no empty entry at the end of a journal that does
            // not balance: the unbalanced entry's date row becomes the last row.
            ASSERT_FALSE(page->getShownArticles().back()->hasMouvement());
            refresh(frame);
            expectSelectionInStep(page);
            EXPECT_EQ(page->getShownArticles().back(), entry);
            talClickCell(page, page->getModel().getDateItems().front().get(), 3);
            ASSERT_TRUE(talClickCell(page, page->getModel().dateRowOf(entry), 3));
            ASSERT_EQ(page->getSelectedRow(), page->getModel().dateRowOf(entry));
            talTypeKey(WXK_DELETE);
            settle();

            EXPECT_TRUE(entry->isDeleted());
            EXPECT_EQ(page->getModel().dateRowOf(entry), nullptr);
            expectSelectionInStep(page);
            // The page goes on: another rebuild and a click.
            refresh(frame);
            expectSelectionInStep(page);
            talClickCell(page, page->getModel().getDateItems().front().get(), 3);
            expectSelectionInStep(page);

            document->Modify(false);
            talDocManager::closeAll(manager, true);
            settle();
        }
    }
}

// Suppr on one line of an open entry asks first: Entrée on the question
// (« Non », its default button) keeps the line, its account and its amount;
// « Oui » removes it.
TEST_F(talJournalDailyUseTest, SupprOnALineAsksAndEnterKeepsIt)
{
    talFrame* frame = nullptr;
    talJrn* page = nullptr;
    talArticleID* date = openFlourPurchase("line.talx", frame, page);
    ASSERT_NE(date, nullptr);
    talArticle* entry = date->getArticle();
    const std::size_t lines = entry->getMouvements().size();
    ASSERT_GE(lines, 2u);
    const talMouvement& first = entry->getMouvements()[0];
    const wxString account = first.number();
    const wxString amount = first.value();

    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Oui" : "Entrée");
        // The line kept stays selected (a click on it now would edit its label).
        talArticleModelBase* line = page->getModel().getChildren(date).front().get();
        if (!yes)
            ASSERT_TRUE(talClickCell(page, line, 3));
        ASSERT_EQ(page->getSelectedRow(), line);
        talBoxesValidatedByHand boxes([yes](wxDialog* dialog) {
            auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            return yes && box ? wxID_YES : wxID_NONE;
        });
        document->Modify(false);
        talTypeKey(WXK_DELETE);
        settle();
        if (!yes) {
            ASSERT_EQ(boxes.validated.size(), 1u);
            EXPECT_TRUE(boxes.validated[0].StartsWith("Supprimer la ligne ")) << boxes.validated[0];
            EXPECT_TRUE(boxes.validated[0].Contains(" du compte " + account + " de ")) << boxes.validated[0];
            ASSERT_EQ(entry->getMouvements().size(), lines);
            EXPECT_EQ(entry->getMouvements()[0].number(), account);
            EXPECT_EQ(entry->getMouvements()[0].value(), amount);
            EXPECT_FALSE(document->IsModified());
        } else {
            EXPECT_EQ(entry->getMouvements().size(), lines - 1);
            EXPECT_TRUE(document->IsModified());
        }
    }
    document->Modify(false);
}

// An amount double-clicked on a line already selected: its editor opens with
// the whole amount selected, so what is typed replaces it (the second click
// of the double click does not put the caret inside the number).
TEST_F(talJournalDailyUseTest, AnAmountDoubleClickedOnASelectedLineIsReplacedByWhatIsTyped)
{
    talFrame* frame = nullptr;
    talJrn* page = nullptr;
    talArticleID* date = openFlourPurchase("amount.talx", frame, page);
    ASSERT_NE(date, nullptr);

    // The debit line in its debit column, the credit line in its credit column.
    for (const unsigned column : {4u, 5u}) {
        SCOPED_TRACE(column);
        talMouvementID* line = nullptr;
        for (const auto& child : page->getModel().getChildren(date))
            if (talMouvementID* row = talAsLineRow(child.get());
                row && (row->getMouvement()->getType() == TAL_MVT_DEBIT) == (column == 4))
                line = row;
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(talClickCell(page, line, 3));
        ASSERT_EQ(page->getSelectedRow(), line);
        ASSERT_TRUE(talClickCell(page, line, column, true));
        talTypeText("300000");
        talTypeKey(WXK_RETURN);
        settle();
        EXPECT_EQ(line->getMouvement()->value().ToStdString(), "300000");
    }
    document->Modify(false);
}

// Every journal of the book opened through « Mes saisies » in a window of
// 1280×800: the date, the accounts, the label and both amounts lie inside
// the table's visible area, without a click or a move of the mouse.
TEST_F(talJournalDailyUseTest, EveryJournalOpenedThroughMesSaisiesShowsItsAmounts)
{
    talFrame* frame = openBook("mes-saisies.talx");
    ASSERT_NE(frame, nullptr);
    frame->Maximize(false);
    frame->SetSize(wxRect(0, 0, 1280, 800));
    talRunFor(500);
    wxArrayString journals;
    for (talJournalPage* page : frame->getJournal(false)->getPages())
        journals.Add(page->getName());
    ASSERT_GE(journals.size(), 3u);
    for (const wxString& journal : journals) {
        SCOPED_TRACE(journal);
        talDialogAnswers answers([&](wxDialog* dialog) {
            auto* find = dynamic_cast<talListeSaisieDlg*>(dialog);
            if (!find)
                return wxID_CANCEL;
            find->getJournalChoice()->SetStringSelection(journal);
            return find->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
        });
        ASSERT_TRUE(talClickRibbonButton(frame, "MES_SAISIES"));
        settle();
        auto* page = dynamic_cast<talJrn*>(frame->getCurrentPage());
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->getName(), journal);
        ASSERT_TRUE(page->getTable()->IsShownOnScreen());
        // What the native view shows once it is laid out at its size: its
        // visible width and each column's place.
        GtkTreeView* view = GTK_TREE_VIEW(page->getTable()->GtkGetTreeView());
        const int amount = page->getTable()->GetTextExtent(wxString::FromUTF8("1 000 000,00")).GetWidth();
        struct Place {
            unsigned model;
            int left, width;
        };
        GdkRectangle visible{};
        std::vector<Place> places;
        const auto columnsFit = [&] {
            gtk_tree_view_get_visible_rect(view, &visible);
            places.clear();
            bool fit = visible.width > 0;
            for (unsigned model : {0u, 1u, 3u, 4u, 5u}) {
                wxDataViewColumn* column = talTableColumn(page->getTable(), model);
                if (!column)
                    return false;
                GtkTreeViewColumn* native = GTK_TREE_VIEW_COLUMN(column->GetGtkHandle());
                places.push_back({model, gtk_tree_view_column_get_x_offset(native), gtk_tree_view_column_get_width(native)});
                const Place& place = places.back();
                fit = fit && place.left + place.width <= visible.x + visible.width && place.left >= visible.x
                      && (model < 4 || place.width >= amount);
            }
            return fit;
        };
        talRunUntil(columnsFit);
        ASSERT_EQ(places.size(), 5u) << "a column of the entries is missing";
        ASSERT_GT(visible.width, 0);
        for (const Place& place : places) {
            EXPECT_LE(place.left + place.width, visible.x + visible.width) << "column " << place.model;
            EXPECT_GE(place.left, visible.x) << "column " << place.model;
            if (place.model >= 4) {
                EXPECT_GE(place.width, amount) << "column " << place.model;
            }
        }
    }
}

// The print preview of a journal page closed with its title bar's ×: the
// keyboard is back on the entries, and ↓ moves in the table instead of
// turning the page to its print view.
TEST_F(talJournalDailyUseTest, ThePreviewClosedByItsTitleBarGivesTheKeyboardToTheEntries)
{
    talFrame* frame = openBook("preview.talx");
    talJrn* page = cashPage(frame);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(talClickCell(page, page->getModel().getDateItems().front().get(), 3));

    ASSERT_TRUE(talClickRibbonButton(frame, "PRINT_PREVIEW"));
    wxPreviewFrame* preview = nullptr;
    ASSERT_TRUE(talRunUntil([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* shown = dynamic_cast<wxPreviewFrame*>(window); shown && shown->IsShownOnScreen())
                preview = shown;
        return preview != nullptr;
    }));
    talRunFor(500);
    ASSERT_TRUE(talWindowManager::clickCloseButton(preview));
    ASSERT_TRUE(talRunUntil([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<wxPreviewFrame*>(window))
                return false;
        return true;
    }));
    settle();
    // The keyboard comes back through the window manager: waited for.
    const auto onTheEntries = [&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == page->getTable() || page->getTable()->IsDescendant(focus));
    };
    talRunUntil(onTheEntries);

    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == page->getTable() || page->getTable()->IsDescendant(focus)) << focus->GetClassInfo()->GetClassName();
    talTypeKey(WXK_DOWN);
    settle();
    EXPECT_EQ(page->GetSelection(), 0);   // still « Édition »
    EXPECT_EQ(page->getSelectedRow(), page->getModel().getDateItems()[1].get());
}

// Suppr through the key: on a line, the line goes after its question and its
// entry shows unbalanced at once; on an entry's date row, « Supprimer
// l'écriture … du … ? » is asked first, « Non » keeping it; with nothing
// selected, nothing happens and nothing is said.
TEST_F(talJournalDailyUseTest, SupprAsksBeforeAnEntryAndMarksALineAtOnce)
{
    talFrame* frame = openBook("suppr.talx");
    talJrn* page = cashPage(frame);
    ASSERT_NE(page, nullptr);
    talArticle* sale = shownEntry(page, "Vente du jour");
    talArticle* purchase = shownEntry(page, "Achat de farine");
    ASSERT_TRUE(sale && purchase);

    // A line of the open purchase.
    talArticleID* date = openByHand(page, purchase);
    ASSERT_NE(date, nullptr);
    talClickCell(page, page->getModel().getChildren(date).front().get(), 3);
    talDialogAnswers lineAsked([](wxDialog*) { return wxID_YES; });
    talTypeKey(WXK_DELETE);
    settle();
    ASSERT_EQ(lineAsked.seen.size(), 1u);
    EXPECT_TRUE(lineAsked.seen[0].message.StartsWith("Supprimer la ligne ")) << lineAsked.seen[0].message;
    ASSERT_EQ(purchase->getMouvements().size(), 1u);
    EXPECT_TRUE(page->getModel().isRed(date));
    for (const auto& child : page->getModel().getChildren(date))
        EXPECT_TRUE(page->getModel().isRed(child.get()));
    EXPECT_TRUE(log().contains(wxString::FromUTF8("Déséquilibre au"))) << logText();
    expectSelectionInStep(page);

    // The sale's date row: asked, « Non » keeps it, « Oui » deletes it.
    for (const int answer : {wxID_NO, wxID_YES}) {
        talClickCell(page, page->getModel().getDateItems().front().get(), 3);
        ASSERT_TRUE(talClickCell(page, page->getModel().dateRowOf(sale), 3));
        talDialogAnswers asked([answer](wxDialog*) { return answer; });
        talTypeKey(WXK_DELETE);
        settle();
        ASSERT_EQ(asked.seen.size(), 1u);
        EXPECT_EQ(asked.seen[0].message, wxString::FromUTF8("Supprimer l'écriture P1 Vente du jour du 02/03/2024 ?"));
        EXPECT_EQ(sale->isDeleted(), answer == wxID_YES);
        expectSelectionInStep(page);
    }

    // Nothing selected.
    page->getTable()->UnselectAll();
    wxDataViewEvent unselected(wxEVT_DATAVIEW_SELECTION_CHANGED, page->getTable(), wxDataViewItem());
    page->getTable()->ProcessWindowEvent(unselected);
    ASSERT_EQ(page->getSelectedRow(), nullptr);
    const std::size_t shown = page->getShownArticles().size();
    log().clear();
    talDialogAnswers nothing([](wxDialog*) { return wxID_YES; });
    talPressKey(page->getTable(), WXK_DELETE);
    settle();
    EXPECT_EQ(nothing.asked, 0);
    EXPECT_TRUE(log().empty()) << logText();
    EXPECT_EQ(page->getShownArticles().size(), shown);
    document->Modify(false);
}

}  // namespace

// The window tells the present state: the status bar's « not balanced » comes
// with an amount typed that unbalances an entry and goes when the amount typed
// next balances it again, and says nothing on the trial balance of balanced
// entries; the title shows a command's label only while it runs, then names
// the page shown.
TEST_F(talJournalDailyUseTest, TheStatusBarAndTheTitleTellThePresentState)
{
    talFrame* frame = nullptr;
    talJrn* page = nullptr;
    talArticleID* date = openFlourPurchase("present.talx", frame, page);
    ASSERT_NE(date, nullptr);
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetStatusText(0), "");

    talBoxesValidatedByHand boxes;
    talMouvementID* debit = nullptr;
    for (const auto& child : page->getModel().getChildren(date))
        if (talMouvementID* row = talAsLineRow(child.get()); row && row->getMouvement()->getType() == TAL_MVT_DEBIT)
            debit = row;
    ASSERT_NE(debit, nullptr);
    const wxString amount = debit->getMouvement()->value();
    const auto typeDebit = [&](const wxString& typed) {
        ASSERT_TRUE(talClickCell(page, debit, 3));
        ASSERT_TRUE(talClickCell(page, debit, 4, true));
        talTypeText(typed);
        talTypeKey(WXK_RETURN);
        settle();
        talRunFor(100);
    };
    typeDebit("300000");
    ASSERT_FALSE(debit->getArticle()->isBalanced());
    EXPECT_EQ(status->GetStatusText(0), talXTranslate("Accounts are not balanced"));
    typeDebit(amount);
    ASSERT_TRUE(debit->getArticle()->isBalanced());
    EXPECT_EQ(status->GetStatusText(0), "");
    EXPECT_TRUE(frame->GetTitle().EndsWith(" | Caisse")) << frame->GetTitle();

    // « Balance » from the ribbon, then « Enregistrer ».
    talReportPage* balance = frame->getReportPage(talReportPageKind::balance);
    ASSERT_NE(balance, nullptr);
    const int saveId = talCommandId(frame, "SAVE");
    ASSERT_TRUE(talLoadWith(balance->getWebView(), [&] { EXPECT_TRUE(talClickRibbonButton(frame, "VIEW_BAL")); }));
    const wxString balanceTitle = frame->GetTitle();
    EXPECT_TRUE(balanceTitle.EndsWith(" | " + talSIdLookup(frame->getLabelMap(), talCommandId(frame, "VIEW_BAL"))))
        << balanceTitle;
    talRunFor(200);
    EXPECT_EQ(status->GetStatusText(0), "");
    EXPECT_EQ(status->GetStatusText(1), "");
    ASSERT_TRUE(talClickRibbonButton(frame, "SAVE"));
    settle();
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(frame->GetTitle(), balanceTitle);
    EXPECT_FALSE(frame->GetTitle().EndsWith(" | " + talSIdLookup(frame->getLabelMap(), saveId))) << frame->GetTitle();
}

// « Couper » (Ctrl+X) keeps the entry in its journal until it is pasted. A
// paste whose date question is answered by Entrée (« Non ») leaves it where
// it was, as Ctrl+S writes it and the book opens again; a paste accepted
// moves it, so the book holds it once, in the journal it was pasted in.
TEST_F(talJournalDailyUseTest, ACutEntryStaysInItsJournalUntilItIsPasted)
{
    const wxString path = tempDir() + "/cut.talx";
    ASSERT_TRUE(talWriteGeneratedBook(path, 2));
    // The journals in which the file holds « Achat de farine ».
    const auto storedIn = [&path] {
        talFileFormat stored;
        EXPECT_TRUE(stored.openFile(path));
        std::vector<wxString> journals;
        for (const auto& journal : stored.getJournals())
            for (const auto& entry : journal->getArticles())
                if (entry->getDescription() == "Achat de farine" && talJrnData::isWritten(*entry))
                    journals.push_back(journal->getName());
        return journals;
    };
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "Oui" : "Entrée");
        talFrame* frame = openWindow(path);
        ASSERT_NE(frame, nullptr);
        talJrn* cash = cashPage(frame);
        ASSERT_NE(cash, nullptr);
        talArticle* flour = shownEntry(cash, "Achat de farine");
        ASSERT_NE(flour, nullptr);
        ASSERT_TRUE(talClickCell(cash, cash->getModel().dateRowOf(flour), 3));
        talTypeKey('X', wxMOD_CONTROL);
        settle();
        EXPECT_FALSE(flour->isDeleted());
        EXPECT_NE(cash->getModel().dateRowOf(flour), nullptr);

        // « Banque » from April does not show 04/03/2024: the date is asked.
        talJrn* bank = pageNamed(frame, "Banque");
        ASSERT_NE(bank, nullptr);
        showForYear(frame, bank, 2024, wxDateTime(1, wxDateTime::Apr, 2024));
        talBoxesValidatedByHand boxes([accepted](wxDialog* dialog) {
            return accepted && dynamic_cast<wxMessageDialog*>(dialog) ? wxID_YES : wxID_NONE;
        });
        talTypeKey('V', wxMOD_CONTROL);
        settle();
        if (!accepted) {
            ASSERT_EQ(boxes.validated.size(), 1u);
            EXPECT_TRUE(boxes.validated[0].StartsWith(
                wxString::FromUTF8("L'écriture coupée est datée du 04/03/2024, que cette page ne montre pas")))
                << boxes.validated[0];
            EXPECT_TRUE(boxes.validated[0].EndsWith(
                wxString::FromUTF8("« Non » la laisse où elle est, dans le journal « Caisse ».")))
                << boxes.validated[0];
        }
        saveByKeyAndClose(frame);
        EXPECT_EQ(storedIn(), std::vector<wxString>(1, accepted ? "Banque" : "Caisse"));
    }
}

// « Effacer les SIG » while 2025 is worked on writes the closing of 2024 again:
// Ctrl+S, and the book opens again on 2025.
TEST_F(talJournalDailyUseTest, EffacerLesSigKeepsTheYearWorkedOn)
{
    talFrame* frame = openBakery("clear-sig.talx", [](std::string& text) {
        replaceOnce(text, "      </journal_auxiliaire>\n      <journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"Banque\"",
                    "        <article code=\"P3\" libelle=\"Vente de 2025\" lettrage=\"\" deleted=\"false\" "
                    "recordDate=\"2025-02-10 00:00:00:000\" valueDate=\"2025-02-10 00:00:00:000\" validated=\"true\" "
                    "expanded=\"false\"><mouvement label=\"Vente\" reference=\"\" lettrage=\"\" echeance=\"\" "
                    "type=\"debit\" number=\"57\" deleted=\"false\" value=\"900\"/><mouvement label=\"Vente\" "
                    "reference=\"\" lettrage=\"\" echeance=\"\" type=\"credit\" number=\"70\" deleted=\"false\" "
                    "value=\"900\"/></article>\n"
                    "      </journal_auxiliaire>\n      <journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"Banque\"");
    });
    ASSERT_NE(frame, nullptr);
    talJrn* cash = pageNamed(frame, "Caisse");
    ASSERT_NE(cash, nullptr);
    showForYear(frame, cash, 2025);
    {
        talBoxesValidatedByHand boxes;
        ASSERT_TRUE(talClickRibbonButton(frame, "CLEAR_SIG"));
        settle();
        ASSERT_EQ(boxes.validated.size(), 1u);   // what was erased and written, told
        EXPECT_EQ(boxes.validated[0], "Effacer les SIG");
    }
    ASSERT_TRUE(document->IsModified());
    ASSERT_TRUE(talClickCell(cash, cash->getModel().getDateItems().front().get(), 3));
    const wxString path = document->GetFilename();
    saveByKeyAndClose(frame);

    frame = openWindow(path);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(talUserLimitDate.GetYear(), 2025);
    EXPECT_TRUE(frame->getCageControl()->getDateCtrl()->GetValue().IsSameDate(wxDateTime(31, wxDateTime::Dec, 2025)));
}

// On the page, the account of a line typed over (601 to 602): the line whose
// label was the title of 601 takes that of 602. The closing entries written
// before no longer match the journals: « Contrôler le journal » names the
// year to write again, and says nothing once they are written again.
TEST_F(talJournalDailyUseTest, AnAccountTypedOverTakesItsTitleAndStaleClosingsAreSaid)
{
    talFrame* frame = openBakery("retitle.talx", [](std::string& text) {
        replaceOnce(text, "<compt num=\"60\" nom=\"Achats\"/>",
                    "<compt num=\"60\" nom=\"Achats\"><compt num=\"601\" nom=\"Achats de farine\"/>"
                    "<compt num=\"602\" nom=\"Achats d'emballages\"/></compt>");
        replaceOnce(text, "label=\"Farine\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"debit\" number=\"60\"",
                    "label=\"Achats de farine\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"debit\" number=\"601\"");
    });
    ASSERT_NE(frame, nullptr);
    talJrn* cash = cashPage(frame);
    ASSERT_NE(cash, nullptr);
    const auto writeClosings = [&] {
        talBoxesValidatedByHand boxes;
        ASSERT_TRUE(talClickRibbonButton(frame, "WRITE_SIG"));
        settle();
        showForYear(frame, cash, 2024);
    };
    writeClosings();
    ASSERT_FALSE(frame->getRDavove()->getSigJrn()->getData().getArticles().empty());
    EXPECT_FALSE(checkSummary(frame).Contains("SIG")) << checkSummary(frame);

    talArticleID* date = openByHand(cash, shownEntry(cash, "Achat de farine"));
    ASSERT_NE(date, nullptr);
    talMouvementID* debit = nullptr;
    for (const auto& child : cash->getModel().getChildren(date))
        if (talMouvementID* row = talAsLineRow(child.get()); row && row->getMouvement()->getType() == TAL_MVT_DEBIT)
            debit = row;
    ASSERT_NE(debit, nullptr);
    const talMouvement* line = debit->getMouvement();
    ASSERT_TRUE(talClickCell(cash, debit, 3));
    ASSERT_TRUE(talClickCell(cash, debit, 0, true));
    talTypeKey('A', wxMOD_CONTROL);
    talTypeText("602");
    talTypeKey(WXK_RETURN);
    settle();
    ASSERT_EQ(line->number(), "602");
    EXPECT_EQ(line->label(), "Achats d'emballages");

    const wxString said = checkSummary(frame);
    EXPECT_TRUE(said.Contains(wxString::FromUTF8("Les écritures de clôture des SIG de 2024 ne correspondent plus aux journaux")))
        << said;
    writeClosings();
    EXPECT_FALSE(checkSummary(frame).Contains("SIG")) << checkSummary(frame);
    document->Modify(false);
}

// « Mes saisies » › Achats, a click on the date row of FA-001, « Contre-passer »
// on the ribbon: its reversal, without a question. Pressed again, on that
// entry or on its reversal, the ribbon's « Contre-passer » asks first, naming
// the reversal and its date, or the entry the reversal cancels; Entrée
// (« Non ») adds nothing and leaves the book unchanged.
TEST_F(talJournalDailyUseTest, ContrePasserAsksBeforeReversingAnEntryAgain)
{
    updateTranslations();
    talFrame* frame = openBakery("achats.talx", [](std::string& text) {
        replaceOnce(text,
                    "<journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"Journal des Soldes "
                    "Significatifs de Gestion\"",
                    "<journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"Achats\" special_type=\"\">"
                    "<article code=\"FA-001\" libelle=\"Achat de marchandises\" lettrage=\"\" deleted=\"false\" "
                    "recordDate=\"2024-03-10 00:00:00:000\" valueDate=\"2024-03-10 00:00:00:000\" "
                    "validated=\"true\" expanded=\"false\">"
                    "<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"debit\" number=\"60\" "
                    "deleted=\"false\" value=\"500000\"/>"
                    "<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"credit\" number=\"52\" "
                    "deleted=\"false\" value=\"500000\"/></article></journal_auxiliaire>\n"
                    "<journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"Journal des Soldes "
                    "Significatifs de Gestion\"");
    });
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->applyPeriod(wxDateTime(1, wxDateTime::Jan, 2024), wxDateTime(31, wxDateTime::Dec, 2024)));
    {
        talDialogAnswers answers([](wxDialog* dialog) {
            auto* find = dynamic_cast<talListeSaisieDlg*>(dialog);
            if (!find)
                return wxID_CANCEL;
            find->getJournalChoice()->SetStringSelection("Achats");
            return find->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
        });
        ASSERT_TRUE(talClickRibbonButton(frame, "MES_SAISIES"));
        settle();
    }
    auto* page = dynamic_cast<talJrn*>(frame->getCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getName(), "Achats");
    talArticle* entry = shownEntry(page, "Achat de marchandises");
    ASSERT_NE(entry, nullptr);
    const talArticleObjContainer& entries = page->getData().getArticles();
    const auto reversals = [&] {
        std::size_t count = 0;
        for (const auto& stored : entries)
            count += !stored->isDeleted() && stored->getDescription() == "Annulation : FA-001" ? 1 : 0;
        return count;
    };

    // Each message box answered as Entrée answers it: its default button.
    struct Asked {
        wxString message;
        bool noByDefault;
    };
    std::vector<Asked> asked;
    talDialogAnswers enter([&](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box)
            return wxID_CANCEL;
        const bool noByDefault = (box->GetMessageDialogStyle() & wxNO_DEFAULT) != 0;
        asked.push_back({box->GetMessage(), noByDefault});
        return noByDefault ? wxID_NO : wxID_YES;
    });
    ASSERT_TRUE(talClickCell(page, page->getModel().dateRowOf(entry), 3));
    ASSERT_TRUE(talClickRibbonButton(frame, "CTRE_PASS"));
    settle();
    EXPECT_TRUE(asked.empty());
    ASSERT_EQ(reversals(), 1u);
    document->Modify(false);

    // Pressed again at once, then on FA-001's row, then on its reversal's row.
    talArticle* reversal = shownEntry(page, "Annulation : FA-001");
    ASSERT_NE(reversal, nullptr);
    const std::size_t stored = entries.size();
    const std::vector<std::function<void()>> presses = {
        [] {},
        [&] { ASSERT_TRUE(talClickCell(page, page->getModel().dateRowOf(entry), 3)); },
        [&] { ASSERT_TRUE(talClickCell(page, page->getModel().dateRowOf(reversal), 3)); },
    };
    for (std::size_t press = 0; press < presses.size(); ++press) {
        SCOPED_TRACE(press);
        asked.clear();
        presses[press]();
        ASSERT_TRUE(talClickRibbonButton(frame, "CTRE_PASS"));
        settle();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].noByDefault);
        EXPECT_TRUE(asked[0].message.Contains(wxString::FromUTF8("Annulation : FA-001 du 10/03/2024")))
            << asked[0].message;
        EXPECT_EQ(reversals(), 1u);
        EXPECT_EQ(entries.size(), stored);
        EXPECT_FALSE(document->IsModified());
    }
    EXPECT_TRUE(asked[0].message.Contains(wxString::FromUTF8("FA-001 Achat de marchandises du 10/03/2024")))
        << asked[0].message;
}
