// The book's calendar in the main window: a book that declares no closing
// date, opened long after its year, keeps typing in its own year; a book opens
// on the year it was being worked on, whatever its latest entry; a period is
// applied only once accepted, never adds a year, and follows the first day; the
// journal check reaches the entries dated before the first day; the SIG commands,
// which post the journals at each closing date, leave the pages on screen on the
// period worked on.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/talConversions.h"
#include "core/talFileReaders.h"
#include "core/talGlobals.h"
#include "core/ui/talDatePickerCtrl.h"
#include "chart/ui/talBalanceImportDialog.h"
#include "chart/ui/talFirstBalanceDlg.h"
#include "document/talJournalPage.h"
#include "journal/ui/talPAttributView.h"
#include "journal/ui/talSelectPeriodDlg.h"
#include "reports/ui/talReportPage.h"
#include "talDateFieldText.h"
#include "talJournalHands.h"
#include "document/talAccounting.h"
#include "document/talContainers.h"
#include "document/talGrandLivreData.h"
#include "document/talJournal.h"
#include "journal/ui/talJrn.h"
#include "journal/ui/talJrnOnDemand.h"
#include "journal/ui/talDebitOrCreditDialog.h"
#include "frame/talFixedCommands.h"
#include "frame/ui/talCageControl.h"
#include "journal/ui/talListeSaisieDlg.h"
#include "journal/ui/talSaisiePieceDlg.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talJournalUiKit.h"
#include "talVoucherKit.h"

namespace {

class talBookCalendarWindowTest : public talDocumentWindowsTest {
protected:
    // The purchases book (one entry of March 2024) without its closing date.
    talDocument* openBookWithoutClosingDate()
    {
        return openPurchases([](wxString& text) {
            EXPECT_EQ(text.Replace(" date_cloture=\"2024-12-31 00:00:00:000\"", ""), 1u);
        });
    }
    // The purchases book, its text changed by edit.
    talDocument* openPurchases(const std::function<void(wxString&)>& edit)
    {
        wxFFile in(talTestDataPath("journal/achats.xml"), "rb");
        wxString text;
        EXPECT_TRUE(in.ReadAll(&text, wxConvUTF8));
        edit(text);
        const wxString path = tempDir() + "/achats.talx";
        const std::string bytes = text.utf8_string();
        return talWriteTalxData(bytes.data(), bytes.size(), path) ? open(path) : nullptr;
    }
    // The purchases book over two years: its opening balance on 1 January 2023 and
    // an entry of 12 September 2023, « Facture 9 », beside that of 2024.
    talDocument* openTwoYears()
    {
        return openPurchases([](wxString& text) {
            EXPECT_EQ(text.Replace("balance date=\"2024-01-01", "balance date=\"2023-01-01"), 2u);
            const int at = text.Find("<article code=\"A1\"");
            ASSERT_NE(at, wxNOT_FOUND);
            const wxString earlier = "<article code=\"A0\" libelle=\"Facture 9\" lettrage=\"\" deleted=\"false\" "
                                     "recordDate=\"2023-09-12 00:00:00:000\" valueDate=\"2023-09-12 00:00:00:000\" "
                                     "validated=\"true\" expanded=\"false\"><mouvement label=\"\" reference=\"A0\" "
                                     "lettrage=\"\" echeance=\"\" type=\"debit\" number=\"601\" deleted=\"false\" "
                                     "value=\"700\"/><mouvement label=\"\" reference=\"A0\" lettrage=\"\" "
                                     "echeance=\"\" type=\"credit\" number=\"401\" deleted=\"false\" "
                                     "value=\"700\"/></article>";
            text.insert(static_cast<size_t>(at), earlier);
        });
    }
    // The bakery's book of 2025 (its opening balance and entries of 2024 moved a
    // year on) as this program saved it so far: without a closing date.
    talDocument* openBakeryOf2025(const std::function<void(wxString&)>& edit = {})
    {
        wxString text = getFileContent(talTestDataPath("frame/boulangerie.xml"));
        EXPECT_EQ(text.Replace(" date_cloture=\"2024-12-31 00:00:00:000\"", ""), 1u);
        EXPECT_GT(text.Replace("=\"2024-", "=\"2025-"), 4u);
        if (edit)
            edit(text);
        const wxString path = tempDir() + "/boulangerie-2025.talx";
        const std::string bytes = text.utf8_string();
        return talWriteTalxData(bytes.data(), bytes.size(), path) ? open(path) : nullptr;
    }
    // A date typed in a field of the period bar in the field's order (day or month
    // first, with a two-digit year when asked), then Entrée (the field takes it).
    static void typeInBar(talDatePickerCtrl* field, const wxDateTime& date, bool twoDigitYear = false)
    {
        wxTextCtrl* text = talDateFieldText(field);
        ASSERT_NE(text, nullptr);
        const bool dayFirst = text->GetValue() == field->GetValue().Format("%d/%m/%Y");
        wxString format = dayFirst ? "%d/%m/%Y" : "%m/%d/%Y";
        if (twoDigitYear)
            format.Replace("%Y", "%y");
        text->SetFocus();
        text->ChangeValue(date.Format(format));
        field->takeTypedDate();
        settle();
    }
    // The period in force, both fields of the bar and the window's title.
    struct Shown {
        wxDateTime start;
        wxDateTime limit;
        wxString startText;
        wxString limitText;
        wxString title;
        wxWindow* page;
    };
    static Shown shownBy(talFrame* frame)
    {
        return {talUserStartDate,
                talUserLimitDate,
                talDateFieldText(frame->getCageControl()->getStartDateCtrl())->GetValue(),
                talDateFieldText(frame->getCageControl()->getDateCtrl())->GetValue(),
                frame->GetTitle(),
                frame->getCurrentPage()};
    }
    static void expectShown(talFrame* frame, const Shown& before)
    {
        const Shown now = shownBy(frame);
        EXPECT_TRUE(now.start.IsSameDate(before.start)) << talShownDate(now.start);
        EXPECT_TRUE(now.limit.IsSameDate(before.limit)) << talShownDate(now.limit);
        EXPECT_EQ(now.startText, before.startText);
        EXPECT_EQ(now.limitText, before.limitText);
        EXPECT_EQ(now.title, before.title);
        EXPECT_EQ(now.page, before.page);
    }
    // The value dates of the written entries of every journal of the window.
    static std::vector<wxDateTime> entryDates(talFrame* frame)
    {
        std::vector<wxDateTime> dates;
        for (talJournalPage* page : frame->getJournal(false)->getPages())
            for (const auto& entry : page->getData().getArticles())
                if (!entry->isDeleted() && entry->hasMouvement())
                    dates.push_back(entry->getValueDate());
        return dates;
    }
    static bool shows(talJrn* page, const wxString& description)
    {
        for (const talArticle* entry : page->getShownArticles())
            if (entry->getDescription() == description)
                return true;
        return false;
    }
    static talJrn* pageNamed(talFrame* frame, const wxString& name)
    {
        for (talJournalPage* page : frame->getJournal(false)->getPages())
            if (page->getName() == name)
                return talJrnOnDemand::windowOf(page, true);
        return nullptr;
    }
    // « Mes saisies » on the journal for the period start-end.
    static void mesSaisies(talFrame* frame, const wxString& journal, const wxDateTime& start, const wxDateTime& end)
    {
        talDialogAnswers answers([&](wxDialog* dialog) {
            auto* find = dynamic_cast<talListeSaisieDlg*>(dialog);
            if (!find)
                return wxID_OK;
            find->getJournalChoice()->SetStringSelection(journal);
            find->getStartDateCtrl()->SetValue(start);
            find->getDateCtrl()->SetValue(end);
            return wxID_OK;
        });
        ASSERT_TRUE(talClickRibbonButton(frame, "MES_SAISIES"));
        settle();
    }
    // The journal's page shown, as a click on its tab shows it (null: no such journal).
    static talJrn* showPage(talFrame* frame, const wxString& name)
    {
        talJrn* page = pageNamed(frame, name);
        if (!page)
            return nullptr;
        frame->selectPage(page, page->getName());
        page->goingToShow(page->getName());
        settle();
        return page;
    }
    // A line typed on the page's new entry (its description, then an account of
    // the chart tree and its debit amount): the entry, or null without a new entry.
    static talArticle* typeOnTheNewEntry(talJrn* page, const wxString& description, const wxString& account,
                                         const wxString& debit)
    {
        const auto& dates = page->getModel().getDateItems();
        if (dates.empty())
            return nullptr;
        talArticle* entry = static_cast<talArticleID*>(dates.back().get())->getArticle();
        if (entry->hasMouvement())
            return nullptr;
        entry->setDescription(description);
        talClickRow(page, page->getModel().dateRowOf(entry));
        talDialogAnswers answers([&](wxDialog* dialog) {
            auto* amount = dynamic_cast<talDebitOrCreditDialog*>(dialog);
            if (!amount)
                return wxID_NO;
            amount->getDebitField()->SetValue(debit);
            return wxID_OK;
        });
        wxTreeListCtrl* tree = page->getChartTree();
        talActivateAccount(tree, talFindAccountItem(tree, account));
        settle();
        return entry;
    }
};

// The last entry of that description the page shows, and its row clicked, as
// a user picks an entry before a command.
talArticle* clickShownEntry(talJrn* page, const wxString& description)
{
    talArticle* found = nullptr;
    for (talArticle* entry : page->getShownArticles())
        if (entry->getDescription() == description)
            found = entry;
    if (found != nullptr)
        talClickRow(page, page->getModel().dateRowOf(found));
    return found;
}

}  // namespace

// Opened in December of the next year, the 2024 book shows 2024: a line typed on
// the empty entry of a page (an account of the chart tree, its amount, Entrée)
// is dated in 2024, shows on the page and is saved in 2024.
TEST_F(talBookCalendarWindowTest, ALineTypedOnLastYearsPageIsStoredInLastYear)
{
    talSetToday(wxDateTime(15, wxDateTime::Dec, 2025));
    talDocument* doc = openBookWithoutClosingDate();
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = liveFrames()[0];
    EXPECT_EQ(talUserLimitDate.GetYear(), 2024);
    talJrn* page = pageNamed(frame, "Achats");
    ASSERT_NE(page, nullptr);
    frame->selectPage(page, page->getName());
    page->goingToShow(page->getName());
    settle();

    const auto& dates = page->getModel().getDateItems();
    ASSERT_FALSE(dates.empty());
    talArticle* entry = static_cast<talArticleID*>(dates.back().get())->getArticle();
    ASSERT_FALSE(entry->hasMouvement());
    EXPECT_EQ(entry->getValueDate().GetYear(), 2024) << talShownDate(entry->getValueDate());
    entry->setDescription("Achat de farine");
    talClickRow(page, page->getModel().dateRowOf(entry));

    talDialogAnswers answers([](wxDialog* dialog) {
        auto* amount = dynamic_cast<talDebitOrCreditDialog*>(dialog);
        if (!amount)
            return wxID_CANCEL;
        amount->getDebitField()->SetValue("5000");
        return wxID_OK;
    });
    wxTreeListCtrl* tree = page->getChartTree();
    talActivateAccount(tree, talFindAccountItem(tree, "601"));
    settle();
    EXPECT_EQ(answers.asked, 1);
    ASSERT_EQ(entry->getMouvements().size(), 1u);
    page->init(wxString());
    bool shown = false;
    for (const talArticle* onPage : page->getShownArticles())
        shown = shown || onPage == entry;
    EXPECT_TRUE(shown) << "typed on " << talShownDate(entry->getValueDate());

    ASSERT_TRUE(doc->Save()) << logText();
    talFileFormat reopened;
    ASSERT_TRUE(reopened.openFile(doc->GetFilename()));
    int kept = 0;
    for (const auto& journal : reopened.getJournals())
        for (const auto& a : journal->getArticles())
            if (a->getDescription() == "Achat de farine") {
                ++kept;
                EXPECT_EQ(a->getValueDate().GetYear(), 2024);
            }
    EXPECT_EQ(kept, 1);
}

// « Mes saisies » on the earlier year of a two-year book shows that year's
// entries on the page, and a period over both years shows both, as the trial
// balance of those periods counts them.
TEST_F(talBookCalendarWindowTest, MesSaisiesShowsTheEntriesOfThePeriodChosen)
{
    talDocument* doc = openTwoYears();
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = liveFrames()[0];
    EXPECT_EQ(talUserLimitDate.GetYear(), 2024);

    struct Case {
        const char* name;
        wxDateTime start;
        wxDateTime end;
        std::vector<wxString> shown;
    };
    const Case cases[] = {
        {"the earlier year", wxDateTime(1, wxDateTime::Jan, 2023), wxDateTime(31, wxDateTime::Dec, 2023),
         {"Facture 9"}},
        {"both years", wxDateTime(1, wxDateTime::Jan, 2023), wxDateTime(31, wxDateTime::Dec, 2024),
         {"Facture 9", "Facture 16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(mesSaisies(frame, "Achats", c.start, c.end));
        talJrn* page = pageNamed(frame, "Achats");
        ASSERT_NE(page, nullptr);
        std::vector<wxString> shown;
        for (const talArticle* entry : page->getShownArticles())
            if (entry->hasMouvement())
                shown.push_back(entry->getDescription());
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(talUserStartDate.IsSameDate(c.start));
        EXPECT_TRUE(talUserLimitDate.IsSameDate(c.end));
        EXPECT_EQ(talExoYears[0], wxString::Format("%d", c.end.GetYear()));
    }
}

// « Coller » on the 2024 page of an entry copied from the 2023 page: the page
// does not show its date, so the date it will take is said and asked, « Non »
// by default; on « Oui » it is pasted on the period's end and shows.
TEST_F(talBookCalendarWindowTest, PastingAnEntryOfAnotherYearSaysItsNewDateFirst)
{
    talDocument* doc = openTwoYears();
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = liveFrames()[0];
    talJrn* page = pageNamed(frame, "Achats");
    ASSERT_NE(page, nullptr);
    const auto showYear = [&](int year) {
        ASSERT_TRUE(
            frame->applyPeriod(wxDateTime(1, wxDateTime::Jan, year), wxDateTime(31, wxDateTime::Dec, year)));
        frame->selectPage(page, page->getName());
        page->goingToShow(page->getName());
        settle();
    };
    const auto copies = [&] {
        std::vector<wxDateTime> dates;
        for (const auto& entry : page->getData().getArticles())
            if (entry->getDescription() == "Facture 9" && !entry->isDeleted())
                dates.push_back(entry->getValueDate());
        return dates;
    };
    showYear(2023);
    talArticle* copied = clickShownEntry(page, "Facture 9");
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(talClickRibbonButton(frame, "COPY"));

    showYear(2024);
    talDialogScript dialogs;
    dialogs.answers = {wxID_NO};
    ASSERT_TRUE(talClickRibbonButton(frame, "PASTE"));
    ASSERT_EQ(dialogs.asked.size(), 1u) << logText();
    EXPECT_TRUE(dialogs.asked[0].message.StartsWith(wxString::FromUTF8(
        "L'écriture copiée est datée du 12/09/2023, que cette page ne montre pas (période du 01/01/2024 au "
        "31/12/2024) : elle sera collée au 31/12/2024.")))
        << dialogs.asked[0].message;
    EXPECT_TRUE(dialogs.asked[0].style & wxNO_DEFAULT);
    EXPECT_EQ(copies().size(), 1u);

    dialogs.answers = {wxID_YES};
    ASSERT_TRUE(talClickRibbonButton(frame, "PASTE"));
    const std::vector<wxDateTime> dates = copies();
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_TRUE(dates[1].IsSameDate(wxDateTime(31, wxDateTime::Dec, 2024)));
    bool shown = false;
    for (const talArticle* entry : page->getShownArticles())
        shown = shown || entry->getDescription() == "Facture 9";
    EXPECT_TRUE(shown);
}

// A 2025 book, an entry mistyped 15/03/2199 in « Saisir une pièce » and kept with
// « Oui »: saved and opened again, the book opens on 2025, where the
// accountant was working (period bar, title, entries), and the 2199 entry is
// kept and shows when the period bar is put on 2199. Looking at 2199 without
// saving leaves the book opening on 2025.
TEST_F(talBookCalendarWindowTest, AFarFutureEntryDoesNotMoveTheYearTheBookOpensOn)
{
    talSetToday(wxDateTime(10, wxDateTime::Apr, 2026));
    talDocument* doc = openBakeryOf2025();
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_EQ(talUserLimitDate.GetYear(), 2025);
    const wxString mistyped = wxString::FromUTF8("Farine livrée");
    {
        talDialogScript dialogs;
        dialogs.handlers = {[&](wxDialog* shown) {
            auto* form = dynamic_cast<talSaisiePieceDlg*>(shown);
            if (!form)
                return wxID_CANCEL;
            form->Show();
            talRunFor(50);
            wxGrid* grid = form->getGrid();
            talTypeInCell(grid, 0, TAL_VOUCHER_ACCOUNT, "60");
            talTypeInCell(grid, 0, TAL_VOUCHER_DEBIT, "900");
            talTypeInCell(grid, 1, TAL_VOUCHER_ACCOUNT, "57");
            EXPECT_TRUE(form->getJournalChoice()->SetStringSelection("Caisse"));
            form->getDateCtrl()->SetValue(wxDateTime(15, wxDateTime::Mar, 2199));
            form->getReferenceCtrl()->SetValue("P-900");
            form->getDescriptionCtrl()->SetValue(mistyped);
            talPressOK(form);
            return wxID_CANCEL;
        }};
        dialogs.answers = {wxID_YES, wxID_CANCEL};   // kept outside the years, then the form left
        ASSERT_TRUE(talClickRibbonButton(frame, "SAISIR_PIECE"));
        ASSERT_EQ(dialogs.asked.size(), 3u) << logText();
        EXPECT_EQ(dialogs.asked[1].caption, "Date hors des exercices");
        EXPECT_EQ(dialogs.asked[2].caption, wxString::FromUTF8("Saisie validée"));
    }
    EXPECT_EQ(talUserLimitDate.GetYear(), 2025);

    const auto opensOn2025 = [&](talDocument* opened) {
        ASSERT_NE(opened, nullptr) << logText();
        talFrame* window = talFrameOf(opened);
        EXPECT_TRUE(talUserStartDate.IsSameDate(wxDateTime(1, wxDateTime::Jan, 2025)))
            << talShownDate(talUserStartDate);
        EXPECT_TRUE(talUserLimitDate.IsSameDate(wxDateTime(31, wxDateTime::Dec, 2025)))
            << talShownDate(talUserLimitDate);
        EXPECT_TRUE(window->getCageControl()->getStartDateCtrl()->GetValue().IsSameDate(talUserStartDate));
        EXPECT_TRUE(window->getCageControl()->getDateCtrl()->GetValue().IsSameDate(talUserLimitDate));
        EXPECT_TRUE(window->GetTitle().Contains("Exercice 2025")) << window->GetTitle();
        talJrn* caisse = pageNamed(window, "Caisse");
        ASSERT_NE(caisse, nullptr);
        window->selectPage(caisse, caisse->getName());
        caisse->goingToShow(caisse->getName());
        settle();
        EXPECT_TRUE(shows(caisse, "Vente du jour"));
        EXPECT_FALSE(shows(caisse, mistyped));
    };
    doc = saveAndReopen(doc);
    ASSERT_NO_FATAL_FAILURE(opensOn2025(doc));
    frame = talFrameOf(doc);

    // The entry is kept: the period bar on 2199 shows it.
    ASSERT_TRUE(
        frame->applyPeriod(wxDateTime(1, wxDateTime::Jan, 2199), wxDateTime(31, wxDateTime::Dec, 2199)));
    settle();
    talJrn* caisse = pageNamed(frame, "Caisse");
    ASSERT_NE(caisse, nullptr);
    EXPECT_TRUE(shows(caisse, mistyped));
    EXPECT_FALSE(shows(caisse, "Vente du jour"));
    EXPECT_TRUE(frame->GetTitle().Contains("Exercice 2199")) << frame->GetTitle();

    // Looked at, not saved: nothing asked at closing, and the book still opens on 2025.
    const wxString path = doc->GetFilename();
    EXPECT_FALSE(doc->IsModified());
    {
        talDialogScript asked;
        frame->Close();
        settle();
        EXPECT_TRUE(asked.asked.empty());
    }
    ASSERT_TRUE(liveFrames().empty());
    ASSERT_NO_FATAL_FAILURE(opensOn2025(open(path)));
}

// « Mes saisies » and a report's period dialog asked for a period before the
// book's first day: refused, nothing changes (period, bar, title, page shown);
// then « Coller », « Actualiser » and a line typed on the new entry, and
// « Écrire les SIG » store nothing outside the book's years.
TEST_F(talBookCalendarWindowTest, ARefusedPeriodChangesNothingAndNothingIsStoredOutsideTheYears)
{
    talSetToday(wxDateTime(10, wxDateTime::Apr, 2026));
    talDocument* doc = openBakeryOf2025();
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    talJrn* caisse = showPage(frame, "Caisse");
    ASSERT_NE(caisse, nullptr);
    const Shown before = shownBy(frame);
    ASSERT_EQ(before.limit.GetYear(), 2025);
    const wxDateTime start2024(1, wxDateTime::Jan, 2024);
    const wxDateTime end2024(31, wxDateTime::Dec, 2024);
    {
        log().clear();
        ASSERT_NO_FATAL_FAILURE(mesSaisies(frame, "Banque", start2024, end2024));
        EXPECT_TRUE(logText().Contains("31/12/2024")) << logText();
        expectShown(frame, before);
    }
    {
        log().clear();
        talDialogAnswers answers([&](wxDialog* dialog) {
            auto* period = dynamic_cast<talSelectPeriodDlg*>(dialog);
            if (!period)
                return wxID_OK;
            period->getStartDateCtrl()->SetValue(start2024);
            period->getDateCtrl()->SetValue(end2024);
            return wxID_OK;
        });
        ASSERT_TRUE(talClickRibbonButton(frame, "BALANCE_BUTTON"));
        settle();
        EXPECT_TRUE(logText().Contains("31/12/2024")) << logText();
        expectShown(frame, before);
    }
    const auto insideTheYears = [&] {
        for (const wxDateTime& date : entryDates(frame))
            EXPECT_GE(date.GetYear(), 2025) << talShownDate(date);
    };

    // « Copier » then « Coller » of « Vente du jour »: pasted on its own day.
    talArticle* sale = clickShownEntry(caisse, "Vente du jour");
    ASSERT_NE(sale, nullptr);
    ASSERT_TRUE(talClickRibbonButton(frame, "COPY"));
    {
        talDialogScript dialogs;
        dialogs.answers = {wxID_YES, wxID_YES};
        ASSERT_TRUE(talClickRibbonButton(frame, "PASTE"));
        settle();
    }
    std::size_t sales = 0;
    for (const auto& entry : caisse->getData().getArticles())
        if (entry->getDescription() == "Vente du jour" && !entry->isDeleted())
            ++sales;
    EXPECT_EQ(sales, 2u);
    insideTheYears();

    // « Actualiser », then a line typed on the new entry.
    {
        wxWindow* button = frame->getCageControl()->FindWindow(talIdRefresh);
        ASSERT_NE(button, nullptr);
        talClickButton(button);
        settle();
    }
    ASSERT_NE(typeOnTheNewEntry(caisse, "Sel", "60", "75"), nullptr);
    insideTheYears();

    // « Écrire les SIG »: the closing entries of the book's years only.
    {
        talDialogScript dialogs;
        dialogs.answers = {wxID_NO, wxID_NO};
        ASSERT_TRUE(talClickRibbonButton(frame, "WRITE_SIG"));
        settle();
    }
    talJournalPage* sig = frame->getRDavove()->getSigJrn();
    ASSERT_NE(sig, nullptr);
    for (const auto& entry : sig->getData().getArticles())
        if (!entry->isDeleted() && entry->hasMouvement())
            EXPECT_EQ(entry->getValueDate().GetYear(), 2025) << talShownDate(entry->getValueDate());
    insideTheYears();
}

// « Écrire les SIG », « Effacer les SIG » and « Contrôler le journal » post the
// journals at each closing date of a book of two years; afterwards the page on
// screen (« Achats », 2024 worked on, « Facture 16 » open) shows what it showed:
// every row and cell, the new entry's row dated in 2024, and the period bar,
// the title and the page the same. The trial balance on screen during the SIG
// commands shows 2024's figures, as « Actualiser » then shows them.
TEST_F(talBookCalendarWindowTest, TheClosingCommandsLeaveThePageOnScreenOnThePeriodWorkedOn)
{
    talDocument* doc = openTwoYears();
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_EQ(talUserLimitDate.GetYear(), 2024);
    talJrn* achats = showPage(frame, "Achats");
    ASSERT_NE(achats, nullptr);
    talArticle* invoice = clickShownEntry(achats, "Facture 16");
    ASSERT_NE(invoice, nullptr);
    achats->getArticleModel()->toggle(achats->getArticleModel()->itemOf(achats->getModel().dateRowOf(invoice)));
    settle();
    // Each row of the table as drawn, its cells joined, then the date the new
    // entry's row takes.
    const auto table = [&] {
        std::vector<std::string> rows;
        const talArticleModel* model = achats->getArticleModel();
        for (unsigned row = 0; row < model->GetCount(); ++row) {
            wxString cells;
            for (unsigned column = 0; column < talArticleModel::COLUMN_EXPANDER; ++column) {
                wxVariant value;
                model->GetValueByRow(value, row, column);
                cells << value.MakeString() << "|";
            }
            rows.push_back(cells.utf8_string());
        }
        const auto& dates = achats->getModel().getDateItems();
        if (!dates.empty())
            rows.push_back(talShownDate(static_cast<talArticleID*>(dates.back().get())->getArticle()->getValueDate())
                               .utf8_string());
        return rows;
    };
    const std::vector<std::string> shown = table();
    ASSERT_GE(shown.size(), 5u) << "Facture 16, its two lines, the new entry";
    ASSERT_EQ(shown.back(), "31/12/2024");
    const Shown before = shownBy(frame);

    struct Case {
        const char* command;
        std::deque<int> answers;   // the questions the command asks, answered
    };
    const Case cases[] = {
        {"WRITE_SIG", {}},
        {"CLEAR_SIG", {wxID_YES}},   // « Voulez-vous effacer les SIG ? »
        {"WRITE_SIG", {}},
        {"CHECK_JOURNAL", {}},       // its window closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        {
            talDialogScript dialogs;
            dialogs.answers = c.answers;
            ASSERT_TRUE(talClickRibbonButton(frame, c.command));
            settle();
            ASSERT_FALSE(dialogs.asked.empty());
        }
        EXPECT_EQ(table(), shown);
        expectShown(frame, before);
    }
    ASSERT_FALSE(frame->getRDavove()->getSigJrn()->getData().getArticles().empty());

    // The trial balance on screen: after each command, what « Actualiser » shows.
    talReportPage* balance = frame->getReportPage(talReportPageKind::balance);
    ASSERT_NE(balance, nullptr);
    ASSERT_TRUE(talLoadWith(balance->getWebView(), [&] { EXPECT_TRUE(talClickRibbonButton(frame, "VIEW_BAL")); }));
    const auto balanceText = [&] {
        wxString text;
        balance->getWebView()->RunScript("document.body.innerText", &text);
        return text.utf8_string();
    };
    for (const Case& c : {cases[0], cases[1]}) {
        SCOPED_TRACE(c.command);
        talDialogScript dialogs;
        dialogs.answers = c.answers;
        ASSERT_TRUE(talLoadWith(balance->getWebView(), [&] { ASSERT_TRUE(talClickRibbonButton(frame, c.command)); }));
        settle();
        const std::string after = balanceText();
        EXPECT_NE(after.find("2500"), std::string::npos) << after;
        ASSERT_TRUE(talLoadWith(balance->getWebView(), [&] {
            wxWindow* button = frame->getCageControl()->FindWindow(talIdRefresh);
            ASSERT_NE(button, nullptr);
            talClickButton(button);
        }));
        EXPECT_EQ(after, balanceText());
    }
    doc->Modify(false);
}

// « Balance d'ouverture » moved from 01/01/2025 to 01/01/2026: the period moves
// into the new first year, so a line typed on the page is dated there.
TEST_F(talBookCalendarWindowTest, TheOpeningBalanceMovedPastThePeriodMovesThePeriod)
{
    talSetToday(wxDateTime(10, wxDateTime::Apr, 2026));
    talDocument* doc = openBakeryOf2025([](wxString& text) {
        // No entry: nothing to ask about.
        while (true) {
            const int from = text.Find("<article ");
            if (from == wxNOT_FOUND)
                break;
            const int to = text.Find("</article>");
            text.Remove(static_cast<size_t>(from), static_cast<size_t>(to - from) + 10);
        }
    });
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_EQ(talUserLimitDate.GetYear(), 2025);
    const wxDateTime moved(1, wxDateTime::Jan, 2026);
    {
        talDialogScript dialogs;
        dialogs.handlers = {[&](wxDialog* shown) {
            auto* editor = dynamic_cast<talFirstBalanceDlg*>(shown);
            if (!editor)
                return wxID_CANCEL;
            // Rows: 52, 57, 60, 70; 57 holds 1000 on the debit side, balanced by 70.
            editor->beginEdit(3, 3);
            editor->endEdit(3, 3, "1000");
            editor->getDateCtrl()->SetValue(moved);
            return editor->isEquilibre() ? wxID_OK : wxID_CANCEL;
        }};
        ASSERT_TRUE(talClickRibbonButton(frame, "FIRST_BALANCE"));
        settle();
    }
    EXPECT_TRUE(talUserStartDate.IsSameDate(moved)) << talShownDate(talUserStartDate);
    EXPECT_TRUE(talUserLimitDate.IsSameDate(wxDateTime(31, wxDateTime::Dec, 2026))) << talShownDate(talUserLimitDate);
    EXPECT_TRUE(frame->getCageControl()->getStartDateCtrl()->GetValue().IsSameDate(moved));
    EXPECT_TRUE(frame->GetTitle().Contains("Exercice 2026")) << frame->GetTitle();
    talJrn* caisse = showPage(frame, "Caisse");
    ASSERT_NE(caisse, nullptr);
    const auto& dates = caisse->getModel().getDateItems();
    ASSERT_FALSE(dates.empty());
    const talArticle* typed = static_cast<talArticleID*>(dates.back().get())->getArticle();
    EXPECT_EQ(typed->getValueDate().GetYear(), 2026) << talShownDate(typed->getValueDate());
}

// « au » 31/12/52 typed for 31/12/25 in the period bar: refused, the bar shows
// the period in force, the years stay; saved and opened again, the book opens on
// its own year.
TEST_F(talBookCalendarWindowTest, ThePeriodBarNeverAddsAYear)
{
    talSetToday(wxDateTime(10, wxDateTime::Apr, 2026));
    talDocument* doc = openBakeryOf2025();
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    const Shown before = shownBy(frame);
    ASSERT_EQ(before.limit.GetYear(), 2025);
    log().clear();
    typeInBar(frame->getCageControl()->getDateCtrl(), wxDateTime(31, wxDateTime::Dec, 2052), true);
    EXPECT_TRUE(log().has(wxString::FromUTF8("La date de fin (31/12/2052) est après le dernier exercice du document "
                                             "(du 01/01/2025 au 31/12/2025) : la période n'a pas été changée.\nUn "
                                             "exercice s'ajoute au document par une écriture datée dans cet exercice "
                                             "(« Saisir une pièce »)."),
                          wxLOG_Warning))
        << logText();
    expectShown(frame, before);
    EXPECT_TRUE(talExoLastDay.IsSameDate(wxDateTime(31, wxDateTime::Dec, 2025)));
    EXPECT_EQ(talExoYears[0], "2025");

    // A change, then Ctrl+S: the book opens on 2025 again.
    frame->theDocumentIsModified();
    doc = saveAndReopen(doc);
    ASSERT_NE(doc, nullptr) << logText();
    EXPECT_TRUE(talUserLimitDate.IsSameDate(wxDateTime(31, wxDateTime::Dec, 2025)));
    EXPECT_TRUE(talFrameOf(doc)->GetTitle().Contains("Exercice 2025")) << talFrameOf(doc)->GetTitle();
}

// An import whose entry adds 2025 to the 2024 book, « Oui » to adding it: the
// period bar reaches 2025 at once, without reopening the book.
TEST_F(talBookCalendarWindowTest, AYearAddedByAnImportIsInThePeriodBarsReach)
{
    const struct {
        const char* command;
        const char* file;
        std::function<int(wxDialog*)> handler;
    } cases[] = {
        {"IMPORT_BALANCE", "57;Caisse;1000;0;300;0\n70;Ventes;0;1000;0;300\n",
         [](wxDialog* shown) {
             auto* params = dynamic_cast<talBalanceImportDialog*>(shown);
             if (!params)
                 return static_cast<int>(wxID_CANCEL);
             // « Soldes initiaux et mouvements », the opening balance kept on 01/01/2024.
             params->getStartCtrl()->SetValue(wxDateTime(1, wxDateTime::Jan, 2024));
             params->getEndCtrl()->SetValue(wxDateTime(31, wxDateTime::Mar, 2025));
             return static_cast<int>(wxID_OK);
         }},
        {"IMPORT_ECRITURES", "31/03/2025;57;300;d;;Vente;V1;Caisse\n31/03/2025;70;300;c;;Vente;V1;Caisse\n",
         talFirstSeparator},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        talDocument* doc = open(copyFixture());
        ASSERT_NE(doc, nullptr) << logText();
        talFrame* frame = talFrameOf(doc);
        ASSERT_TRUE(talExoLastDay.IsSameDate(wxDateTime(31, wxDateTime::Dec, 2024)));
        const wxString path = tempDir() + "/import.csv";
        talTestWriteFile(path, c.file);
        {
            talDialogScript dialogs;
            dialogs.files = {wxArrayString(1, &path)};
            dialogs.handlers = {c.handler};
            dialogs.answers = {wxID_YES};   // 2025 added to the book
            ASSERT_TRUE(talClickRibbonButton(frame, c.command));
            settle();
            const std::vector<wxDateTime> dates = entryDates(frame);
            ASSERT_TRUE(std::any_of(dates.begin(), dates.end(), [](const wxDateTime& d) { return d.GetYear() == 2025; }))
                << logText();
        }
        log().clear();
        typeInBar(frame->getCageControl()->getDateCtrl(), wxDateTime(31, wxDateTime::Dec, 2025));
        EXPECT_TRUE(talUserLimitDate.IsSameDate(wxDateTime(31, wxDateTime::Dec, 2025)))
            << talShownDate(talUserLimitDate) << "\n" << logText();
        EXPECT_TRUE(frame->GetTitle().Contains("Exercice 2025")) << frame->GetTitle();
        doc->Modify(false);
        frame->Close();
        settle();
    }
}

// « Du » typed after « au » to move on to the next year of a two-year book: « au »
// goes to the end of that year, and it is said.
TEST_F(talBookCalendarWindowTest, DuAfterAuMovesToTheNextYear)
{
    talDocument* doc = openTwoYears();
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_TRUE(frame->applyPeriod(wxDateTime(1, wxDateTime::Jan, 2023), wxDateTime(31, wxDateTime::Dec, 2023)));
    ASSERT_EQ(talUserLimitDate.GetYear(), 2023);
    log().clear();
    typeInBar(frame->getCageControl()->getStartDateCtrl(), wxDateTime(1, wxDateTime::Jan, 2024));
    EXPECT_TRUE(talUserStartDate.IsSameDate(wxDateTime(1, wxDateTime::Jan, 2024))) << logText();
    EXPECT_TRUE(talUserLimitDate.IsSameDate(wxDateTime(31, wxDateTime::Dec, 2024))) << logText();
    EXPECT_TRUE(frame->getCageControl()->getDateCtrl()->GetValue().IsSameDate(talUserLimitDate));
    EXPECT_TRUE(frame->GetTitle().Contains("Exercice 2024")) << frame->GetTitle();
    EXPECT_TRUE(log().has(wxString::FromUTF8("La date de début (01/01/2024) est postérieure à l'ancienne date de fin : "
                                             "la période va jusqu'au 31/12/2024."),
                          wxLOG_Message))
        << logText();
}

// A book whose entries predate its opening balance says so as it opens: how
// many, in which journals, and how to reach them.
TEST_F(talBookCalendarWindowTest, ABookWithEntriesBeforeItsFirstDaySaysSoAtOpening)
{
    talDocument* doc = openPurchases([](wxString& text) {
        EXPECT_EQ(text.Replace("balance date=\"2024-01-01", "balance date=\"2025-01-01"), 2u);
    });
    ASSERT_NE(doc, nullptr) << logText();
    EXPECT_TRUE(log().has(wxString::FromUTF8("Ce document contient 1 écriture datée avant son premier jour (balance "
                                             "d'ouverture du 01/01/2025)\u00A0: 1 dans «\u00A0Achats\u00A0»."),
                          wxLOG_Warning)
                || logText().Contains(wxString::FromUTF8("Ce document contient 1 écriture datée avant son premier "
                                                         "jour (balance d'ouverture du 01/01/2025)\u00A0: 1 dans "
                                                         "«\u00A0Achats\u00A0».")))
        << logText();
}

// Changed on 2024, saved while looking at 2023: the closing date of 30 June is
// kept as stored, and the book opens on 2024, where the work was done.
TEST_F(talBookCalendarWindowTest, ASaveKeepsTheClosingDateAndTheYearWorkedOn)
{
    talDocument* doc = openPurchases([](wxString& text) {
        EXPECT_EQ(text.Replace("date_cloture=\"2024-12-31 00:00:00:000\"", "date_cloture=\"2024-06-30 00:00:00:000\""),
                  1u);
        EXPECT_EQ(text.Replace("balance date=\"2024-01-01", "balance date=\"2023-01-01"), 2u);
    });
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_EQ(talUserLimitDate.GetYear(), 2024);
    frame->theDocumentIsModified();   // worked on 2024
    ASSERT_TRUE(frame->applyPeriod(wxDateTime(1, wxDateTime::Jan, 2023), wxDateTime(31, wxDateTime::Dec, 2023)));
    ASSERT_EQ(talUserLimitDate.GetYear(), 2023);
    const wxString path = doc->GetFilename();
    doc = saveAndReopen(doc);
    ASSERT_NE(doc, nullptr) << logText();
    EXPECT_TRUE(talUserLimitDate.IsSameDate(wxDateTime(31, wxDateTime::Dec, 2024))) << talShownDate(talUserLimitDate);
    talFileFormat saved;
    ASSERT_TRUE(saved.openFile(path));
    const wxXmlNode* exercice = saved.getXmlDoc().GetRoot()->GetChildren();
    EXPECT_EQ(exercice->GetAttribute("date_cloture", wxString()), "2024-06-30 00:00:00:000");
    EXPECT_EQ(exercice->GetAttribute("annee_travail", wxString()), "2024");
}

// A date before the book's first day typed in the « Attributs » panel: refused,
// and the field shows again the entry's date, the one in force.
TEST_F(talBookCalendarWindowTest, ADateRefusedInTheAttributsPanelShowsTheDateInForce)
{
    talDocument* doc = openBakeryOf2025();
    ASSERT_NE(doc, nullptr) << logText();
    talJrn* caisse = showPage(talFrameOf(doc), "Caisse");
    ASSERT_NE(caisse, nullptr);
    talArticle* sale = clickShownEntry(caisse, "Vente du jour");
    ASSERT_NE(sale, nullptr);
    talPAttributView* grid = caisse->getAttributeGrid();
    ASSERT_EQ(grid->getShownArticle(), sale);
    wxPGProperty* date = grid->GetGrid()->GetProperty("Date");
    ASSERT_NE(date, nullptr);
    const wxDateTime stored = sale->getValueDate();
    log().clear();
    grid->GetGrid()->ChangePropertyValue(date, wxVariant(wxDateTime(2, wxDateTime::Mar, 2024)));
    settle();
    EXPECT_TRUE(logText().Contains(wxString::FromUTF8("antérieure au premier jour du document"))) << logText();
    EXPECT_TRUE(sale->getValueDate().IsSameDate(stored));
    EXPECT_TRUE(date->GetValue().GetDateTime().IsSameDate(stored)) << date->GetValueAsString();
}

namespace {

// The window's children of a kind, in tree order.
template <class T>
void collectChildren(wxWindow* window, std::vector<T*>& found)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* kind = dynamic_cast<T*>(child))
            found.push_back(kind);
        collectChildren(child, found);
    }
}

// The button of the window that carries that label, or null.
wxButton* buttonLabelled(wxWindow* window, const wxString& label)
{
    std::vector<wxButton*> buttons;
    collectChildren(window, buttons);
    for (wxButton* button : buttons)
        if (button->GetLabel() == label)
            return button;
    return nullptr;
}

// A click on a button of a dialog the test holds (not shown): what the button does.
void press(wxButton* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// The row of the list whose cells hold that text (-1: none).
long rowHolding(wxListCtrl* list, const wxString& text)
{
    for (long row = 0; row < list->GetItemCount(); ++row)
        for (int column = 0; column < list->GetColumnCount(); ++column)
            if (list->GetItemText(row, column).Contains(text))
                return row;
    return -1;
}

}  // namespace

// Opened with two entries before its first day, the book says so; « Vérifier le
// journal » on their journal lists them, and from that list each is reached:
// « Facture 16 » re-dated (a date before the first day refused, one after the
// last year asked with « Non », then a day of the year taken: it shows on its
// page, in the FEC and the ledger, and a save keeps it there), « Facture 9 »
// deleted (« Non » keeps it, « Oui » deletes it, and the save no longer holds it).
TEST_F(talBookCalendarWindowTest, TheJournalCheckReachesEachEntryBeforeTheFirstDayToRedateOrDeleteIt)
{
    talSetToday(wxDateTime(10, wxDateTime::Apr, 2025));
    talDocument* doc = openPurchases([](wxString& text) {
        EXPECT_EQ(text.Replace("balance date=\"2024-01-01", "balance date=\"2025-01-01"), 2u);
        const int at = text.Find("<article code=\"A1\"");
        ASSERT_NE(at, wxNOT_FOUND);
        text.insert(static_cast<size_t>(at),
                    "<article code=\"A0\" libelle=\"Facture 9\" lettrage=\"\" deleted=\"false\" "
                    "recordDate=\"2023-09-12 00:00:00:000\" valueDate=\"2023-09-12 00:00:00:000\" validated=\"true\" "
                    "expanded=\"false\"><mouvement label=\"\" reference=\"A0\" lettrage=\"\" echeance=\"\" "
                    "type=\"debit\" number=\"601\" deleted=\"false\" value=\"700\"/><mouvement label=\"\" "
                    "reference=\"A0\" lettrage=\"\" echeance=\"\" type=\"credit\" number=\"401\" deleted=\"false\" "
                    "value=\"700\"/></article>");
    });
    ASSERT_NE(doc, nullptr) << logText();
    EXPECT_TRUE(logText().Contains(wxString::FromUTF8("Ce document contient 2 écritures datées avant son premier jour")))
        << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_EQ(talUserLimitDate.GetYear(), 2025);
    talJrn* achats = showPage(frame, "Achats");
    ASSERT_NE(achats, nullptr);
    EXPECT_FALSE(shows(achats, "Facture 16"));
    talArticle* facture16 = nullptr;
    talArticle* facture9 = nullptr;
    for (const auto& entry : achats->getData().getArticles()) {
        if (entry->getDescription() == "Facture 16")
            facture16 = entry.get();
        if (entry->getDescription() == "Facture 9")
            facture9 = entry.get();
    }
    ASSERT_NE(facture16, nullptr);
    ASSERT_NE(facture9, nullptr);

    // The dates typed in the value-date dialog, one per « Redater… ».
    const auto typeDate = [](const wxDateTime& date) {
        return [date](wxDialog* shown) {
            auto* asked = dynamic_cast<talJrn::talDateModifyDialog*>(shown);
            EXPECT_NE(asked, nullptr) << shown->GetTitle();
            if (!asked)
                return wxID_CANCEL;
            asked->getDateField()->SetValue(date);
            return wxID_OK;
        };
    };
    talDialogScript dialogs;
    bool checked = false;
    dialogs.handlers = {
        [&](wxDialog* shown) {
            checked = true;
            EXPECT_EQ(shown->GetTitle(), wxString::FromUTF8("Contrôle du journal"));
            std::vector<wxListCtrl*> lists;
            collectChildren(shown, lists);
            if (lists.size() != 1u) {
                ADD_FAILURE() << "the check's window has no list of its entries";
                return wxID_CANCEL;
            }
            wxListCtrl* list = lists[0];
            wxButton* redate = buttonLabelled(shown, wxString::FromUTF8("Redater…"));
            wxButton* remove = buttonLabelled(shown, wxString::FromUTF8("Supprimer…"));
            if (!redate || !remove) {
                ADD_FAILURE() << "no « Redater… » or « Supprimer… » in the check's window";
                return wxID_CANCEL;
            }
            EXPECT_EQ(list->GetItemCount(), 2);
            const auto selectRow = [&](const wxString& text) {
                const long row = rowHolding(list, text);
                EXPECT_GE(row, 0) << text;
                list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            };

            // The selected row whole, in a box that wraps: nothing cut at the window's edge.
            selectRow("Facture 16");
            std::vector<wxTextCtrl*> boxes;
            collectChildren(shown, boxes);
            bool whole = false;
            for (wxTextCtrl* box : boxes)
                whole = whole
                        || (box->IsMultiLine() && !box->HasFlag(wxTE_DONTWRAP) && !box->HasFlag(wxHSCROLL)
                            && box->GetValue().Contains(wxString::FromUTF8(
                                "02/03/2024, pièce A1 (Facture 16) : date hors des exercices du document (du "
                                "01/01/2025 au 31/12/2025) : l'écriture n'apparaît dans aucun journal ni état")));
            EXPECT_TRUE(whole);
            EXPECT_TRUE(redate->IsEnabled());

            // Before the first day: refused, the entry keeps its date.
            log().clear();
            press(redate);
            EXPECT_TRUE(logText().Contains(wxString::FromUTF8("antérieure au premier jour du document"))) << logText();
            EXPECT_TRUE(facture16->getValueDate().IsSameDate(wxDateTime(2, wxDateTime::Mar, 2024)));
            EXPECT_EQ(list->GetItemCount(), 2);
            // After the last year: asked, « Non » by default; « Non » keeps the date.
            selectRow("Facture 16");
            press(redate);
            EXPECT_TRUE(facture16->getValueDate().IsSameDate(wxDateTime(2, wxDateTime::Mar, 2024)));
            EXPECT_EQ(talExoLastDay.GetYear(), 2025);
            // Inside the year: taken, and the row goes.
            selectRow("Facture 16");
            press(redate);
            EXPECT_TRUE(facture16->getValueDate().IsSameDate(wxDateTime(15, wxDateTime::Mar, 2025)));
            EXPECT_EQ(list->GetItemCount(), 1);
            EXPECT_EQ(rowHolding(list, "Facture 16"), -1);

            // « Supprimer… »: « Non » keeps the entry, « Oui » deletes it.
            selectRow("Facture 9");
            EXPECT_TRUE(remove->IsEnabled());
            press(remove);
            EXPECT_FALSE(facture9->isDeleted());
            EXPECT_EQ(list->GetItemCount(), 1);
            selectRow("Facture 9");
            press(remove);
            EXPECT_EQ(list->GetItemCount(), 0);
            EXPECT_FALSE(remove->IsEnabled());
            std::vector<wxStaticText*> texts;
            collectChildren(shown, texts);
            bool sound = false;
            for (wxStaticText* text : texts)
                sound = sound || text->GetLabel().StartsWith(wxString::FromUTF8("Le journal « Achats » est correct"));
            EXPECT_TRUE(sound);
            return wxID_CANCEL;
        },
        typeDate(wxDateTime(1, wxDateTime::Dec, 2024)),
        typeDate(wxDateTime(15, wxDateTime::Mar, 2026)),
        typeDate(wxDateTime(15, wxDateTime::Mar, 2025)),
    };
    dialogs.answers = {wxID_NO, wxID_NO, wxID_YES};
    ASSERT_TRUE(talClickRibbonButton(frame, "CHECK_JOURNAL"));
    settle();
    ASSERT_TRUE(checked);

    // The questions: the year after the last one, then the deletion twice, each « Non » by default.
    std::vector<talDialogScript::Asked> questions;
    for (const auto& asked : dialogs.asked)
        if (asked.kind == "message")
            questions.push_back(asked);
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_TRUE(questions[0].message.Contains(wxString::FromUTF8("est après le dernier exercice du document")))
        << questions[0].message;
    EXPECT_EQ(questions[1].message, wxString::FromUTF8("Supprimer l'écriture A0 Facture 9 du 12/09/2023 ?"));
    EXPECT_EQ(questions[1].caption, wxString::FromUTF8("Supprimer l'écriture"));
    for (const auto& asked : questions)
        EXPECT_TRUE(asked.style & wxNO_DEFAULT) << asked.message;

    // Re-dated: on its page, in the FEC and the ledger of its year.
    EXPECT_TRUE(shows(achats, "Facture 16"));
    EXPECT_TRUE(doc->IsModified());
    const wxString fec = tempDir() + "/fec.csv";
    {
        talDialogScript exporting;
        exporting.files.push_back(wxArrayString(1, &fec));
        ASSERT_TRUE(talClickRibbonButton(frame, "EXPORT_FEC"));
        settle();
    }
    const wxString fecText = getFileContent(fec);
    EXPECT_TRUE(fecText.Contains(";20250315;601;")) << fecText;
    EXPECT_FALSE(fecText.Contains("20230912")) << fecText;
    bool posted = false;
    for (const auto& year : frame->getRDavove()->getGrandLivre()->getAccounts())
        for (const talAccount* account : year)
            if (account->getNumber() == "601")
                for (const talOperation& operation : account->getOperations())
                    posted = posted || operation.getDate().IsSameDate(wxDateTime(15, wxDateTime::Mar, 2025));
    EXPECT_TRUE(posted);

    // Saved and opened again: the entry on its new day, the deleted one gone, nothing said.
    doc = saveAndReopen(doc);
    ASSERT_NE(doc, nullptr) << logText();
    EXPECT_FALSE(logText().Contains(wxString::FromUTF8("avant son premier jour"))) << logText();
    achats = showPage(talFrameOf(doc), "Achats");
    ASSERT_NE(achats, nullptr);
    EXPECT_TRUE(shows(achats, "Facture 16"));
    std::vector<wxString> stored;
    for (const auto& entry : achats->getData().getArticles())
        if (entry->hasMouvement() && !entry->isDeleted())
            stored.push_back(entry->getDescription() + " " + talShownDate(entry->getValueDate()));
    EXPECT_EQ(stored, std::vector<wxString>{"Facture 16 15/03/2025"});
}
