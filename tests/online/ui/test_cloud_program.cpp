// "comptabilite --cloud" as the user starts it, against the stand-in server
// named in the program's own settings: the client UI description, the
// server's start page, and a window the page opens, in a child process on
// the virtual display.
#include <algorithm>

#include <signal.h>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "talScreenCapture.h"
#include "talSpawn.h"
#include "talStandInServer.h"
#include "talTestEnv.h"
#include "talUiWait.h"

namespace {

const char kDescription[] =
    "<client><main><ui>"
    "<page ui='x' label='Ventes' img='new'><panel label='Caisse'>"
    "<button label='Tickets' img='print' sid='/page2'/><button label='Stock' img='open' sid='/stock'/>"
    "</panel></page></ui></main></client>";

// The start page: a click anywhere opens the invoice of the day in a window of
// its own. Once drawn on the screen, it asks the server for "/pret".
const char kStartPage[] =
    "<html><head><title>Accueil</title></head><body style='margin:0' onload=\"requestAnimationFrame(function () "
    "{ requestAnimationFrame(function () { fetch('/pret'); }); })\">"
    "<button style='width:100vw;height:100vh' onclick=\"window.open('/facture.pdf')\">Facture</button>"
    "</body></html>";

wxString programPath()
{
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/../comptabilite";
}

bool requested(const talStandInServer& server, const std::string& path)
{
    const auto paths = server.requestedPaths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

} // namespace

using talCloudProgramTest = talTestFixture;

TEST_F(talCloudProgramTest, TheWebShellOpensOnTheServerOfTheSettings)
{
    ASSERT_TRUE(wxFileName::FileExists(programPath())) << "build the comptabilite target first";
    talStandInServer server;
    server.answer("/default/fr/client-c.xml", {200, "text/xml", kDescription});
    server.answer("/", {200, "text/html", kStartPage});
    server.answer("/facture.pdf", {200, "application/pdf", "%PDF-1.4\n%%EOF\n"});
    server.answer("/pret", {200, "text/plain", "ok"});

    // The settings of a user who chose this server last time.
    const wxString home = tempDir();
    ASSERT_TRUE(wxFFile(home + "/.TALLIRO", "w").Write("server=" + server.address() + "\n"));

    // Started without forking this process, whose server thread runs (talSpawn.h).
    talSpawnOptions options;
    options.setEnv["HOME"] = home.utf8_string();
    options.setEnv["TALLIRO_NO_DESKTOP_REFRESH"] = "1";
    options.setEnv["ASAN_OPTIONS"] = "detect_leaks=0";
    const pid_t pid = talSpawn({programPath().utf8_string(), "--cloud"}, options);
    ASSERT_GT(pid, 0);

    // The user clicks the page once it is drawn: the window stands centred on the screen.
    const bool loaded = talRunUntil([&] { return requested(server, "/pret"); });
    wxUIActionSimulator user;
    user.MouseMove(wxGetDisplaySize().x / 2, wxGetDisplaySize().y / 2);
    user.MouseClick();
    const bool opened = loaded && talRunUntil([&] { return requested(server, "/facture.pdf"); });
    // A picture of the program for the manual, not a check: the verdict is
    // the requests the server saw. The program is another process whose
    // windows this one cannot ask about; the time only lets it show the
    // invoice's tab before the picture, and a longer one changes no verdict.
    talRunFor(1500);
    wxInitAllImageHandlers();
    EXPECT_TRUE(talCaptureScreen().SaveFile(talScreenshotPath("web-shell-program.png"), wxBITMAP_TYPE_PNG));

    const bool running = !talSpawnEnded(pid);
    if (running)
        ::kill(pid, SIGTERM);
    EXPECT_TRUE(!running || talRunUntil([&] { return talSpawnEnded(pid); })) << "the program did not end";

    EXPECT_TRUE(running) << "the program ended by itself";
    wxString seen;
    for (const auto& p : server.requestedPaths())
        seen += wxString(p) + " ";
    ASSERT_TRUE(opened) << "the page's window was not opened; requests: " << seen;
    const auto paths = server.requestedPaths();
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 2),
              (std::vector<std::string>{"/default/fr/client-c.xml", "/"}));
}
