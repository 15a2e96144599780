// The one HTTP client against the stand-in server: status, body, time-outs, TLS
// and the schemes it fetches.
#include <gtest/gtest.h>
#include <wx/ffile.h>

#include <chrono>

#include "core/talHttp.h"
#include "talStandInServer.h"
#include "talTestEnv.h"

using talHttpTest = talTestFixture;

TEST_F(talHttpTest, GivesStatusAndBodyBytesAndText)
{
    talStandInServer server;
    server.answer("/ok", {200, "text/plain; charset=utf-8", "Caf\xc3\xa9"});
    server.answer("/latin", {200, "text/plain", "Caf\xe9"});
    server.answer("/refused", {401, "text/plain", "no"});

    const talHttpResponse ok = talHttpGet(server.address() + "/ok");
    EXPECT_FALSE(ok.failed);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "Caf\xc3\xa9");
    EXPECT_EQ(ok.text(), wxString(L"Café"));
    EXPECT_EQ(talHttpGet(server.address() + "/latin").text(), wxString(L"Café"));
    EXPECT_TRUE(log().texts(wxLOG_Message).empty());

    const talHttpResponse refused = talHttpGet(server.address() + "/refused");
    EXPECT_FALSE(refused.failed);
    EXPECT_EQ(refused.status, 401);
    EXPECT_TRUE(log().has(wxString(L"Le serveur a répondu 401 à la requête ") + server.address() + "/refused",
                          wxLOG_Message));
}

TEST_F(talHttpTest, NoServerOrSilentServerOrOtherSchemeIsAFailedExchange)
{
    const talHttpResponse none = talHttpGet(wxString::Format("http://127.0.0.1:%d/x", talStandInServer::closedPort()));
    EXPECT_TRUE(none.failed);
    EXPECT_FALSE(none.error.empty());

    talStandInServer server;
    server.answer("/hang", {200, "text/plain", "", true});
    const auto start = std::chrono::steady_clock::now();
    const talHttpResponse hung = talHttpGet(server.address() + "/hang", talHttpLimits{1, 1});
    EXPECT_TRUE(hung.failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    // TLS is asked for and a plain server cannot pass for a secure one.
    wxString secure = server.address();
    secure.Replace("http://", "https://");
    EXPECT_TRUE(talHttpGet(secure + "/x").failed);

    // Only web addresses are fetched.
    const wxString file = tempDir() + "/secret.txt";
    wxFFile(file, "w").Write("secret");
    const talHttpResponse local = talHttpGet("file://" + file);
    EXPECT_TRUE(local.failed);
    EXPECT_TRUE(local.body.empty());
}
