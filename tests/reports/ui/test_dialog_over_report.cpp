// A dialog shown over a report page and dismissed leaves the page as it was:
// the screen is read back where the dialog stood (no refresh asked by the test).
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <functional>

#include "reports/ui/talReportPage.h"
#include "talDocumentWindows.h"
#include "talScreenCapture.h"
#include "talScreenshot.h"
#include "talUiWait.h"

namespace {

using talDialogOverReportTest = talDocumentWindowsTest;

// The share of the pixels of two pictures of one size that differ.
double differingShare(const wxImage& a, const wxImage& b)
{
    long differ = 0;
    long all = 0;
    for (int y = 0; y < a.GetHeight(); y += 2)
        for (int x = 0; x < a.GetWidth(); x += 2) {
            ++all;
            if (std::abs(a.GetRed(x, y) - b.GetRed(x, y)) + std::abs(a.GetGreen(x, y) - b.GetGreen(x, y))
                    + std::abs(a.GetBlue(x, y) - b.GetBlue(x, y)) > 24)
                ++differ;
        }
    return all ? static_cast<double>(differ) / all : 0.0;
}

}  // namespace

TEST_F(talDialogOverReportTest, ADismissedDialogLeavesThePageAsItWas)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    frame->Raise();
    talReportPage* page = frame->getReportPage(talReportPageKind::balance);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(talLoadWith(page->getWebView(), [&] { EXPECT_TRUE(talClickRibbonButton(frame, "VIEW_BAL")); }));
    const wxRect area = page->getWebView()->GetScreenRect();
    ASSERT_GT(area.width, 400);
    ASSERT_GT(area.height, 300);
    const wxRect screen(wxPoint(0, 0), talCaptureScreen().GetSize());
    const wxRect shown = area.Intersect(screen);
    // The engine paints the page some time after it has loaded it.
    wxImage before;
    EXPECT_TRUE(talRunUntil([&] {
        before = talCaptureScreen().GetSubImage(shown);
        return talIsVaried(before);
    }));
    talRunFor(300);
    before = talCaptureScreen().GetSubImage(shown);

    // A dialog over the middle of the page, which the user closes; then a menu
    // of the window there, closed with Échap.
    const wxRect where(area.x + area.width / 2 - 200, area.y + 40, 400, 250);
    const struct {
        const char* what;
        std::function<void()> showAndClose;
    } cases[] = {
        {"dialog",
         [&] {
             wxDialog dialog(frame, wxID_ANY, "Question", where.GetPosition(), where.GetSize());
             wxTimer timer;
             timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndModal(wxID_CANCEL); });
             timer.StartOnce(600);
             dialog.ShowModal();
         }},
        {"menu",
         [&] {
             wxMenu menu;
             for (int i = 0; i < 12; ++i)
                 menu.Append(wxID_ANY, wxString::Format("Commande du menu %d", i));
             wxTimer timer;
             timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { wxUIActionSimulator().Char(WXK_ESCAPE); });
             timer.StartOnce(600);
             frame->PopupMenu(&menu, frame->ScreenToClient(where.GetPosition()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.showAndClose();
        talRunFor(800);
        const wxImage after = talCaptureScreen().GetSubImage(shown);
        talSaveScreenshot(before, "report-before-dialog");
        talSaveScreenshot(after, wxString("report-after-") + c.what);
        const wxRect underDialog = wxRect(where.GetPosition() - shown.GetPosition(), where.GetSize())
                                       .Intersect(wxRect(wxPoint(0, 0), shown.GetSize()));
        EXPECT_LT(differingShare(before.GetSubImage(underDialog), after.GetSubImage(underDialog)), 0.01);
    }
}
