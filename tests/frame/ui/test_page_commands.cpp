// « Outils › Pages » on the page shown, as the ribbon runs them: each move
// and zoom changes what the journal page's table and the trial balance show
// (the screen read back before and after); Ctrl+Z and Ctrl+Y say the program
// has no undo.
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/dataview.h>

#include "journal/ui/talJrnView.h"
#include "reports/ui/talReportPage.h"
#include "talDocumentWindows.h"
#include "talGeneratedBook.h"
#include "talScreenCapture.h"
#include "talScreenshot.h"
#include "talUiWait.h"

namespace {

// Whether two pictures of one size differ in more than a few pixels.
bool differ(const wxImage& a, const wxImage& b)
{
    if (a.GetSize() != b.GetSize())
        return true;
    long differing = 0;
    for (int y = 0; y < a.GetHeight(); y += 2)
        for (int x = 0; x < a.GetWidth(); x += 2)
            if (std::abs(a.GetRed(x, y) - b.GetRed(x, y)) + std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
                    std::abs(a.GetBlue(x, y) - b.GetBlue(x, y)) > 24 &&
                ++differing > 50)
                return true;
    return false;
}

class talPageCommandsTest : public talDocumentWindowsTest {
protected:
    // The cash journal of a book with more entries than a screen shows, on its
    // table, in a window the size of a small laptop's.
    talJrn* openLongJournal(talFrame*& frame)
    {
        frame = openLongBook();
        auto* page = frame ? dynamic_cast<talJrn*>(frame->getCurrentPage()) : nullptr;
        if (page)
            page->SetSelection(0);
        settle();
        return page;
    }
    talFrame* openLongBook()
    {
        const wxString path = tempDir() + "/long.talx";
        EXPECT_TRUE(talWriteGeneratedBook(path, 120));
        talFrame* frame = openFrame(path);
        if (frame) {
            frame->SetSize(wxSize(1100, 640));
            frame->Raise();
            settle();
        }
        return frame;
    }

    // What the screen shows of that window.
    static wxImage picture(wxWindow* window)
    {
        const wxImage screen = talCaptureScreen();
        const wxRect shown = window->GetScreenRect().Intersect(wxRect(wxPoint(0, 0), screen.GetSize()));
        return screen.GetSubImage(shown);
    }

    // Runs each command from the ribbon in turn; each must change what the
    // window shows (the web engine paints a little later).
    void eachChangesThePicture(talFrame* frame, wxWindow* shown, const std::vector<const char*>& commands,
                               const wxString& name)
    {
        wxImage before;
        ASSERT_TRUE(talRunUntil([&] {
            before = picture(shown);
            return talIsVaried(before);
        }));
        talRunFor(500);
        before = picture(shown);
        for (const char* command : commands) {
            SCOPED_TRACE(command);
            ASSERT_TRUE(talClickRibbonButton(frame, command));
            wxImage after;
            EXPECT_TRUE(talRunUntil([&] {
                after = picture(shown);
                return differ(before, after);
            }));
            talRunFor(300);   // the engine's last paints
            after = picture(shown);
            talSaveScreenshot(after, name + "-" + wxString(command).Lower());
            before = after;
        }
    }
};

// Down, next, up, previous and both zooms each change the journal's table,
// then its printable journal on the « Vue » tab.
TEST_F(talPageCommandsTest, EachPageCommandMovesOrZoomsTheJournalTableAndItsView)
{
    talFrame* frame = nullptr;
    talJrn* page = openLongJournal(frame);
    ASSERT_NE(page, nullptr);
    const std::vector<const char*> commands = {"CONTEXT_DOWN", "CONTEXT_SUIV",      "CONTEXT_UP",
                                               "CONTEXT_PREC", "CONTEXT_ZOOM_PLUS", "CONTEXT_ZOOM_MOINS"};
    eachChangesThePicture(frame, page->getTable(), commands, "journal");

    page->SetSelection(1);
    ASSERT_NE(page->getJournalView(), nullptr);
    wxWebView* view = page->getJournalView()->getWebView();
    ASSERT_TRUE(talRunUntil([&] { return !view->IsBusy(); }));
    eachChangesThePicture(frame, view, commands, "journal-view");
}

// The same on the trial balance's web page, zoomed first so that it is
// taller and wider than the window; then left and right.
TEST_F(talPageCommandsTest, EachPageCommandMovesOrZoomsTheTrialBalance)
{
    talFrame* frame = openLongBook();
    ASSERT_NE(frame, nullptr);
    talReportPage* page = frame->getReportPage(talReportPageKind::balance);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(talLoadWith(page->getWebView(), [&] { EXPECT_TRUE(talClickRibbonButton(frame, "VIEW_BAL")); }));
    eachChangesThePicture(frame, page->getWebView(),
                          {"CONTEXT_ZOOM_PLUS", "CONTEXT_ZOOM_PLUS", "CONTEXT_ZOOM_PLUS", "CONTEXT_ZOOM_PLUS",
                           "CONTEXT_ZOOM_PLUS", "CONTEXT_ZOOM_PLUS", "CONTEXT_DOWN",
                           "CONTEXT_SUIV", "CONTEXT_UP", "CONTEXT_PREC", "CONTEXT_MOOVE_RIGHT", "CONTEXT_MOOVE_LEFT",
                           "CONTEXT_ZOOM_MOINS"},
                          "trial-balance");
}

// Ctrl+Z and Ctrl+Y on the journal's table: the program says it has no undo
// (every change goes into the book as it is made) and what to do instead.
TEST_F(talPageCommandsTest, UndoAndRedoKeysSayThereIsNoUndo)
{
    talFrame* frame = nullptr;
    talJrn* page = openLongJournal(frame);
    ASSERT_NE(page, nullptr);
    const struct {
        int key;
        const char* said;
    } cases[] = {
        {'Z', "pas de commande «\u00A0Annuler\u00A0»"},
        {'Y', "pas de commande «\u00A0Rétablir\u00A0»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        log().clear();
        talPressKey(page->getTable(), c.key, wxMOD_CONTROL);
        EXPECT_TRUE(talRunUntil([&] { return log().contains(wxString::FromUTF8(c.said)); })) << logText();
        EXPECT_TRUE(log().contains(wxString::FromUTF8("sans l'enregistrer"))) << logText();
    }
}

}  // namespace
