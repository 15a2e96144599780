// Journal pages in the assembled main window: the journal list's pages are
// journal page windows; the journal shown after opening names itself and the
// piece selected, and the voucher form opens from the ribbon in French (both
// kept as pictures: screenshots/main-window-journal.png, voucher-form-fr.png);
// typing an entry from the chart tree marks the document modified and the
// entry survives saving and reopening; the reversal command; deleting through
// the Suppr key and the ribbon.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/progdlg.h>
#include <wx/dir.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/talTranslate.h"
#include "document/talAccounting.h"
#include "document/talJournal.h"
#include "journal/ui/talJrnOnDemand.h"
#include "journal/ui/talDebitOrCreditDialog.h"
#include "journal/ui/talJrnView.h"
#include "journal/ui/talListeSaisieDlg.h"
#include "journal/ui/talSaisiePieceDlg.h"
#include "../talJournalTestKit.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talGeneratedBook.h"
#include "talJournalUiKit.h"
#include "talPdfText.h"
#include "talPrintToFile.h"
#include "talScreenshot.h"
#include "talWindowManager.h"

namespace {

class talJournalMainWindowTest : public talDocumentWindowsTest {
protected:
    talJrn* pageNamed(talFrame* frame, const wxString& name)
    {
        for (talJournalPage* page : frame->getJournal(false)->getPages())
            if (page->getName() == name)
                return talJrnOnDemand::windowOf(page, true);
        return nullptr;
    }
    void showPage(talFrame* frame, talJrn* page)
    {
        ASSERT_TRUE(frame->applyPeriod(wxDateTime(1, wxDateTime::Jan, 2024), wxDateTime(31, wxDateTime::Dec, 2024)));
        frame->selectPage(page, page->getName());
        page->goingToShow(page->getName());
    }
    // The fixture in French, its journal page shown on its entry table.
    talFrame* openOnTheEntryTable(talJrn*& page)
    {
        updateTranslations();
        talFrame* frame = openFrame(copyFixture());
        page = frame ? dynamic_cast<talJrn*>(frame->getCurrentPage()) : nullptr;
        if (page)
            page->SetSelection(0);
        settle();
        return frame;
    }
};

TEST_F(talJournalMainWindowTest, TheJournalShownAfterOpeningAndTheVoucherFormInFrench)
{
    updateTranslations();   // the French texts, as the program shows them
    talFrame* frame = openFrame(copyFixture());
    ASSERT_NE(frame, nullptr);
    frame->SetSize(wxSize(1280, 800));
    settle();

    // The journal shown names itself, then the piece of the entry selected.
    auto* page = dynamic_cast<talJrn*>(frame->getCurrentPage());
    ASSERT_NE(page, nullptr) << "the page area is empty";
    const wxString journal = wxString::FromUTF8("Journal : ") + page->getName();
    EXPECT_EQ(page->getHeading(), journal);
    const talArticle* entry = nullptr;
    for (const talArticle* shown : page->getShownArticles())
        if (shown->hasMouvement() && !shown->getReference().empty()) {
            entry = shown;
            break;
        }
    ASSERT_NE(entry, nullptr);
    talClickRow(page, page->getModel().dateRowOf(entry));
    EXPECT_EQ(page->getHeading(), journal + wxString::FromUTF8("    Pièce n° ") + entry->getReference());
    talRunFor(300);
    const wxImage window = talCaptureWindow(frame);
    ASSERT_TRUE(window.IsOk());
    EXPECT_TRUE(talIsVaried(window));
    EXPECT_TRUE(talSaveScreenshot(window, "main-window-journal"));

    // "Saisir une pièce" on the ribbon: the voucher form, in French.
    wxString title;
    std::vector<wxString> texts;
    wxImage form;
    talDialogAnswers answers([&](wxDialog* dialog) {
        auto* voucher = dynamic_cast<talSaisiePieceDlg*>(dialog);
        if (!voucher)
            return wxID_CANCEL;
        title = voucher->GetTitle();
        wxGrid* grid = voucher->getGrid();
        for (int column = 0; column < grid->GetNumberCols(); ++column)
            texts.push_back(grid->GetColLabelValue(column));
        texts.push_back(voucher->getTotalDebitLabel()->GetLabel().Strip(wxString::both));
        texts.push_back(voucher->getTotalCreditLabel()->GetLabel().Strip(wxString::both));
        texts.push_back(voucher->getReferenceCtrl()->GetHint());
        voucher->SetSize(voucher->FromDIP(wxSize(1000, 560)));
        voucher->Show();
        talRunFor(500);
        form = talCaptureWindow(voucher);
        voucher->Hide();
        return wxID_CANCEL;
    });
    ASSERT_TRUE(talClickRibbonButton(frame, "SAISIR_PIECE"));
    EXPECT_EQ(title, wxString::FromUTF8("Nouvelle écriture"));
    // The texts as shown (a total's label goes on with its amount).
    for (const char* text : {"Comptes", "Libellés", "Débit", "Crédit", "Total débit", "Total crédit",
                             "Numéro de pièce"})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const wxString& shown) { return shown.StartsWith(wxString::FromUTF8(text)); }))
            << text << " in " << wxJoin(wxArrayString(texts.size(), texts.data()), '|');
    ASSERT_TRUE(form.IsOk());
    EXPECT_TRUE(talIsVaried(form));
    EXPECT_TRUE(talSaveScreenshot(form, "voucher-form-fr"));
}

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
        // Each field says which side it is, even holding the amount offered.
        wxWindow* box = amount->getDebitField()->GetParent();
        std::vector<wxString> labels;
        for (wxWindow* field : box->GetChildren()) {
            if (!dynamic_cast<wxTextCtrl*>(field))
                continue;
            wxString label;
            for (wxWindow* above : box->GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(above);
                    text && text->GetPosition().y < field->GetPosition().y
                    && std::abs(text->GetPosition().x - field->GetPosition().x) < 5)
                    label = text->GetLabel();
            labels.push_back(label);
        }
        EXPECT_EQ(labels, (std::vector<wxString>{"Debit", "Credit"}));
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
        // « Oui » to « Supprimer l'écriture … ? ».
        talDialogAnswers yes([](wxDialog*) { return wxID_YES; });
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
        const wxString piece = wxString::FromUTF8("Pièce n° ") + entry->getReference();
        ASSERT_TRUE(page->getHeading().Contains(piece));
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
            // The heading no longer names the deleted entry's piece.
            EXPECT_FALSE(page->getHeading().Contains(piece)) << page->getHeading();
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

// One press of Suppr, under a window manager that gives the main window the
// keyboard as the desktop does: one deletion, and no second one on whatever the
// table selects afterwards (no "No entry selected." either).
TEST_F(talJournalMainWindowTest, OnePressOfSupprDeletesOnce)
{
    talWindowManager windows;
    ASSERT_TRUE(windows.running()) << "openbox est nécessaire (tools/install-deps.sh)";
    for (const bool line : {true, false}) {
        SCOPED_TRACE(line ? "line" : "entry");
        talDocument* doc = open(copyFixture("boulangerie.talx", line ? "line.talx" : "entry.talx"));
        ASSERT_NE(doc, nullptr) << logText();
        talFrame* frame = talFrameOf(doc);
        talJrn* page = pageNamed(frame, "Caisse");
        ASSERT_NE(page, nullptr);
        showPage(frame, page);
        talRunFor(300);
        std::vector<talArticle*> entries;
        std::vector<std::size_t> lines;
        for (talArticle* shown : page->getShownArticles()) {
            entries.push_back(shown);
            lines.push_back(shown->getMouvements().size());
        }
        ASSERT_GE(entries.size(), 2u);
        talArticleID* date = page->getModel().dateRowOf(entries.front());
        talArticleModelBase* target = date;
        if (line) {
            talClickRow(page, date);
            page->getArticleModel()->toggle(page->getArticleModel()->itemOf(date));
            target = page->getModel().getChildren(date).front().get();
        }
        talClickRow(page, target);
        log().clear();

        talDialogAnswers yes([](wxDialog*) { return wxID_YES; });
        talPressKey(page->getTable(), WXK_DELETE);
        settle();

        // Asked about once; nothing is said but the imbalance the line leaves.
        EXPECT_EQ(yes.asked, 1);
        for (const wxString& text : log().texts())
            EXPECT_TRUE(line && text.StartsWith(wxString::FromUTF8("Déséquilibre au"))) << text;
        if (line) {
            EXPECT_EQ(entries.front()->getMouvements().size(), lines.front() - 1);
            EXPECT_FALSE(entries.front()->isDeleted());
        } else {
            EXPECT_TRUE(entries.front()->isDeleted());
        }
        for (std::size_t i = 1; i < entries.size(); ++i) {
            EXPECT_FALSE(entries[i]->isDeleted()) << i;
            EXPECT_EQ(entries[i]->getMouvements().size(), lines[i]) << i;
        }
        doc->Modify(false);
        talDocManager::closeAll(manager, true);
        settle();
    }
}

// On a 1920-pixel screen with the accounts panel shown, the journal page's
// columns fit in the table: the credit amounts are not cut off at its edge.
TEST_F(talJournalMainWindowTest, TheAmountColumnsStayInViewBesideTheAccountsPanel)
{
    talFrame* frame = openFrame(copyFixture());
    ASSERT_NE(frame, nullptr);
    frame->SetSize(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    talJrn* page = pageNamed(frame, "Caisse");
    ASSERT_NE(page, nullptr);
    showPage(frame, page);
    ASSERT_TRUE(page->getTable()->IsShownOnScreen());

    wxDataViewCtrl* table = page->getTable();
    // Wide enough for an amount of a billion with its decimals.
    const int amount = table->GetTextExtent(wxString::FromUTF8("1 000 000 000,00")).GetWidth();
    int right = 0;
    // The table laid out at the window's new size, which comes back from the
    // display server: waited for.
    talRunUntil(
        [&] {
            right = 0;
            bool wide = true;
            for (unsigned i = 0; i < table->GetColumnCount(); ++i) {
                right += table->GetColumn(i)->GetWidth();
                const unsigned model = table->GetColumn(i)->GetModelColumn();
                wide = wide && ((model != 4 && model != 5) || table->GetColumn(i)->GetWidth() >= amount);
            }
            return wide && table->GetClientSize().GetWidth() > 0 && right <= table->GetClientSize().GetWidth();
        });
    EXPECT_LE(right, table->GetClientSize().GetWidth());
    for (unsigned i = 0; i < table->GetColumnCount(); ++i) {
        const unsigned model = table->GetColumn(i)->GetModelColumn();
        if (model == 4 || model == 5) {
            EXPECT_GE(table->GetColumn(i)->GetWidth(), amount) << model;
        }
    }
}

// Imprimer on a journal page, answered in the print dialog with "Imprimer dans
// un fichier", from its "Édition" tab and from its "Aperçu" tab: the file holds
// the page's entries, their accounts and amounts.
TEST_F(talJournalMainWindowTest, PrintedToAFileThroughThePrintDialogAJournalPageHoldsItsEntries)
{
    talFrame* frame = openFrame(copyFixture());
    ASSERT_NE(frame, nullptr);
    auto* page = dynamic_cast<talJrn*>(frame->getCurrentPage());
    ASSERT_NE(page, nullptr);
    for (size_t tab : {0, 1}) {
        SCOPED_TRACE(tab);
        page->SetSelection(tab);
        settle();
        if (tab == 1) {   // the tab's web page, made when first shown
            ASSERT_NE(page->getJournalView(), nullptr);
            wxWebView* view = page->getJournalView()->getWebView();
            ASSERT_TRUE(talRunUntil([&] { return !view->IsBusy(); }));
            talRunFor(300);
        }
        const wxString path = tempDir() + wxString::Format("/journal-%zu.pdf", tab);
        talPrintToFile printer(path);
        ASSERT_TRUE(talClickRibbonButton(frame, "PRINT"));
        EXPECT_EQ(printer.answered(), 1);
        ASSERT_TRUE(talRunUntil([&] { return talPdfPageCount(path) > 0; }));
        talRunFor(300);
        const wxString text = talPdfText(path);
        for (const char* shown : {"Caisse", "Vente du jour", "Achat de farine", "57", "70", "60", "2500", "800"})
            EXPECT_TRUE(text.Contains(shown)) << shown << "\n" << text;
    }
}

// « Créer un PDF » on a journal page's entry table proposes the journal's name
// and writes the PDF of what
// « Imprimer » prints (no preview, no print dialog; its first page kept as
// screenshots/journal-pdf-page-1.png), leaves the page on its table, and
// « Imprimer » right after prints as usual; a file that cannot be written is
// said.
TEST_F(talJournalMainWindowTest, CreatePdfOnTheEntryTableWritesThePdf)
{
    talJrn* page = nullptr;
    talFrame* frame = openOnTheEntryTable(page);
    ASSERT_NE(page, nullptr);
    const auto closeOtherWindows = [frame] {
        int closed = 0;
        for (wxWindow* window : wxTopLevelWindows)
            if (window != frame && window->IsShown()) {
                window->Destroy();
                ++closed;
            }
        return closed;
    };
    const wxString path = tempDir() + "/journal.pdf";
    {
        talDialogScript dialogs;
        dialogs.files.push_back(wxArrayString(1, &path));
        dialogs.answers.push_back(wxID_NO);   // « Voulez-vous l'ouvrir ? »
        ASSERT_TRUE(talClickRibbonButton(frame, "PAGE_SETUP"));
        ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() >= 2; })) << logText();
        talRunFor(300);
        EXPECT_EQ(closeOtherWindows(), 0) << "a window stayed open (a print preview?)";
        ASSERT_EQ(dialogs.asked.size(), 2u);
        EXPECT_EQ(dialogs.asked[0].message, "Exporter en PDF");
        EXPECT_EQ(dialogs.asked[0].fileName, page->getName() + ".pdf");
        EXPECT_EQ(dialogs.asked[1].caption, wxString::FromUTF8("Sauvegarde terminée"));
        EXPECT_TRUE(dialogs.asked[1].message.Contains("journal.pdf")) << dialogs.asked[1].message;
    }
    EXPECT_EQ(page->GetSelection(), 0);
    EXPECT_GT(talPdfPageCount(path), 0);
    talKeepPdfPage(path, 1, "journal-pdf-page-1");
    const wxString text = talPdfText(path);
    for (const char* shown : {"Caisse", "Vente du jour", "Achat de farine", "57", "70", "60", "2500", "800"})
        EXPECT_TRUE(text.Contains(shown)) << shown << "\n" << text;

    // « Imprimer » right after: the program's print dialog, answered.
    {
        const wxString printed = tempDir() + "/printed.pdf";
        talPrintToFile printer(printed);
        ASSERT_TRUE(talClickRibbonButton(frame, "PRINT"));
        EXPECT_EQ(printer.answered(), 1);
        EXPECT_TRUE(talRunUntil([&] { return talPdfPageCount(printed) > 0; }));
    }

    // A folder that cannot be written: said, nothing else asked.
    {
        const wxString denied = "/proc/journal.pdf";
        talDialogScript dialogs;
        dialogs.files.push_back(wxArrayString(1, &denied));
        log().clear();
        ASSERT_TRUE(talClickRibbonButton(frame, "PAGE_SETUP"));
        const wxString failed = wxString::FromUTF8("La génération du fichier PDF a échoué.");
        EXPECT_TRUE(talRunUntil([&] { return log().has(failed, wxLOG_Error); })) << logText();
        talRunFor(300);
        EXPECT_EQ(closeOtherWindows(), 0);
        EXPECT_EQ(dialogs.asked.size(), 1u);   // the file dialog only
        EXPECT_FALSE(wxFileName::FileExists(denied));
    }
}

// « Créer un PDF » of a long journal on its table: the progress shows at once
// (the journal is laid out in one step that tells nothing until it ends), and
// « Annuler » — while the journal's text is made, or once its pages are drawn —
// says the PDF was cancelled, writes no file and keeps a file of that name the
// user had.
TEST_F(talJournalMainWindowTest, ALongJournalsPdfShowsItsProgressAtOnceAndAnnulerSaysItWasCancelled)
{
    const wxString book = tempDir() + "/long.talx";
    ASSERT_TRUE(talWriteGeneratedBook(book, 1500));
    talFrame* frame = openFrame(book);
    ASSERT_NE(frame, nullptr);
    auto* page = dynamic_cast<talJrn*>(frame->getCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->getShownArticles().size(), 1500u);
    page->SetSelection(0);
    settle();
    const struct {
        const char* when;        // what the progress says when « Annuler » is pressed
        const char* kept;        // a file of that name the user had, or null
    } cases[] = {
        {"", nullptr},       // as soon as it shows
        {"Page", nullptr},   // once the pages are drawn
        {"Page", "le PDF de l'an dernier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.when) + (c.kept ? " over a file" : ""));
        const wxString path = tempDir() + "/journal.pdf";
        wxRemoveFile(path);
        if (c.kept)
            wxFFile(path, "w").Write(c.kept);
        talDialogScript dialogs;
        dialogs.files.push_back(wxArrayString(1, &path));
        wxStopWatch watch;
        long shownAt = -1;
        wxString pressedOn;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* progress = dynamic_cast<wxGenericProgressDialog*>(window);
                if (!progress || !progress->IsShown())
                    continue;
                if (shownAt < 0)
                    shownAt = watch.Time();
                if (pressedOn.empty() && progress->GetMessage().StartsWith(c.when)) {
                    pressedOn = progress->GetMessage();
                    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                    progress->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(cancel);
                }
            }
        });
        timer.Start(10);
        log().clear();
        ASSERT_TRUE(talClickRibbonButton(frame, "PAGE_SETUP"));
        const wxString cancelled = wxString::FromUTF8(
            "La création du PDF a été annulée : «\u00A0\u2068journal.pdf\u2069\u00A0» n'a pas été écrit.");
        EXPECT_TRUE(talRunUntil([&] { return log().has(cancelled, wxLOG_Message); })) << logText();
        timer.Stop();
        talRunFor(300);
        EXPECT_GE(shownAt, 0) << "no progress showed";
        EXPECT_FALSE(pressedOn.empty());
        EXPECT_FALSE(log().contains(wxString::FromUTF8("a échoué"))) << logText();
        EXPECT_EQ(dialogs.asked.size(), 1u);   // the file dialog only
        if (c.kept) {
            wxString text;
            EXPECT_TRUE(wxFFile(path).ReadAll(&text));
            EXPECT_EQ(text, c.kept);
        } else {
            EXPECT_FALSE(wxFileName::Exists(path));
        }
        wxArrayString left;
        wxDir::GetAllFiles(tempDir(), &left, "*.pdf*");
        EXPECT_EQ(left.size(), c.kept ? 1u : 0u) << wxJoin(left, ' ');
    }
}

// « Mes saisies », then OK with no journal chosen: the dialog says what to
// choose and stays open; the journal then chosen is shown.
TEST_F(talJournalMainWindowTest, MesSaisiesWithoutAJournalSaysWhatToChoose)
{
    talJrn* page = nullptr;
    talFrame* frame = openOnTheEntryTable(page);
    ASSERT_NE(page, nullptr);
    talDialogScript dialogs;
    std::vector<talDialogScript::Asked> toldOnOK;
    dialogs.handlers.push_back([&](wxDialog* dialog) {
        auto* find = dynamic_cast<talListeSaisieDlg*>(dialog);
        if (!find)
            return wxID_CANCEL;
        const size_t before = dialogs.asked.size();
        talPressOK(find);
        toldOnOK.assign(dialogs.asked.begin() + before, dialogs.asked.end());
        find->getJournalChoice()->SetStringSelection("Banque");
        return find->Validate() && find->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    });
    ASSERT_TRUE(talClickRibbonButton(frame, "MES_SAISIES"));
    settle();
    ASSERT_EQ(toldOnOK.size(), 1u) << "OK without a journal said nothing";
    EXPECT_EQ(toldOnOK[0].kind, "message");
    EXPECT_TRUE(toldOnOK[0].message.Contains(wxString::FromUTF8("Choisissez"))) << toldOnOK[0].message;
    EXPECT_TRUE(toldOnOK[0].message.Contains(wxString::FromUTF8("«\u00A0Journal\u00A0»"))) << toldOnOK[0].message;
    auto* shown = dynamic_cast<talJrn*>(frame->getCurrentPage());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getName(), "Banque");
}

// « Oui » to « Voulez-vous l'ouvrir ? » after « Créer un PDF »: the desktop's
// opener (xdg-open) gets the file; when there is none, or it finds no program
// for the file (its status says so), the user is told where the file is.
TEST_F(talJournalMainWindowTest, OpeningTheSavedPdfWithoutAViewerIsSaid)
{
    talJrn* page = nullptr;
    talFrame* frame = openOnTheEntryTable(page);
    ASSERT_NE(page, nullptr);
    const wxString bin = tempDir() + "/bin";
    ASSERT_TRUE(wxFileName::Mkdir(bin, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString opened = tempDir() + "/opened.txt";
    struct Case {
        const char* opener;   // the xdg-open script on the search path; none when null
        bool told;
    };
    const Case cases[] = {
        {nullptr, true},
        {"#!/bin/sh\nexit 3\n", true},   // no program for the file
        {"#!/bin/sh\nprintf '%s' \"$1\" > OPENED\n", false},
    };
    wxString searchPath;
    wxGetEnv("PATH", &searchPath);
    const wxString notOpened = wxString::FromUTF8("Aucun programme de cet ordinateur n'a pu ouvrir le fichier "
                                                  "«\u00A0\u2068journal.pdf\u2069\u00A0». Il est enregistré dans le "
                                                  "dossier «\u00A0\u2068")
                               + tempDir() + wxString::FromUTF8("\u2069\u00A0».");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener ? c.opener : "no opener");
        wxRemoveFile(bin + "/xdg-open");
        wxRemoveFile(opened);
        if (c.opener) {
            wxString script = wxString::FromUTF8(c.opener);
            script.Replace("OPENED", "'" + opened + "'");
            wxFFile file(bin + "/xdg-open", "w");
            ASSERT_TRUE(file.IsOpened() && file.Write(script));
            file.Close();
            ASSERT_TRUE(wxFileName(bin + "/xdg-open").SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE |
                                                                    wxPOSIX_USER_EXECUTE));
        }
        const wxString path = tempDir() + "/journal.pdf";
        log().clear();
        wxSetEnv("PATH", bin);
        {
            talDialogScript dialogs;
            dialogs.files.push_back(wxArrayString(1, &path));
            dialogs.answers.push_back(wxID_YES);   // « Voulez-vous l'ouvrir ? »
            ASSERT_TRUE(talClickRibbonButton(frame, "PAGE_SETUP"));
            EXPECT_TRUE(talRunUntil([&] { return dialogs.asked.size() >= 2; })) << logText();
            if (c.told)
                EXPECT_TRUE(talRunUntil([&] { return log().has(notOpened, wxLOG_Error); })) << logText();
            else
                EXPECT_TRUE(talRunUntil([&] { return wxFileName::FileExists(opened); }));
            talRunFor(500);
        }
        wxSetEnv("PATH", searchPath);
        EXPECT_EQ(log().has(notOpened, wxLOG_Error), c.told) << logText();
        if (!c.told) {
            wxFFile file(opened, "r");
            wxString argument;
            ASSERT_TRUE(file.IsOpened() && file.ReadAll(&argument));
            EXPECT_EQ(argument, path);
        }
    }
}

// A posting (writing or clearing the SIG entries, the FEC file after an edit)
// and a deletion in an unbalanced journal leave the page on screen with the
// row a new entry is typed on.
TEST_F(talJournalMainWindowTest, ThePageOnScreenKeepsItsNewEntryRowAfterAPostingOrADeletion)
{
    talFrame* frame = openFrame(copyFixture());
    ASSERT_NE(frame, nullptr);
    talJrn* page = pageNamed(frame, "Banque");
    ASSERT_NE(page, nullptr);
    showPage(frame, page);
    const auto endsWithNewEntryRow = [&] {
        const auto& dates = page->getModel().getDateItems();
        return !dates.empty() && !static_cast<talArticleID*>(dates.back().get())->getArticle()->hasMouvement();
    };
    ASSERT_TRUE(endsWithNewEntryRow());

    struct Case {
        const char* what;
        bool balanced;   // the journal stays balanced: the page ends with its new entry's row
        std::function<void(talDialogScript&)> run;
    };
    const wxString fec = tempDir() + "/fec.txt";
    const Case cases[] = {
        {"« Écrire les SIG »", true, [&](talDialogScript&) { ASSERT_TRUE(talClickRibbonButton(frame, "WRITE_SIG")); }},
        {"« Effacer les SIG »", true, [&](talDialogScript&) { ASSERT_TRUE(talClickRibbonButton(frame, "CLEAR_SIG")); }},
        {"« Fichier FEC » after an edit", true,
         [&](talDialogScript& dialogs) {
             talArticle* entry = nullptr;
             for (talArticle* shown : page->getShownArticles())
                 if (shown->hasMouvement())
                     entry = shown;
             ASSERT_NE(entry, nullptr);
             talClickRow(page, page->getModel().dateRowOf(entry));
             frame->journalPageCommand(talJournalPageOp::contrePasser);
             dialogs.files.push_back(wxArrayString(1, &fec));
             ASSERT_TRUE(talClickRibbonButton(frame, "EXPORT_FEC"));
         }},
        {"« Supprimer » in an unbalanced journal", false,
         [&](talDialogScript& dialogs) {
             page->insertArticle(talEntry(wxDateTime(5, wxDateTime::Feb, 2024), "Frais",
                                          {talLine(TAL_MVT_DEBIT, "631", "10"), talLine(TAL_MVT_CREDIT, "521", "9")},
                                          "X1"),
                                 true);
             talArticle* entry = nullptr;
             for (talArticle* shown : page->getShownArticles())
                 if (shown->hasMouvement() && shown->getDescription() != "Frais")
                     entry = shown;
             ASSERT_NE(entry, nullptr);
             talClickRow(page, page->getModel().dateRowOf(entry));
             dialogs.answers.push_back(wxID_YES);
             ASSERT_TRUE(talClickRibbonButton(frame, "DELETE"));
             ASSERT_TRUE(entry->isDeleted());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        talDialogScript dialogs;
        c.run(dialogs);
        settle();
        // What « Actualiser » would show: the page shows it already.
        const auto rows = [&] {
            std::vector<std::pair<wxString, std::size_t>> out;
            for (const talArticle* entry : page->getShownArticles())
                out.emplace_back(entry->getDescription(), entry->getMouvements().size());
            return out;
        };
        const auto shown = rows();
        const bool newEntryRow = endsWithNewEntryRow();
        page->init(wxString());
        EXPECT_EQ(rows(), shown);
        EXPECT_EQ(endsWithNewEntryRow(), newEntryRow);
        if (c.balanced)
            EXPECT_TRUE(newEntryRow);
    }
}
