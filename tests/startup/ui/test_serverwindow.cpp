#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include "core/talGlobals.h"
#include "startup/ui/talStartupSteps.h"
#include "talStandInServer.h"
#include "talTestEnv.h"

using talServerWindowTest = talTestFixture;

TEST_F(talServerWindowTest, OneWebViewOnTheServersAddressAsTopWindow)
{
    talStandInServer server;
    server.answer("/", {200, "text/html", "<html><body>Caisse</body></html>"});
    talAppName = "TALLIRO";
    talServerAddress = "  " + server.address() + " ";

    wxWindow* previousTop = wxTheApp->GetTopWindow();
    wxFrame* frame = talOpenServerWindow();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTitle(), "TALLIRO");
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);

    wxWebView* view = nullptr;
    int views = 0;
    for (wxWindow* child : frame->GetChildren()) {
        if (auto* v = dynamic_cast<wxWebView*>(child)) {
            view = v;
            ++views;
        }
    }
    ASSERT_EQ(views, 1);
    // The address in use, trimmed, with nothing added.
    EXPECT_EQ(talServerAddress, server.address());
    for (int i = 0; i < 200 && view->IsBusy(); ++i) {
        wxTheApp->Yield();
        wxMilliSleep(20);
    }
    EXPECT_TRUE(view->GetCurrentURL().StartsWith(server.address())) << view->GetCurrentURL();

    wxTheApp->SetTopWindow(previousTop);
    frame->Destroy();
    wxTheApp->Yield();
}
