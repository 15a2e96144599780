/*
 * Gives test cases their paths, temporary folders, file helpers, a scoped locale and the fixtures
 * that set up program state around each case. SetUp fixes today, resets the program state and
 * installs a fresh capturing log; TearDown undoes these in reverse order and removes the case's
 * folder.
 */
#include "talTestEnv.h"

#include <clocale>
#include <fstream>
#include <sstream>
#include <locale>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "core/talGlobals.h"
#include "core/talReferentiel.h"

wxString talTestSourceDir()
{
    return wxString::FromUTF8(TAL_SOURCE_DIR);
}

wxString talTestDataPath(const wxString& name)
{
    return wxString::FromUTF8(TAL_TEST_DATA_DIR) + "/" + name;
}

wxString talTestMakeTempDir()
{
    // CreateTempFileName makes a file with a unique name; removing it and making a folder of that
    // name gives a folder that no other case uses.
    wxString base = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/taltest");
    wxRemoveFile(base);
    wxFileName::Mkdir(base, 0700, wxPATH_MKDIR_FULL);
    return base;
}

std::string talTestReadFile(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void talTestWriteFile(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.utf8_string(), std::ios::binary);
    out << bytes;
}

talScopedLocale::talScopedLocale(const char* name)
{
    // A null name only queries; the text is copied because a later setlocale call may overwrite
    // it.
    const char* current = std::setlocale(LC_ALL, nullptr);
    m_previous = current ? current : "C";
    m_ok = std::setlocale(LC_ALL, name) != nullptr;
}

talScopedLocale::~talScopedLocale()
{
    std::setlocale(LC_ALL, m_previous.c_str());
}

void talTestFixture::SetUp()
{
    talSetToday(wxDateTime(15, wxDateTime::Jun, 2024));
    talResetProgramState();
    talExecutablePath = talTestSourceDir();   // so the resource folder is the repository's share/
    m_log = std::make_unique<talTestLog>();
}

void talTestFixture::TearDown()
{
    // The log goes first, putting back the previous log target, so records from the reset below go
    // there.
    m_log.reset();
    if (!m_tempDir.empty())
        wxFileName::Rmdir(m_tempDir, wxPATH_RMDIR_RECURSIVE);
    talResetProgramState();
    talSetToday(wxDateTime());
}

wxString talTestFixture::tempDir()
{
    if (m_tempDir.empty())
        m_tempDir = talTestMakeTempDir();
    return m_tempDir;
}

void talStartupResourcesTest::SetUp()
{
    talTestFixture::SetUp();
    // Set before initReferentiels, so the reference data is loaded from the fixture folder, and
    // the log is cleared after so only later records remain.
    talExecutablePath = talTestDataPath("startup");
    initReferentiels();
    log().clear();
}
