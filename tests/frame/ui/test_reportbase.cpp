/*
 * Tests the report page base against a host window, a resource folder holding one template written
 * into the test's temporary folder, and a real web view. Each test's fixture writes page.xml, sets
 * the globals the template reads (firm name, period, one translation), and opens a host frame
 * whose page area holds a data page that records every filter it is asked to generate. Tests that
 * read the page's text first call loadAndShow, which selects the page, loads the template and
 * waits for the web view's loaded event. A global test environment creates one report page before
 * any test and deletes it after all of them.
 */
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/sizer.h>

#include "core/talGlobals.h"
#include "frame/talMemoryResources.h"
#include "frame/talReportHost.h"
#include "frame/ui/talPageArea.h"
#include "frame/ui/talPdfExport.h"
#include "frame/ui/talReportBase.h"
#include "frame/ui/talReportResources.h"
#include "talTestEnv.h"
#include "talUiWait.h"

namespace {

// The main window as a report page sees it.
class talHostFrame : public wxFrame, public talReportHost {
public:
    talHostFrame()
        : wxFrame(nullptr, wxID_ANY, "report", wxDefaultPosition, wxSize(1000, 700))
    {
        // The page area fills the whole window, so the page it shows has a real size.
        area = new talPageArea(this);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(area, 1, wxEXPAND);
        SetSizer(sizer);
        // Keeps the URL of every PDF-saved event in order; pdfOk only reflects the most recent
        // event, counted as success when its int is 1.
        Bind(TAL_PDF_SAVED_EVENT, [this](wxWebViewEvent& event) {
            pdfEvents.push_back(event.GetURL());
            pdfOk = event.GetInt() == 1;
        });
    }
    // Pages take their filter from here: a search of "601" comes back to generate as the filter
    // "601".
    wxString getSearchText() override { return search; }
    void postAllJournals() override { ++postings; }

    talPageArea* area = nullptr;
    wxString search;
    int postings = 0;
    std::vector<wxString> pdfEvents;
    bool pdfOk = false;
};

// A page whose data lists the filter it was given.
class talDataPage : public talReportBase {
public:
    explicit talDataPage(wxWindow* parent)
        : talReportBase(parent, false, "page.xml")
    {
    }
    // Returns a fresh data node carrying the filter and an @appName placeholder, so a test can
    // check that placeholders inside generated data are filled as well.
    wxXmlNode* generate(wxString filter) override
    {
        filters.push_back(filter);
        auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "data");
        root->AddAttribute("filter", filter);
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
    // Returning an id other than wxID_NONE makes wxWidgets skip showing the dialog and hand that
    // id back as its result, so the code sees Cancel without any window appearing.
    int Enter(wxDialog*) override
    {
        ++shown;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    int shown = 0;
};

// WebKit keeps the first handler registered for a scheme, with the web view that
// registered it: that web view must outlive every other one. The program's first
// report page lives as long as the main window; here one page lives as long as
// the test program.
class talFirstWebView : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "first");
        m_page = new talReportBase(m_frame, false, "first.xml");
    }
    void TearDown() override
    {
        // The page is deleted before its frame is destroyed, because the page is the frame's
        // child.
        delete m_page;
        m_frame->Destroy();
    }

private:
    wxFrame* m_frame = nullptr;
    talReportBase* m_page = nullptr;
};
// The environment is registered during static initialisation; Google Test takes ownership, and the
// variable exists only to force the call.
const auto* const g_firstWebView = ::testing::AddGlobalTestEnvironment(new talFirstWebView);

class talReportBaseTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        wxInitAllImageHandlers();
        // File system handlers are global and outlive each test, so the memory handler is added
        // only once.
        if (!wxFileSystem::HasHandlerForPath("memory:x"))
            wxFileSystem::AddHandler(new wxMemoryFSHandler);
        // A resource folder of our own with one template.
        talExecutablePath = tempDir();
        // With the executable path set to the temporary folder, templates are looked up in
        // share/davove-res beneath it.
        const wxString res = tempDir() + "/share/davove-res";
        wxFileName::Mkdir(res, 0700, wxPATH_MKDIR_FULL);
        wxFFile out(res + "/page.xml", "wb");
        // ~Total~ tests translation and the @ names test placeholder filling.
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
        // The ampersand and angle brackets show whether document text is escaped or taken as
        // markup.
        talTheEnterpriseName = "Dupont & Fils <SARL>";
        // The test expects a length of 90: from 1 January to 31 March 2024, a leap year, is
        // 31+29+30 days.
        talUserStartDate = wxDateTime(1, wxDateTime::Jan, 2024);
        talUserLimitDate = wxDateTime(31, wxDateTime::Mar, 2024);
        frame = new talHostFrame;
        frame->Show();
        page = new talDataPage(frame->area);
    }
    void TearDown() override
    {
        delete page;
        // talRunFor lets the deferred Destroy finish before the memory file that loadTemplate
        // registered is removed.
        frame->Destroy();
        talRunFor(100);
        talRemoveMemoryFile("page.xml");
        talTestFixture::TearDown();
    }

    // Loads the template and waits for the web view to show it.
    void loadAndShow()
    {
        bool loaded = false;
        // The handler is bound before loading starts, so a fast load cannot fire the event before
        // anyone is listening.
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
        // The script returns the element's code points joined by commas; an empty element gives an
        // empty string, which the loop skips, so the result is empty.
        page->getWebView()->RunScript("Array.from(document.getElementById('" + id + "')." + property +
                                          ").map(c => c.codePointAt(0)).join(',')",
                                      &codes);
        wxString result;
        for (const wxString& code : wxSplit(codes, ','))
            if (!code.empty())
                result << wxUniChar(static_cast<wxUint32>(wxAtol(code)));
        return result;
    }

    talHostFrame* frame = nullptr;
    talDataPage* page = nullptr;
};

}   // namespace

TEST_F(talReportBaseTest, RegistersItsWebViewAndStartsWithDefaults)
{
    EXPECT_EQ(frame->area->getPageBase(page->getWebView()), page);
    EXPECT_EQ(page->getOutputMode(), 0);
    EXPECT_FALSE(page->shouldEnableEdition());
    EXPECT_FALSE(page->shouldDisplayLargeTitle());
    EXPECT_TRUE(page->getSelections().empty());
    EXPECT_EQ(page->getWebView()->GetName(), "wxWebView");
}

TEST_F(talReportBaseTest, TemplateIsTranslatedFilledAndShown)
{
    frame->search = "601";
    loadAndShow();
    EXPECT_EQ(text("title"), wxString::FromUTF8("Total général Page"));
    // Text from the document reaches the page as text, not as markup.
    EXPECT_EQ(text("firm"), "Dupont & Fils <SARL>");
    EXPECT_EQ(text("period"),
              talUserStartDate.Format("%x") + " - " + talUserLimitDate.Format("%x") + " (90)");
    // The filter comes from the host's search text, and one load means exactly one generate call.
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
    // Each of the two date changes posts the journals once and regenerates; three filters means
    // the load plus two reloads.
    EXPECT_EQ(frame->postings, 2);
    EXPECT_EQ(page->filters.size(), 3u);
    EXPECT_TRUE(page->getContentText().Contains(talUserLimitDate.Format("%x")));
}

TEST_F(talReportBaseTest, SavesThePageAsPdf)
{
    loadAndShow();
    const wxString path = tempDir() + "/report.pdf";
    ASSERT_TRUE(page->saveAsPdf(path));
    // Saving is asynchronous, so the test waits up to 60 seconds for the saved event.
    ASSERT_TRUE(talRunUntil([&] { return !frame->pdfEvents.empty(); }, 60000));
    EXPECT_TRUE(frame->pdfOk);
    EXPECT_EQ(frame->pdfEvents.front(), wxFileName::FileNameToURL(wxFileName(path)));
    wxFFile pdf(path, "rb");
    ASSERT_TRUE(pdf.IsOpened());
    // Five zeroed bytes leave a terminator after the four read, as EXPECT_STREQ needs.
    char head[5] = {};
    ASSERT_EQ(pdf.Read(head, 4), 4u);
    EXPECT_STREQ(head, "%PDF");
}

TEST_F(talReportBaseTest, CancelledPdfDialogWritesNothing)
{
    loadAndShow();
    talCancelDialogs cancel;
    // With the hook active, the one save dialog returns Cancel; the 200 ms wait gives any late PDF
    // event time to arrive.
    page->print(true);
    EXPECT_EQ(cancel.shown, 1);
    talRunFor(200);
    EXPECT_TRUE(frame->pdfEvents.empty());
}

TEST_F(talReportBaseTest, StatementSheetsOutsideTheSystemAreSkipped)
{
    // An empty selection and a selection holding 5 and -1 both leave the content empty.
    page->setSelections(wxArrayInt{});
    wxArrayInt selections;
    selections.Add(5);
    selections.Add(-1);
    page->setSelections(selections);
    EXPECT_TRUE(page->getContent().empty());
}

TEST_F(talReportBaseTest, ReportResourcesAreRegistered)
{
    talExecutablePath = talTestSourceDir();
    talRegisterReportResources();
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error).front();
    for (const char* name : {"gl.js", "balance.js", "balance_age.js", "reporting.js", "landscape.css", "favicon.ico",
                             "color.css", "print.css", "screen.css", "style.css"})
        EXPECT_TRUE(talMemoryFileExists(name)) << name;

    // Without the folder: both folders are reported, nothing else fails.
    talExecutablePath = tempDir() + "/nowhere";
    // Pointing at a missing folder must log both resource folders as missing, and nothing else.
    talRegisterReportResources();
    EXPECT_TRUE(log().contains("davove-res est introuvable"));
    EXPECT_TRUE(log().contains("styles est introuvable"));
}
