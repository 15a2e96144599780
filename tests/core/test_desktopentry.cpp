#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "core/talDesktopEntry.h"
#include "core/talGlobals.h"
#include "talTestEnv.h"

namespace {

std::string readBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened())
        return bytes;
    char buffer[4096];
    size_t n;
    while ((n = file.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    return bytes;
}

// The processes this thread started and that were not reaped since (nothing
// reaps them while no event loop runs): a command started shows here at once,
// however late it runs.
std::set<std::string> startedProcesses()
{
    std::ifstream list("/proc/self/task/" + std::to_string(::gettid()) + "/children");
    std::set<std::string> pids;
    for (std::string pid; list >> pid;)
        pids.insert(pid);
    return pids;
}

// Every test writes under a home folder of its own and never refreshes the real menu.
class talDesktopEntryTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        m_hadHome = wxGetEnv("HOME", &m_home);
        m_hadNoRefresh = wxGetEnv("TALLIRO_NO_DESKTOP_REFRESH", &m_noRefresh);
        wxSetEnv("HOME", tempDir());
        wxSetEnv("TALLIRO_NO_DESKTOP_REFRESH", "1");
        talAppName = "TALLIRO";
        talExecutablePath = "/opt/Mes Logiciels/talliro";
    }
    void TearDown() override
    {
        if (m_hadHome)
            wxSetEnv("HOME", m_home);
        else
            wxUnsetEnv("HOME");
        if (m_hadNoRefresh)
            wxSetEnv("TALLIRO_NO_DESKTOP_REFRESH", m_noRefresh);
        else
            wxUnsetEnv("TALLIRO_NO_DESKTOP_REFRESH");
        talTestFixture::TearDown();
    }
    wxString entryPath() { return tempDir() + "/.local/share/applications/davove.desktop"; }

private:
    bool m_hadHome = false;
    bool m_hadNoRefresh = false;
    wxString m_home;
    wxString m_noRefresh;
};

} // namespace

TEST_F(talDesktopEntryTest, WritesTheGoldenEntryForAPathWithBlanks)
{
    ASSERT_TRUE(talWriteDesktopEntry("/opt/Mes Logiciels/talliro/comptabilite")) << log().texts().size();
    EXPECT_EQ(readBytes(entryPath()), readBytes(talTestDataPath("startup/davove.desktop")));

    struct stat info {};
    ASSERT_EQ(::stat(entryPath().fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_TRUE(log().empty());
}

// The desktop's own check passes on the entry (registered categories, a command
// that takes the book the file manager opens); skipped without the checker.
TEST_F(talDesktopEntryTest, TheDesktopsCheckerFindsTheEntryRight)
{
    if (!wxFileName::FileExists("/usr/bin/desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) n'est pas installé";
    ASSERT_TRUE(talWriteDesktopEntry("/opt/Mes Logiciels/talliro/comptabilite"));
    wxArrayString output;
    wxArrayString errors;
    EXPECT_EQ(wxExecute("/usr/bin/desktop-file-validate \"" + entryPath() + "\"", output, errors, wxEXEC_SYNC), 0)
        << wxJoin(output, '\n') << wxJoin(errors, '\n');
    EXPECT_TRUE(output.empty()) << wxJoin(output, '\n');
    const std::string text = readBytes(entryPath());
    EXPECT_NE(text.find("\nExec=\"/opt/Mes Logiciels/talliro/comptabilite\" %f\n"), std::string::npos) << text;
}

// The entry names the books' file types, which the file-type file beside it
// gives their names' patterns: a file manager opens a book with the program.
TEST_F(talDesktopEntryTest, TheBooksFileTypesAreTheProgramsAndWrittenOnce)
{
    bool changed = false;
    ASSERT_TRUE(talWriteDesktopEntry("/usr/bin/comptabilite", &changed));
    EXPECT_TRUE(changed);
    const std::string types = readBytes(tempDir() + "/.local/share/mime/packages/davove.xml");
    const std::string entry = readBytes(entryPath());
    EXPECT_NE(entry.find("\nMimeType=application/x-davove-book;application/x-davove-book-zip;\n"), std::string::npos)
        << entry;
    for (const char* part : {"<mime-type type=\"application/x-davove-book\">", "<glob pattern=\"*.tal\"/>",
                             "<mime-type type=\"application/x-davove-book-zip\">", "<glob pattern=\"*.talx\""})
        EXPECT_NE(types.find(part), std::string::npos) << part << "\n" << types;
    // Removed, the file-type file alone is written again.
    wxRemoveFile(tempDir() + "/.local/share/mime/packages/davove.xml");
    ASSERT_TRUE(talWriteDesktopEntry("/usr/bin/comptabilite", &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(readBytes(tempDir() + "/.local/share/mime/packages/davove.xml"), types);
    ASSERT_TRUE(talWriteDesktopEntry("/usr/bin/comptabilite", &changed));
    EXPECT_FALSE(changed);
}

TEST_F(talDesktopEntryTest, ReplacesAnExistingEntryWhole)
{
    wxFileName::Mkdir(tempDir() + "/.local/share/applications", 0755, wxPATH_MKDIR_FULL);
    wxFFile(entryPath(), "w").Write(wxString(L"[Desktop Entry]\nName=Ancien\nExec=/ailleurs/vieux %f\n")
                                    + wxString('x', 5000) + "\n");
    ASSERT_TRUE(talWriteDesktopEntry("/opt/Mes Logiciels/talliro/comptabilite"));
    EXPECT_EQ(readBytes(entryPath()), readBytes(talTestDataPath("startup/davove.desktop")));
}

// The menu is refreshed only when the entry was written, so an entry already
// right is neither rewritten nor refreshed at every start; a different text or
// mode is put right.
TEST_F(talDesktopEntryTest, WritesOnlyWhatChanged)
{
    const wxString program = "/opt/Mes Logiciels/talliro/comptabilite";
    bool changed = false;
    ASSERT_TRUE(talWriteDesktopEntry(program, &changed));
    EXPECT_TRUE(changed);
    const std::string golden = readBytes(entryPath());

    // The file is written through a temporary file, so a rewrite shows as a new inode.
    struct stat before {};
    ASSERT_EQ(::stat(entryPath().fn_str(), &before), 0);
    changed = true;
    ASSERT_TRUE(talWriteDesktopEntry(program, &changed));
    EXPECT_FALSE(changed);
    struct stat after {};
    ASSERT_EQ(::stat(entryPath().fn_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"another program path", [&] { ASSERT_TRUE(talWriteDesktopEntry("/usr/bin/comptabilite")); }},
        {"one byte more", [&] { wxFFile(entryPath(), "a").Write("\n"); }},
        {"one line less", [&] { wxFFile(entryPath(), "w").Write(wxString::FromUTF8(golden.substr(0, golden.rfind("Exec=")))); }},
        {"not executable", [&] { ::chmod(entryPath().fn_str(), 0644); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        changed = false;
        ASSERT_TRUE(talWriteDesktopEntry(program, &changed));
        EXPECT_TRUE(changed);
        EXPECT_EQ(readBytes(entryPath()), golden);
        struct stat info {};
        ASSERT_EQ(::stat(entryPath().fn_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0755u);
    }
}

TEST_F(talDesktopEntryTest, EmptyApplicationNameGivesAnEmptyName)
{
    talAppName.clear();
    ASSERT_TRUE(talWriteDesktopEntry("/usr/bin/comptabilite"));
    const std::string text = readBytes(entryPath());
    EXPECT_EQ(text.rfind("[Desktop Entry]\nVersion=1.0\nType=Application\nName=\nExec=\"/usr/bin/comptabilite\" %f\n", 0), 0u)
        << text;
}

TEST_F(talDesktopEntryTest, UnwritableFolderWritesNothing)
{
    wxFFile(tempDir() + "/.local", "w").Write("a file where the folder should be");
    EXPECT_FALSE(talWriteDesktopEntry("/usr/bin/comptabilite"));
}

struct talExecCase {
    const char* path;
    const char* exec;
};

class talDesktopExecTest : public ::testing::TestWithParam<talExecCase> {};

// What a desktop reads back is the path itself: string escapes first, then the
// quoting rules, then "%%" for a literal "%".
TEST_P(talDesktopExecTest, QuotesThePathSoNothingInItChangesTheCommand)
{
    EXPECT_EQ(talDesktopExecArgument(wxString::FromUTF8(GetParam().path)), wxString::FromUTF8(GetParam().exec));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, talDesktopExecTest,
    ::testing::Values(talExecCase{"/usr/bin/comptabilite", "\"/usr/bin/comptabilite\""},
                      talExecCase{"/opt/Mes Logiciels/comptabilite", "\"/opt/Mes Logiciels/comptabilite\""},
                      talExecCase{"/opt/100%/comptabilite", "\"/opt/100%%/comptabilite\""},
                      talExecCase{"/opt/%f/comptabilite", "\"/opt/%%f/comptabilite\""},
                      talExecCase{"/opt/a\"b/comptabilite", "\"/opt/a\\\\\"b/comptabilite\""},
                      talExecCase{"/opt/$HOME/comptabilite", "\"/opt/\\\\$HOME/comptabilite\""},
                      talExecCase{"/opt/`id`/comptabilite", "\"/opt/\\\\`id\\\\`/comptabilite\""},
                      talExecCase{"/opt/a\\b/comptabilite", "\"/opt/a\\\\\\\\b/comptabilite\""},
                      talExecCase{"/opt/a'b;c&d/comptabilite", "\"/opt/a'b;c&d/comptabilite\""},
                      talExecCase{"/opt/ligne\nsuite/comptabilite", "\"/opt/ligne\\nsuite/comptabilite\""},
                      talExecCase{"/opt/Comptabilit\xc3\xa9/comptabilite", "\"/opt/Comptabilit\xc3\xa9/comptabilite\""}));

TEST_F(talDesktopEntryTest, NoMenuRefreshWhenAskedNotTo)
{
    // A stand-in refresh command that leaves a mark when it runs.
    const wxString bin = tempDir() + "/bin";
    wxFileName::Mkdir(bin, 0755);
    const wxString mark = tempDir() + "/refreshed";
    wxFFile(bin + "/xdg-desktop-menu", "w").Write("#!/bin/sh\ntouch '" + mark + "'\n");
    ::chmod((bin + "/xdg-desktop-menu").fn_str(), 0755);
    wxString path;
    wxGetEnv("PATH", &path);
    wxSetEnv("PATH", bin + ":" + path);

    talExecutablePath = talTestSourceDir();
    const std::set<std::string> before = startedProcesses();
    talAutoRegisterDesktopEntry();
    const std::set<std::string> after = startedProcesses();
    wxSetEnv("PATH", path);

    EXPECT_TRUE(wxFileName::FileExists(entryPath()));
    // No command was started, so none can leave its mark later.
    EXPECT_EQ(after, before);
    EXPECT_FALSE(wxFileName::FileExists(mark));
}
