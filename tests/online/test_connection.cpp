// The server of the online mode: which pages are its own, whether it answers
// with a client UI description, and switching to another one.

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/ffile.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "online/talServer.h"
#include "talStandInServer.h"
#include "talTestFetch.h"
#include "talTestEnv.h"

namespace {

// A minimal client description whose root element is named "root": the wait cases check that
// talConfigDoc's root takes this name once the answer is loaded, and the switch cases check that
// talDefaultMenuData becomes exactly these bytes.
const char kClientXml[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<root><main><ui app=\"Caisse\"/></main></root>\n";

// The configuration store of a case, in its temporary folder.
class talScopedConfig {
public:
    explicit talScopedConfig(const wxString& path)
    {
        // wxConfigBase::Set returns the global configuration it replaces, so the one in use before
        // the case is kept here and put back by the destructor.
        m_previous = wxConfigBase::Set(new wxFileConfig("t", "t", path, wxString(), wxCONFIG_USE_LOCAL_FILE));
    }
    // Putting the previous configuration back returns the one this object installed, which is
    // deleted here, so each case owns its file configuration and leaves the global as it found it.
    ~talScopedConfig() { delete wxConfigBase::Set(m_previous); }
    // A key that was never written reads as "(absent)", so a test can tell "not stored" apart from
    // "stored empty".
    wxString read(const wxString& key) const { return wxConfigBase::Get()->Read(key, "(absent)"); }

private:
    wxConfigBase* m_previous = nullptr;
};

} // namespace

// One origin check: the value given to talServerAddress, the address tested, and whether it must
// count as on the server's origin.
struct talOriginCase {
    const char* server;
    const char* url;
    bool onOrigin;
};

class talServerOriginTest : public talTestFixture, public ::testing::WithParamInterface<talOriginCase> {};

TEST_P(talServerOriginTest, OnlyTheServersSchemeHostAndPort)
{
    // talIsOnServerOrigin takes no server argument, so each case sets the global first.
    talServerAddress = GetParam().server;
    EXPECT_EQ(talIsOnServerOrigin(GetParam().url), GetParam().onOrigin) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, talServerOriginTest,
    ::testing::Values(talOriginCase{"http://127.0.0.1:8123", "http://127.0.0.1:8123/facture.pdf", true},
                      talOriginCase{"http://127.0.0.1:8123", "HTTP://127.0.0.1:8123?x=1", true},
                      talOriginCase{"http://127.0.0.1:8123", "http://127.0.0.1:8124/", false},
                      talOriginCase{"http://127.0.0.1:8123", "https://127.0.0.1:8123/", false},
                      talOriginCase{"compta.example", "https://compta.example:800/a", true},
                      talOriginCase{"compta.example", "https://COMPTA.example:800#x", true},
                      talOriginCase{"compta.example", "https://compta.example/a", false},
                      talOriginCase{"https://compta.example", "https://compta.example:443/a", true},
                      talOriginCase{"https://compta.example", "https://compta.example.evil.net/a", false},
                      talOriginCase{"https://compta.example", "https://compta.example@evil.net/a", false},
                      talOriginCase{"https://compta.example", "https://evil.net\\@compta.example/a", false},
                      talOriginCase{"https://compta.example", "https://evil.net/compta.example", false},
                      // An address with a user name, or a backslash a browser reads as "/" and the
                      // transfer library as part of a user name, is nobody's origin.
                      talOriginCase{"https://compta.example", "https://user@compta.example/a", false},
                      talOriginCase{"https://compta.example", "https://compta.example\\@evil.net/a", false},
                      talOriginCase{"https://compta.example", "https://compta.example\\/a", false},
                      talOriginCase{"https://compta.example", "https://compta.example:x/a", false},
                      talOriginCase{"https://compta.example", "file:///etc/passwd", false},
                      talOriginCase{"https://compta.example", "javascript:alert(1)", false},
                      talOriginCase{"https://compta.example", "about:blank", false},
                      talOriginCase{"https://compta.example", "", false},
                      talOriginCase{"http://[::1]:8123", "http://[::1]:8123/a", true},
                      talOriginCase{"http://[::1]:8123", "http://[::1]/a", false}));

// shouldWeWait against each kind of answer: what it returns and what it keeps.
struct talWaitCase {
    // Used as the generated test name by the suite's name lambda, so it must be a valid, unique
    // test name.
    const char* name;
    int status;          // 0: no server listening
    const char* body;
    bool silent;         // the server takes the request and never answers
    bool waits;          // what shouldWeWait returns
    bool keepsBody;      // the body becomes talDefaultMenuData (only a description that makes a ribbon)
    bool loadsDocument;  // the body becomes talConfigDoc
};

class talShouldWeWaitTest : public talTestFixture, public ::testing::WithParamInterface<talWaitCase> {};

TEST_P(talShouldWeWaitTest, OnlyAnXmlAnswerIsADescription)
{
    const talWaitCase& c = GetParam();
    talStandInServer server;
    if (c.status)
        server.answer("/default/fr/client-c.xml", {c.status, "text/xml", c.body, c.silent});
    // With status 0 the address points at talStandInServer::closedPort(), so the "Refused" case
    // reaches a port where nothing listens.
    talServerAddress = c.status ? server.address()
                                : wxString::Format("http://127.0.0.1:%d", talStandInServer::closedPort());
    // Marker values that shouldWeWait must leave alone unless it accepts the answer as a
    // description.
    talDefaultMenuData = "before";
    talConfigDoc.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "catalogue"));

    // Of all the cases, only the XML description that loads returns false (no waiting); every
    // refused, failed, silent or non-description answer returns true.
    EXPECT_EQ(shouldWeWait(talHttpLimits{1, 2}, talTestFetch), c.waits);
    EXPECT_EQ(talDefaultMenuData, c.keepsBody ? wxString::FromUTF8(c.body) : wxString("before"));
    EXPECT_EQ(talConfigDoc.GetRoot()->GetName(), c.loadsDocument ? "root" : "catalogue");
    // None of these cases sets the public address to the one tried, so the public-server flag must
    // stay false.
    EXPECT_FALSE(talUsingPublicServer);
}

// Only a 200 answer whose body is a client description replaces the menu data and the document. A
// 401 carrying the same valid XML, and a silent server sending it, are still refused.
INSTANTIATE_TEST_SUITE_P(
    Answers, talShouldWeWaitTest,
    ::testing::Values(talWaitCase{"Xml", 200, kClientXml, false, false, true, true},
                      talWaitCase{"Text", 200, "Serveur en maintenance", false, true, false, false},
                      talWaitCase{"XmlWithoutRibbon", 200, "<html><body>maintenance</body></html>", false, true, false,
                                  false},
                      talWaitCase{"Unauthorized", 401, kClientXml, false, true, false, false},
                      talWaitCase{"NotFound", 404, "", false, true, false, false},
                      talWaitCase{"Refused", 0, "", false, true, false, false},
                      talWaitCase{"SlowPastTheTimeOut", 200, kClientXml, true, true, false, false}),
    [](const ::testing::TestParamInfo<talWaitCase>& info) { return std::string(info.param.name); });

class talSwitchServerTest : public talTestFixture {
protected:
    // Every switch test starts with a configuration file of its own in the temporary folder, a
    // server that serves a description, and known previous values, so a failed switch can be
    // checked against them.
    void SetUp() override
    {
        talTestFixture::SetUp();
        config = std::make_unique<talScopedConfig>(tempDir() + "/config.ini");
        good.answer("/default/fr/client-c.xml", {200, "text/xml", kClientXml});
        talServerAddress = "http://previous.example";
        talPublicServerAddress = "https://talliro.app";
        talDefaultMenuData = "previous description";
    }
    void TearDown() override
    {
        // The scoped configuration is dropped first, so the global configuration is restored
        // before the base fixture's own TearDown runs.
        config.reset();
        talTestFixture::TearDown();
    }
    wxString badAddress() const { return m_bad; }

    talStandInServer good;
    std::unique_ptr<talScopedConfig> config;

private:
    // Nothing listens on this port, so switching to this address always fails to connect.
    const wxString m_bad = wxString::Format("http://127.0.0.1:%d", talStandInServer::closedPort());
};

TEST_F(talSwitchServerTest, AServerThatAnswersIsKeptAndStored)
{
    // The first address answers, so the fallback is never tried. A success stores the address
    // under "server", takes the description as the menu data, and logs nothing.
    EXPECT_TRUE(talSwitchServer(good.address(), "http://fallback.example", talHttpLimits(), talTestFetch));
    EXPECT_EQ(talServerAddress, good.address());
    EXPECT_EQ(config->read("server"), good.address());
    EXPECT_EQ(talDefaultMenuData, wxString::FromUTF8(kClientXml));
    EXPECT_TRUE(log().empty());
}

TEST_F(talSwitchServerTest, AnEmptyEntryTakesTheFallback)
{
    // An empty entry is replaced by the fallback, which is then tried and stored exactly like a
    // typed address.
    EXPECT_TRUE(talSwitchServer("", good.address(), talHttpLimits(), talTestFetch));
    EXPECT_EQ(talServerAddress, good.address());
    EXPECT_EQ(config->read("server"), good.address());
}

TEST_F(talSwitchServerTest, AServerThatDoesNotAnswerGivesThePreviousOneBack)
{
    // On failure the function returns false, logs a message naming the address, puts back the
    // previous address and description, and writes no "server" key.
    EXPECT_FALSE(talSwitchServer(badAddress(), "", talHttpLimits{1, 2}, talTestFetch));
    EXPECT_TRUE(log().has("Impossible de se connecter au serveur \"" + badAddress() + "\".", wxLOG_Message));
    EXPECT_EQ(talServerAddress, "http://previous.example");
    EXPECT_EQ(talDefaultMenuData, "previous description");
    EXPECT_EQ(config->read("server"), "(absent)");

    // An answer that is no description is no better.
    good.answer("/default/fr/client-c.xml", {200, "text/html", "<html>maintenance"});
    // A 200 answer that is HTML is refused like a connection failure, and the previous state comes
    // back.
    EXPECT_FALSE(talSwitchServer(good.address(), "", talHttpLimits(), talTestFetch));
    EXPECT_EQ(talServerAddress, "http://previous.example");
    EXPECT_EQ(talDefaultMenuData, "previous description");
}

TEST_F(talSwitchServerTest, ThePublicServerAsksToCheckTheConnection)
{
    // Once the failing address is the public server's, the failure message gets the extra sentence
    // asking the user to check their internet connection.
    talPublicServerAddress = badAddress();
    EXPECT_FALSE(talSwitchServer(badAddress(), "", talHttpLimits{1, 2}, talTestFetch));
    EXPECT_TRUE(log().has("Impossible de se connecter au serveur \"" + badAddress() + "\". " +
                              talXTranslate("Verifiez votre connexion internet puis reessayez."),
                          wxLOG_Message));
}

TEST_F(talSwitchServerTest, ALocalServerHasTheKeyAtOnceAndBackOnFailure)
{
    // A file named "server" in talExecutablePath counts as an installed local server, so this case
    // runs the switch on that path.
    talExecutablePath = tempDir();
    wxFFile(tempDir() + "/server", "w").Write("");
    wxConfigBase::Get()->Write("server", "http://previous.example");

    // After a failed switch the stored key still reads the previous address written above; after a
    // successful one it holds the new address.
    EXPECT_FALSE(talSwitchServer(badAddress(), "", talHttpLimits{1, 2}, talTestFetch));
    EXPECT_EQ(config->read("server"), "http://previous.example");
    EXPECT_TRUE(talSwitchServer(good.address(), "", talHttpLimits(), talTestFetch));
    EXPECT_EQ(config->read("server"), good.address());
}
