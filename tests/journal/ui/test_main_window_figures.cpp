// The main window as a user drives it: a document reopened from the recent-files
// menu shows its reports; the reports and the journal page shown follow the
// entries recorded afterwards, the report page on show and what it writes out
// too; "Actualiser" rebuilds the page shown; a document
// the program saved opens unmodified and keeps its journals' attributes; an
// older book opens on its own fiscal year; the period toolbar checks a typed
// date once it is complete; amounts show exactly the document's decimals.
//
// This test program keeps no web view of its own alive: the web views of the
// documents it opens are the only ones.
#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/combo.h>
#include <wx/ffile.h>
#include <wx/grid.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "core/talAmountFormat.h"
#include "core/talFileReaders.h"
#include "core/ui/talDatePickerCtrl.h"
#include "document/talAccounting.h"
#include "document/talContainers.h"
#include "document/talFileFormat.h"
#include "document/talJournal.h"
#include "document/talJrnData.h"
#include "frame/talFixedCommands.h"
#include "frame/ui/talEnterpriseInfoDialog.h"
#include "frame/ui/talCageControl.h"
#include "journal/ui/talJrnOnDemand.h"
#include "journal/ui/talSaisiePieceDlg.h"
#include "reports/ui/talLiasseExport.h"
#include "reports/ui/talReportPage.h"
#include "talDateFieldText.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talJournalUiKit.h"
#include "talPdfText.h"
#include "talVoucherKit.h"
#include "talWindowManager.h"
#include "talZipMember.h"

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
    // An amount as the pages print it.
    static wxString amount(double value) { return talPrintDouble(value); }
    // The text the page shows, every row made.
    wxString pageText(talFrame* frame, talReportPageKind kind)
    {
        wxString text;
        talReportPage* page = frame->getReportPage(kind);
        page->getWebView()->RunScript("document.body.innerText", &text);
        return text;
    }

    // The bakery's book at another precision, its text changed by `edit`, opened
    // as the document `name`.talx.
    talDocument* openBakery(int decimals, const wxString& name, const std::function<void(wxString&)>& edit = {})
    {
        wxString text = getFileContent(talTestDataPath("frame/boulangerie.xml"));
        const wxString precision = wxString::Format("precision_decimale=\"%d\"", decimals);
        EXPECT_EQ(text.Replace("precision_decimale=\"0\"", precision), 1u);
        if (edit)
            edit(text);
        const wxString path = tempDir() + "/" + name + ".talx";
        const std::string bytes = text.utf8_string();
        return talWriteTalxData(bytes.data(), bytes.size(), path) ? open(path) : nullptr;
    }

    // The voucher form opened, an entry of debit to credit typed in it (the amount
    // on the debit; the credit's proposed), not yet confirmed.
    talSaisiePieceDlg* typeVoucher(talFrame* frame, const wxString& journal, const wxString& amount,
                                   const wxString& description, const wxString& debit = "60",
                                   const wxString& credit = "57",
                                   const wxDateTime& date = wxDateTime(12, wxDateTime::Apr, 2024))
    {
        auto* form = new talSaisiePieceDlg(frame, frame->getDoc(), false);
        fillVoucher(form, journal, amount, description, debit, credit, date);
        return form;
    }
    // The form shown and the entry typed in it.
    void fillVoucher(talSaisiePieceDlg* form, const wxString& journal, const wxString& amount,
                     const wxString& description, const wxString& debit, const wxString& credit,
                     const wxDateTime& date = wxDateTime(12, wxDateTime::Apr, 2024))
    {
        form->Show();
        talRunFor(50);
        wxGrid* grid = form->getGrid();
        talTypeInCell(grid, 0, TAL_VOUCHER_ACCOUNT, debit);
        talTypeInCell(grid, 0, TAL_VOUCHER_DEBIT, amount);
        talTypeInCell(grid, 1, TAL_VOUCHER_ACCOUNT, credit);
        EXPECT_TRUE(form->getJournalChoice()->SetStringSelection(journal));
        form->getDateCtrl()->SetValue(date);
        form->getReferenceCtrl()->SetValue("P-" + amount);
        form->getDescriptionCtrl()->SetValue(description);
    }
    // An entry typed in the voucher form and stored with OK (the form then left).
    void recordWithVoucher(talFrame* frame, const wxString& journal, const wxString& amount,
                           const wxString& description, const wxString& debit = "60",
                           const wxString& credit = "57")
    {
        talDialogScript dialogs;
        dialogs.answers = {wxID_CANCEL};   // "Saisie validée": leave the form
        talSaisiePieceDlg* form = typeVoucher(frame, journal, amount, description, debit, credit);
        talPressOK(form);
        ASSERT_EQ(dialogs.asked.size(), 1u) << logText();
        form->Destroy();
        settle();
    }

    talJrn* pageNamed(talFrame* frame, const wxString& name)
    {
        for (talJournalPage* page : frame->getJournal(false)->getPages())
            if (page->getName() == name)
                return talJrnOnDemand::windowOf(page, true);
        return nullptr;
    }
    static talArticle* shownEntry(talJrn* page, const wxString& description)
    {
        for (talArticle* entry : page->getShownArticles())
            if (entry->getDescription() == description)
                return entry;
        return nullptr;
    }
    static bool shows(talJrn* page, const wxString& description) { return shownEntry(page, description) != nullptr; }
    // Opens the entry's rows as its expander does; gives its date row.
    static talArticleID* openEntry(talJrn* page, talArticle* entry)
    {
        talArticleID* date = page->getModel().dateRowOf(entry);
        if (!date->isExpanded())
            page->getArticleModel()->toggle(page->getArticleModel()->itemOf(date));
        return date;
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

// A user about to type over a field: the keyboard on it, its whole text
// selected, the mouse over it.
void readyToTypeOver(wxTextCtrl* text, wxUIActionSimulator& keys)
{
    text->SetFocus();
    text->SelectAll();
    const wxRect rect = text->GetScreenRect();
    keys.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
    talRunFor(20);
}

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
    // Purchases (60) hold 800 in the book.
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

    // Recorded while the general ledger is shown: the page is made again by itself,
    // and "Actualiser" makes it again.
    recordWithVoucher(frame, "Caisse", "876", "Sucre");
    talReportPage* ledger = frame->getReportPage(talReportPageKind::grandLivre);
    EXPECT_TRUE(talRunUntil([&] {
        return !ledger->isLoading() && pageText(frame, talReportPageKind::grandLivre).Contains(amount(876));
    }));
    whileLoading(ledger, [&] {
        wxCommandEvent click(wxEVT_BUTTON, talIdRefresh);
        click.SetEventObject(frame->getCageControl());
        frame->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_TRUE(pageText(frame, talReportPageKind::grandLivre).Contains(amount(876)));

    // An amount edited in a journal page: the trial balance shown again has it.
    frame->selectPage(caisse, caisse->getName());
    caisse->goingToShow(caisse->getName());
    talArticle* sugar = shownEntry(caisse, "Sucre");
    ASSERT_NE(sugar, nullptr);
    talArticleID* date = openEntry(caisse, sugar);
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

// The trial balance on show while entries change under it, as a user changes
// them: the voucher form from the ribbon stores an entry over it, then the
// ribbon imports a file. The page shows the new figures without "Actualiser";
// its CSV, asked for at once, writes them, and so does its PDF, asked for
// while the page made again for the CSV is still loading.
TEST_F(talMainWindowFiguresTest, TheReportPageOnShowFollowsTheEntriesAndWritesTheirFigures)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    showReport(frame, talReportPageKind::balance, "VIEW_BAL");
    EXPECT_TRUE(pageText(frame, talReportPageKind::balance).Contains(amount(800)));

    // "Saisir une pièce" over the page: 4 321 of purchases (60) paid from the cash box (57).
    {
        talDialogScript dialogs;
        dialogs.handlers = {[&](wxDialog* shown) {
            auto* form = dynamic_cast<talSaisiePieceDlg*>(shown);
            if (!form)
                return wxID_CANCEL;
            fillVoucher(form, "Caisse", "4321", "Four neuf", "60", "57");
            talPressOK(form);
            return wxID_CANCEL;
        }};
        dialogs.answers = {wxID_CANCEL};   // "Saisie validée": leave the form
        ASSERT_TRUE(talClickRibbonButton(frame, "SAISIR_PIECE"));
        ASSERT_EQ(dialogs.asked.size(), 2u) << logText();
    }
    // The page on show is made again: purchases of 800 + 4 321.
    EXPECT_TRUE(talRunUntil([&] { return pageText(frame, talReportPageKind::balance).Contains(amount(5121)); }))
        << pageText(frame, talReportPageKind::balance);

    // An import from the ribbon: a bank deposit of 777 from sales.
    const wxString entries = tempDir() + "/remise.csv";
    ASSERT_TRUE(wxFFile(entries, "w").Write("13/04/2024;52;777;d;;Remise;R1;Banque\n"
                                            "13/04/2024;70;777;c;;Remise;R1;Banque\n"));
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &entries)};
        dialogs.handlers = {[](wxDialog* shown) {
            auto* choice = dynamic_cast<wxSingleChoiceDialog*>(shown);
            if (!choice)
                return wxID_CANCEL;
            choice->SetSelection(0);   // ";"
            return wxID_OK;
        }};
        ASSERT_TRUE(talClickRibbonButton(frame, "IMPORT_ECRITURES"));
        ASSERT_GE(dialogs.asked.size(), 3u) << logText();
        EXPECT_TRUE(dialogs.asked.back().message.Contains(wxString::FromUTF8("1 écriture(s) importée(s)")))
            << dialogs.asked.back().message;
    }
    // Its CSV at once: the bank (52) 1 000 + 777, sales (70) 2 500 + 777, and the totals with them.
    const wxString csv = tempDir() + "/balance.csv";
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &csv)};
        ASSERT_TRUE(talClickRibbonButton(frame, "EXPORT"));
    }
    const wxString written = getFileContent(csv);
    for (const char* line : {"\n52;Banques;;;1777;;1777;\n", "\n60;Achats;;;5121;;5121;\n",
                             "\n70;Ventes;;;;3277;;3277\n", "\n;Total;1000;;9398;9398;"})
        EXPECT_TRUE(written.Contains(line)) << line << "\n" << written;
    // Then "Créer un PDF", the page still loading.
    const wxString pdf = tempDir() + "/balance.pdf";
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &pdf)};
        dialogs.answers = {wxID_NO};   // "Voulez-vous l'ouvrir ?"
        ASSERT_TRUE(talClickRibbonButton(frame, "PAGE_SETUP"));
        ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() == 2; })) << logText();
    }
    const wxString printed = talPdfText(pdf);
    for (double figure : {1777.0, 3277.0, 5121.0, 9398.0})
        EXPECT_TRUE(printed.Contains(amount(figure))) << amount(figure) << "\n" << printed;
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

TEST_F(talMainWindowFiguresTest, AmountsShowExactlyTheDocumentsDecimals)
{
    talScopedLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok());
    // The bakery's book kept with 2 decimals, its bank deposit of 19404.6.
    talDocument* doc = openBakery(2, "deux-decimales", [](wxString& text) {
        EXPECT_EQ(text.Replace("value=\"1000\"", "value=\"19404.6\""), 2u);
    });
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_EQ(talPrecisionDecimale, 2);
    const wxString shown(L"19\u202F404,60");

    // The journal page: the entry's totals, then its lines once it is open.
    talJrn* bank = pageNamed(frame, "Banque");
    ASSERT_NE(bank, nullptr);
    frame->selectPage(bank, bank->getName());
    bank->goingToShow(bank->getName());
    const auto amountCells = [&] {
        std::vector<wxString> cells;
        talArticleModel* model = bank->getArticleModel();
        for (unsigned row = 0; row < model->GetCount(); ++row)
            for (unsigned column : {4u, 5u}) {
                wxVariant value;
                model->GetValueByRow(value, row, column);
                if (!value.GetString().empty())
                    cells.push_back(value.GetString());
            }
        return cells;
    };
    EXPECT_EQ(amountCells(), (std::vector<wxString>{shown, shown}));
    talArticle* deposit = shownEntry(bank, "Versement en banque");
    ASSERT_NE(deposit, nullptr);
    openEntry(bank, deposit);
    settle();
    EXPECT_EQ(amountCells(), (std::vector<wxString>{shown, shown}));

    // États › Balance: the bank account's debit.
    showReport(frame, talReportPageKind::balance, "VIEW_BAL");
    const wxString balance = pageText(frame, talReportPageKind::balance);
    EXPECT_TRUE(balance.Contains(shown)) << balance;
    EXPECT_FALSE(balance.Contains(wxString(L"19\u202F404,6\t"))) << balance;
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
        bool applied;   // else refused, with the warning
        bool twoDigitYear = false;
        const wchar_t* refusal = L"";
    };
    const Case cases[] = {
        {"an end date", true, wxDateTime(31, wxDateTime::Mar, 2024), true},
        {"a start date", false, wxDateTime(1, wxDateTime::Feb, 2024), true},
        {"a start date before the opening balance", false, wxDateTime(15, wxDateTime::Dec, 2023), false, false,
         L"La date que vous avez choisie (15/12/2023) est antérieure à celle de la balance initiale (01/01/2024). "
         L"Veuillez en choisir une plus récente."},
        {"an end date of a two-digit year", true, wxDateTime(30, wxDateTime::Apr, 2024), true, true},
        // « au » would follow to 31/12/2025, past the book's last year.
        {"a start date after the end date, in a year the book does not have", false,
         wxDateTime(15, wxDateTime::Jan, 2025), false, false,
         L"La date de fin (31/12/2025) est après le dernier exercice du document (du 01/01/2024 au 31/12/2024) : la "
         L"période n'a pas été changée.\nUn exercice s'ajoute au document par une écriture datée dans cet exercice "
         L"(« Saisir une pièce »)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        talDatePickerCtrl* field =
            c.endField ? frame->getCageControl()->getDateCtrl() : frame->getCageControl()->getStartDateCtrl();
        wxTextCtrl* text = talDateFieldText(field);
        ASSERT_NE(text, nullptr);
        // The date as the fields write it (the end field's 31 December tells the
        // day from the month), typed key by key over the whole text.
        const wxString format = talDateFieldText(frame->getCageControl()->getDateCtrl())->GetValue().StartsWith("31/")
                                    ? "%d/%m/%Y"
                                    : "%m/%d/%Y";
        ASSERT_EQ(text->GetValue(), field->GetValue().Format(format));
        wxUIActionSimulator keys;
        readyToTypeOver(text, keys);
        wxString typedFormat = format;
        if (c.twoDigitYear)
            typedFormat.Replace("%Y", "%y");
        const wxString typed = c.typed.Format(typedFormat);
        for (size_t i = 0; i < typed.size(); ++i) {
            keys.Char(typed[i]);
            EXPECT_TRUE(talRunUntil([&] { return text->GetValue() == typed.Left(i + 1); })) << text->GetValue();
            if (i + 1 < typed.size()) {
                // Half a date is neither refused nor taken.
                EXPECT_FALSE(log().contains("antérieur")) << typed.Left(i + 1);
                EXPECT_TRUE(talUserStartDate.IsSameDate(start) && talUserLimitDate.IsSameDate(limit))
                    << typed.Left(i + 1);
            }
        }
        EXPECT_EQ(text->GetValue(), typed);
        keys.Char(WXK_RETURN);
        // Waited for: the date taken, or its refusal said.
        EXPECT_TRUE(talRunUntil([&] {
            return c.applied ? (c.endField ? talUserLimitDate : talUserStartDate).IsSameDate(c.typed)
                             : log().has(wxString(c.refusal), wxLOG_Warning);
        }));
        talRunFor(50);
        if (c.applied) {
            EXPECT_TRUE((c.endField ? talUserLimitDate : talUserStartDate).IsSameDate(c.typed))
                << talUserStartDate.FormatISODate() << " " << talUserLimitDate.FormatISODate() << " "
                << field->GetValue().FormatISODate() << " " << text->GetValue() << "\n" << logText();
        } else {
            EXPECT_TRUE(talUserStartDate.IsSameDate(start));
            EXPECT_TRUE(talUserLimitDate.IsSameDate(limit));
            EXPECT_TRUE(field->GetValue().IsSameDate(c.endField ? limit : start));
            // The field shows the date in force, not the one refused.
            EXPECT_EQ(text->GetValue(), (c.endField ? limit : start).Format(format));
            EXPECT_TRUE(log().has(wxString(c.refusal), wxLOG_Warning)) << logText();
        }
        // Put back for the next case.
        ASSERT_TRUE(frame->applyPeriod(start, limit));
    }
}

// Fichier › Exporter la liasse (Excel) writes the statements of the book as it
// stands: right after opening it, and after an entry was added. The bakery's
// total assets (BZ, net: cell F36 of the balance sheet) are its bank and cash.
TEST_F(talMainWindowFiguresTest, TheWorkbookHoldsTheEntriesAsTheyStand)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    const auto exportWorkbook = [&](const wxString& name) {
        const wxString path = tempDir() + "/" + name;
        talSetLiasseFileQuestion([&](wxWindow*, const wxString&, const wxString&) { return path; });
        talDialogScript dialogs;
        dialogs.answers = {wxID_NO};   // "Exportation terminée": not opened
        frame->clicBtn(talCommandId(frame, "EXPORT_LIASSE"));
        talSetLiasseFileQuestion(nullptr);
        EXPECT_EQ(dialogs.asked.size(), 1u) << logText();
        // The cell stores its value.
        const std::string sheet = talZipMember(path, "xl/worksheets/sheet2.xml");
        const std::size_t cell = sheet.find("<c r=\"F36\"");
        const std::size_t value = sheet.find("<v>", cell);
        if (cell == std::string::npos || value == std::string::npos || value > sheet.find("</c>", cell))
            return std::string("(no value in F36)");
        return sheet.substr(value + 3, sheet.find("</v>", value) - value - 3);
    };
    EXPECT_EQ(exportWorkbook("ouverture.xlsx"), "2700");
    recordWithVoucher(frame, "Caisse", "50000", wxString::FromUTF8("Vente au marché"), "57", "70");
    EXPECT_EQ(exportWorkbook("apres-la-vente.xlsx"), "52700");
}

// An entry dated outside the book's fiscal years would show in no journal
// page, report or statement: the voucher form says so and stores it only when
// the user agrees.
TEST_F(talMainWindowFiguresTest, AnEntryDatedOutsideTheFiscalYearsIsStoredOnlyWhenTheUserAgrees)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    talJrn* caisse = pageNamed(frame, "Caisse");
    ASSERT_NE(caisse, nullptr);
    const std::size_t stored = caisse->getData().getArticles().size();

    // Before the book's first day no page could show it: refused, said, nothing asked.
    talDialogScript dialogs;
    talSaisiePieceDlg* early = typeVoucher(frame, "Caisse", "100", wxString::FromUTF8("Farine de l'an passé"), "60",
                                           "57", wxDateTime(15, wxDateTime::Mar, 2023));
    talPressOK(early);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(log().contains(wxString::FromUTF8("La date du 15/03/2023 est antérieure au premier jour du document "
                                                  "(balance d'ouverture du 01/01/2024)")))
        << logText();
    EXPECT_EQ(caisse->getData().getArticles().size(), stored);
    EXPECT_TRUE(early->IsShown());
    early->Destroy();
    settle();

    // After the last year: asked, the year said to be added, No the default.
    dialogs.answers = {wxID_NO};   // the date's question
    talSaisiePieceDlg* form = typeVoucher(frame, "Caisse", "100", wxString::FromUTF8("Farine de l'an prochain"), "60",
                                          "57", wxDateTime(15, wxDateTime::Mar, 2025));
    talPressOK(form);
    ASSERT_EQ(dialogs.asked.size(), 1u) << logText();
    EXPECT_TRUE(dialogs.asked[0].message.Contains(wxString::FromUTF8("après le dernier exercice du document (du "
                                                                     "01/01/2024 au 31/12/2024) : l'exercice 2025 "
                                                                     "sera ajouté")))
        << dialogs.asked[0].message;
    EXPECT_TRUE(dialogs.asked[0].message.StartsWith("La date du 15/03/2025 ")) << dialogs.asked[0].message;
    EXPECT_TRUE(dialogs.asked[0].style & wxNO_DEFAULT);
    EXPECT_EQ(caisse->getData().getArticles().size(), stored);
    EXPECT_TRUE(form->IsShown());

    dialogs.answers = {wxID_YES, wxID_CANCEL};   // stored all the same, then the form left
    talPressOK(form);
    ASSERT_EQ(dialogs.asked.size(), 3u) << logText();
    EXPECT_EQ(dialogs.asked[2].caption, wxString::FromUTF8("Saisie validée"));
    EXPECT_EQ(caisse->getData().getArticles().size(), stored + 1);
    form->Destroy();
    settle();
}

// The voucher form's date field as a user types in it: key by key, in the
// field's own order of day and month, then OK.
class talVoucherDateTest : public talMainWindowFiguresTest {
protected:
    // Types day, month and year (as written) in the field's order.
    void typeDate(talSaisiePieceDlg* form, const wxString& day, const wxString& month, const wxString& year)
    {
        talDatePickerCtrl* field = form->getDateCtrl();
        field->SetValue(wxDateTime(31, wxDateTime::Dec, 2024));
        wxTextCtrl* text = talDateFieldText(field);
        ASSERT_NE(text, nullptr);
        const bool dayFirst = text->GetValue().StartsWith("31/");
        wxUIActionSimulator keys;
        readyToTypeOver(text, keys);
        const wxString typed = (dayFirst ? day + "/" + month : month + "/" + day) + "/" + year;
        for (const wxUniChar c : typed)
            keys.Char(c);
        EXPECT_TRUE(talRunUntil([&] { return text->GetValue() == typed; })) << text->GetValue();
    }
    wxString dateText(talSaisiePieceDlg* form) { return talDateFieldText(form->getDateCtrl())->GetValue(); }
    // The bakery's book opened, its cash journal and how many entries it holds.
    void openCashJournal()
    {
        talDocument* doc = open(copyFixture());
        ASSERT_NE(doc, nullptr) << logText();
        frame = talFrameOf(doc);
        caisse = pageNamed(frame, "Caisse");
        ASSERT_NE(caisse, nullptr);
        stored = caisse->getData().getArticles().size();
    }

    talFrame* frame = nullptr;
    talJrn* caisse = nullptr;
    std::size_t stored = 0;
};

// 12/03/26 is 12 March 2026: the book's years end in 2024, so the form asks
// first, naming the year in full, No the default; Yes stores it on that day.
TEST_F(talVoucherDateTest, ATwoDigitYearIsThisCenturysAndOutsideTheYearsNoIsTheDefault)
{
    ASSERT_NO_FATAL_FAILURE(openCashJournal());

    talDialogScript dialogs;
    dialogs.answers = {wxID_NO};
    talSaisiePieceDlg* form = typeVoucher(frame, "Caisse", "100", wxString::FromUTF8("Farine de mars"));
    typeDate(form, "12", "03", "26");
    talPressOK(form);
    ASSERT_EQ(dialogs.asked.size(), 1u) << logText();
    EXPECT_EQ(dialogs.asked[0].caption, "Date hors des exercices");
    EXPECT_TRUE(dialogs.asked[0].message.StartsWith(
        wxString::FromUTF8("La date du 12/03/2026 est après le dernier exercice du document (du 01/01/2024 au "
                           "31/12/2024)")))
        << dialogs.asked[0].message;
    EXPECT_TRUE(dialogs.asked[0].style & wxNO_DEFAULT);
    EXPECT_TRUE(form->getDateCtrl()->GetValue().IsSameDate(wxDateTime(12, wxDateTime::Mar, 2026)));
    EXPECT_TRUE(dateText(form).EndsWith("/2026")) << dateText(form);
    EXPECT_EQ(caisse->getData().getArticles().size(), stored);
    EXPECT_TRUE(form->IsShown());

    dialogs.answers = {wxID_YES, wxID_CANCEL};
    talPressOK(form);
    ASSERT_EQ(dialogs.asked.size(), 3u) << logText();
    EXPECT_EQ(dialogs.asked[2].caption, wxString::FromUTF8("Saisie validée"));
    ASSERT_EQ(caisse->getData().getArticles().size(), stored + 1);
    const talArticle* entry = nullptr;
    for (const auto& article : caisse->getData().getArticles())
        if (article->getDescription() == wxString::FromUTF8("Farine de mars"))
            entry = article.get();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->getValueDate().IsSameDate(wxDateTime(12, wxDateTime::Mar, 2026)))
        << entry->getValueDate().FormatISOCombined();
    form->Destroy();
    settle();
}

// 30/02/2026 is no date: OK says so and stores nothing, and the field keeps the
// text and the focus to be corrected.
TEST_F(talVoucherDateTest, AnImpossibleDateIsRefusedWithAMessage)
{
    // The focus goes back to the form when the message closes.
    talWindowManager windows;
    ASSERT_TRUE(windows.running()) << "openbox est nécessaire (tools/install-deps.sh)";
    ASSERT_NO_FATAL_FAILURE(openCashJournal());

    talDialogScript dialogs;
    dialogs.answers = {wxID_OK};
    talSaisiePieceDlg* form = typeVoucher(frame, "Caisse", "100", wxString::FromUTF8("Farine de février"));
    typeDate(form, "30", "02", "2026");
    const wxString typed = dateText(form);
    talPressOK(form);
    ASSERT_EQ(dialogs.asked.size(), 1u) << logText();
    EXPECT_EQ(dialogs.asked[0].caption, "Date invalide");
    EXPECT_TRUE(dialogs.asked[0].message.StartsWith(L"«\u00A0" + typed + wxString::FromUTF8("\u00A0» n'est pas une "
                                                                                           "date.")))
        << dialogs.asked[0].message;
    EXPECT_TRUE(form->IsShown());
    EXPECT_EQ(caisse->getData().getArticles().size(), stored);
    EXPECT_EQ(dateText(form), typed);
    talRunFor(20);
    bool inField = false;
    for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
        inField = inField || focus == form->getDateCtrl();
    EXPECT_TRUE(inField) << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : L"rien");
    form->Destroy();
    settle();
}

// An amount edited in a journal page: the entry it leaves unbalanced turns red at
// once, in its rows, and the user is told once; "Actualiser" does not tell again.
TEST_F(talMainWindowFiguresTest, AnAmountEditedInAJournalPageShowsAtOnceWhetherTheEntryBalances)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    talJrn* caisse = pageNamed(frame, "Caisse");
    ASSERT_NE(caisse, nullptr);
    frame->selectPage(caisse, caisse->getName());
    caisse->goingToShow(caisse->getName());
    talArticle* sale = shownEntry(caisse, "Vente du jour");
    ASSERT_NE(sale, nullptr);
    talArticleID* date = openEntry(caisse, sale);
    // The debit line's amount cell, as its editor writes it when done.
    const auto editDebit = [&](const wxString& typed) {
        for (const auto& child : caisse->getModel().getChildren(date)) {
            const wxDataViewItem item = caisse->getArticleModel()->itemOf(child.get());
            wxVariant value;
            caisse->getArticleModel()->GetValue(value, item, 4);
            if (!value.GetString().empty())
                return caisse->getArticleModel()->ChangeValue(wxVariant(typed), item, 4);
        }
        return false;
    };
    const auto imbalanceNotices = [&] {
        std::size_t count = 0;
        for (const wxString& text : log().texts(wxLOG_Message))
            count += text.StartsWith(wxString::FromUTF8("Déséquilibre au ")) ? 1 : 0;
        return count;
    };
    const auto refresh = [&] {
        wxCommandEvent click(wxEVT_BUTTON, talIdRefresh);
        click.SetEventObject(frame->getCageControl());
        frame->GetEventHandler()->ProcessEvent(click);
        settle();
    };
    ASSERT_FALSE(caisse->getModel().isRed(date));
    log().clear();

    ASSERT_TRUE(editDebit("2600"));
    EXPECT_EQ(sale->getMouvements()[0].getValue(), "2600");
    EXPECT_TRUE(caisse->getModel().isRed(date));
    for (const auto& child : caisse->getModel().getChildren(date))
        EXPECT_TRUE(caisse->getModel().isRed(child.get()));
    EXPECT_EQ(imbalanceNotices(), 1u) << logText();
    refresh();
    refresh();
    EXPECT_EQ(imbalanceNotices(), 1u) << logText();

    // Balanced again: black at once.
    date = openEntry(caisse, sale);
    ASSERT_TRUE(editDebit("2500"));
    EXPECT_FALSE(caisse->getModel().isRed(date));
    EXPECT_EQ(imbalanceNotices(), 1u);
}

// In a book kept without decimals (the franc CFA), an amount with a decimal
// that is not zero is refused where it is typed, naming the book's precision:
// the voucher form's cell and the journal page's amount cell keep what they held.
TEST_F(talMainWindowFiguresTest, AnAmountFinerThanTheBookIsRefusedWhereItIsTyped)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_EQ(talPrecisionDecimale, 0);
    const wxString refusal = wxString::FromUTF8("le document tient ses montants à 0 décimale");

    auto* form = new talSaisiePieceDlg(frame, frame->getDoc(), false);
    form->Show();
    talRunFor(50);
    wxGrid* grid = form->getGrid();
    talTypeInCell(grid, 0, TAL_VOUCHER_ACCOUNT, "60");
    log().clear();
    talTypeInCell(grid, 0, TAL_VOUCHER_DEBIT, "12 500,50");
    EXPECT_EQ(grid->GetCellValue(0, TAL_VOUCHER_DEBIT), "");
    EXPECT_TRUE(log().contains(refusal)) << logText();
    talTypeInCell(grid, 0, TAL_VOUCHER_DEBIT, "12 500,00");
    EXPECT_EQ(grid->GetCellValue(0, TAL_VOUCHER_DEBIT), "12 500,00");
    form->Destroy();
    settle();

    talJrn* caisse = pageNamed(frame, "Caisse");
    ASSERT_NE(caisse, nullptr);
    frame->selectPage(caisse, caisse->getName());
    caisse->goingToShow(caisse->getName());
    talArticle* sale = shownEntry(caisse, "Vente du jour");
    ASSERT_NE(sale, nullptr);
    talArticleID* date = openEntry(caisse, sale);
    const wxDataViewItem line = caisse->getArticleModel()->itemOf(caisse->getModel().getChildren(date).front().get());
    log().clear();
    EXPECT_FALSE(caisse->getArticleModel()->ChangeValue(wxVariant("2 500,50"), line, 4));
    EXPECT_EQ(sale->getMouvements()[0].getValue(), "2500");
    EXPECT_TRUE(log().contains(refusal)) << logText();
    EXPECT_FALSE(doc->IsModified());
}

// The settings dialog confirmed unchanged keeps the document's precision, even
// one the program would not propose; what is typed can be what the book allows.
TEST_F(talMainWindowFiguresTest, TheSettingsKeepTheDocumentsPrecisionWhenLeftUnchanged)
{
    talDocument* doc = openBakery(6, "six-decimales");
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_EQ(talPrecisionDecimale, 6);

    int offered = -1;
    talDialogScript dialogs;
    dialogs.handlers = {[&](wxDialog* dialog) {
        if (auto* settings = dynamic_cast<talFrame::talEnterpriseInfoDialog*>(dialog))
            offered = settings->precisionField()->GetMax();
        return wxID_OK;
    }};
    frame->clicBtn(talCommandId(frame, "INFO"));
    settle();
    EXPECT_EQ(offered, 15);
    EXPECT_EQ(frame->getExerciceNode()->GetAttribute("precision_decimale"), "6");
    EXPECT_EQ(talPrecisionDecimale, 6);
}
