// The report pages in the assembled main window: the view commands show them,
// the search box filters them, EXPORT asks for the CSV file of the page shown,
// the ribbon's PDF command writes the page in numbered pages that repeat the
// column heads (page 2 kept as screenshots/report-pdf-page-2.png),
// SEARCH_DOCUMENT opens the find dialog and PREVIEW_PLAN the chart's preview.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/fs_mem.h>
#include <wx/ffile.h>
#include <wx/modalhook.h>
#include <wx/print.h>
#include <wx/filename.h>
#include <wx/srchctrl.h>

#include "talBookBytes.h"
#include "talUiWait.h"
#include "core/talTranslate.h"
#include "document/talAccounting.h"
#include "document/talContainers.h"
#include "frame/ui/talCageControl.h"
#include "page/ui/talPageArea.h"
#include "reports/ui/talLiasse.h"
#include "reports/ui/talLiasseDialog.h"
#include "reports/ui/talLiasseExport.h"
#include "reports/ui/talReportPage.h"
#include "talDialogAnswers.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talPdfText.h"
#include "talPrintToFile.h"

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
    wxString bookFile()
    {
        wxFFile in(talTestDataPath("reports/book.xml"), "rb");
        std::string bytes(static_cast<std::size_t>(in.Length()), '\0');
        in.Read(bytes.data(), bytes.size());
        const wxString path = tempDir() + "/book.talx";
        EXPECT_TRUE(talWriteTalxBytes(bytes, path));
        return path;
    }

    // The hand-checked book with ninety more accounts, each with an entry of
    // the period: a trial balance of several printed pages.
    wxString generatedBookFile()
    {
        wxFFile in(talTestDataPath("reports/book.xml"), "rb");
        std::string bytes(static_cast<std::size_t>(in.Length()), '\0');
        in.Read(bytes.data(), bytes.size());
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
        const auto insert = [&](const std::string& before, const std::string& text) {
            const std::size_t at = bytes.find(before);
            EXPECT_NE(at, std::string::npos) << before;
            if (at != std::string::npos)
                bytes.insert(at, text);
        };
        insert("<compt num=\"63\"", accounts);
        insert("</journal_auxiliaire>", entries);
        const wxString path = tempDir() + "/generated.talx";
        EXPECT_TRUE(talWriteTalxBytes(bytes, path));
        return path;
    }

    int commandId(talFrame* frame, const wxString& command) { return talCommandId(frame, command); }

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
    // The aged balance has none: no file is asked for, and the user is told why.
    talReportPage* age = frame->getReportPage(talReportPageKind::balanceAge);
    showWith(frame, age, [&] { frame->clicBtn(commandId(frame, "VIEW_BAL_AGE")); });
    {
        talCancelAll cancel;
        frame->clicBtn(commandId(frame, "EXPORT"));
        EXPECT_TRUE(cancel.fileDialogs.empty());
        EXPECT_EQ(cancel.messages, std::vector<wxString>{wxString::FromUTF8("Cette page n'a pas de tableau à exporter en CSV.")});
    }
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
    ASSERT_TRUE(talRunUntil([&] { return talPdfPageCount(path) > 0 && count(balance, "#print-pages") == 0; }, 30000));

    const wxString text = talPdfText(path);
    for (const wxString& cell : cells)
        EXPECT_TRUE(text.Contains(cell)) << cell << "\n" << text;
    EXPECT_TRUE(text.Contains("Page 1 / 1")) << text;
    EXPECT_EQ(count(balance, "body > [style*='none']"), 0);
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
    };
    const Case cases[] = {
        {"VIEW_BAL", talReportPageKind::balance, "tr.account", {"Compte", "Intitulé", "Solde à nouveau", "Mouvements de la période"}, 2,
         "report-pdf-page-2"},
        {"VIEW_GL", talReportPageKind::grandLivre, "tr.account-head", {"Date", "Libellé", "Débit", "Crédit"}, 1, nullptr},
        {"VIEW_BAL_AGE", talReportPageKind::balanceAge, "tbody.account", {"Compte", "Intitulé", "Solde à nouveau"}, 2,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        talReportPage* report = frame->getReportPage(c.kind);
        ASSERT_NE(report, nullptr);
        showWith(frame, report, [&] { ASSERT_TRUE(talClickRibbonButton(frame, c.command)); });
        ASSERT_GT(count(report, c.accounts), 0);

        const wxString path = tempDir() + "/" + c.command + ".pdf";
        {
            talDialogScript dialogs;
            dialogs.files.push_back(wxArrayString(1, &path));
            dialogs.answers.push_back(wxID_NO);   // "Voulez vous l'ouvrir ?"
            ASSERT_TRUE(talClickRibbonButton(frame, "PAGE_SETUP"));
            ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() == 2; }, 60000)) << logText();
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
}
