// The server's address, the local server and the client UI description fetched
// by language.
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "online/talServer.h"
#include "talStandInServer.h"
#include "talTestFetch.h"
#include "talTestEnv.h"

namespace {

// Here the "app" attribute sits on the root element, which the language test reads back from
// talConfigDoc.
const char kClientXml[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<root app=\"Caisse\"><main><ui name=\"client\"/></main></root>\n";

} // namespace

// The argument passed, talServerAddress before the call, the URL expected, and talServerAddress
// after it.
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
    // With an empty argument the function reads talServerAddress. The cases show that it trims
    // spaces and tabs from the global and writes the trimmed value back; when an argument is
    // given, the global is left as it was.
    talServerAddress = c.serverAddress;
    EXPECT_EQ(talGetFullServerAdress(c.argument), c.expected);
    EXPECT_EQ(talServerAddress, c.serverAddressAfter);
}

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
                      talAddressCase{"", "", "https://:800", ""},
                      // This machine answers over plain http unless the user typed https.
                      talAddressCase{"127.0.0.1:18092", "", "http://127.0.0.1:18092", ""},
                      talAddressCase{"127.45.0.3", "", "http://127.45.0.3:800", ""},
                      talAddressCase{"LocalHost:8080", "", "http://LocalHost:8080", ""},
                      talAddressCase{"[::1]:8080", "", "http://[::1]:8080", ""},
                      talAddressCase{"::1", "", "http://[::1]:800", ""},
                      talAddressCase{"https://127.0.0.1:18092", "", "https://127.0.0.1:18092", ""},
                      talAddressCase{"127.0.0.1.example", "", "https://127.0.0.1.example:800", ""},
                      talAddressCase{"127.0.0.256", "", "https://127.0.0.256:800", ""},
                      talAddressCase{"localhost.example", "", "https://localhost.example:800", ""},
                      talAddressCase{"[::2]:8080", "", "https://[::2]:8080", ""}));

using talServerTest = talTestFixture;

// The hint for an address typed without a scheme and reached over https.
TEST_F(talServerTest, AnAddressReachedOverHttpsWithoutSchemeGetsTheHttpHint)
{
    // The hint is given only for an address with no scheme that is not on this machine; an
    // explicit scheme, a loopback IP or localhost gets an empty hint.
    EXPECT_TRUE(talHttpsHint("192.168.1.20").Contains(wxString::FromUTF8("« http:// »")));
    EXPECT_TRUE(talHttpsHint("192.168.1.20").Contains("http://192.168.1.20"));
    for (const char* none : {"http://192.168.1.20", "https://192.168.1.20", "127.0.0.1:8080", "localhost"})
        EXPECT_TRUE(talHttpsHint(none).empty()) << none;
}

TEST_F(talServerTest, LocalServerIsAFileNamedServerBesideTheExecutable)
{
    // The check looks for a file named "server" in talExecutablePath; the file may be empty.
    talExecutablePath = tempDir();
    EXPECT_FALSE(isLocalServerInstalled());
    wxFFile(tempDir() + "/server", "w").Write("");
    EXPECT_TRUE(isLocalServerInstalled());
}

TEST_F(talServerTest, ShouldWeWaitAsksForTheLanguageFolderAndLoadsOnlyXml)
{
    talStandInServer server;
    // The language folder in the path follows talCurrentLanguage: "en_US" asks for /default/en/,
    // "e" for /default/e/, and "ar_AR" for /default/ar/, where nothing is registered.
    server.answer("/default/en/client-c.xml", {200, "text/xml", kClientXml});
    server.answer("/default/e/client-c.xml", {200, "text/html", "<html><body>maintenance"});
    talServerAddress = server.address();
    talPublicServerAddress = "https://talliro.app";

    talCurrentLanguage = "en_US";
    // An accepted XML answer sets both the menu data and the parsed document, and the server used
    // here is not the public one.
    EXPECT_FALSE(shouldWeWait(talHttpLimits(), talTestFetch));
    EXPECT_FALSE(talUsingPublicServer);
    EXPECT_EQ(talDefaultMenuData, wxString::FromUTF8(kClientXml));
    ASSERT_TRUE(talConfigDoc.IsOk());
    EXPECT_EQ(talConfigDoc.GetRoot()->GetAttribute("app"), "Caisse");

    talCurrentLanguage = "e";
    EXPECT_TRUE(shouldWeWait(talHttpLimits(), talTestFetch));   // no XML: the description before stays
    EXPECT_EQ(talDefaultMenuData, wxString::FromUTF8(kClientXml));
    EXPECT_EQ(talConfigDoc.GetRoot()->GetAttribute("app"), "Caisse");

    talCurrentLanguage = "ar_AR";
    EXPECT_TRUE(shouldWeWait(talHttpLimits(), talTestFetch));   // 404
    EXPECT_EQ(talDefaultMenuData, wxString::FromUTF8(kClientXml));

    // Each call makes exactly one request, in the order of the calls, with no retries at other
    // paths.
    EXPECT_EQ(server.requestedPaths(), (std::vector<std::string>{"/default/en/client-c.xml",
                                                                 "/default/e/client-c.xml",
                                                                 "/default/ar/client-c.xml"}));
    // The function shows nothing of its own beyond the status of the refused answer.
    EXPECT_EQ(log().texts(wxLOG_Message).size(), 1u);

    // When the address tried is the public server's and nothing answers, shouldWeWait still asks
    // to wait and sets talUsingPublicServer.
    talServerAddress = wxString::Format("http://127.0.0.1:%d", talStandInServer::closedPort());
    talPublicServerAddress = talServerAddress;
    EXPECT_TRUE(shouldWeWait(talHttpLimits(), talTestFetch));
    EXPECT_TRUE(talUsingPublicServer);
}
