// Leaving the program with its key, and the main window's size from one run to
// the next.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/uiaction.h>

#include "talDialogAnswers.h"
#include "talDocumentWindows.h"
#include "talUiWait.h"

namespace {

// The settings of a run kept in the case's folder, as the program keeps them
// in the user's.
class talWindowPlacementTest : public talDocumentWindowsTest {
protected:
    void SetUp() override
    {
        talDocumentWindowsTest::SetUp();
        previous = wxConfigBase::Set(new wxFileConfig("comptabilite", wxEmptyString, tempDir() + "/settings.ini",
                                                      wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
    }
    void TearDown() override
    {
        talDocumentWindowsTest::TearDown();
        delete wxConfigBase::Set(previous);
    }
    wxConfigBase* previous = nullptr;
};

}   // namespace

TEST_F(talWindowPlacementTest, CtrlQAsksToSaveThenQuits)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    frame->Show();
    frame->Raise();
    frame->SetFocus();
    talRunFor(300);

    struct Case {
        const char* what;
        int answer;     // to the save question
        bool closed;
    };
    const Case cases[] = {
        {"cancel keeps the window", wxID_CANCEL, false},
        {"no closes without saving", wxID_NO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc->Modify(true);
        talDialogAnswers answers([&](wxDialog*) { return c.answer; });
        wxUIActionSimulator user;
        user.Char('Q', wxMOD_CONTROL);
        talRunUntil([&] { return answers.asked > 0; });
        settle();
        ASSERT_EQ(answers.asked, 1) << "the modified document's question";
        EXPECT_EQ(liveFrames().empty(), c.closed);
    }
}

TEST_F(talWindowPlacementTest, TheWindowOpensLargeAndRemembersItsSize)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    // The first run: most of the screen (the virtual screen has no window
    // manager to maximise it).
    EXPECT_GE(frame->GetSize().x, area.width * 8 / 10);
    EXPECT_GE(frame->GetSize().y, area.height * 8 / 10);

    doc->Modify(false);
    ASSERT_TRUE(frame->Close());
    settle();
    ASSERT_TRUE(liveFrames().empty());

    // A size left by an earlier run, not maximised, comes back, and is kept again on closing.
    wxConfigBase::Get()->Write("frameMaximized", false);
    wxConfigBase::Get()->Write("frameWidth", 1100L);
    wxConfigBase::Get()->Write("frameHeight", 700L);
    doc = open(copyFixture("boulangerie.talx", "again.talx"));
    ASSERT_NE(doc, nullptr) << logText();
    frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetSize(), wxSize(1100, 700));
    frame->SetSize(wxSize(1000, 650));
    talRunFor(200);
    doc->Modify(false);
    ASSERT_TRUE(frame->Close());
    settle();
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("frameWidth", 0), 1000);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("frameHeight", 0), 650);
}
