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

// Whether the picture shows the page painted: the trial balance is mostly its
// white background, where the web view not painted yet is the window's grey.
bool showsThePage(const wxImage& picture)
{
    long white = 0;
    long all = 0;
    for (int y = 0; y < picture.GetHeight(); y += 4)
        for (int x = 0; x < picture.GetWidth(); x += 4) {
            ++all;
            if (picture.GetRed(x, y) > 250 && picture.GetGreen(x, y) > 250 && picture.GetBlue(x, y) > 250)
                ++white;
        }
    return all && white * 2 > all;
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
    // The engine paints the page some time after it has loaded it: the page
    // as it was is the one painted (not the window's grey before it) and no
    // longer changing.
    wxImage before;
    EXPECT_TRUE(talRunUntil([&] {
        const wxImage previous = before;
        talRunFor(100);
        before = talCaptureScreen().GetSubImage(shown);
        return talIsVaried(before) && showsThePage(before) && previous.IsOk() && differingShare(previous, before) == 0;
    }));

    // A dialog over the middle of the page, which the user closes; then a menu
    // of the window there, closed with Échap.
    const wxRect where(area.x + area.width / 2 - 200, area.y + 40, 400, 250);
    const struct {
        const char* what;
        std::function<void()> showAndClose;
    } cases[] = {
        // Closed once it was painted, as the user closes it.
        {"dialog",
         [&] {
             wxDialog dialog(frame, wxID_ANY, "Question", where.GetPosition(), where.GetSize());
             bool painted = false;
             dialog.Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
                 painted = true;
                 event.Skip();
             });
             wxTimer timer;
             timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                 if (painted && dialog.IsShownOnScreen())
                     dialog.EndModal(wxID_CANCEL);
             });
             timer.Start(100);
             dialog.ShowModal();
         }},
        // Closed with Échap once it is open, again while it stays open.
        {"menu",
         [&] {
             wxMenu menu;
             for (int i = 0; i < 12; ++i)
                 menu.Append(wxID_ANY, wxString::Format("Commande du menu %d", i));
             bool open = false;
             const auto opened = [&](wxMenuEvent& event) {
                 open = true;
                 event.Skip();
             };
             const auto closed = [&](wxMenuEvent& event) {
                 open = false;
                 event.Skip();
             };
             frame->Bind(wxEVT_MENU_OPEN, opened);
             frame->Bind(wxEVT_MENU_CLOSE, closed);
             wxTimer timer;
             int ticks = 0;
             timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                 if (open && ticks++ % 10 == 0)
                     wxUIActionSimulator().Char(WXK_ESCAPE);
             });
             timer.Start(100);
             frame->PopupMenu(&menu, frame->ScreenToClient(where.GetPosition()));
             timer.Stop();
             frame->Unbind(wxEVT_MENU_OPEN, opened);
             frame->Unbind(wxEVT_MENU_CLOSE, closed);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.showAndClose();
        const wxRect underDialog = wxRect(where.GetPosition() - shown.GetPosition(), where.GetSize())
                                       .Intersect(wxRect(wxPoint(0, 0), shown.GetSize()));
        // The page paints again where the dialog stood, however late.
        wxImage after;
        talRunUntil([&] {
            talRunFor(50);
            after = talCaptureScreen().GetSubImage(shown);
            return differingShare(before.GetSubImage(underDialog), after.GetSubImage(underDialog)) < 0.01;
        });
        talSaveScreenshot(before, "report-before-dialog");
        talSaveScreenshot(after, wxString("report-after-") + c.what);
        EXPECT_LT(differingShare(before.GetSubImage(underDialog), after.GetSubImage(underDialog)), 0.01);
    }
}
