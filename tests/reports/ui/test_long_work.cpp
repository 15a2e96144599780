// Long work on a large book shows its progress: opening the book (the way the
// command line and the recent files open it) and the aged balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/stopwatch.h>

#include "core/talAmountFormat.h"
#include "document/ui/talAccountingDialogs.h"
#include "reports/ui/talReportPage.h"
#include "talDocumentWindows.h"
#include "talGeneratedBook.h"
#include "talShownProgress.h"

namespace {

const wxString kOpening = wxString::FromUTF8("Ouverture du document…");
const wxString kAged = wxString::FromUTF8("Balance âgée");

// The updates rose to the end of their range, with some on the way.
void expectRanToTheEnd(const std::vector<talShownProgress::Update>& updates, std::size_t before)
{
    ASSERT_GT(updates.size(), before);
    int last = 0;
    for (const auto& u : updates) {
        EXPECT_GE(u.value, last);
        last = u.value;
    }
    EXPECT_EQ(updates.back().value, updates.back().range);
}

constexpr int kEntries = 8000;   // some 4 MB of text

class talLongWorkTest : public talDocumentWindowsTest {
protected:
    wxString largeBook(const wxString& name = "grand-livre.talx")
    {
        const wxString path = tempDir() + "/" + name;
        EXPECT_TRUE(talWriteGeneratedBook(path, kEntries));
        return path;
    }
};

}  // namespace

TEST_F(talLongWorkTest, OpeningALargeBookShowsTheReadingToTheEndThenTheJournal)
{
    const wxString path = largeBook();
    talShownProgress shown(0);
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    const auto opening = shown.of(kOpening);
    // The reading tells its progress by the megabyte, before the window's part.
    expectRanToTheEnd(opening, 2);
    EXPECT_LT(opening.front().value, opening.back().range * 8 / 10);
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->getCurrentPage(), nullptr);   // the first journal is shown
}

TEST_F(talLongWorkTest, AReopenedRecentFileShowsItsOpeningProgress)
{
    const wxString large = largeBook();
    ASSERT_NE(open(copyFixture()), nullptr) << logText();
    talShownProgress shown(0);
    ASSERT_TRUE(openRecentFile(large));
    ASSERT_EQ(liveFrames().size(), 1u);
    EXPECT_EQ(liveFrames()[0]->getDoc()->GetFilename(), large);
    expectRanToTheEnd(shown.of(kOpening), 2);
}

TEST_F(talLongWorkTest, TheAgedBalanceOfALargeBookShowsItsProgressThenItsFigures)
{
    talDocument* doc = open(largeBook());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    talReportPage* page = frame->getReportPage(talReportPageKind::balanceAge);
    ASSERT_NE(page, nullptr);
    talShownProgress shown(0);
    EXPECT_TRUE(talLoadWith(page->getWebView(), [&] { EXPECT_TRUE(talClickRibbonButton(frame, "VIEW_BAL_AGE")); }));
    expectRanToTheEnd(shown.of(kAged), 0);

    // The sales (70): the fixture's 2 500 and every generated sale.
    long long sales = 2500;
    for (int e = 0; e < kEntries; e += 2)
        sales += 100 + (e * 37) % 5000;
    wxString text;
    page->getWebView()->RunScript("document.body.innerText", &text);
    EXPECT_TRUE(text.Contains("Ventes"));
    EXPECT_TRUE(text.Contains(talPrintDouble(static_cast<double>(sales)))) << talPrintDouble(static_cast<double>(sales));
}

// The opening of a large book as the user sees it, with the usual delay. Runs
// only when TAL_REPORT_BENCH_BOOK names a book (`tal_bench generate 100000 42
// book.talx`); prints the time, when the progress came and how often it moved.
TEST_F(talLongWorkTest, OpeningTheBenchBookTimesItsProgress)
{
    const char* path = std::getenv("TAL_REPORT_BENCH_BOOK");
    if (path == nullptr)
        GTEST_SKIP() << "TAL_REPORT_BENCH_BOOK names no book";
    wxStopWatch watch;
    talShownProgress shown(talProgressDialog::longWorkDelayMs, talProgressDialog::redrawIntervalMs);
    ASSERT_NE(open(wxString::FromUTF8(path)), nullptr) << logText();
    const long total = watch.Time();
    const auto opening = shown.of(kOpening);
    long closest = total;
    // The end always shows: the spacing is between the others.
    for (std::size_t i = 1; i + 1 < opening.size(); ++i)
        closest = std::min(closest, opening[i].atMs - opening[i - 1].atMs);
    std::printf("opened in %ld ms; progress shown from %ld ms, %zu updates, closest two %ld ms apart\n", total,
                opening.empty() ? -1L : opening.front().atMs, opening.size(), opening.size() > 2 ? closest : -1L);
    // Work over before the delay shows nothing.
    if (total > talProgressDialog::longWorkDelayMs + 100)
        expectRanToTheEnd(opening, 1);

    // The general ledger from the ribbon, as the user asks for it: the page
    // made on first use, the book posted, the first screen shown.
    talFrame* frame = liveFrames().at(0);
    watch.Start();
    talReportPage* gl = frame->getReportPage(talReportPageKind::grandLivre);
    ASSERT_NE(gl, nullptr);

    ASSERT_TRUE(talLoadWith(gl->getWebView(), [&] { frame->clicBtn(talCommandId(frame, "VIEW_GL")); }));
    wxString rows;
    ASSERT_TRUE(gl->getWebView()->RunScript("String(document.querySelectorAll('#rows tr').length)", &rows));
    std::printf("general ledger from the ribbon: %s rows on the first screen in %ld ms\n",
                static_cast<const char*>(rows.utf8_str()), watch.Time());
    EXPECT_GT(wxAtol(rows), 0);
}
