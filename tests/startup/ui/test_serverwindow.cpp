#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/webview.h>

#include "core/talGlobals.h"
#include "online/ui/OrvelFrame.h"
#include "startup/ui/talStartupSteps.h"
#include "talStandInServer.h"
#include "talTestEnv.h"
#include "talUiWait.h"

using talServerWindowTest = talTestFixture;

TEST_F(talServerWindowTest, TheWebShellOnTheServersAddressAsTopWindow)
{
    wxInitAllImageHandlers();
    talStandInServer server;
    server.answer("/", {200, "text/html", "<html><body>Caisse</body></html>"});
    talAppName = "TALLIRO";
    // The surrounding spaces check that opening the shell trims the global address in place.
    talServerAddress = "  " + server.address() + " ";

    wxWindow* previousTop = wxTheApp->GetTopWindow();
    OrvelFrame* frame = talOpenWebShell();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTitle(), "TALLIRO");
    EXPECT_TRUE(frame->IsShown());
    ASSERT_EQ(frame->GetIcons().GetIconCount(), 1u);
    EXPECT_TRUE(frame->GetIcons().GetIconByIndex(0).IsOk());
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);

    ASSERT_EQ(frame->getNotebook()->GetPageCount(), 1u);
    wxWebView* view = frame->getCurrentWebview();
    ASSERT_TRUE(view);
    // The address in use, trimmed, with nothing added.
    EXPECT_EQ(talServerAddress, server.address());
    // Titled with the application's name until the page names itself.
    EXPECT_EQ(frame->getNotebook()->GetPageText(0), "TALLIRO");
    // Loading is asynchronous, so the test waits until the view's URL starts with the server
    // address and prints the URL on failure.
    EXPECT_TRUE(talRunUntil([&] { return view->GetCurrentURL().StartsWith(server.address()); }))
        << view->GetCurrentURL();

    // The previous top window is put back before the frame goes, and the yield lets the deferred
    // destruction run before the next test.
    wxTheApp->SetTopWindow(previousTop);
    frame->Destroy();
    wxTheApp->Yield();
}
