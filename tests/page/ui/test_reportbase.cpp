/*
 * Drives talReportBase through a real web view. The fixture writes one template into a temporary
 * resource folder, points talExecutablePath at it and opens a talReportHostFrame whose area hosts
 * a talDataPage. loadAndShow selects the page, loads the template and waits for the view's loaded
 * event; text() reads elements back through a script, so assertions see what the page shows.
 * Further tests cover missing templates, period changes, saving as PDF with scripted, cancelling
 * or device answers, resource registration, and a slow printout that drives the PDF progress
 * window and its cancel button.
 */
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/progdlg.h>
#include <wx/modalhook.h>
#include <wx/print.h>
#include <wx/sizer.h>

#include "core/talGlobals.h"
#include "page/talMemoryResources.h"
#include "page/talReportHost.h"
#include "page/ui/talPageArea.h"
#include "page/ui/talPdfExport.h"
#include "page/ui/talReportBase.h"
#include "page/ui/talReportResources.h"
#include "talFirstWebView.h"
#include "talNodeOnDisk.h"
#include "talReportHostFrame.h"
#include "talTestEnv.h"
#include "talDialogScript.h"
#include "talUiWait.h"

namespace {

// A page whose data lists the filter it was given.
class talDataPage : public talReportBase {
public:
    explicit talDataPage(wxWindow* parent)
        : talReportBase(parent, false, "page.xml")
    {
    }
    wxXmlNode* generate(wxString filter) override
    {
        // Each generate call is recorded, so tests count reloads and see the filter passed.
        filters.push_back(filter);
        auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "data");
        root->AddAttribute("filter", filter);
        // A placeholder inside the data, to show the data is filled as well as the template.
        root->AddAttribute("app", "@appName");
        return root;
    }
    std::vector<wxString> filters;
};

// Answers every modal dialog with Cancel.
class talCancelDialogs : public wxModalDialogHook {
public:
    talCancelDialogs() { Register(); }
    ~talCancelDialogs() override { Unregister(); }
    int Enter(wxDialog*) override
    {
        // Counts each modal dialog shown under the hook.
        ++shown;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    int shown = 0;
};

class talReportBaseTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        wxInitAllImageHandlers();
        if (!wxFileSystem::HasHandlerForPath("memory:x"))
            wxFileSystem::AddHandler(new wxMemoryFSHandler);
        // A resource folder of our own with one template.
        talExecutablePath = tempDir();
        const wxString res = tempDir() + "/share/davove-res";
        wxFileName::Mkdir(res, 0700, wxPATH_MKDIR_FULL);
        wxFFile out(res + "/page.xml", "wb");
        // The template holds a tilde marker, placeholders with characters to escape, a period with
        // @length and the @data slot.
        out.Write(wxString::FromUTF8(
                      "<html><head><title>t</title></head><body>\n"
                      "<h1 id='title'>~Total~ ~Page~</h1>\n"
                      "<p id='firm'>@talTheEnterpriseName</p>\n"
                      "<p id='period'>@talUserStartDate - @talUserLimitDate (@length)</p>\n"
                      "<pre id='data'>@data</pre>\n"
                      "</body></html>\n"),
                  wxConvUTF8);
        out.Close();
        talTranslationMap["Total"] = wxString::FromUTF8("Total général");
        talTheEnterpriseName = "Dupont & Fils <SARL>";
        talUserStartDate = wxDateTime(1, wxDateTime::Jan, 2024);
        // 1 January to 31 March 2024 is 90 days (leap year), the @length shown.
        talUserLimitDate = wxDateTime(31, wxDateTime::Mar, 2024);
        frame = new talReportHostFrame(wxSize(1000, 700));
        frame->Show();
        page = new talDataPage(frame->area);
    }
    void TearDown() override
    {
        // The page is deleted before the frame; page.xml, registered in memory by loading, is
        // removed so the next test starts without it.
        delete page;
        frame->Destroy();
        talRunFor(100);
        talRemoveMemoryFile("page.xml");
        talTestFixture::TearDown();
    }

    // Loads the template and waits for the web view to show it.
    void loadAndShow()
    {
        bool loaded = false;
        // Bound before loading so that a quick load is not missed.
        page->getWebView()->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent&) { loaded = true; });
        frame->area->selectPage(page->getWebView(), "Page");
        ASSERT_TRUE(page->loadTemplate());
        ASSERT_TRUE(talRunUntil([&] { return loaded; }));
    }

    // The text of an element as the page shows it, character by character
    // (codes, so that no conversion of the script result can hide a wrong one).
    wxString text(const wxString& id, const wxString& property = "textContent")
    {
        wxString codes;
        // Each character is returned as its code point, joined by commas.
        page->getWebView()->RunScript("Array.from(document.getElementById('" + id + "')." + property +
                                          ").map(c => c.codePointAt(0)).join(',')",
                                      &codes);
        wxString result;
        for (const wxString& code : wxSplit(codes, ','))
            if (!code.empty())
                result << wxUniChar(static_cast<wxUint32>(wxAtol(code)));
        return result;
    }

    talReportHostFrame* frame = nullptr;
    talDataPage* page = nullptr;
};

}   // namespace

TEST_F(talReportBaseTest, RegistersItsWebViewAndStartsWithDefaults)
{
    // The page registers its web view with the area when it is built.
    EXPECT_EQ(frame->area->getPageBase(page->getWebView()), page);
    EXPECT_EQ(page->getOutputMode(), 0);
    EXPECT_FALSE(page->shouldEnableEdition());
    EXPECT_FALSE(page->shouldDisplayLargeTitle());
    EXPECT_TRUE(page->getSelections().empty());
    EXPECT_EQ(page->getWebView()->GetName(), "wxWebView");
}

TEST_F(talReportBaseTest, TemplateIsTranslatedFilledAndShown)
{
    // The frame's search text is the filter given to generate.
    frame->search = "601";
    loadAndShow();
    EXPECT_EQ(text("title"), wxString::FromUTF8("Total général Page"));
    // Text from the document reaches the page as text, not as markup.
    EXPECT_EQ(text("firm"), "Dupont & Fils <SARL>");
    EXPECT_EQ(text("period"),
              talUserStartDate.Format("%x") + " - " + talUserLimitDate.Format("%x") + " (90)");
    EXPECT_EQ(page->filters, std::vector<wxString>{"601"});
    const wxString data = text("data", "innerHTML");
    EXPECT_TRUE(data.Contains("filter=\"601\"")) << data;
    // Placeholders inside the data are filled too.
    EXPECT_FALSE(data.Contains("@appName")) << data;
    EXPECT_TRUE(talMemoryFileExists("page.xml"));
}

TEST_F(talReportBaseTest, MissingTemplatesAreReported)
{
    talReportBase noName(frame->area, false, "");
    EXPECT_FALSE(noName.loadTemplate());
    EXPECT_TRUE(log().has(wxString::FromUTF8("Fichier template non défini"), wxLOG_Error));
    talReportBase missing(frame->area, false, "none.xml");
    EXPECT_FALSE(missing.loadTemplate());
    EXPECT_TRUE(log().contains("Impossible de charger le rapport!!! Le template: none.xml est inacessible!"));
}

TEST_F(talReportBaseTest, PeriodChangesPostTheJournalsAndReload)
{
    loadAndShow();
    talUserLimitDate = wxDateTime(30, wxDateTime::Jun, 2024);
    page->onDateChanged();
    page->onStartDateChanged();
    // Each of the two changes posts the journals once and reloads, taking generate from one call
    // to three.
    EXPECT_EQ(frame->postings, 2);
    EXPECT_EQ(page->filters.size(), 3u);
    EXPECT_TRUE(page->getContentText().Contains(talUserLimitDate.Format("%x")));
}

TEST_F(talReportBaseTest, SavesThePageAsPdf)
{
    loadAndShow();
    const wxString path = tempDir() + "/report.pdf";
    // The script answers the file dialog with the path; the test then checks one question, of the
    // file kind, was asked.
    talDialogScript answers;
    answers.files.push_back(wxArrayString(1, &path));
    page->print(true);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].kind, "file");
    ASSERT_TRUE(talRunUntil([&] { return !frame->pdfFiles.empty(); }));
    EXPECT_TRUE(frame->pdfOk);
    // The frame receives the written file as a URL.
    EXPECT_EQ(frame->pdfFiles.front(), wxFileName::FileNameToURL(wxFileName(path)));
    wxFFile pdf(path, "rb");
    ASSERT_TRUE(pdf.IsOpened());
    // Five zeroed bytes leave the four read bytes NUL-terminated for the string comparison.
    char head[5] = {};
    ASSERT_EQ(pdf.Read(head, 4), 4u);
    EXPECT_STREQ(head, "%PDF");
}

// A device chosen for the PDF (a copy of the null device's node, where the test
// may make one) is refused with its reason before the engine is given it: the
// engine would write the PDF into whatever the device is (and wait for good on
// a named pipe). Nothing is said written.
TEST_F(talReportBaseTest, APdfIsNeverWrittenIntoADevice)
{
    loadAndShow();
    const wxString path = tempDir() + "/report.pdf";
    if (!talMakeNode(path, talNodeKind::device))
        GTEST_SKIP() << "a device cannot be made here";
    // The node's identity before printing shows afterwards that it was neither replaced nor
    // written.
    const talNodeIdentity before = talIdentityOf(path);
    talDialogScript answers;
    answers.files.push_back(wxArrayString(1, &path));
    page->print(true);
    const wxString refused = wxString::FromUTF8("Impossible d'écrire dans le fichier \"") + path
                             + wxString::FromUTF8("\" : ce n'est pas un fichier ordinaire (un tube ou un "
                                                  "périphérique, par exemple).");
    EXPECT_TRUE(talRunUntil([&] { return log().has(refused, wxLOG_Error); }));
    EXPECT_FALSE(frame->pdfOk) << "the PDF was said written";
    EXPECT_TRUE(talIdentityOf(path) == before);
    ::unlink(path.utf8_str());
}

TEST_F(talReportBaseTest, CancelledPdfDialogWritesNothing)
{
    loadAndShow();
    talCancelDialogs cancel;
    page->print(true);
    // One dialog is shown and cancelled.
    EXPECT_EQ(cancel.shown, 1);
    // Events run for 200 ms so that any later write would have time to appear.
    talRunFor(200);
    EXPECT_TRUE(frame->pdfFiles.empty());
}

TEST_F(talReportBaseTest, StatementSheetsOutsideTheSystemAreSkipped)
{
    // An empty selection is accepted first.
    page->setSelections(wxArrayInt{});
    wxArrayInt selections;
    selections.Add(5);
    selections.Add(-1);
    // Both 5 and -1 fall outside the sheets, so no content is built.
    page->setSelections(selections);
    EXPECT_TRUE(page->getContent().empty());
}

TEST_F(talReportBaseTest, ReportResourcesAreRegistered)
{
    // The source tree holds the real resource folders.
    talExecutablePath = talTestSourceDir();
    talRegisterReportResources();
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error).front();
    for (const char* name : {"gl.js", "balance.js", "balance_age.js", "reporting.js", "landscape.css", "favicon.ico",
                             "color.css", "print.css", "screen.css", "style.css"})
        EXPECT_TRUE(talMemoryFileExists(name)) << name;

    // Without the folder: both folders are reported, nothing else fails.
    talExecutablePath = tempDir() + "/nowhere";
    talRegisterReportResources();
    EXPECT_TRUE(log().contains("davove-res est introuvable"));
    EXPECT_TRUE(log().contains("styles est introuvable"));
}

namespace {

// A printout of many pages, each drawn slowly; from the page given on, each
// page drawn presses « Annuler » of the progress window shown, if any.
class talSlowPrintout : public wxPrintout {
public:
    // cancelFrom is the first page that presses the cancel button; kPages + 1 means none does.
    explicit talSlowPrintout(int cancelFrom) : wxPrintout("long"), m_cancelFrom(cancelFrom) {}
    bool HasPage(int page) override { return page >= 1 && page <= kPages; }
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override
    {
        *minPage = *fromPage = 1;
        *maxPage = *toPage = kPages;
    }
    bool OnPrintPage(int page) override
    {
        GetDC()->DrawText(wxString::Format("Page %d", page), 100, 100);
        // Each page takes at least 25 ms, so the 60 pages take long enough for a progress window
        // to show.
        wxMilliSleep(25);
        ++drawn;
        // Looks among the top-level windows for a shown progress dialog; from cancelFrom on, each
        // page drawn sends it a click on its Cancel button.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* progress = dynamic_cast<wxGenericProgressDialog*>(window); progress && progress->IsShown()) {
                shown = true;
                if (page >= m_cancelFrom) {
                    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                    progress->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(cancel);
                }
            }
        return true;
    }
    static constexpr int kPages = 60;
    int drawn = 0;
    bool shown = false;

private:
    int m_cancelFrom;
};

}  // namespace

// A printout written to a PDF file: a long one shows its pages drawn with
// « Annuler », which stops it and leaves no file; one left to run is written whole.
TEST_F(talReportBaseTest, ALongPdfShowsItsProgressAndAnnulerLeavesNoFile)
{
    const wxString path = tempDir() + "/long.pdf";
    wxPrintData data;
    // Never cancels, so all 60 pages are drawn and the file is kept.
    talSlowPrintout whole(talSlowPrintout::kPages + 1);
    {
        // The progress lives only in this block, so it is gone before the checks.
        talPdfProgress progress;
        ASSERT_EQ(talPrintoutToPdf(whole, data, path, progress), talPdfOutcome::written);
    }
    EXPECT_TRUE(whole.shown);
    EXPECT_EQ(whole.drawn, talSlowPrintout::kPages);
    EXPECT_TRUE(wxFileName::FileExists(path));
    wxRemoveFile(path);

    // Cancelled from page 40: fewer than 60 pages are drawn and no file is left.
    talSlowPrintout stopped(40);
    {
        talPdfProgress progress;
        EXPECT_EQ(talPrintoutToPdf(stopped, data, path, progress), talPdfOutcome::cancelled);
    }
    EXPECT_TRUE(stopped.shown);
    EXPECT_LT(stopped.drawn, talSlowPrintout::kPages);
    EXPECT_FALSE(wxFileName::FileExists(path));
}
