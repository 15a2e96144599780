#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include "core/talCalculator.h"
#include "talTestEnv.h"

namespace {

class talCalculatorTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        m_hadPath = wxGetEnv("PATH", &m_path);
        wxSetEnv("PATH", tempDir());
    }
    void TearDown() override
    {
        if (m_hadPath)
            wxSetEnv("PATH", m_path);
        talTestFixture::TearDown();
    }
    // A program of that name in the test's PATH that leaves "<name>.ran" when it runs.
    wxString program(const wxString& name, bool executable = true)
    {
        const wxString path = tempDir() + "/" + name;
        wxFFile(path, "w").Write("#!/bin/sh\n/usr/bin/touch \"$0.ran\"\n");
        ::chmod(path.fn_str(), executable ? 0755 : 0644);
        return path;
    }

private:
    bool m_hadPath = false;
    wxString m_path;
};

} // namespace

TEST_F(talCalculatorTest, TheFirstInstalledOfTheListElseNone)
{
    EXPECT_EQ(talCalculatorPrograms(), (std::vector<wxString>{"gnome-calculator", "kcalc", "xcalc", "mate-calculator"}));
    EXPECT_TRUE(talFindCalculator().empty());
    EXPECT_FALSE(talStartCalculator());
    // A calculator without a window would run unseen: it is none.
    program("bc");
    EXPECT_TRUE(talFindCalculator().empty());

    program("xcalc");
    program("gnome-calculator", false);   // there, but not a program
    const wxString kcalc = program("kcalc");
    EXPECT_EQ(talFindCalculator(), kcalc);

    ASSERT_TRUE(talStartCalculator());
    // The bound only stops a hang: a busy machine may start it late.
    wxStopWatch watch;
    while (!wxFileName::FileExists(kcalc + ".ran") && watch.Time() < 120000)
        wxMilliSleep(20);
    EXPECT_TRUE(wxFileName::FileExists(kcalc + ".ran"));
}
