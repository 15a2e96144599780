// The book's calendar in the main window: a book that declares no closing
// date, opened long after its year, keeps typing in its own year; a book opens
// on the year it was last saved in, whatever its latest entry.
#include <functional>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/ffile.h>

#include "core/talConversions.h"
#include "core/talFileReaders.h"
#include "core/talGlobals.h"
#include "core/ui/talDatePickerCtrl.h"
#include "document/talAccounting.h"
#include "document/talContainers.h"
#include "document/talJournal.h"
#include "journal/ui/talJrnOnDemand.h"
#include "journal/ui/talDebitOrCreditDialog.h"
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
    talDocument* openBakeryOf2025()
    {
        wxString text = getFileContent(talTestDataPath("frame/boulangerie.xml"));
        EXPECT_EQ(text.Replace(" date_cloture=\"2024-12-31 00:00:00:000\"", ""), 1u);
        EXPECT_GT(text.Replace("=\"2024-", "=\"2025-"), 4u);
        const wxString path = tempDir() + "/boulangerie-2025.talx";
        const std::string bytes = text.utf8_string();
        return talWriteTalxData(bytes.data(), bytes.size(), path) ? open(path) : nullptr;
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
};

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
        talDialogAnswers answers([&](wxDialog* dialog) {
            auto* find = dynamic_cast<talListeSaisieDlg*>(dialog);
            if (!find)
                return wxID_CANCEL;
            find->getJournalChoice()->SetStringSelection("Achats");
            find->getStartDateCtrl()->SetValue(c.start);
            find->getDateCtrl()->SetValue(c.end);
            return wxID_OK;
        });
        ASSERT_TRUE(talClickRibbonButton(frame, "MES_SAISIES"));
        settle();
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
        frame->setUserStartDate(wxDateTime(1, wxDateTime::Jan, year));
        frame->setUserLimitDate(wxDateTime(31, wxDateTime::Dec, year));
        frame->doDateChanged();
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
    talArticle* copied = nullptr;
    for (talArticle* entry : page->getShownArticles())
        if (entry->getDescription() == "Facture 9")
            copied = entry;
    ASSERT_NE(copied, nullptr);
    talClickRow(page, page->getModel().dateRowOf(copied));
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
    frame->setUserStartDate(wxDateTime(1, wxDateTime::Jan, 2199));
    frame->setUserLimitDate(wxDateTime(31, wxDateTime::Dec, 2199));
    frame->doDateChanged();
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
