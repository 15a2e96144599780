// Shared test ground: every case starts from the program's initial state with the
// repository's resource folder, a fixed "today", and a capturing log.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "talTestLog.h"

// Paths of the repository and of the fixtures.
wxString talTestSourceDir();
wxString talTestDataPath(const wxString& name);
// A fresh empty folder under the system's temporary folder, removed by the fixture.
wxString talTestMakeTempDir();
// A file's bytes (empty when it cannot be read), and a file made of bytes.
std::string talTestReadFile(const wxString& path);
void talTestWriteFile(const wxString& path, const std::string& bytes);

// Switches the process's C and C++ locale for the life of the object ("C", "fr_FR.UTF-8").
// Skips nothing: a missing locale fails the test that asked for it.
class talScopedLocale {
public:
    explicit talScopedLocale(const char* name);
    ~talScopedLocale();
    bool ok() const { return m_ok; }

private:
    std::string m_previous;
    bool m_ok = false;
};

class talTestFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    talTestLog& log() { return *m_log; }
    // A temporary folder for this case, removed at the end.
    wxString tempDir();

private:
    std::unique_ptr<talTestLog> m_log;
    wxString m_tempDir;
};

// A case on the fixture resource folder of tests/data/startup (a catalogue and
// the configuration documents of three systems with their notes templates),
// its reference data loaded and the log empty.
class talStartupResourcesTest : public talTestFixture {
protected:
    void SetUp() override;
};
