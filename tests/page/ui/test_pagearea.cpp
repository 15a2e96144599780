/*
 * Exercises talPageArea, which shows one page at a time in a window-manager pane and sends page
 * commands to the page shown. The fixture puts the area in a frame with two child pages: pageA is
 * both a window and a talPageBase, while pageB is a plain window whose talPageBase, pageOfB, is
 * registered for it, so both ways of finding a page are covered. talRecordingPage turns each
 * operation into a string, and tests compare the list in the order received.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "core/talGlobals.h"
#include "page/talPageBase.h"
#include "page/ui/talPageArea.h"
#include "talTestEnv.h"
#include "talUiWait.h"

namespace {

// Records the page operations it receives.
class talRecordingPage : public talPageBase {
public:
    void mooveLeft() override { calls.push_back("mooveLeft"); }
    void mooveRight() override { calls.push_back("mooveRight"); }
    void zoom(bool in) override { calls.push_back(in ? "zoom+" : "zoom-"); }
    void go(bool up) override { calls.push_back(up ? "up" : "down"); }
    // The direction text is recorded as given; goPrec and goSuiv arrive here, as "prec" and
    // "suiv".
    void goPS(const wxString& d) override { calls.push_back(d); }
    std::vector<wxString> calls;
};

// A page that is itself a window, as a journal page is.
class talWindowPage : public wxWindow, public talRecordingPage {
public:
    explicit talWindowPage(wxWindow* parent)
        : wxWindow(parent, wxID_ANY)
    {
    }
};

class talPageAreaTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxDefaultPosition, wxSize(800, 600));
        area = new talPageArea(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(area, 1, wxEXPAND);
        frame->SetSizer(sizer);
        // Page A is a page itself; page B is a plain window whose page is registered for it.
        pageA = new talWindowPage(area);
        pageB = new wxWindow(area, wxID_ANY);
        // Maps the plain window pageB to pageOfB, the object that receives its commands.
        area->registerPageBase(pageB, &pageOfB);
        frame->Show();
    }
    void TearDown() override
    {
        // Destroy is deferred, so events run for 50 ms to let the frame and its pages go before
        // the base fixture tears down.
        frame->Destroy();
        talRunFor(50);
        talTestFixture::TearDown();
    }

    size_t paneCount() { return area->getWindowManager().GetAllPanes().size(); }
    // A page command as the command table runs it: on the page shown, if any.
    void runOnShown(talPageOp op)
    {
        // With no page shown the command is dropped, which the closing test relies on.
        if (talPageBase* page = area->getCurrentPageBase())
            talRunPageOp(*page, op);
    }

    wxFrame* frame = nullptr;
    talPageArea* area = nullptr;
    talWindowPage* pageA = nullptr;
    wxWindow* pageB = nullptr;
    talRecordingPage pageOfB;
};

}   // namespace

TEST_F(talPageAreaTest, SelectingShowsOnePageAndKeepsThePanes)
{
    EXPECT_EQ(area->getCurrentPage(), nullptr);
    EXPECT_EQ(area->GetName(), "panel");
    EXPECT_EQ(area->getWindowManager().GetFlags(), 265u);

    area->selectPage(pageA, "A");
    area->selectPage(pageB, "B");
    // Selecting A again reuses A's pane, so three selections of two pages leave two panes.
    area->selectPage(pageA, "A");
    EXPECT_EQ(paneCount(), 2u);
    EXPECT_EQ(area->getCurrentPage(), pageA);
    EXPECT_TRUE(pageA->IsShown());
    EXPECT_FALSE(pageB->IsShown());
    // The page shown has its pane maximized; the other's pane is hidden.
    EXPECT_TRUE(area->getWindowManager().GetPane(pageA).IsMaximized());
    EXPECT_FALSE(area->getWindowManager().GetPane(pageB).IsShown());

    // Selecting the page shown changes nothing.
    area->selectPage(pageA, "A");
    EXPECT_EQ(paneCount(), 2u);
    EXPECT_EQ(area->getCurrentPage(), pageA);
}

TEST_F(talPageAreaTest, PageInterfaceOfAWindow)
{
    // The cast is needed because talWindowPage has two bases: its talPageBase part sits at another
    // address than its window part.
    EXPECT_EQ(area->getPageBase(pageA), static_cast<talPageBase*>(pageA));
    EXPECT_EQ(area->getPageBase(pageB), &pageOfB);
    // A window never registered, and null, give null.
    EXPECT_EQ(area->getPageBase(frame), nullptr);
    EXPECT_EQ(area->getPageBase(nullptr), nullptr);
    // A later registration replaces the earlier one.
    talRecordingPage other;
    area->registerPageBase(pageB, &other);
    EXPECT_EQ(area->getPageBase(pageB), &other);
    // A destroyed window leaves no entry behind.
    auto* gone = new wxWindow(area, wxID_ANY);
    area->registerPageBase(gone, &other);
    gone->Destroy();
    // The deferred destruction must run before the entry can be checked.
    talRunFor(20);
    EXPECT_FALSE(area->hasRegisteredPage(gone));
    EXPECT_TRUE(area->hasRegisteredPage(pageB));
}

TEST_F(talPageAreaTest, PageCommandsReachThePageShown)
{
    area->selectPage(pageB, "B");
    for (talPageOp op : {talPageOp::goPrec, talPageOp::goSuiv, talPageOp::zoomPlus, talPageOp::zoomMoins,
                         talPageOp::goUp, talPageOp::goDown, talPageOp::mooveLeft, talPageOp::mooveRight})
        runOnShown(op);
    // The eight operations reach B in the order they were run.
    EXPECT_EQ(pageOfB.calls, (std::vector<wxString>{"prec", "suiv", "zoom+", "zoom-", "up", "down", "mooveLeft",
                                                     "mooveRight"}));
    area->selectPage(pageA, "A");
    runOnShown(talPageOp::zoomPlus);
    EXPECT_EQ(pageA->calls, std::vector<wxString>{"zoom+"});
    // Only the page shown receives the command; B's count stays at 8.
    EXPECT_EQ(pageOfB.calls.size(), 8u);
}

TEST_F(talPageAreaTest, ClosingLeavesNoPageUntilTheNextSelection)
{
    area->selectPage(pageA, "A");
    area->selectPage(pageB, "B");
    area->closeCurrent();
    EXPECT_EQ(area->getCurrentPage(), nullptr);
    EXPECT_FALSE(pageB->IsShown());
    // With no page shown, commands reach neither page.
    runOnShown(talPageOp::zoomPlus);
    EXPECT_TRUE(pageOfB.calls.empty());
    EXPECT_TRUE(pageA->calls.empty());
    // The closed page comes back as it was.
    area->selectPage(pageB, "B");
    EXPECT_EQ(area->getCurrentPage(), pageB);
    EXPECT_EQ(paneCount(), 2u);

    area->closePage(pageB);
    EXPECT_EQ(area->getCurrentPage(), nullptr);
    area->selectPage(pageA, "A");
    area->closeAll();
    EXPECT_EQ(area->getCurrentPage(), nullptr);
    EXPECT_FALSE(pageA->IsShown());
    // Null and a window that is not a page must be accepted without effect.
    area->closePage(nullptr);
    area->closePage(frame);
}

TEST_F(talPageAreaTest, NoWindowUnderTheJournalLabelOpensTheFindEntriesDialog)
{
    std::vector<int> ran;
    // The runner records command ids instead of running them.
    area->setCommandRunner([&](int id) { ran.push_back(id); });
    talTranslationMap["Journal"] = "Journal";
    area->selectPage(nullptr, "Autre");
    EXPECT_TRUE(ran.empty());
    area->selectPage(nullptr, "Journal");
    // A null window under the Journal label runs one command, id 2107, and adds no pane; the other
    // label runs nothing.
    EXPECT_EQ(ran, std::vector<int>{2107});
    EXPECT_EQ(paneCount(), 0u);
}
