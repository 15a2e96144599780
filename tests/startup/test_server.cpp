#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/xml/xml.h>

#include <chrono>

#include "core/talGlobals.h"
#include "core/talHttp.h"
#include "core/talTranslate.h"
#include "online/talServer.h"
#include "startup/talStartup.h"
#include "talStandInServer.h"
#include "talTestEnv.h"

namespace {

const char kClientXml[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<root app=\"Caisse\"><main><ui name=\"client\"/></main></root>\n";

// talConfigDoc as start-up leaves it in document mode: the catalogue.
void loadCatalogueStandIn()
{
    talConfigDoc.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "catalogue"));
}

} // namespace

using talHttpTest = talTestFixture;

TEST_F(talHttpTest, GivesStatusAndBodyBytesAndText)
{
    talStandInServer server;
    // Three answers: a word in UTF-8 with a charset, the same word as single-byte text with no
    // charset, and a 401.
    server.answer("/ok", {200, "text/plain; charset=utf-8", "Caf\xc3\xa9"});
    server.answer("/latin", {200, "text/plain", "Caf\xe9"});
    server.answer("/refused", {401, "text/plain", "no"});

    const talHttpResponse ok = talHttpGet(server.address() + "/ok");
    EXPECT_FALSE(ok.failed);
    EXPECT_EQ(ok.status, 200);
    // body keeps the raw bytes, while text() decodes them, giving Café both from the UTF-8 answer
    // and from the single-byte answer that has no charset.
    EXPECT_EQ(ok.body, "Caf\xc3\xa9");
    EXPECT_EQ(ok.text(), wxString(L"Café"));
    EXPECT_EQ(talHttpGet(server.address() + "/latin").text(), wxString(L"Café"));
    // Successful answers log nothing. Only the 401 below logs its status along with the full
    // requested address.
    EXPECT_TRUE(log().texts(wxLOG_Message).empty());

    const talHttpResponse refused = talHttpGet(server.address() + "/refused");
    // A refused status is not a failed exchange: failed stays false and status holds 401.
    EXPECT_FALSE(refused.failed);
    EXPECT_EQ(refused.status, 401);
    EXPECT_TRUE(log().has(wxString(L"Le serveur a répondu 401 à la requête ") + server.address() + "/refused",
                          wxLOG_Message));
}

TEST_F(talHttpTest, NoServerOrSilentServerOrOtherSchemeIsAFailedExchange)
{
    // With no listener, failed is set and error holds a non-empty description.
    const talHttpResponse none = talHttpGet(wxString::Format("http://127.0.0.1:%d/x", talStandInServer::closedPort()));
    EXPECT_TRUE(none.failed);
    EXPECT_FALSE(none.error.empty());

    talStandInServer server;
    server.answer("/hang", {200, "text/plain", "", true});
    const auto start = std::chrono::steady_clock::now();
    // The hang path is registered with the extra true field. With limits of 1 and 1, the call must
    // give up well within ten seconds.
    const talHttpResponse hung = talHttpGet(server.address() + "/hang", talHttpLimits{1, 1});
    EXPECT_TRUE(hung.failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    // TLS is asked for and a plain server cannot pass for a secure one.
    wxString secure = server.address();
    // The same plain server, asked over https, must give a failed exchange.
    secure.Replace("http://", "https://");
    EXPECT_TRUE(talHttpGet(secure + "/x").failed);

    // Only web addresses are fetched.
    const wxString file = tempDir() + "/secret.txt";
    // A local file written just before cannot be read through a file URL: failed is set and body
    // stays empty.
    wxFFile(file, "w").Write("secret");
    const talHttpResponse local = talHttpGet("file://" + file);
    EXPECT_TRUE(local.failed);
    EXPECT_TRUE(local.body.empty());
}

// argument is what is passed in, serverAddress is the global before the call, expected is the
// result, and serverAddressAfter is the global afterward.
struct talAddressCase {
    const char* argument;
    const char* serverAddress;
    const char* expected;
    const char* serverAddressAfter;
};

class talFullServerAddressTest : public talTestFixture, public ::testing::WithParamInterface<talAddressCase> {};

TEST_P(talFullServerAddressTest, BuildsTheBaseUrl)
{
    const talAddressCase& c = GetParam();
    talServerAddress = c.serverAddress;
    EXPECT_EQ(talGetFullServerAdress(c.argument), c.expected);
    EXPECT_EQ(talServerAddress, c.serverAddressAfter);
}

// The cases set these rules. An argument without a case-insensitive http or https scheme gets
// https prepended, plus port 800 unless it already has a port. An argument that has a scheme is
// kept as given, and spaces inside an argument are kept. An empty argument falls back to the
// trimmed server address global, which is left trimmed.
INSTANTIATE_TEST_SUITE_P(
    Rules, talFullServerAddressTest,
    ::testing::Values(talAddressCase{"192.168.1.20", "", "https://192.168.1.20:800", ""},
                      talAddressCase{"srv:8080", "", "https://srv:8080", ""},
                      talAddressCase{"HTTPS://Compta.example", "", "HTTPS://Compta.example", ""},
                      talAddressCase{"Http://192.168.1.20", "", "Http://192.168.1.20", ""},
                      // A host whose name begins with "http" is no scheme.
                      talAddressCase{"httpd.local", "", "https://httpd.local:800", ""},
                      talAddressCase{"https.example:8443", "", "https://https.example:8443", ""},
                      talAddressCase{" srv ", "", "https:// srv :800", ""},
                      talAddressCase{"", "  https://talliro.app \t", "https://talliro.app", "https://talliro.app"},
                      talAddressCase{"", " 10.0.0.5 ", "https://10.0.0.5:800", "10.0.0.5"},
                      talAddressCase{"", "", "https://:800", ""}));

using talServerTest = talTestFixture;

TEST_F(talServerTest, LocalServerIsAFileNamedServerBesideTheExecutable)
{
    // Points the executable path at the temporary folder. An empty file named server there is
    // enough to count as installed.
    talExecutablePath = tempDir();
    EXPECT_FALSE(isLocalServerInstalled());
    wxFFile(tempDir() + "/server", "w").Write("");
    EXPECT_TRUE(isLocalServerInstalled());
}

TEST_F(talServerTest, ShouldWeWaitAsksForTheLanguageFolderAndLoadsOnlyXml)
{
    // Only the en and e folders have answers, so any other path answers 404.
    talStandInServer server;
    server.answer("/default/en/client-c.xml", {200, "text/xml", kClientXml});
    server.answer("/default/e/client-c.xml", {200, "text/html", "<html><body>maintenance"});
    talServerAddress = server.address();
    talPublicServerAddress = "https://talliro.app";

    // The language folder is the part of the current language before the underscore: en_US asks
    // for en and ar_AR for ar, while e is used whole.
    talCurrentLanguage = "en_US";
    // A 200 XML answer means no waiting. The private server is kept and the config document is
    // loaded.
    EXPECT_FALSE(shouldWeWait());
    EXPECT_FALSE(talUsingPublicServer);
    EXPECT_EQ(talDefaultMenuData, wxString::FromUTF8(kClientXml));
    ASSERT_TRUE(talConfigDoc.IsOk());
    EXPECT_EQ(talConfigDoc.GetRoot()->GetAttribute("app"), "Caisse");

    talCurrentLanguage = "e";
    // A non-XML answer still replaces talDefaultMenuData but leaves the earlier config document in
    // place, and waiting is asked.
    EXPECT_TRUE(shouldWeWait());
    EXPECT_EQ(talDefaultMenuData, "<html><body>maintenance");
    EXPECT_EQ(talConfigDoc.GetRoot()->GetAttribute("app"), "Caisse");

    talCurrentLanguage = "ar_AR";
    EXPECT_TRUE(shouldWeWait());   // 404
    // After the 404, the previous text is left unchanged.
    EXPECT_EQ(talDefaultMenuData, "<html><body>maintenance");

    EXPECT_EQ(server.requestedPaths(), (std::vector<std::string>{"/default/en/client-c.xml",
                                                                 "/default/e/client-c.xml",
                                                                 "/default/ar/client-c.xml"}));
    // The function shows nothing of its own beyond the status of the refused answer.
    EXPECT_EQ(log().texts(wxLOG_Message).size(), 1u);

    // With both the private and the public address pointing at a closed port, waiting is asked and
    // the public-server flag is set.
    talServerAddress = wxString::Format("http://127.0.0.1:%d", talStandInServer::closedPort());
    talPublicServerAddress = talServerAddress;
    EXPECT_TRUE(shouldWeWait());
    EXPECT_TRUE(talUsingPublicServer);
}

// The online start-up against the stand-in server: each answer and its outcome.
class talOnlineStartTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        loadCatalogueStandIn();
        talServerAddress = server.address();
    }
    talStandInServer server;
};

TEST_F(talOnlineStartTest, AnswerWithXmlBecomesTheClientDescription)
{
    server.answer("/default/fr/client-c.xml", {200, "text/xml", kClientXml});
    EXPECT_EQ(talFetchClientDescriptionAtStart(), talOnlineStart::Loaded);
    EXPECT_FALSE(talIsServerMachine);
    EXPECT_EQ(talDefaultMenuData, wxString::FromUTF8(kClientXml));
    ASSERT_TRUE(talConfigDoc.IsOk());
    EXPECT_EQ(talConfigDoc.GetRoot()->GetName(), "root");
    EXPECT_TRUE(log().empty()) << log().texts().front();
    EXPECT_EQ(server.requestedPaths(), std::vector<std::string>{"/default/fr/client-c.xml"});
}

TEST_F(talOnlineStartTest, AnswerThatIsNotXmlEndsStartUp)
{
    server.answer("/default/fr/client-c.xml", {200, "text/html", "<html><p>Bienvenue</html"});
    EXPECT_EQ(talFetchClientDescriptionAtStart(), talOnlineStart::NotXml);
    EXPECT_TRUE(log().has(talXTranslate("We could not process the server's response."), wxLOG_Message));
    EXPECT_EQ(log().records().size(), 1u);
    // In this test, the refused text is expected to stay in talDefaultMenuData, while the config
    // document keeps the catalogue root.
    EXPECT_EQ(talDefaultMenuData, "<html><p>Bienvenue</html");
    EXPECT_EQ(talConfigDoc.GetRoot()->GetName(), "catalogue");
}

TEST_F(talOnlineStartTest, OtherStatusOpensTheShellWithoutTheServersDescription)
{
    // nothing registered: the stand-in answers 404
    EXPECT_EQ(talFetchClientDescriptionAtStart(), talOnlineStart::NoDescription);
    EXPECT_TRUE(log().has(wxString(L"Le serveur a répondu 404 à la requête ") + server.address()
                              + "/default/fr/client-c.xml",
                          wxLOG_Message));
    EXPECT_EQ(log().records().size(), 1u);
    EXPECT_TRUE(talDefaultMenuData.empty());
    EXPECT_EQ(talConfigDoc.GetRoot()->GetName(), "catalogue");
}

TEST_F(talOnlineStartTest, NoServerEndsStartUp)
{
    talServerAddress = wxString::Format("http://127.0.0.1:%d", talStandInServer::closedPort());
    // A closed port gives the Failed outcome and exactly one logged message.
    EXPECT_EQ(talFetchClientDescriptionAtStart(), talOnlineStart::Failed);
    EXPECT_TRUE(log().has(talXTranslate("We could not join to the host."), wxLOG_Message));
    EXPECT_EQ(log().texts(wxLOG_Message).size(), 1u);
    EXPECT_TRUE(talDefaultMenuData.empty());
    EXPECT_EQ(talConfigDoc.GetRoot()->GetName(), "catalogue");
}
