// The journal page's commands in the assembled main window, through the command
// ids its ribbon buttons carry: the journal check shows its report, and on the
// page's "View" tab the print preview opens and PAGE_SETUP writes a PDF. The
// self-tests exist only in debug mode.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/ffile.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/textctrl.h>

#include "../talJournalTestKit.h"
#include "core/talGlobals.h"
#include "core/ui/talSplitterWindow.h"
#include "document/talJournal.h"
#include "journal/ui/talJrn.h"
#include "journal/ui/talJrnOnDemand.h"
#include "journal/ui/talJournalCheckDialog.h"
#include "journal/ui/talJrnView.h"
#include "journal/ui/talReportDialog.h"
#include "page/ui/talPdfExport.h"
#include "talBookBytes.h"
#include "talDocumentWindows.h"
#include "talFirstWebView.h"
#include "talUiWait.h"

namespace {

// Answers the dialogs: reads the reports, cancels the file dialogs, says No to
// opening the saved file.
class talJournalDialogs : public wxModalDialogHook {
public:
    // Registered for the object's lifetime: every modal dialog opened while it exists goes through
    // Enter, and Enter returning anything other than wxID_NONE ends the dialog with that value
    // without showing it.
    talJournalDialogs() { Register(); }
    ~talJournalDialogs() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* report = dynamic_cast<talReportDialog*>(dialog)) {
            // A report without its text control is recorded with an empty text.
            auto* text = dynamic_cast<wxTextCtrl*>(report->FindWindow(talReportDialog::ID_TEXT));
            reports.push_back({report->GetTitle(), text ? text->GetValue() : wxString()});
            return wxID_CANCEL;
        }
        // The check's window as it reads: its sentence, then each row's cells.
        if (auto* check = dynamic_cast<talJournalCheckDialog*>(dialog)) {
            // The summary comes first, then one line per row with cells joined by " | ", e.g. «
            // 05/02/2024 | X1 | Frais | écriture déséquilibrée ».
            wxString text = check->getSummary()->GetLabel();
            wxListCtrl* list = check->getList();
            for (long row = 0; row < list->GetItemCount(); ++row) {
                text += "\n";
                for (int column = 0; column < list->GetColumnCount(); ++column)
                    text += (column ? " | " : "") + list->GetItemText(row, column);
            }
            reports.push_back({check->GetTitle(), text});
            return wxID_CANCEL;
        }
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
            // Only the file dialog's message is kept, e.g. « Exporter en PDF »; cancelled, it
            // gives no path.
            fileDialogs.push_back(file->GetMessage());
            return wxID_CANCEL;
        }
        // Message boxes are recorded and, like any other dialog, answered No, which declines
        // opening the saved PDF.
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
            messages.push_back(message->GetMessage());
        return wxID_NO;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::pair<wxString, wxString>> reports;
    std::vector<wxString> fileDialogs;
    std::vector<wxString> messages;
    wxString pdfPath;
};

class talJournalCheckWindowTest : public talOpenDocumentTest {
protected:
    void SetUp() override
    {
        talOpenDocumentTest::SetUp();
        // The base's failure may leave frame unset, so nothing below runs on it.
        if (HasFatalFailure())
            return;
        // When several pages are named « Banque », the last one found is kept.
        for (talJournalPage* candidate : frame->getJournal(false)->getPages())
            if (candidate->getName() == "Banque")
                page = talJrnOnDemand::windowOf(candidate, true);
        ASSERT_NE(page, nullptr);
        // The 2024 period makes the page show the year's entries before it is selected and shown.
        ASSERT_TRUE(frame->applyPeriod(wxDateTime(1, wxDateTime::Jan, 2024), wxDateTime(31, wxDateTime::Dec, 2024)));
        frame->selectPage(page, page->getName());
        page->goingToShow(page->getName());
    }

    int commandId(const wxString& command) const { return talCommandId(frame, command); }

    // Shows the "View" tab and waits for the printable journal to load in it.
    void showViewTab()
    {
        bool loaded = false;
        // Every tab except the splitter holding the entries is selected in turn, so the last such
        // tab is the one left showing.
        for (size_t i = 0; i < page->GetPageCount(); ++i)
            if (page->GetPage(i) != page->getSplitter())
                page->SetSelection(i);
        ASSERT_NE(page->getJournalView(), nullptr);
        wxWebView* web = page->getJournalView()->getWebView();
        ASSERT_NE(web, nullptr);
        // The wait's own result is not asserted; the EXPECT below reports a page that never
        // loaded.
        talRunUntil([&] { return !web->IsBusy() && web->GetPageSource().Contains("tableau1"); });
        loaded = web->GetPageSource().Contains("tableau1");
        EXPECT_TRUE(loaded);
    }

    talJrn* page = nullptr;
};

TEST_F(talJournalCheckWindowTest, CheckJournalSaysTheJournalIsSoundOrShowsWhatItFound)
{
    const int check = commandId("CHECK_JOURNAL");
    ASSERT_NE(check, 0);
    talJournalDialogs dialogs;
    frame->clicBtn(check);
    ASSERT_EQ(dialogs.reports.size(), 1u);
    EXPECT_EQ(dialogs.reports[0].first, wxString::FromUTF8("Contrôle du journal"));
    EXPECT_TRUE(dialogs.reports[0].second.StartsWith(wxString::FromUTF8("Le journal « Banque » est correct")))
        << dialogs.reports[0].second;

    // Debit 10 against credit 9 leaves the entry unbalanced by 1, and account 699999 is not in the
    // chart, so the second check must find both problems.
    page->insertArticle(talEntry(wxDateTime(5, wxDateTime::Feb, 2024), "Frais",
                                 {talLine(TAL_MVT_DEBIT, "699999", "10"), talLine(TAL_MVT_CREDIT, "521", "9")}, "X1"),
                        true);
    frame->clicBtn(check);
    ASSERT_EQ(dialogs.reports.size(), 2u);
    const wxString& found = dialogs.reports[1].second;
    EXPECT_NE(found.Find(wxString::FromUTF8("05/02/2024 | X1 | Frais | écriture déséquilibrée")), wxNOT_FOUND)
        << found;
    EXPECT_NE(found.Find("compte 699999 absent du plan comptable"), wxNOT_FOUND) << found;
}

TEST_F(talJournalCheckWindowTest, PreviewAndPdfOfTheViewTab)
{
    showViewTab();
    talJournalDialogs dialogs;

    frame->clicBtn(commandId("PRINT_PREVIEW"));
    // The preview opens once the page is printed for it.
    wxPreviewFrame* preview = nullptr;
    // The preview has no handle to wait on, so the top-level windows are scanned until one of them
    // is a wxPreviewFrame.
    ASSERT_TRUE(talRunUntil([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* candidate = dynamic_cast<wxPreviewFrame*>(window))
                preview = candidate;
        return preview != nullptr;
    }));
    EXPECT_TRUE(preview->IsShown());
    // Destroyed and settled so the preview is gone before the next command runs.
    preview->Destroy();
    settle();

    // PAGE_SETUP asks for the PDF file (the toolkit's file chooser gives no path
    // to a test), then prints the web page to it.
    frame->clicBtn(commandId("PAGE_SETUP"));
    EXPECT_EQ(dialogs.fileDialogs, std::vector<wxString>{"Exporter en PDF"});
    dialogs.pdfPath = tempDir() + "/journal.pdf";
    // The test prints the web view itself to the path it chose, standing in for the cancelled
    // chooser.
    ASSERT_TRUE(talPrintWebViewToPdf(page->getJournalView()->getWebView(), dialogs.pdfPath));
    ASSERT_TRUE(talRunUntil([&] { return !dialogs.messages.empty(); }));
    // The names sit between no-break spaces and directional isolate marks (U+2068 … U+2069), so
    // the comparison must include those characters exactly.
    EXPECT_EQ(dialogs.messages[0], wxString::FromUTF8("Le fichier «\u00A0\u2068journal.pdf\u2069\u00A0» a bien été enregistré dans "
                                                      "le dossier «\u00A0\u2068")
                                       + tempDir() + wxString::FromUTF8("\u2069\u00A0».\n\nVoulez-vous l'ouvrir\u00A0?"));
    wxFFile pdf(dialogs.pdfPath, "rb");
    ASSERT_TRUE(pdf.IsOpened());
    // The whole file is read; a PDF starts with the bytes « %PDF ».
    std::string bytes(static_cast<std::size_t>(pdf.Length()), '\0');
    ASSERT_EQ(pdf.Read(bytes.data(), bytes.size()), bytes.size());
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
}

TEST_F(talJournalCheckWindowTest, SelfTestsRunOnlyInDebugMode)
{
    const std::size_t before = page->getShownArticles().size();
    const bool debugging = talDebuging;
    // With debug mode off, peupler must add no entry and leave the document unmodified.
    talDebuging = false;
    frame->journalPageCommand(talJournalPageOp::peupler);
    EXPECT_EQ(page->getShownArticles().size(), before);
    EXPECT_FALSE(doc->IsModified());

    talDebuging = true;
    frame->journalPageCommand(talJournalPageOp::peupler);
    // The flag is restored before the checks, so a failing assertion cannot leave debug mode on
    // for later tests.
    talDebuging = debugging;
    EXPECT_EQ(page->getShownArticles().size(), before + 1);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(talJournalCheckWindowTest, BalanceSheetTestReportsEachAccountAndLeavesTheDocumentAsItWas)
{
    // Accounts of six characters for the test to post on.
    for (const char* number : {"601100", "521100"}) {
        // Six-character accounts added straight to the chart's XML; AddChild gives the node to the
        // chart.
        auto* account = new wxXmlNode(wxXML_ELEMENT_NODE, "compt");
        account->AddAttribute("num", number);
        account->AddAttribute("nom", "Compte de test");
        frame->getAccountPlan()->AddChild(account);
    }
    // Taken after the accounts are added, which does not mark the document modified, as the
    // assertion below confirms; the test must leave the XML text identical to this.
    const wxString before = talXmlTextOf(*doc->getFso());
    ASSERT_FALSE(doc->IsModified());
    talJournalDialogs dialogs;
    const bool debugging = talDebuging;
    talDebuging = true;
    frame->journalPageCommand(talJournalPageOp::eprouver);
    talDebuging = debugging;

    ASSERT_EQ(dialogs.reports.size(), 1u) << logText();
    EXPECT_EQ(dialogs.reports[0].first, "Test du bilan");
    const wxString& report = dialogs.reports[0].second;
    // « 2 comptes testés » matches the two accounts added above, each then reported on its own
    // line.
    EXPECT_NE(report.Find(wxString::FromUTF8("2 comptes testés")), wxNOT_FOUND) << report;
    EXPECT_NE(report.Find("\n601100 : bilan "), wxNOT_FOUND) << report;
    EXPECT_NE(report.Find("\n521100 : bilan "), wxNOT_FOUND) << report;
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(talXmlTextOf(*doc->getFso()), before);
    for (talArticle* entry : page->getShownArticles())
        EXPECT_TRUE(entry->getMouvements().size() != 4 || !entry->getDescription().Contains("Auto"));
}

}  // namespace
