// The entry dialogs in the assembled program: a document opened through the
// document framework, its main window and controller. The commands open the
// dialogs; an entry typed in the voucher form is in the document after a save
// and a new opening; the find-entries dialog moves the working period; what is
// typed or pasted anywhere a text goes into the book saves into a book that opens.
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/grid.h>
#include <wx/textdlg.h>
#include <wx/textctrl.h>
#include <wx/treelist.h>

#include "core/ui/talDatePickerCtrl.h"
#include "document/talAccounting.h"
#include "document/talFileFormat.h"
#include "document/talJournalPage.h"
#include "frame/ui/talCageControl.h"
#include "frame/ui/talEnterpriseInfoDialog.h"
#include "journal/ui/talArticleModel.h"
#include "journal/ui/talJrn.h"
#include "journal/ui/talJrnOnDemand.h"
#include "journal/ui/talListeSaisieDlg.h"
#include "journal/ui/talSaisiePieceDlg.h"
#include "startup/talStartup.h"
#include "startup/ui/talStartupSteps.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talScriptedPrompter.h"
#include "talVoucherKit.h"

namespace {

// Adds three helpers to talDocumentWindowsTest: a document file built from the purchases fixture,
// and two ways of listing only the entries that carry lines, one from a page and one from a
// journal's data.
class talVoucherDocumentTest : public talDocumentWindowsTest {
protected:
    // The fixture written as a document file of the case's folder.
    wxString makeDocument()
    {
        // Failures here are EXPECT checks rather than ASSERT checks, so the helper still returns
        // the path and the open that follows in each test is what stops a case.
        wxFFile in(talTestDataPath("journal/achats.xml"), "rb");
        wxString text;
        EXPECT_TRUE(in.ReadAll(&text, wxConvUTF8));
        // The fixture's XML is loaded into talFileFormat and written with its saveFile to
        // achats.talx in the case's folder, so each call, each loop turn of the last test
        // included, writes to the same path.
        talFileFormat fso;
        EXPECT_TRUE(fso.setXmlDoc(text));
        const wxString path = tempDir() + "/achats.talx";
        EXPECT_TRUE(fso.saveFile(path));
        return path;
    }
    // The references of the entries a page shows (not the empty one kept for typing).
    static std::vector<wxString> shownEntries(talJrn* page)
    {
        // Only entries with movements are kept, in the order getShownArticles gives them, and each
        // is given by its stored reference.
        std::vector<wxString> shown;
        for (const talArticle* entry : page->getShownArticles())
            if (entry->hasMouvement())
                shown.push_back(entry->storedReference());
        return shown;
    }
    // The journal's entries that have lines (a journal page on show adds an empty one for typing).
    static std::vector<const talArticle*> entries(talFrame* frame, const wxString& journal)
    {
        // The pointers kept below address elements of this container, so callers read them at
        // once, before anything changes the journal.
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

    // No answers are scripted, so each dialog the commands raise is recorded in asked and
    // cancelled instead of waiting for a user.
    talDialogScript dialogs;   // every dialog cancelled
    // Each command must raise exactly one dialog; the two are told apart by the kind recorded for
    // them.
    accounting->saisirPiece();
    accounting->listeSaisies();
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].kind, "New journal entry");
    EXPECT_EQ(dialogs.asked[1].kind, "My journal entries");
    // Also checks that neither command logged "Fonction non disponible" in place of opening its
    // dialog.
    EXPECT_FALSE(log().contains("Fonction non disponible"));
}

TEST_F(talVoucherDocumentTest, AStoredEntryIsThereAfterSaveAndReopen)
{
    const wxString path = makeDocument();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    // Clearing the flag here means the later IsModified check can only be satisfied by the stored
    // voucher.
    doc->Modify(false);   // whatever opening repaired: the voucher alone marks it now

    {
        talDialogScript dialogs;
        dialogs.answers = {wxID_CANCEL};   // "Saisie validée": leave the form
        // The form is modeless and created with new, so it is destroyed by hand below; talRunFor
        // gives it time to fill its grid and account list.
        auto* form = new talSaisiePieceDlg(frame, doc, false);
        form->Show();
        talRunFor(50);
        // The four usable accounts are those of the achats fixture's chart.
        EXPECT_EQ(form->getUsableAccounts().size(), 4u);
        wxGrid* grid = form->getGrid();
        // Typing 601 with debit 1000, then 401 on the next row, makes the form propose the
        // counterpart: row 1's credit becomes 1000 and its wording is 401's title in the
        // document's chart.
        talTypeInCell(grid, 0, TAL_VOUCHER_ACCOUNT, "601");
        talTypeInCell(grid, 0, TAL_VOUCHER_DEBIT, "1000");
        talTypeInCell(grid, 1, TAL_VOUCHER_ACCOUNT, "401");
        EXPECT_EQ(grid->GetCellValue(1, TAL_VOUCHER_CREDIT), "1000");
        EXPECT_EQ(grid->GetCellValue(1, TAL_VOUCHER_WORDING), "Fournisseurs, dettes en compte");
        // The header is set straight on the controls: journal Banque, 12 April 2024, reference
        // P-17, description Facture 17.
        ASSERT_TRUE(form->getJournalChoice()->SetStringSelection("Banque"));
        form->getDateCtrl()->SetValue(wxDateTime(12, wxDateTime::Apr, 2024));
        form->getReferenceCtrl()->SetValue("P-17");
        form->getDescriptionCtrl()->SetValue("Facture 17");
        // OK stores the entry and then asks the "Saisie validée" question; the scripted Cancel is
        // what hides the form.
        talPressOK(form);
        ASSERT_EQ(dialogs.asked.size(), 1u) << logText();
        EXPECT_EQ(dialogs.asked[0].caption, wxString::FromUTF8("Saisie validée"));
        EXPECT_FALSE(form->IsShown());
        // Destroy is deferred, so settle lets it finish before the document is inspected.
        form->Destroy();
        settle();
    }
    EXPECT_TRUE(doc->IsModified());
    // The new entry is in Banque, and Achats still holds only the fixture's own entry.
    ASSERT_EQ(entries(frame, "Banque").size(), 1u);
    EXPECT_EQ(entries(frame, "Achats").size(), 1u);

    // Any dialog the save raises is recorded and cancelled, not shown.
    talDialogScript quiet;
    ASSERT_TRUE(doc->Save()) << logText();
    EXPECT_FALSE(doc->IsModified());
    // With no frame left alive, the reopened document has to be read back from the file, not from
    // memory.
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
    // The line's label is 601's chart title, although no wording was ever typed for it.
    EXPECT_EQ(entry.getMouvements()[0].getLabel(), "Achats de marchandises");
    EXPECT_EQ(entry.getMouvements()[1].getNumber(), "401");
    EXPECT_EQ(entry.getMouvements()[1].getType(), TAL_MVT_CREDIT);
    EXPECT_EQ(entry.getMouvements()[1].getValue(), "1000");
    EXPECT_EQ(entries(talFrameOf(reopened), "Achats").size(), 1u);
}

// 5711 typed in the voucher form of a new association book, whose chart holds
// 571 and nothing under it: the form says at once, beside it and in red, that
// the chart lacks it, instead of showing it under 571's title; « Valider »
// still refuses it; 571 itself comes with its title.
TEST_F(talVoucherDocumentTest, AnAccountTheChartLacksIsSaidWhereItIsTyped)
{
    // Finds the index of the new-document system whose modelCode is SYCEBNL_AOP; if there is more
    // than one, the last match wins, and -1 stays when none matches.
    int association = -1;
    for (std::size_t i = 0; i < talNewDocumentSystems().size(); ++i)
        if (talNewDocumentSystems()[i].modelCode == "SYCEBNL_AOP")
            association = static_cast<int>(i);
    ASSERT_GE(association, 0);
    // The prompter answers the creation questions in turn: the system index as the choice, and the
    // association folder as the path.
    talScriptedPrompter prompter;
    prompter.choices = {association};
    prompter.paths = {tempDir() + "/association"};
    ASSERT_TRUE(talAskNewDocument(prompter)) << logText();
    talDocument* doc = open(talUserDocument);
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);

    // asked must stay empty: a refused voucher shows no confirmation box.
    talDialogScript dialogs;
    auto* form = new talSaisiePieceDlg(frame, doc, false);
    form->Show();
    talRunFor(50);
    wxGrid* grid = form->getGrid();
    // The unknown number stays in the account cell, while the wording cell says in red that the
    // chart has 571 instead of showing 571's title.
    talTypeInCell(grid, 0, TAL_VOUCHER_ACCOUNT, "5711");
    EXPECT_EQ(grid->GetCellValue(0, TAL_VOUCHER_ACCOUNT), "5711");
    EXPECT_EQ(grid->GetCellValue(0, TAL_VOUCHER_WORDING),
              wxString::FromUTF8("Compte absent du plan comptable (le plan a le compte 571)"));
    EXPECT_EQ(grid->GetCellTextColour(0, TAL_VOUCHER_WORDING), wxColour(200, 0, 0));
    talTypeInCell(grid, 0, TAL_VOUCHER_DEBIT, "1000");
    talTypeInCell(grid, 1, TAL_VOUCHER_ACCOUNT, "571");
    // 571 itself, a leaf of this chart, gets its title in a colour other than the warning red.
    EXPECT_EQ(grid->GetCellValue(1, TAL_VOUCHER_WORDING), wxString::FromUTF8("Caisse en monnaie nationale"));
    EXPECT_NE(grid->GetCellTextColour(1, TAL_VOUCHER_WORDING), wxColour(200, 0, 0));
    form->getReferenceCtrl()->SetValue("P-1");
    form->getDescriptionCtrl()->SetValue("Don");
    // Valider refuses the voucher through a log message that names 5711; no dialog opens and the
    // form stays shown.
    talPressOK(form);
    EXPECT_TRUE(log().contains(wxString::FromUTF8("5711 ne peut être mouvementé"))) << logText();
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(form->IsShown());
    form->Destroy();
    settle();
    // Nothing was stored, yet the flag is cleared so the document ends the case unmodified,
    // whatever creating and opening it marked.
    doc->Modify(false);
}

TEST_F(talVoucherDocumentTest, FindEntriesMovesThePeriodToolbar)
{
    talDocument* doc = open(makeDocument());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    const wxDateTime start(1, wxDateTime::Mar, 2024);
    const wxDateTime end(31, wxDateTime::Mar, 2024);

    // The dialog is never shown: its controls are set, then Validate and TransferDataFromWindow do
    // what OK would, and afficher applies the choice.
    talListeSaisieDlg dialog(frame, doc, false);
    ASSERT_EQ(dialog.getJournalChoice()->GetCount(), 3u);   // the SIG journal too
    ASSERT_TRUE(dialog.getJournalChoice()->SetStringSelection("Achats"));
    dialog.getStartDateCtrl()->SetValue(start);
    dialog.getDateCtrl()->SetValue(end);
    // The range runs from 1 to 31 March 2024.
    ASSERT_TRUE(dialog.Validate() && dialog.TransferDataFromWindow());
    dialog.afficher();

    // afficher writes the journal and the period both into the user globals and into the period
    // toolbar held by the frame's cage control.
    EXPECT_EQ(talUserLastJrn, "Achats");
    EXPECT_TRUE(talUserStartDate.IsSameDate(start));
    EXPECT_TRUE(talUserLimitDate.IsSameDate(end));
    EXPECT_TRUE(frame->getCageControl()->getStartDateCtrl()->GetValue().IsSameDate(start));
    EXPECT_TRUE(frame->getCageControl()->getDateCtrl()->GetValue().IsSameDate(end));
    // The journal's page is the one shown, rebuilt for the period, its chart tree filled.
    auto* page = talJrnOnDemand::windowOf(frame->getRDavove()->retreiveOrAddJrn("Achats"), true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame->getCurrentPage(), page);
    // Only A1, the fixture's March purchase, lies in the March range.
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

// A character a document cannot hold (here ESC, as a paste may bring it) typed
// into the voucher form, a journal page's cell, the enterprise dialog or a new
// journal's name: the book saved from the ribbon opens again, U+FFFD in its place.
TEST_F(talVoucherDocumentTest, TextsTypedWithACharacterXmlForbidsSaveIntoABookThatOpens)
{
    // The replacement mark named above, built from its UTF-8 bytes; each expected text below
    // places it where ESC was typed.
    const wxString mark = wxString::FromUTF8("\xEF\xBF\xBD");
    // Each way gives a name for the failure trace, an action on the open book, a reader for the
    // reopened book and the text that reader must return.
    const struct {
        const char* where;
        std::function<void(talFrame*, talDocument*)> type;
        std::function<wxString(talFrame*)> kept;   // what the book opened again holds
        wxString expected;
    } ways[] = {
        {"voucher form",
         [](talFrame* frame, talDocument* doc) {
             talDialogScript dialogs;
             dialogs.answers = {wxID_CANCEL};
             auto* form = new talSaisiePieceDlg(frame, doc, false);
             form->Show();
             talRunFor(50);
             wxGrid* grid = form->getGrid();
             talTypeInCell(grid, 0, TAL_VOUCHER_ACCOUNT, "601");
             talTypeInCell(grid, 0, TAL_VOUCHER_DEBIT, "1000");
             talTypeInCell(grid, 0, TAL_VOUCHER_WORDING, "Clous\x1B et vis");
             talTypeInCell(grid, 1, TAL_VOUCHER_ACCOUNT, "401");
             form->getJournalChoice()->SetStringSelection("Banque");
             form->getDateCtrl()->SetValue(wxDateTime(12, wxDateTime::Apr, 2024));
             form->getReferenceCtrl()->SetValue("P-18");
             form->getDescriptionCtrl()->SetValue("Facture\x1B 18");
             talPressOK(form);
             form->Destroy();
         },
         [](talFrame* frame) {
             // When the Banque entry is missing, the reader returns "(no entry)", so the
             // comparison fails instead of indexing past the end.
             const std::vector<const talArticle*> banque = entries(frame, "Banque");
             return banque.size() == 1 ? banque[0]->getDescription() + "|" + banque[0]->getMouvements()[0].getLabel()
                                       : wxString("(no entry)");
         },
         "Facture" + mark + " 18|Clous" + mark + " et vis"},
        {"journal page",
         [](talFrame* frame, talDocument* doc) {
             // The purchases of 2024 on show, as through "Mes saisies".
             talListeSaisieDlg find(frame, doc, false);
             // The year 2024 range of Achats makes the journal's page show the fixture entry.
             find.getJournalChoice()->SetStringSelection("Achats");
             find.getStartDateCtrl()->SetValue(wxDateTime(1, wxDateTime::Jan, 2024));
             find.getDateCtrl()->SetValue(wxDateTime(31, wxDateTime::Dec, 2024));
             ASSERT_TRUE(find.TransferDataFromWindow());
             find.afficher();
             auto* page = talJrnOnDemand::windowOf(frame->getRDavove()->retreiveOrAddJrn("Achats"), true);
             ASSERT_NE(page, nullptr);
             // entries() hands out const pointers, while the row lookups are given a non-const
             // entry.
             talArticle* entry = const_cast<talArticle*>(entries(frame, "Achats")[0]);
             talArticleRows& rows = page->getModel();
             talArticleID* date = rows.dateRowOf(entry);
             ASSERT_NE(date, nullptr);
             // The date row is toggled only when collapsed, since a second toggle would fold it
             // again; getChildren runs before lineRowOf so the date row's line rows are there to
             // be found.
             if (!date->isExpanded())
                 page->getArticleModel()->toggle(page->getArticleModel()->itemOf(date));
             rows.getChildren(date);
             talMouvementID* line = rows.lineRowOf(&entry->getMouvements()[0]);
             ASSERT_NE(line, nullptr);
             // What the table's editor does with the text typed into the label cell.
             ASSERT_TRUE(page->getArticleModel()->ChangeValue(wxVariant("Marchan\x1B" "dises"),
                                                              page->getArticleModel()->itemOf(line), 3));
         },
         [](talFrame* frame) { return entries(frame, "Achats")[0]->getMouvements()[0].getLabel(); },
         "Marchan" + mark + "dises"},
        {"enterprise dialog",
         [](talFrame* frame, talDocument*) {
             // Only the enterprise dialog gets an answer: its name field receives ESC and it is
             // accepted, while any other dialog is cancelled.
             talDialogScript dialogs;
             dialogs.handlers = {[](wxDialog* dialog) {
                 auto* form = dynamic_cast<talFrame::talEnterpriseInfoDialog*>(dialog);
                 if (!form)
                     return static_cast<int>(wxID_CANCEL);
                 form->nameField()->SetValue("Quincaillerie\x1B du port");
                 return static_cast<int>(wxID_OK);
             }};
             // The dialog is reached through the frame's INFO command, as a click would reach it.
             frame->clicBtn(talCommandId(frame, "INFO"));
         },
         [](talFrame* frame) { return frame->getExerciceNode()->GetAttribute("designation_entreprise"); },
         "Quincaillerie" + mark + " du port"},
        {"new journal",
         [](talFrame* frame, talDocument*) {
             // The journal name comes through a wxTextEntryDialog accepted with ESC inside the
             // name; any other dialog is cancelled.
             talDialogScript dialogs;
             dialogs.handlers = {[](wxDialog* dialog) {
                 auto* name = dynamic_cast<wxTextEntryDialog*>(dialog);
                 if (!name)
                     return static_cast<int>(wxID_CANCEL);
                 name->SetValue("Cai\x1Bsse");
                 return static_cast<int>(wxID_OK);
             }};
             frame->clicBtn(talCommandId(frame, "NEW_JOURNAL"));
         },
         [](talFrame* frame) { return frame->getRDavove()->getJournal()->getJrnNameList(false).Last(); },
         "Cai" + mark + "sse"},
    };
    // Each way starts from a fresh file rebuilt from the fixture, with the modified flag cleared,
    // so the IsModified assertion proves the typed text reached the document before it is saved.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.where);
        const wxString path = makeDocument();
        talDocument* doc = open(path);
        ASSERT_NE(doc, nullptr) << logText();
        talFrame* frame = talFrameOf(doc);
        doc->Modify(false);
        way.type(frame, doc);
        settle();
        ASSERT_TRUE(doc->IsModified()) << logText();
        talDocument* reopened = saveAndReopen(doc);
        ASSERT_NE(reopened, nullptr) << logText();
        EXPECT_EQ(way.kept(talFrameOf(reopened)), way.expected);
        // The reopened book is closed unmodified and settled, so the next way starts with no frame
        // left alive.
        reopened->Modify(false);
        talFrameOf(reopened)->Close();
        settle();
    }
}
