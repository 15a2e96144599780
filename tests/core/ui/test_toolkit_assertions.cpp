// A failed check inside the toolkit is told on the standard error and the program
// goes on: no box (the toolkit's own is in English and waits in a loop of its own,
// which left a main window disabled behind a closed print preview).
#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/toplevel.h>

#include "core/talToolkitAssertions.h"

TEST(talToolkitAssertionsTest, AFailedCheckIsOneFrenchLineOnTheStandardErrorAndNoWindow)
{
    const talAssertHandler previous = talTellToolkitAssertionsQuietly();
    const size_t windows = wxTopLevelWindows.GetCount();
    testing::internal::CaptureStderr();
    wxFAIL_MSG("must have image widget");
    const std::string told = testing::internal::GetCapturedStderr();
    wxSetAssertHandler(previous);

    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    EXPECT_NE(told.find("Vérification interne en échec"), std::string::npos) << told;
    EXPECT_NE(told.find("must have image widget"), std::string::npos) << told;
    EXPECT_NE(told.find("test_toolkit_assertions.cpp"), std::string::npos) << told;
}
