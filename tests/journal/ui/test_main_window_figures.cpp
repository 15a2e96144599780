// The main window as a user drives it: a document reopened from the recent-files
// menu shows its reports; the reports and the journal page shown follow the
// entries recorded afterwards; "Actualiser" rebuilds the page shown; a document
// the program saved opens unmodified and keeps its journals' attributes; an
// older book opens on its own fiscal year; the period toolbar checks a typed
// date once it is complete.
//
// This test program keeps no web view of its own alive: the web views of the
// documents it opens are the only ones.
#include <gtest/gtest.h>
#include <wx/combo.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "core/talAmountFormat.h"
#include "core/ui/talDatePickerCtrl.h"
#include "document/talAccounting.h"
#include "document/talFileFormat.h"
#include "document/talJournal.h"
#include "document/talJrnData.h"
#include "frame/talFixedCommands.h"
#include "frame/ui/talCageControl.h"
#include "journal/ui/talSaisiePieceDlg.h"
#include "reports/ui/talReportPage.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talJournalUiKit.h"
#include "talVoucherKit.h"

namespace {

class talMainWindowFiguresTest : public talDocumentWindowsTest {
protected:
    // Runs a command as its menu entry does and waits until the report page has loaded.
    void showReport(talFrame* frame, talReportPageKind kind, const wxString& command)
    {
        talReportPage* page = frame->getReportPage(kind);
        ASSERT_NE(page, nullptr);
        whileLoading(page, [&] { frame->clicBtn(talCommandId(frame, command)); });
        EXPECT_EQ(frame->getCurrentPage(), page->getWebView());
    }
    void whileLoading(talReportPage* page, const std::function<void()>& action)
    {
        EXPECT_TRUE(talLoadWith(page->getWebView(), action));
    }
    // The text the page shows, every row made.
    wxString pageText(talFrame* frame, talReportPageKind kind)
    {
        wxString text;
        talReportPage* page = frame->getReportPage(kind);
        page->getWebView()->RunScript("document.body.innerText", &text);
        return text;
    }

    // An entry typed in the voucher form and stored with OK (the form then left).
    void recordWithVoucher(talFrame* frame, const wxString& journal, const wxString& amount,
                           const wxString& description)
    {
        talDialogScript dialogs;
        dialogs.answers = {wxID_CANCEL};   // "Saisie validée": leave the form
        auto* form = new talSaisiePieceDlg(frame, frame->getDoc(), false);
        form->Show();
        talRunFor(50);
        wxGrid* grid = form->getGrid();
        talTypeInCell(grid, 0, TAL_VOUCHER_ACCOUNT, "60");
        talTypeInCell(grid, 0, TAL_VOUCHER_DEBIT, amount);
        talTypeInCell(grid, 1, TAL_VOUCHER_ACCOUNT, "57");
        ASSERT_TRUE(form->getJournalChoice()->SetStringSelection(journal));
        form->getDateCtrl()->SetValue(wxDateTime(12, wxDateTime::Apr, 2024));
        form->getReferenceCtrl()->SetValue("P-" + amount);
        form->getDescriptionCtrl()->SetValue(description);
        talPressOK(form);
        ASSERT_EQ(dialogs.asked.size(), 1u) << logText();
        form->Destroy();
        settle();
    }

    talJrn* pageNamed(talFrame* frame, const wxString& name)
    {
        for (talJournalPage* page : frame->getJournal(false)->getPages())
            if (page->getName() == name)
                return dynamic_cast<talJrn*>(page);
        return nullptr;
    }
    static bool shows(talJrn* page, const wxString& description)
    {
        for (talArticle* entry : page->getShownArticles())
            if (entry->getDescription() == description)
                return true;
        return false;
    }
    // The attributes of every journal element of a document file, in order.
    static std::vector<std::vector<std::pair<wxString, wxString>>> journalAttributes(const wxString& path)
    {
        std::vector<std::vector<std::pair<wxString, wxString>>> all;
        talFileFormat fso;
        EXPECT_TRUE(fso.openFile(path));
        for (const auto& journal : fso.getJournals()) {
            std::vector<std::pair<wxString, wxString>> attributes;
            for (const wxXmlAttribute* a = journal->getNode()->GetAttributes(); a; a = a->GetNext())
                attributes.emplace_back(a->GetName(), a->GetValue());
            all.push_back(attributes);
        }
        return all;
    }
};

}  // namespace

TEST_F(talMainWindowFiguresTest, ADocumentReopenedFromTheRecentFilesShowsItsTrialBalance)
{
    const wxString first = copyFixture("boulangerie.talx", "premier.talx");
    const wxString second = copyFixture("boulangerie.talx", "second.talx");
    ASSERT_NE(open(first), nullptr) << logText();
    ASSERT_NE(open(second), nullptr) << logText();
    settle();
    // The first document is in the application menu's recent files.
    ASSERT_TRUE(openRecentFile(first));
    ASSERT_EQ(liveFrames().size(), 1u);
    talFrame* frame = liveFrames()[0];
    ASSERT_EQ(frame->getDoc()->GetFilename(), first);

    // États › Balance: the page of the reopened book shows its accounts.
    showReport(frame, talReportPageKind::balance, "VIEW_BAL");
    EXPECT_TRUE(pageText(frame, talReportPageKind::balance).Contains("Caisse"));
}

TEST_F(talMainWindowFiguresTest, ReportsAndTheJournalPageShowWhatWasRecordedSince)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    // Purchases (60) hold 800 in the book; the amounts show as the pages print them.
    const auto amount = [](double value) { return talPrintDouble(value); };
    showReport(frame, talReportPageKind::grandLivre, "VIEW_GL");
    showReport(frame, talReportPageKind::balance, "VIEW_BAL");
    EXPECT_TRUE(pageText(frame, talReportPageKind::balance).Contains(amount(800)));

    // A journal page left open behind the voucher form shows the entry at once.
    talJrn* caisse = pageNamed(frame, "Caisse");
    ASSERT_NE(caisse, nullptr);
    frame->selectPage(caisse, caisse->getName());
    caisse->goingToShow(caisse->getName());
    recordWithVoucher(frame, "Caisse", "432", "Farine du mois");
    EXPECT_TRUE(shows(caisse, "Farine du mois"));

    // Both reports, shown again, hold it.
    showReport(frame, talReportPageKind::balance, "VIEW_BAL");
    EXPECT_TRUE(pageText(frame, talReportPageKind::balance).Contains(amount(800 + 432)));
    showReport(frame, talReportPageKind::grandLivre, "VIEW_GL");
    EXPECT_TRUE(pageText(frame, talReportPageKind::grandLivre).Contains(amount(432)));

    // Recorded while the general ledger is shown: "Actualiser" rebuilds it.
    recordWithVoucher(frame, "Caisse", "876", "Sucre");
    talReportPage* ledger = frame->getReportPage(talReportPageKind::grandLivre);
    whileLoading(ledger, [&] {
        wxCommandEvent click(wxEVT_BUTTON, talIdRefresh);
        click.SetEventObject(frame->getCageControl());
        frame->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_TRUE(pageText(frame, talReportPageKind::grandLivre).Contains(amount(876)));

    // An amount edited in a journal page: the trial balance shown again has it.
    frame->selectPage(caisse, caisse->getName());
    caisse->goingToShow(caisse->getName());
    talArticle* sugar = nullptr;
    for (talArticle* entry : caisse->getShownArticles())
        if (entry->getDescription() == "Sucre")
            sugar = entry;
    ASSERT_NE(sugar, nullptr);
    talArticleID* date = caisse->getModel().dateRowOf(sugar);
    if (!date->isExpanded())
        caisse->getArticleModel()->toggle(caisse->getArticleModel()->itemOf(date));
    for (const auto& child : caisse->getModel().getChildren(date)) {
        const wxDataViewItem item = caisse->getArticleModel()->itemOf(child.get());
        const unsigned row = caisse->getArticleModel()->GetRow(item);
        wxVariant value;
        for (unsigned column : {4u, 5u}) {
            caisse->getArticleModel()->GetValueByRow(value, row, column);
            if (!value.GetString().empty())
                caisse->getArticleModel()->SetValueByRow(wxVariant("567"), row, column);
        }
    }
    settle();
    EXPECT_EQ(sugar->getMouvements()[0].getValue(), "567");
    showReport(frame, talReportPageKind::balance, "VIEW_BAL");
    const wxString balance = pageText(frame, talReportPageKind::balance);
    EXPECT_TRUE(balance.Contains(amount(800 + 432 + 567)));
    EXPECT_FALSE(balance.Contains(amount(800 + 432 + 876)));
}

TEST_F(talMainWindowFiguresTest, ADocumentTheProgramSavedOpensUnmodifiedWithEveryJournalAttribute)
{
    const wxString path = copyFixture();
    const auto before = journalAttributes(path);
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    EXPECT_FALSE(doc->IsModified());
    {
        // Saved as after any change (an unmodified document is not written).
        talDialogScript quiet;
        doc->Modify(true);
        ASSERT_TRUE(doc->Save()) << logText();
    }
    EXPECT_EQ(journalAttributes(path), before);
    talFrameOf(doc)->Close();
    settle();
    ASSERT_TRUE(liveFrames().empty());

    // Open, then quit: nothing to save, nothing asked.
    doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    EXPECT_FALSE(doc->IsModified());
    talDialogScript asked;
    talFrameOf(doc)->Close();
    settle();
    EXPECT_TRUE(asked.asked.empty());
    EXPECT_TRUE(liveFrames().empty());
}

TEST_F(talMainWindowFiguresTest, A2024BookOpensOnItsFiscalYear)
{
    talSetToday(wxDateTime(14, wxDateTime::Dec, 2026));
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    EXPECT_TRUE(talUserStartDate.IsSameDate(wxDateTime(1, wxDateTime::Jan, 2024)));
    EXPECT_TRUE(talUserLimitDate.IsSameDate(wxDateTime(31, wxDateTime::Dec, 2024)));
    EXPECT_TRUE(frame->getCageControl()->getStartDateCtrl()->GetValue().IsSameDate(talUserStartDate));
    EXPECT_TRUE(frame->getCageControl()->getDateCtrl()->GetValue().IsSameDate(talUserLimitDate));
    EXPECT_TRUE(frame->GetTitle().Contains("Exercice 2024")) << frame->GetTitle();

    talJrn* caisse = pageNamed(frame, "Caisse");
    ASSERT_NE(caisse, nullptr);
    frame->selectPage(caisse, caisse->getName());
    caisse->goingToShow(caisse->getName());
    EXPECT_TRUE(shows(caisse, "Vente du jour"));
}

TEST_F(talMainWindowFiguresTest, ATypedDateIsCheckedOnceComplete)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    frame->Raise();
    settle();
    const wxDateTime start = talUserStartDate;
    const wxDateTime limit = talUserLimitDate;

    struct Case {
        const char* name;
        bool endField;
        wxDateTime typed;
        bool applied;   // else refused before the opening balance
    };
    const Case cases[] = {
        {"an end date", true, wxDateTime(31, wxDateTime::Mar, 2024), true},
        {"a start date", false, wxDateTime(1, wxDateTime::Feb, 2024), true},
        {"a start date before the opening balance", false, wxDateTime(15, wxDateTime::Dec, 2023), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        const auto textOf = [](talDatePickerCtrl* date) -> wxTextCtrl* {
            for (wxWindow* child : date->GetChildren())
                if (auto* combo = dynamic_cast<wxComboCtrl*>(child))
                    return combo->GetTextCtrl();
            return nullptr;
        };
        talDatePickerCtrl* field =
            c.endField ? frame->getCageControl()->getDateCtrl() : frame->getCageControl()->getStartDateCtrl();
        wxTextCtrl* text = textOf(field);
        ASSERT_NE(text, nullptr);
        // The date as the fields write it (the end field's 31 December tells the
        // day from the month), typed key by key over the whole text.
        const wxString format = textOf(frame->getCageControl()->getDateCtrl())->GetValue().StartsWith("31/")
                                    ? "%d/%m/%Y"
                                    : "%m/%d/%Y";
        ASSERT_EQ(text->GetValue(), field->GetValue().Format(format));
        text->SetFocus();
        text->SelectAll();
        wxUIActionSimulator keys;
        const wxRect rect = text->GetScreenRect();
        keys.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
        talRunFor(20);
        const wxString typed = c.typed.Format(format);
        for (size_t i = 0; i < typed.size(); ++i) {
            keys.Char(typed[i]);
            talRunFor(5);
            if (i + 1 < typed.size()) {
                // Half a date is neither refused nor taken.
                EXPECT_FALSE(log().contains("antérieur")) << typed.Left(i + 1);
                EXPECT_TRUE(talUserStartDate.IsSameDate(start) && talUserLimitDate.IsSameDate(limit))
                    << typed.Left(i + 1);
            }
        }
        EXPECT_EQ(text->GetValue(), typed);
        keys.Char(WXK_RETURN);
        talRunFor(50);
        if (c.applied) {
            EXPECT_TRUE((c.endField ? talUserLimitDate : talUserStartDate).IsSameDate(c.typed))
                << talUserStartDate.FormatISODate() << " " << talUserLimitDate.FormatISODate() << " "
                << field->GetValue().FormatISODate() << " " << text->GetValue() << "\n" << logText();
        } else {
            EXPECT_TRUE(talUserStartDate.IsSameDate(start));
            EXPECT_TRUE(log().has(L"La date que vous avez choisie (" + c.typed.FormatDate()
                                      + L") est antérieure à celle de la balance initiale ("
                                      + wxDateTime(1, wxDateTime::Jan, 2024).FormatDate()
                                      + L"). Veuillez en choisir une plus récente.",
                                  wxLOG_Warning))
                << logText();
        }
        // Put back for the next case.
        frame->setUserStartDate(start);
        frame->setUserLimitDate(limit);
        frame->doDateChanged();
    }
}
