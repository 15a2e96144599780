// Entry of the window test binaries: a real toolkit application on the
// virtual display, with the tests run inside it.
#include <cstdio>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>

namespace {
class talTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// A toolkit assertion fails the test that caused it; the toolkit's own dialog
// would wait for a click that never comes. One is no fault of the code under
// test: the toolkit's signal handler wakes its loop through a pipe meant to
// hold one byte, and two signals handled at once on two threads (child
// processes ending together, seen on a busy machine) can each write one; the
// loop reads both and goes on. It is printed, as the program prints every
// toolkit assertion.
void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    if (msg == "Too many writes to wake-up pipe?") {
        std::fprintf(stderr, "toolkit assertion (not a failure): %s %s (%s, %s:%d)\n", cond.utf8_str().data(),
                     msg.utf8_str().data(), func.utf8_str().data(), file.utf8_str().data(), line);
        return;
    }
    ADD_FAILURE() << "toolkit assertion: " << cond << " " << msg << " (" << func << ", " << file << ":" << line
                  << ")";
}
}

wxIMPLEMENT_APP_NO_MAIN(talTestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new talTestApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    if (!wxTheApp->CallOnInit())
        return 2;
    wxLog::DisableTimestamp();
    wxSetAssertHandler(failOnAssert);
    const int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
