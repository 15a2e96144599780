// The report pages in the assembled main window: the view commands show them,
// the search box filters them, EXPORT asks for the CSV file of the page shown,
// the ribbon's PDF command writes the page in numbered pages that repeat the
// column heads (page 2 kept as screenshots/report-pdf-page-2.png),
// SEARCH_DOCUMENT opens the find dialog and PREVIEW_PLAN the chart's preview.
#include <algorithm>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/fs_mem.h>
#include <wx/ffile.h>
#include <wx/modalhook.h>
#include <wx/print.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/srchctrl.h>
#include <wx/uiaction.h>

#include "talBookBytes.h"
#include "talUiWait.h"
#include "core/talAmountFormat.h"
#include "core/talTranslate.h"
#include "core/ui/talDatePickerCtrl.h"
#include "document/talAccounting.h"
#include "document/talContainers.h"
#include "document/talNotesInstances.h"
#include "document/talWorkingPeriod.h"
#include "frame/ui/talCageControl.h"
#include "page/ui/talPageArea.h"
#include "reports/talLiasseWorkbook.h"
#include "reports/ui/talLiasse.h"
#include "reports/ui/talLiasseDialog.h"
#include "reports/ui/talLiasseExport.h"
#include "reports/ui/talReportPage.h"
#include "startup/talStartup.h"
#include "startup/ui/talStartupSteps.h"
#include "talDialogAnswers.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talPdfText.h"
#include "talPrintToFile.h"
#include "talScreenshot.h"
#include "talScriptedPrompter.h"
#include "talWebViewScript.h"
#include "talZipMember.h"

namespace {

// Cancels every modal dialog, noting the file dialogs' messages.
class talCancelAll : public wxModalDialogHook {
public:
    talCancelAll() { Register(); }
    ~talCancelAll() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            fileDialogs.push_back(files->GetMessage());
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            messages.push_back(box->GetMessage());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    std::vector<wxString> fileDialogs;
    std::vector<wxString> messages;
};

class talReportsInMainWindowTest : public talDocumentWindowsTest {
protected:
    // The hand-checked book of the report tests as a document file.
    wxString bookFile() { return bookFileWithInserted("book.talx", {}); }

    // The same with each text put before the first place of its marker.
    wxString bookFileWithInserted(const wxString& name, const std::vector<std::pair<std::string, std::string>>& texts)
    {
        wxFFile in(talTestDataPath("reports/book.xml"), "rb");
        std::string bytes(static_cast<std::size_t>(in.Length()), '\0');
        in.Read(bytes.data(), bytes.size());
        for (const auto& [before, text] : texts) {
            const std::size_t at = bytes.find(before);
            EXPECT_NE(at, std::string::npos) << before;
            if (at != std::string::npos)
                bytes.insert(at, text);
        }
        const wxString path = tempDir() + "/" + name;
        EXPECT_TRUE(talWriteTalxBytes(bytes, path));
        return path;
    }

    // The hand-checked book with ninety more accounts, each with an entry of
    // the period: a trial balance of several printed pages.
    wxString generatedBookFile()
    {
        // One digit more at each level of the chart, as in the OHADA charts.
        std::string accounts = "<compt num=\"62\" nom=\"Services extérieurs A\">";
        std::string entries;
        for (int k = 0; k < 90; ++k) {
            const std::string number = wxString::Format("62%d%d", k / 9, k % 9).ToStdString();
            if (k % 9 == 0)
                accounts += (k ? "</compt>" : "") + wxString::Format("<compt num=\"62%d\" nom=\"Prestations %d\">", k / 9, k / 9).ToStdString();
            accounts += "<compt num=\"" + number + "\" nom=\"Prestations " + number + "\"/>";
            entries += wxString::Format("<article code=\"G%d\" libelle=\"Prestation %d\" lettrage=\"\" deleted=\"false\" "
                                        "recordDate=\"2024-%02d-10 00:00:00:000\" valueDate=\"2024-%02d-10 00:00:00:000\" "
                                        "validated=\"true\" expanded=\"false\">"
                                        "<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"debit\" "
                                        "number=\"%s\" deleted=\"false\" value=\"%d\"/>"
                                        "<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"credit\" "
                                        "number=\"521\" deleted=\"false\" value=\"%d\"/></article>\n",
                                        k, k, k % 12 + 1, k % 12 + 1, number, 10 * k + 10, 10 * k + 10)
                           .ToStdString();
        }
        accounts += "</compt></compt>";
        return bookFileWithInserted("generated.talx", {{"<compt num=\"63\"", accounts}, {"</journal_auxiliaire>", entries}});
    }

    // The hand-checked book with the text put before the end of its "exercice"
    // element, and its opening balance dated as given.
    wxString bookFileWith(const std::string& insert, const std::string& balanceDate, int savedIn = 2024)
    {
        wxFFile in(talTestDataPath("reports/book.xml"), "rb");
        std::string bytes(static_cast<std::size_t>(in.Length()), '\0');
        in.Read(bytes.data(), bytes.size());
        // The year the book was saved in, which it opens on.
        const std::string closing = "date_cloture=\"2024";
        const std::size_t closed = bytes.find(closing);
        EXPECT_NE(closed, std::string::npos);
        bytes.replace(closed, closing.size(), "date_cloture=\"" + std::to_string(savedIn));
        const std::string date = "<balance date=\"2024-01-01";
        const std::size_t dated = bytes.find(date);
        EXPECT_NE(dated, std::string::npos);
        bytes.replace(dated, date.size(), "<balance date=\"" + balanceDate);
        bytes.insert(bytes.rfind("</exercice>"), insert);
        const wxString path = tempDir() + "/book-notes.talx";
        EXPECT_TRUE(talWriteTalxBytes(bytes, path));
        return path;
    }

    // What opening the statements from the ribbon asked: the sheets the
    // statements dialog came with ticked (it is answered OK, in correction mode
    // when asked), and the choices of each question on the notes to copy
    // (answered with the first choice).
    struct StatementsAsked {
        wxArrayInt ticked;
        std::vector<wxArrayString> notesQuestions;
    };
    StatementsAsked openStatements(talFrame* frame, talReport* page, bool correction = false)
    {
        StatementsAsked asked;
        talDialogAnswers answers([&](wxDialog* dialog) {
            if (auto* liasse = dynamic_cast<talLiasseDialog*>(dialog)) {
                asked.ticked = liasse->getSelections();
                liasse->setEnableEdition(correction);
                return wxID_OK;
            }
            if (dialog->GetTitle().StartsWith("Initialisation des notes")) {
                wxArrayString choices;
                for (wxWindow* child : dialog->GetChildren())
                    if (auto* list = dynamic_cast<wxListBox*>(child)) {
                        choices = list->GetStrings();
                        list->SetSelection(0);
                    }
                asked.notesQuestions.push_back(choices);
                return wxID_OK;
            }
            return wxID_CANCEL;
        });
        showWith(frame, page, [&] { EXPECT_TRUE(talClickRibbonButton(frame, "VIEW_LIASSE")); });
        talRunUntil([&] { return count(page, "#sheets > .sheet") > 0; });
        return asked;
    }

    int commandId(talFrame* frame, const wxString& command) { return talCommandId(frame, command); }

    // The statements opened from the ribbon in correction mode, with the field
    // of note 1; the page's web view (page set to the statements page).
    wxWebView* openNotesInCorrection(talFrame* frame, talReport*& page)
    {
        page = frame->getStatementsPage();
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        openStatements(frame, page, true);
        wxWebView* view = page->getWebView();
        EXPECT_TRUE(talRunUntil([&] { return talWebViewText(view, "!!document.getElementById('note-1')") == "true"; }));
        return view;
    }

    // A click in the note's field of the statements page, as the user gives
    // it, given again until the field has the focus (the page may still be
    // laid out or loaded again when the first comes); false when the field
    // never takes it.
    static bool clickInNote(wxWebView* view, const wxString& id)
    {
        const wxString field = "document.getElementById('" + id + "')";
        wxUIActionSimulator user;
        return talRunUntil(
            [&] {
                if (talWebViewText(view, "document.activeElement.id") == id)
                    return true;
                view->RunScript(field + " && " + field + ".scrollIntoView({block: 'center'})");
                talRunFor(100);
                const wxArrayString box = wxSplit(talWebViewText(view, "(function () { var f = " + field + "; if (!f) "
                                                                       "return ''; var r = f.getBoundingClientRect(); "
                                                                       "return [Math.round(r.left + 20), Math.round(r.top"
                                                                       " + r.height / 2)].join(','); })()"),
                                                  ',');
                if (box.size() != 2u)
                    return false;
                user.MouseMove(view->GetScreenPosition() + wxPoint(wxAtoi(box[0]), wxAtoi(box[1])));
                talRunFor(100);
                user.MouseClick();
                return talRunUntil([&] { return talWebViewText(view, "document.activeElement.id") == id; }, 1000);
            });
    }

    // Runs the command and waits until the page's web view has loaded.
    void showWith(talFrame* /*frame*/, talReportPage* page, const std::function<void()>& action)
    {
        EXPECT_TRUE(talLoadWith(page->getWebView(), action));
    }

    long count(talReportPage* page, const wxString& selector)
    {
        wxString result;
        page->getWebView()->RunScript("document.querySelectorAll(\"" + selector + "\").length", &result);
        return wxAtol(result);
    }

    static wxTopLevelWindow* windowTitled(const wxString& title)
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* top = dynamic_cast<wxTopLevelWindow*>(window); top && top->GetTitle() == title)
                return top;
        return nullptr;
    }
};

}  // namespace

TEST_F(talReportsInMainWindowTest, ViewCommandsShowThePagesOfTheBook)
{
    talDocument* doc = open(bookFile());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* command;
        talReportPageKind kind;
        const char* rows;
    };
    for (const Case& c : {Case{"VIEW_GL", talReportPageKind::grandLivre, "tr.account-head"},
                          Case{"VIEW_BAL", talReportPageKind::balance, "tr.account"},
                          Case{"VIEW_BAL_AGE", talReportPageKind::balanceAge, "tbody.account"}}) {
        SCOPED_TRACE(c.command);
        talReportPage* page = frame->getReportPage(c.kind);
        ASSERT_NE(page, nullptr);
        const int id = commandId(frame, c.command);
        ASSERT_NE(id, 0);
        showWith(frame, page, [&] { frame->clicBtn(id); });
        EXPECT_EQ(frame->getCurrentPage(), page->getWebView());
        EXPECT_TRUE(page->getWebView()->IsShown());
        // Today is 15 June 2024: the book is posted up to it before the page reads it.
        EXPECT_GT(count(page, c.rows), 0);
    }

    // The search box filters the page shown.
    talReportPage* balance = frame->getReportPage(talReportPageKind::balance);
    showWith(frame, balance, [&] { frame->clicBtn(commandId(frame, "VIEW_BAL")); });
    const long all = count(balance, "tr.account");
    wxSearchCtrl* search = frame->getCageControl()->getSearchCtrl();
    search->ChangeValue("52");
    showWith(frame, balance, [&] {
        wxCommandEvent event(wxEVT_SEARCH, search->GetId());
        event.SetEventObject(search);
        search->GetEventHandler()->ProcessEvent(event);
    });
    EXPECT_EQ(count(balance, "tr.account"), 1);
    search->ChangeValue("");
    showWith(frame, balance, [&] {
        wxCommandEvent event(wxEVT_SEARCH_CANCEL, search->GetId());
        event.SetEventObject(search);
        search->GetEventHandler()->ProcessEvent(event);
    });
    EXPECT_EQ(count(balance, "tr.account"), all);

    // EXPORT: the trial balance has a text, so the file is asked for.
    {
        talCancelAll cancel;
        frame->clicBtn(commandId(frame, "EXPORT"));
        EXPECT_EQ(cancel.fileDialogs, std::vector<wxString>{"Choisissez un nom pour le fichier"});
    }
    // The aged balance too: the file holds what the page shows, month by month.
    talReportPage* age = frame->getReportPage(talReportPageKind::balanceAge);
    showWith(frame, age, [&] { frame->clicBtn(commandId(frame, "VIEW_BAL_AGE")); });
    const wxString csv = tempDir() + "/balance-agee";
    {
        talDialogScript dialogs;
        dialogs.files.push_back(wxArrayString(1, &csv));
        frame->clicBtn(commandId(frame, "EXPORT"));
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].kind, "file");
    }
    const wxString text = wxString::FromUTF8(talTestReadFile(csv + ".csv"));
    wxString month;
    age->getWebView()->RunScript("document.querySelector('th.month').textContent", &month);
    EXPECT_TRUE(text.StartsWith(wxString::FromUTF8("Compte;Intitulé;Solde initial débit;Solde initial crédit;") + month +
                                wxString::FromUTF8(" débit;")))
        << text;
    EXPECT_TRUE(text.Contains("\n411;Clients;")) << text;
    EXPECT_EQ(wxSplit(text, '\n').size(), static_cast<size_t>(count(age, "tbody.account") + 2)) << text;
    EXPECT_TRUE(text.AfterLast('\n').StartsWith(";Total;")) << text;
}

// Imprimer on the trial balance, answered in the print dialog with "Imprimer
// dans un fichier": the file holds what the page shows, every account and the
// grand totals, and the page shows as before once printed.
TEST_F(talReportsInMainWindowTest, PrintedToAFileThroughThePrintDialogTheTrialBalanceHoldsItsText)
{
    updateTranslations();   // the French texts, as the program shows them
    talFrame* frame = openFrame(bookFile());
    ASSERT_NE(frame, nullptr);
    talReportPage* balance = frame->getReportPage(talReportPageKind::balance);
    ASSERT_NE(balance, nullptr);
    showWith(frame, balance, [&] { ASSERT_TRUE(talClickRibbonButton(frame, "VIEW_BAL")); });
    wxString shown;
    ASSERT_TRUE(balance->getWebView()->RunScript(
        "Array.from(document.querySelectorAll('#report tr.account td:first-child, #report tr.grand-total td'))"
        ".map(cell => cell.textContent).filter(text => text.trim()).join('\\n')",
        &shown));
    const wxArrayString cells = wxSplit(shown, '\n');
    ASSERT_GT(cells.size(), 3u) << shown;

    const wxString path = tempDir() + "/balance.pdf";
    talPrintToFile printer(path);
    ASSERT_TRUE(talClickRibbonButton(frame, "PRINT"));
    EXPECT_EQ(printer.answered(), 1);
    ASSERT_TRUE(talRunUntil([&] { return talPdfPageCount(path) > 0 && count(balance, "#print-pages") == 0; }));

    const wxString text = talPdfText(path);
    for (const wxString& cell : cells)
        EXPECT_TRUE(text.Contains(cell)) << cell << "\n" << text;
    EXPECT_TRUE(text.Contains("Page 1 / 1")) << text;
    EXPECT_EQ(count(balance, "body > [style*='none']"), 0);
}

// "Créer un PDF" to a folder that cannot be written says so, in French, and
// offers to open no file.
TEST_F(talReportsInMainWindowTest, APdfThatCannotBeWrittenIsSaid)
{
    updateTranslations();
    talFrame* frame = openFrame(bookFile());
    ASSERT_NE(frame, nullptr);
    talReportPage* balance = frame->getReportPage(talReportPageKind::balance);
    ASSERT_NE(balance, nullptr);
    showWith(frame, balance, [&] { ASSERT_TRUE(talClickRibbonButton(frame, "VIEW_BAL")); });
    const wxString path = "/proc/balance.pdf";
    talDialogScript dialogs;
    dialogs.files.push_back(wxArrayString(1, &path));
    log().clear();
    ASSERT_TRUE(talClickRibbonButton(frame, "PAGE_SETUP"));
    const wxString failed = wxString::FromUTF8("La génération du fichier PDF a échoué.");
    EXPECT_TRUE(talRunUntil([&] { return log().has(failed, wxLOG_Error); })) << logText();
    talRunFor(300);
    ASSERT_EQ(dialogs.asked.size(), 1u);   // the file dialog only
    EXPECT_FALSE(wxFileName::FileExists(path));
}

// The ribbon's "Créer un PDF" on each report page of a book of several printed
// pages: every page has the column heads and "Page i / n" at its foot, every
// account is printed once, and the page shows as before once printed.
TEST_F(talReportsInMainWindowTest, ReportPdfRepeatsItsColumnHeadsAndNumbersItsPages)
{
    updateTranslations();   // the French texts, as the program shows them
    talFrame* frame = openFrame(generatedBookFile());
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* command;
        talReportPageKind kind;
        const char* accounts;              // one per account on the page
        std::vector<const char*> heads;    // column heads
        long printSheets;                  // style sheets for print only
        const char* picture;               // page 2 kept as this picture
        const char* typed;                 // the extension typed in the file dialog
    };
    const Case cases[] = {
        {"VIEW_BAL", talReportPageKind::balance, "tr.account", {"Compte", "Intitulé", "Solde à nouveau", "Mouvements de la période"}, 2,
         "report-pdf-page-2", ".pdf"},
        {"VIEW_GL", talReportPageKind::grandLivre, "tr.account-head", {"Date", "Libellé", "Débit", "Crédit"}, 1, nullptr,
         ""},
        {"VIEW_BAL_AGE", talReportPageKind::balanceAge, "tbody.account", {"Compte", "Intitulé", "Solde à nouveau"}, 2,
         nullptr, ".PDF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        talReportPage* report = frame->getReportPage(c.kind);
        ASSERT_NE(report, nullptr);
        showWith(frame, report, [&] { ASSERT_TRUE(talClickRibbonButton(frame, c.command)); });
        ASSERT_GT(count(report, c.accounts), 0);

        // A name typed without its extension writes the file with it.
        const wxString typed = tempDir() + "/" + c.command + c.typed;
        const wxString path = *c.typed ? typed : typed + ".pdf";
        {
            talDialogScript dialogs;
            dialogs.files.push_back(wxArrayString(1, &typed));
            dialogs.answers.push_back(wxID_NO);   // "Voulez-vous l'ouvrir ?"
            ASSERT_TRUE(talClickRibbonButton(frame, "PAGE_SETUP"));
            ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() == 2; })) << logText();
            EXPECT_EQ(dialogs.asked[0].message, "Exporter en PDF");
            EXPECT_EQ(dialogs.asked[1].caption, wxString::FromUTF8("Sauvegarde terminée"));
        }
        // The page shows as before the print, with every row made.
        EXPECT_TRUE(talRunUntil([&] { return count(report, "#print-pages") == 0; }));
        EXPECT_GT(count(report, wxString("#report ") + c.accounts), 90);
        EXPECT_EQ(count(report, "body > [style*='none']"), 0);
        EXPECT_EQ(count(report, "link[media='print']"), c.printSheets);

        const long pages = talPdfPageCount(path);
        ASSERT_GE(pages, 3);
        for (long page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            const wxString text = talPdfText(path, page);
            for (const char* head : c.heads)
                EXPECT_TRUE(text.Contains(wxString::FromUTF8(head))) << head << "\n" << text;
            EXPECT_TRUE(text.Contains(wxString::Format("Page %ld / %ld", page, pages))) << text;
        }
        // Every account printed once: its number, and again in its name.
        const wxString all = talPdfText(path);
        for (const char* account : {"6200", "6245", "6298"}) {
            int seen = 0;
            for (size_t found = all.find(account); found != wxString::npos; found = all.find(account, found + 1))
                ++seen;
            EXPECT_EQ(seen, 2) << account;
        }

        if (c.picture) {
            EXPECT_GT(wxFileName::GetSize(talKeepPdfPage(path, 2, c.picture)), 5000u);
        }
    }
}

TEST_F(talReportsInMainWindowTest, FindDialogAndChartPreview)
{
    talDocument* doc = open(bookFile());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    talReportPage* gl = frame->getReportPage(talReportPageKind::grandLivre);
    showWith(frame, gl, [&] { frame->clicBtn(commandId(frame, "VIEW_GL")); });

    frame->clicBtn(commandId(frame, "SEARCH_DOCUMENT"));
    auto* finder = dynamic_cast<wxFindReplaceDialog*>(windowTitled(talXTranslate("Find")));
    ASSERT_NE(finder, nullptr);
    // A find from the dialog searches the whole page: every row is made first.
    wxFindDialogEvent event(wxEVT_FIND, finder->GetId());
    event.SetEventObject(finder);
    event.SetFindString("Capital");
    event.SetFlags(wxFR_DOWN);
    frame->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(count(gl, ".more"), 0);
    finder->Destroy();

    const int preview = commandId(frame, "PREVIEW_PLAN");
    ASSERT_NE(preview, 0);
    frame->clicBtn(preview);
    auto* previewFrame = dynamic_cast<wxPreviewFrame*>(windowTitled(wxString::FromUTF8("Aperçu avant impression")));
    ASSERT_NE(previewFrame, nullptr);
    EXPECT_TRUE(previewFrame->IsShown());
    previewFrame->Destroy();
    settle();
}

// The statements from the ribbon: VIEW_LIASSE asks for the sheets and the
// output, then shows the page with the sheets ticked; with a workbook chosen
// it writes the workbook instead; EXPORT_LIASSE writes workbook 1 directly.
TEST_F(talReportsInMainWindowTest, StatementsFromTheRibbon)
{
    talDocument* doc = open(bookFile());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    talReport* page = frame->getStatementsPage();
    ASSERT_NE(page, nullptr);
    const int view = commandId(frame, "VIEW_LIASSE");
    const int exportId = commandId(frame, "EXPORT_LIASSE");
    ASSERT_NE(view, 0);
    ASSERT_NE(exportId, 0);

    // Cancelled: nothing shown.
    {
        talDialogAnswers cancel(nullptr);
        frame->clicBtn(view);
        EXPECT_EQ(cancel.asked, 1);
        EXPECT_FALSE(page->getWebView()->IsShown());
    }
    // Every sheet, the integrated display.
    {
        // (The question of which year's notes to copy, when the year has none, is cancelled: blank notes.)
        int statementsDialogs = 0;
        talDialogAnswers answers([&](wxDialog* dialog) {
            auto* liasse = dynamic_cast<talLiasseDialog*>(dialog);
            if (!liasse)
                return wxID_CANCEL;
            ++statementsDialogs;
            wxCommandEvent all(wxEVT_BUTTON, talLiasseDialog::ID_CHECK_ALL);
            liasse->GetEventHandler()->ProcessEvent(all);
            return wxID_OK;
        });
        showWith(frame, page, [&] { frame->clicBtn(view); });
        EXPECT_EQ(statementsDialogs, 1);
    }
    EXPECT_EQ(frame->getCurrentPage(), page->getWebView());
    EXPECT_EQ(page->getSelections().size(), 4u);
    // The period applied after the first load loads the page once more.
    EXPECT_TRUE(talRunUntil([&] { return count(page, "#sheets > .sheet") == 4; }));
    EXPECT_GT(count(page, "[data-ref='BZ']"), 0);

    // A workbook chosen in the dialog: written, no page change.
    const wxString target = tempDir() + "/benin.xlsm";
    std::vector<wxString> wildcards;
    wxString answer = target;
    talSetLiasseFileQuestion([&](wxWindow*, const wxString&, const wxString& wildcard) {
        wildcards.push_back(wildcard);
        return answer;
    });
    {
        talDialogAnswers answers([&](wxDialog* dialog) {
            if (auto* liasse = dynamic_cast<talLiasseDialog*>(dialog)) {
                liasse->setOutputMode(2);
                return wxID_OK;
            }
            return wxID_NO;
        });
        frame->clicBtn(view);
        EXPECT_EQ(answers.asked, 2);  // the statements dialog, then "Exportation terminée"
    }
    EXPECT_EQ(talTestReadFile(target).substr(0, 2), "PK");
    EXPECT_EQ(page->getOutputMode(), 2);

    // EXPORT_LIASSE: workbook 1, no statements dialog.
    const wxString first = tempDir() + "/etats.xlsx";
    answer = first;
    {
        talDialogAnswers answers([&](wxDialog* dialog) {
            return dynamic_cast<talLiasseDialog*>(dialog) ? wxID_CANCEL : wxID_NO;
        });
        frame->clicBtn(exportId);
        EXPECT_EQ(answers.asked, 1);  // "Exportation terminée" only
    }
    talSetLiasseFileQuestion(nullptr);
    EXPECT_EQ(talTestReadFile(first).substr(0, 2), "PK");
    EXPECT_EQ(wildcards, (std::vector<wxString>{"Classeur Microsoft Excel avec Macros (*.xlsm)|*.xlsm",
                                                "Classeur Microsoft Excel (*.xlsx)|*.xlsx"}));

    // The workbook stores its figures: no cell typed as an error, and the
    // balance sheet's total, in the cell the template gives it, a number equal
    // to the page's.
    const std::string balanceSheet = talZipMember(first, "xl/worksheets/sheet2.xml");
    EXPECT_EQ(balanceSheet.find(" t=\"e\""), std::string::npos);
    const std::string source = talZipMember(talLiasseTemplatePath(1), "xl/worksheets/sheet2.xml");
    const std::size_t key = source.find("<f>__bz.net__</f>");
    ASSERT_NE(key, std::string::npos);
    const std::size_t cellAt = source.rfind("<c r=\"", key);
    const std::string cellStart = source.substr(cellAt, source.find('"', cellAt + 6) + 1 - cellAt);
    const std::size_t written = balanceSheet.find(cellStart + " ");
    ASSERT_NE(written, std::string::npos) << cellStart;
    const std::string cell = balanceSheet.substr(written, balanceSheet.find("</c>", written) + 4 - written);
    const std::size_t value = cell.find("><v>");
    ASSERT_NE(value, std::string::npos) << cell;
    EXPECT_EQ(cell.substr(0, value), cellStart + " s=\"1\"") << cell;
    // The page's figure in C notation: its grouping left out, its decimal mark a point.
    const wxString shown =
        talWebViewText(page->getWebView(), "document.querySelector(\"[data-ref='BZ'][data-col='net']\").textContent");
    wxString number;
    for (const wxUniChar c : shown)
        if (wxIsdigit(c) || c == '-')
            number += c;
        else if (wxString(c) == talLocaleDecimalSeparator())
            number += '.';
    ASSERT_FALSE(number.empty()) << shown;
    EXPECT_EQ(cell.substr(value + 4), number.utf8_string() + "</v></c>") << shown;
}

// The workbooks the statements dialog offers for a country are named for
// what they hold: the OHADA layout under the country's title, no national
// tax return; the workbook written has that title on its first line.
TEST_F(talReportsInMainWindowTest, CountryWorkbooksAreNamedForWhatTheyHold)
{
    talFrame* frame = openFrame(bookFile());
    ASSERT_NE(frame, nullptr);
    const struct {
        const char* country;
        const char* title;
    } countries[] = {{"Bénin", "BÉNIN"}, {"Cameroun", "CAMEROUN"}, {"Côte d'Ivoire", "CÔTE D'IVOIRE"}, {"Togo", "TOGO"}};
    wxString answer;
    talSetLiasseFileQuestion([&](wxWindow*, const wxString&, const wxString&) { return answer; });
    for (int mode = 2; mode <= 5; ++mode) {
        const wxString country = wxString::FromUTF8(countries[mode - 2].country);
        SCOPED_TRACE(country);
        answer = tempDir() + wxString::Format("/etats%d", mode);
        wxString offered;
        talDialogAnswers answers([&](wxDialog* dialog) {
            auto* liasse = dynamic_cast<talLiasseDialog*>(dialog);
            if (!liasse)
                return wxID_NO;   // « Voulez vous ouvrir le classeur … ? »
            offered = liasse->getOutputChoice()->GetString(mode);
            liasse->setOutputMode(mode);
            return wxID_OK;
        });
        ASSERT_TRUE(talClickRibbonButton(frame, "VIEW_LIASSE"));
        EXPECT_EQ(offered, wxString::FromUTF8("États financiers au format OHADA, titre ") + country +
                               " - Classeur Excel");
        const std::string sheet =
            talZipMember(answer + (mode == 2 ? ".xlsm" : ".xlsx"), "xl/worksheets/sheet1.xml");
        const std::size_t at = sheet.find("<t>");
        ASSERT_NE(at, std::string::npos);
        const wxString title = wxString::FromUTF8(sheet.substr(at + 3, sheet.find("</t>", at) - at - 3));
        EXPECT_EQ(title, wxString::FromUTF8("ÉTATS FINANCIERS - ") + wxString::FromUTF8(countries[mode - 2].title))
            << title;
    }
    talSetLiasseFileQuestion(nullptr);
}

// A book whose first year is 2025, opened in 2026, gets the notes of 2026 (the
// year of the day): asked for from the ribbon, its statements come with every
// sheet ticked, the notes of 2025 are made without a question (2026 is no year
// of the book), and the N-1 column is headed with the year before.
TEST_F(talReportsInMainWindowTest, TheStatementsOfAFirstYearOpenWithEverySheetAndNoQuestionOnTheNotes)
{
    talSetToday(wxDateTime(2, wxDateTime::Mar, 2026));
    talFrame* frame = openFrame(bookFileWith("", "2025-01-01"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(talExoYears, wxArrayString(1, "2025"));
    talReport* page = frame->getStatementsPage();
    ASSERT_NE(page, nullptr);
    const StatementsAsked asked = openStatements(frame, page);
    EXPECT_EQ(asked.ticked.size(), talCurrentSystem.getReportingSheets().size());
    EXPECT_TRUE(asked.notesQuestions.empty());
    EXPECT_EQ(count(page, "#sheets > .sheet"), static_cast<long>(talCurrentSystem.getReportingSheets().size()));
    // The statements agree with the book: no word of a difference.
    EXPECT_EQ(count(page, "#controls"), 0);
    wxString heading;
    page->getWebView()->RunScript("document.querySelector('[data-year=\"year_n_1\"]').textContent", &heading);
    EXPECT_EQ(heading, "2024");
    // The fresh notes of 2025 close after the year before.
    wxString instance;
    page->getWebView()->RunScript("talNotesInstance", &instance);
    EXPECT_TRUE(instance.Contains("cloture-precedant=\"2024-12-31\"")) << instance;
}

// A book of 2024 and 2025 with the notes of 2024 and of 2026 stored, and none
// of 2025: opening the statements asks once which notes to copy, offering 2024
// only; the notes copied are those the page shows.
TEST_F(talReportsInMainWindowTest, TheNotesOfTheYearAreAskedForOnceAmongTheYearsOfTheBook)
{
    const std::string notes = "<instances><prevision/><realisation>"
                              "<instance exercice=\"2024\"><fird><exercice/><activite>Boulangerie</activite></fird></instance>"
                              "<instance exercice=\"2026\"><fird><exercice/></fird></instance>"
                              "</realisation></instances>";
    talFrame* frame = openFrame(bookFileWith(notes, "2024-01-01", 2025));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(talExoYears.size(), 2u);
    talReport* page = frame->getStatementsPage();
    ASSERT_NE(page, nullptr);
    const StatementsAsked asked = openStatements(frame, page);
    ASSERT_EQ(asked.notesQuestions.size(), 1u);
    EXPECT_EQ(asked.notesQuestions[0], wxArrayString(1, "2024"));
    wxString instance;
    page->getWebView()->RunScript("talNotesInstance", &instance);
    EXPECT_TRUE(instance.Contains("<activite>Boulangerie</activite>")) << instance;
    EXPECT_TRUE(instance.Contains("exercice=\"2025\"")) << instance;
}

// The associations' and projects' systems have no statements workbook:
// « Exporter la liasse (Excel) » says so in one French sentence naming no file
// and asks for none; their statements are still written as a PDF from the page.
TEST_F(talReportsInMainWindowTest, WithoutAWorkbookTheStatementsAreOfferedAsAPdf)
{
    updateTranslations();   // the French texts, as the program shows them
    for (const char* model : {"SYCEBNL_AOP", "SYCEBNL_PDA"}) {
        SCOPED_TRACE(model);
        int choice = -1;
        for (size_t i = 0; i < talNewDocumentSystems().size(); ++i)
            if (talNewDocumentSystems()[i].modelCode == model)
                choice = static_cast<int>(i);
        ASSERT_GE(choice, 0);
        talScriptedPrompter prompter;
        prompter.choices = {choice};
        prompter.paths = {tempDir() + "/" + model};
        ASSERT_TRUE(talAskNewDocument(prompter)) << logText();
        talFrame* frame = openFrame(talUserDocument);
        ASSERT_NE(frame, nullptr);

        log().clear();
        bool fileAsked = false;
        talSetLiasseFileQuestion([&](wxWindow*, const wxString&, const wxString&) {
            fileAsked = true;
            return wxString();
        });
        ASSERT_TRUE(talClickRibbonButton(frame, "EXPORT_LIASSE"));
        talSetLiasseFileQuestion(nullptr);
        EXPECT_FALSE(fileAsked);
        ASSERT_EQ(log().records().size(), 1u) << logText();
        const wxString told = log().records()[0].text;
        EXPECT_EQ(log().records()[0].level, wxLOG_Message) << told;
        EXPECT_TRUE(told.Contains(wxString::FromUTF8("pas de classeur Excel"))) << told;
        EXPECT_TRUE(told.Contains("PDF")) << told;
        EXPECT_FALSE(told.Contains("/")) << told;
        EXPECT_FALSE(told.Contains("liasse")) << told;

        // The statements page, then « Créer un PDF ».
        talReport* page = frame->getStatementsPage();
        ASSERT_NE(page, nullptr);
        openStatements(frame, page);
        EXPECT_EQ(frame->getCurrentPage(), page->getWebView());
        const wxString pdf = tempDir() + "/" + model + "-etats.pdf";
        {
            talDialogScript dialogs;
            dialogs.files.push_back(wxArrayString(1, &pdf));
            dialogs.answers.push_back(wxID_NO);   // "Voulez-vous l'ouvrir ?"
            ASSERT_TRUE(talClickRibbonButton(frame, "PAGE_SETUP"));
            ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() == 2; })) << logText();
        }
        EXPECT_GE(talPdfPageCount(pdf), static_cast<long>(talCurrentSystem.getReportingSheets().size()));
        frame->Close();
        settle();
    }
}

// « Créer un PDF » on the statements page: the income statement's result line
// is printed with the lines it sums, never alone at the top of a page; in
// correction mode the notes print as they do without it (the text typed, no
// empty field, no title of a note without text).
TEST_F(talReportsInMainWindowTest, TheStatementsPdfKeepsTheResultWithItsLinesAndPrintsNoFields)
{
    updateTranslations();   // the French texts, as the program shows them
    talFrame* frame = openFrame(bookFile());
    ASSERT_NE(frame, nullptr);
    talReport* page = frame->getStatementsPage();
    ASSERT_NE(page, nullptr);
    const wxString typed = "Hypotheque sur le fonds de commerce";
    const wxString result = wxString::FromUTF8("RÉSULTAT NET (XG");
    wxString texts[2];
    for (bool correction : {true, false}) {
        SCOPED_TRACE(correction);
        openStatements(frame, page, correction);
        wxWebView* view = page->getWebView();
        if (correction) {   // one note typed, the others left empty
            ASSERT_TRUE(talRunUntil([&] { return count(page, "#notes-typed textarea") > 1; }));
            view->RunScript("var f = document.getElementById('note-1'); f.value = '" + typed +
                            "'; f.dispatchEvent(new Event('input'));"
                            "f.dispatchEvent(new Event('change'));");
            ASSERT_TRUE(talRunUntil([&] {
                const wxXmlNode* notes = talGetInstance(frame->getExerciceNode(), "realisation", talFiscalYear(0));
                return notes && talInstanceText(*notes).Contains(typed);
            })) << logText();
        }
        const wxString pdf = tempDir() + (correction ? "/etats-correction.pdf" : "/etats.pdf");
        {
            talDialogScript dialogs;
            dialogs.files.push_back(wxArrayString(1, &pdf));
            dialogs.answers.push_back(wxID_NO);   // « Voulez-vous l'ouvrir ? »
            ASSERT_TRUE(talClickRibbonButton(frame, "PAGE_SETUP"));
            ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() == 2; })) << logText();
        }
        const long pages = talPdfPageCount(pdf);
        ASSERT_GT(pages, 0);
        // The page of the result line holds the lines before it.
        bool found = false;
        for (long i = 1; i <= pages; ++i) {
            const wxString text = talPdfText(pdf, i);
            if (!text.Contains(result))
                continue;
            found = true;
            talKeepPdfPage(pdf, i, correction ? "statements-pdf-result-correction" : "statements-pdf-result");
            for (const char* line : {"RS ", "RQ ", "XH "})
                EXPECT_TRUE(text.Contains(line)) << line << "\n" << text;
        }
        EXPECT_TRUE(found);
        // The notes as text, each word once.
        texts[correction ? 0 : 1] = talPdfText(pdf);
        EXPECT_TRUE(texts[correction ? 0 : 1].Contains(typed)) << texts[correction ? 0 : 1];
    }
    // Word for word the same in both modes (the page numbers included).
    const auto words = [](wxString text) {
        for (const char* blank : {"\n", "\f", "\t"})
            text.Replace(blank, " ");
        wxArrayString all = wxSplit(text, ' ', '\0');
        all.erase(std::remove(all.begin(), all.end(), wxString()), all.end());
        return wxJoin(all, ' ', '\0');
    };
    EXPECT_EQ(words(texts[0]).utf8_string(), words(texts[1]).utf8_string());
}

// A book with a balance on an account no line of the statements reads (301,
// under a division of stocks the chart does not have): the statements page
// opened from the ribbon says above the sheets that the balance sheet does not
// balance, with the difference, and names the account in words: its title,
// its balance, the entry that moved it and what to do; its PDF says the same.
// A book that agrees shows no such words (the test of a first year, above).
TEST_F(talReportsInMainWindowTest, TheStatementsPageSaysWhereTheStatementsDoNotAgreeWithTheBook)
{
    updateTranslations();   // the French texts, as the program shows them
    const wxString path = bookFileWithInserted(
        "unread.talx",
        {{"<compt num=\"4\"", "<compt num=\"3\" nom=\"Stocks\"><compt num=\"30\" nom=\"Stocks divers\">"
                               "<compt num=\"301\" nom=\"Stock hors plan\"/></compt></compt>"},
         {"</journal_auxiliaire>",
          "<article code=\"S1\" libelle=\"Stock hors plan\" lettrage=\"\" deleted=\"false\" "
          "recordDate=\"2024-06-10 00:00:00:000\" valueDate=\"2024-06-10 00:00:00:000\" validated=\"true\" "
          "expanded=\"false\"><mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"debit\" "
          "number=\"301\" deleted=\"false\" value=\"250\"/><mouvement label=\"\" reference=\"\" lettrage=\"\" "
          "echeance=\"\" type=\"credit\" number=\"521\" deleted=\"false\" value=\"250\"/></article>\n"}});

    {
        talFrame* frame = openFrame(path);
        ASSERT_NE(frame, nullptr);
        talReport* page = frame->getStatementsPage();
        ASSERT_NE(page, nullptr);
        openStatements(frame, page);
        ASSERT_EQ(count(page, "#controls"), 1);
        const wxString said = talWebViewText(page->getWebView(), "document.getElementById('controls').innerText");
        EXPECT_TRUE(said.Contains(wxString::FromUTF8("ne concordent pas avec les livres"))) << said;
        EXPECT_TRUE(said.Contains(wxString::FromUTF8("Exercice 2024 : Le total de l'actif (BZ) et celui du passif "
                                                     "(DZ) ne concordent pas"))) << said;
        // Amounts as the program prints them.
        EXPECT_TRUE(said.Contains(wxString::FromUTF8("écart ") + talPrintDouble(-250.0) + ".")) << said;
        EXPECT_TRUE(said.Contains(wxString::FromUTF8("le compte 301 « Stock hors plan » (solde débiteur ") +
                                  talPrintDouble(250.0) + wxString::FromUTF8(") n'entre dans aucun poste du bilan")))
            << said;
        EXPECT_TRUE(said.Contains(wxString::FromUTF8("virez son solde sur le compte du plan qui convient (mouvementé "
                                                     "par l'écriture du 10/06/2024 « Stock hors plan »)")))
            << said;
        EXPECT_TRUE(said.Contains(wxString::FromUTF8("L'écart vient du solde du compte 301"))) << said;
        EXPECT_FALSE(said.Contains(wxString::FromUTF8("lu par aucune ligne"))) << said;
        EXPECT_EQ(count(page, "#control-notes"), 0);
        // Above the sheets.
        EXPECT_EQ(talWebViewText(page->getWebView(),
                                 "document.getElementById('controls').nextElementSibling.id"), "sheets");

        const wxString pdf = tempDir() + "/etats-ecart.pdf";
        {
            talDialogScript dialogs;
            dialogs.files.push_back(wxArrayString(1, &pdf));
            dialogs.answers.push_back(wxID_NO);   // « Voulez-vous l'ouvrir ? »
            ASSERT_TRUE(talClickRibbonButton(frame, "PAGE_SETUP"));
            ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() == 2; })) << logText();
        }
        const wxString printed = talPdfText(pdf, 1);
        EXPECT_TRUE(printed.Contains(wxString::FromUTF8("ne concordent pas avec les livres"))) << printed;
        EXPECT_TRUE(printed.Contains("301")) << printed;
    }
}

// A book in its second year whose earlier result is not allocated yet (the
// opening balance carries it on 1301): the statements page opened from the
// ribbon shows no alert, since the balance sheet's result is the year's with
// that result; a note above the sheets says which year's result awaits its
// allocation, how much, where it is and the entry that clears it.
TEST_F(talReportsInMainWindowTest, AResultAwaitingItsAllocationIsANoteNotAnAlert)
{
    updateTranslations();   // the French texts, as the program shows them
    const wxString path = bookFileWithInserted(
        "awaiting.talx",
        {{"</compt>\n      <compt num=\"2\"",
          "<compt num=\"13\" nom=\"Résultat net de l'exercice\"><compt num=\"130\" nom=\"Résultat en instance "
          "d'affectation\"><compt num=\"1301\" nom=\"Résultat en instance d'affectation : bénéfice\"/></compt></compt>"},
         {"<credit num=\"101\"", "<debit num=\"411\" solde=\"600\"/><credit num=\"1301\" solde=\"600\"/>"}});

    talFrame* frame = openFrame(path);
    ASSERT_NE(frame, nullptr);
    talReport* page = frame->getStatementsPage();
    ASSERT_NE(page, nullptr);
    openStatements(frame, page);
    EXPECT_EQ(count(page, "#controls"), 0)
        << talWebViewText(page->getWebView(), "document.getElementById('controls').innerText");
    ASSERT_EQ(count(page, "#control-notes"), 1);
    const wxString said = talWebViewText(page->getWebView(), "document.getElementById('control-notes').innerText");
    EXPECT_TRUE(said.Contains(wxString::FromUTF8("Exercice 2024 : le résultat de l'exercice 2023, bénéficiaire de ") +
                              talPrintDouble(600.0) + wxString::FromUTF8(", attend son affectation.")))
        << said;
    EXPECT_TRUE(said.Contains(wxString::FromUTF8("le compte 1301 « Résultat en instance d'affectation : bénéfice » "
                                                 "(solde créditeur ") +
                              talPrintDouble(600.0) + ")"))
        << said;
    EXPECT_TRUE(said.Contains(wxString::FromUTF8("L'écriture d'affectation le solde : au débit de 1301"))) << said;
    // Above the sheets, and no alert's colour.
    EXPECT_EQ(talWebViewText(page->getWebView(), "document.getElementById('control-notes').nextElementSibling.id"),
              "sheets");
    EXPECT_EQ(talWebViewText(page->getWebView(),
                             "document.getElementById('control-notes').getAttribute('role')"), "note");
}

// Statements of a half-year (the period bar from 1 January to 30 June): each
// sheet says the period it covers and its own length in months.
TEST_F(talReportsInMainWindowTest, TheStatementsOfAHalfYearSayTheirLength)
{
    talFrame* frame = openFrame(bookFile());
    ASSERT_NE(frame, nullptr);
    talDatePickerCtrl* end = frame->getCageControl()->getDateCtrl();
    end->SetValue(wxDateTime(30, wxDateTime::Jun, 2024));
    wxDateEvent changed(end, end->GetValue(), wxEVT_DATE_CHANGED);
    end->GetEventHandler()->ProcessEvent(changed);
    ASSERT_TRUE(talUserLimitDate.IsSameDate(wxDateTime(30, wxDateTime::Jun, 2024)));
    talReport* page = frame->getStatementsPage();
    ASSERT_NE(page, nullptr);
    openStatements(frame, page);
    const wxString period = talWebViewText(page->getWebView(), "document.querySelector('.sheet-head .period').innerText");
    EXPECT_TRUE(period.Contains(wxString::FromUTF8("Durée (en mois) : 6"))) << period;
    EXPECT_TRUE(period.Contains(wxDateTime(1, wxDateTime::Jan, 2024).Format("%x"))) << period;
    EXPECT_TRUE(period.Contains(wxDateTime(30, wxDateTime::Jun, 2024).Format("%x"))) << period;
}

// The notes of the year typed in the statements page: in correction mode the
// notes sheet has a field under each note's title; what the user types there
// is kept in the book, saved, found again in the page once the book is opened
// again, and written in the workbook under its title.
TEST_F(talReportsInMainWindowTest, ANoteTypedInTheStatementsPageIsSavedShownAgainAndExported)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    talReport* page = nullptr;
    wxWebView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(view = openNotesInCorrection(frame, page));
    // Under its title, after the notes sheet.
    EXPECT_EQ(talWebViewText(view, "document.querySelector('label[for=note-1]').textContent"),
              wxString::FromUTF8("NOTE 1 - DETTES GARANTIES PAR DES SÛRETÉS RÉELLES ET ENGAGEMENTS FINANCIERS"));
    EXPECT_EQ(talWebViewText(view, "document.getElementById('notes').previousElementSibling.dataset.sheet"), "NOTES");

    // A click in the field, then the keys.
    ASSERT_TRUE(clickInNote(view, "note-1"));
    doc->Modify(false);
    wxUIActionSimulator user;
    user.Text("Hypotheque sur le fonds");
    user.Char(WXK_RETURN);
    user.Text("Caution de 2 000 000");
    const wxString typed = "Hypotheque sur le fonds\nCaution de 2 000 000";
    ASSERT_TRUE(talRunUntil([&] { return talWebViewText(view, "document.getElementById('note-1').value") == typed; }))
        << talWebViewText(view, "document.getElementById('note-1').value");
    // Kept in the book as it is typed, without the page being made again.
    ASSERT_TRUE(talRunUntil([&] {
        const wxXmlNode* notes = talGetInstance(frame->getExerciceNode(), "realisation", "2024");
        return notes && talInstanceText(*notes).Contains("Caution de 2 000 000");
    })) << logText();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(talWebViewText(view, "document.activeElement.id"), "note-1");
    frame->SetSize(wxSize(1280, 800));
    talRunFor(500);
    EXPECT_TRUE(talSaveScreenshot(talCaptureWindow(frame), "statements-notes-typed"));

    // Saved, closed, opened again: the page shows the note under its title.
    doc = saveAndReopen(doc);
    ASSERT_NE(doc, nullptr) << logText();
    frame = talFrameOf(doc);
    page = frame->getStatementsPage();
    openStatements(frame, page, false);
    view = page->getWebView();
    ASSERT_TRUE(talRunUntil([&] { return talWebViewText(view, "!!document.querySelector('.note[data-code=\"1\"]')") == "true"; }));
    EXPECT_EQ(talWebViewText(view, "document.querySelector('.note[data-code=\"1\"] .note-text').textContent"), typed);
    EXPECT_EQ(talWebViewText(view, "document.querySelectorAll('#notes-typed .note').length"), "1");

    // « Exporter la liasse (Excel) »: the workbook's notes sheet holds it.
    const wxString workbook = tempDir() + "/etats.xlsx";
    talSetLiasseFileQuestion([&](wxWindow*, const wxString&, const wxString&) { return workbook; });
    {
        talDialogAnswers answers([](wxDialog*) { return wxID_NO; });
        ASSERT_TRUE(talClickRibbonButton(frame, "EXPORT_LIASSE"));
    }
    talSetLiasseFileQuestion(nullptr);
    const wxString notesSheet = wxString::FromUTF8(talZipMember(workbook, "xl/worksheets/sheet6.xml"));
    EXPECT_TRUE(notesSheet.Contains(wxString::FromUTF8("NOTE 1 - DETTES GARANTIES PAR DES SÛRETÉS RÉELLES"))) << notesSheet;
    EXPECT_TRUE(notesSheet.Contains(typed)) << notesSheet;
}

// Ctrl+S pressed in a note's field at once after typing, before the page sends
// what was typed: the saved file holds the note as typed, and closing the
// window from its title bar asks nothing, since nothing changed after the save.
TEST_F(talReportsInMainWindowTest, CtrlSInANoteFieldSavesTheNoteAndClosingAsksNothing)
{
    const wxString path = copyFixture();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    talReport* page = nullptr;
    wxWebView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(view = openNotesInCorrection(frame, page));
    ASSERT_TRUE(clickInNote(view, "note-1"));
    doc->Modify(false);
    struct stat unsaved {};
    ASSERT_EQ(::stat(path.utf8_str(), &unsaved), 0);
    const auto saved = [&] {
        struct stat now {};
        return ::stat(path.utf8_str(), &now) == 0 && now.st_ino != unsaved.st_ino;
    };
    wxUIActionSimulator user;
    user.Text("Nantissement du fonds");
    user.Char('S', wxMOD_CONTROL);
    // The keys reach the page, then the save replaces the file; the page's own
    // sending of the note, and its leaving the field, come after the save.
    ASSERT_TRUE(talRunUntil([&] {
        return saved() && talWebViewText(view, "document.getElementById('note-1').value") == "Nantissement du fonds";
    })) << talWebViewText(view, "document.getElementById('note-1').value");
    EXPECT_FALSE(doc->IsModified());
    {
        talDialogAnswers answers([](wxDialog*) { return wxID_CANCEL; });
        frame->Close();
        settle();
        EXPECT_EQ(answers.asked, 0);
        for (const talSeenDialog& seen : answers.seen)
            ADD_FAILURE() << seen.message;
    }
    ASSERT_TRUE(liveFrames().empty());
    // The file read back holds the note.
    log().clear();
    doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    EXPECT_TRUE(talFrameOf(doc)->getRDavove()->getCurrentInstanceText().Contains("Nantissement du fonds"));
}
