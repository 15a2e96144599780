// The program itself, started as a child process on the virtual display.
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <unistd.h>

#include "talSpawn.h"
#include "talTestEnv.h"

namespace {

struct talRun {
    long exitCode = -1;
    wxString out;   // standard output and error together
};

// The program beside this test binary's folder (build/tests/.. → build/comptabilite).
wxString programPath()
{
    wxFileName self(wxStandardPaths::Get().GetExecutablePath());
    return self.GetPath() + "/../comptabilite";
}

talRun runProgram(const wxString& program, const wxArrayString& args, const wxString& home,
                  bool withDisplay = true)
{
    talSpawnOptions options;
    if (!withDisplay)
        options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
    options.setEnv["HOME"] = home.utf8_string();
    options.setEnv["TALLIRO_NO_DESKTOP_REFRESH"] = "1";
    options.setEnv["ASAN_OPTIONS"] = "detect_leaks=0";   // the toolkit's own allocations kept until exit
    std::vector<std::string> argv{program.utf8_string()};
    for (const wxString& a : args)
        argv.push_back(a.utf8_string());
    const talSpawnRun spawned = talRunProgram(argv, options);
    talRun run;
    run.exitCode = spawned.exitCode;
    run.out = wxString::FromUTF8(spawned.out) + wxString::FromUTF8(spawned.err);
    return run;
}

} // namespace

using talProgramTest = talTestFixture;

// The usage and a wrong switch, with and without a display: told before any
// window opens, and nothing started.
struct talLineCase {
    const char* arg;
    bool withDisplay;
    bool succeeds;
    const char* told;
};

class talProgramLineTest : public talTestFixture, public ::testing::WithParamInterface<talLineCase> {};

TEST_P(talProgramLineTest, TellsTheUsageOrTheErrorWithoutStarting)
{
    const talLineCase& c = GetParam();
    ASSERT_TRUE(wxFileName::FileExists(programPath())) << "build the comptabilite target first";
    const talRun run = runProgram(programPath(), wxArrayString(1, wxString(c.arg)), tempDir(), c.withDisplay);
    if (c.succeeds)
        EXPECT_EQ(run.exitCode, 0) << run.out;
    else
        EXPECT_NE(run.exitCode, 0) << run.out;
    for (const wxString& text : {wxString(c.told), wxString(L"Fichier à ouvrir"), wxString("-n, --new"),
                                wxString("-o, --open"), wxString("-c, --cloud")})
        EXPECT_TRUE(run.out.Contains(text)) << text << "\n" << run.out;
    EXPECT_FALSE(run.out.Contains("GTK")) << run.out;
    // In French throughout, the toolkit's own switches included.
    EXPECT_TRUE(run.out.Contains("Utilisation : ")) << run.out;
    EXPECT_TRUE(run.out.Contains("affiche cette aide")) << run.out;
    for (const char* english : {"Usage", "show this help", "verbose log", "Unknown"})
        EXPECT_FALSE(run.out.Contains(english)) << english << "\n" << run.out;
    EXPECT_FALSE(wxFileName::DirExists(tempDir() + "/.local"));
}

INSTANTIATE_TEST_SUITE_P(Lines, talProgramLineTest,
                         ::testing::Values(talLineCase{"--help", true, true, "--help"},
                                           talLineCase{"--help", false, true, "--help"},
                                           talLineCase{"--imprimer", true, false, "imprimer"},
                                           talLineCase{"--imprimer", false, false, "imprimer"}));

TEST_F(talProgramTest, AnInvalidApplicationDescriptionEndsStartUpNamingTheFile)
{
    ASSERT_TRUE(wxFileName::FileExists(programPath())) << "build the comptabilite target first";
    // A copy of the program beside a resource folder of its own (a link where the
    // file system allows it, since the program finds its resources from its real path).
    // (One folder per test process, so that runs side by side leave each other's alone.)
    const wxString folder =
        wxFileName(programPath()).GetPath() + wxString::Format("/startup-invalid-description-%lu", wxGetProcessId());
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(wxFileName::Mkdir(folder + "/share", 0700, wxPATH_MKDIR_FULL));
    const wxString copy = folder + "/comptabilite";
    if (::link(programPath().fn_str(), copy.fn_str()) != 0) {
        ASSERT_TRUE(wxCopyFile(programPath(), copy));
    }
    ::chmod(copy.fn_str(), 0755);
    const wxString description = folder + "/share/davove.xml";
    wxFFile(description, "w").Write("<application name=\"TALLIRO\"/>");

    const talRun run = runProgram(copy, wxArrayString(), tempDir());
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    EXPECT_NE(run.exitCode, 0);
    wxFileName normalized(description);
    normalized.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    EXPECT_TRUE(run.out.Contains(normalized.GetFullPath())) << run.out;
    EXPECT_FALSE(wxFileName::DirExists(tempDir() + "/.local"));
}
