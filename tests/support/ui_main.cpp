// Entry of the window test binaries: a real toolkit application on the
// virtual display, with the tests run inside it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>

namespace {
class talTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// A toolkit assertion fails the test that caused it; the toolkit's own dialog
// would wait for a click that never comes.
void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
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
