// How fast the three report pages show a large book. Runs only when
// TAL_REPORT_BENCH_BOOK names a book (made with `tal_bench generate N SEED
// book.talx`, entries over 2023 and 2024); the working period is 2024. Prints
// each stage's time and whether it met its target: the trial balance shown in
// under 2 s, the general ledger's first screen in under 3 s with its whole data
// in the page and under 1 s with its first part only (measure a release build).
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>

#include "talUiWait.h"
#include "../talReportBook.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "page/talReportHost.h"
#include "page/ui/talPageArea.h"
#include "page/ui/talReportResources.h"
#include "reports/talBalanceReport.h"
#include "reports/talGrandLivreReport.h"
#include "reports/ui/talBalance.h"
#include "reports/ui/talBalanceAge.h"
#include "reports/ui/talGrandLivreBook.h"
#include "talReportHostFrame.h"
#include "talTestEnv.h"

namespace {

class talLargeBookTest : public talTestFixture {};

double seconds(const wxStopWatch& watch)
{
    return watch.TimeInMicro().ToDouble() / 1e6;
}

}  // namespace

TEST_F(talLargeBookTest, ReportPagesShowQuickly)
{
    const char* path = std::getenv("TAL_REPORT_BENCH_BOOK");
    if (path == nullptr)
        GTEST_SKIP() << "TAL_REPORT_BENCH_BOOK names no book";
    talScopedLocale locale("fr_FR.UTF-8");
    ASSERT_TRUE(locale.ok());
    talResetCopiedArticle();
    wxInitAllImageHandlers();
    if (!wxFileSystem::HasHandlerForPath("memory:x"))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    updateTranslations();
    talRegisterReportResources();

    talReportBook book;
    wxStopWatch watch;
    ASSERT_TRUE(book.open(wxString::FromUTF8(path)));
    std::printf("open                 %7.3f s\n", seconds(watch));
    watch.Start();
    book.post(wxDateTime(1, wxDateTime::Jan, 2024), wxDateTime(31, wxDateTime::Dec, 2024));
    std::printf("posting              %7.3f s\n", seconds(watch));

    // The data alone, without the page.
    std::size_t wholeGl = 0;
    {
        talGrandLivreReport gl(book.ledger());
        std::string text;
        watch.Start();
        gl.startText(wxString(), text);
        gl.writeText(static_cast<std::size_t>(-1));
        std::printf("gl data as text      %7.3f s (%.1f MB)\n", seconds(watch), text.size() / 1e6);
        wholeGl = text.size();
        talBalanceReport balance(book.ledger());
        watch.Start();
        delete balance.generate(wxString());
        std::printf("balance data         %7.3f s\n", seconds(watch));
    }

    auto* frame = new talReportHostFrame;
    frame->Show();
    auto gl = std::make_unique<talGrandLivreBook>(frame->area, nullptr, &book.ledger());
    // The general ledger as it was before its data came in parts: the whole
    // data in the page. A page of its own: loading a page again once every row
    // of this ledger is made takes longer than the test waits.
    auto glWhole = std::make_unique<talGrandLivreBook>(frame->area, nullptr, &book.ledger());
    glWhole->setPartSizes(static_cast<size_t>(-1) / 2, 1024 * 1024);
    auto balance = std::make_unique<talBalance>(frame->area, nullptr, &book.ledger());
    auto age = std::make_unique<talBalanceAge>(frame->area, nullptr, &book.ledger());
    struct Page {
        talReportPage* page;
        const char* rows;
        double limit;
        const char* name;
    };
    for (const Page& p : {Page{balance.get(), "tr.account", 2.0, "balance.xml"},
                          Page{gl.get(), "#rows tr", 1.0, "gl.xml in parts"},
                          Page{glWhole.get(), "#rows tr", 3.0, "gl.xml whole"},
                          Page{age.get(), "tbody.account", 3.0, "balance_age.xml"}}) {
        bool loaded = false;
        auto onLoaded = [&](wxWebViewEvent&) { loaded = true; };
        p.page->getWebView()->Bind(wxEVT_WEBVIEW_LOADED, onLoaded);
        frame->area->selectPage(p.page->getWebView(), "page");
        talRunFor(200);
        watch.Start();
        ASSERT_TRUE(p.page->loadTemplate());
        const double generated = seconds(watch);
        ASSERT_TRUE(talRunUntil([&] { return loaded; }));
        // The first rows are in the page once its scripts have run, before "loaded".
        wxString rows;
        ASSERT_TRUE(p.page->getWebView()->RunScript(
            wxString("document.querySelectorAll(\"") + p.rows + "\").length", &rows));
        const double shown = seconds(watch);
        wxString scripts;
        p.page->getWebView()->RunScript("JSON.stringify(talReport.times, (k, v) => typeof v === 'number' ? "
                                        "Math.round(v) : v)", &scripts);
        std::printf("%-20s %7.3f s shown (%7.3f s generate + fill + publish), %s rows on the first screen, "
                    "page clock %s ms\n",
                    p.name, shown, generated,
                    static_cast<const char*>(rows.utf8_str()), static_cast<const char*>(scripts.utf8_str()));
        EXPECT_GT(wxAtol(rows), 0);
        // The target is the figure's, not the test's: a busy machine misses it.
        std::printf("%-20s target %.1f s %s\n", "", p.limit, shown < p.limit ? "met" : "MISSED");
        if (p.page == gl.get()) {
            // The rest of the data in the background, the window free meanwhile.
            ASSERT_TRUE(talRunUntil([&] {
                wxString received;
                p.page->getWebView()->RunScript("talReport.received()", &received);
                return gl->dataSize() == wholeGl && received == wxString::Format("%zu", wholeGl);
            }, 120000));
            wxString parts;
            p.page->getWebView()->RunScript("talReport.partsLoaded()", &parts);
            std::printf("%-20s %7.3f s to receive the rest in %s parts\n", "", seconds(watch),
                        static_cast<const char*>(parts.utf8_str()));
        }
        watch.Start();
        ASSERT_TRUE(p.page->renderAllRows());
        std::printf("%-20s %7.3f s to make every row\n", "", seconds(watch));
        p.page->getWebView()->Unbind(wxEVT_WEBVIEW_LOADED, onLoaded);
    }
    age.reset();
    balance.reset();
    glWhole.reset();
    gl.reset();
    frame->Destroy();
    talRunFor(100);
}
