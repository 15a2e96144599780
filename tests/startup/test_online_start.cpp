// The online start-up fetching the client UI description from the server.
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "online/talServer.h"
#include "startup/talStartup.h"
#include "talStandInServer.h"
#include "talTestFetch.h"
#include "talTestEnv.h"

namespace {

// A minimal client description: an XML declaration, then a root element with an app attribute and
// a main element holding one ui node.
const char kClientXml[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<root app=\"Caisse\"><main><ui name=\"client\"/></main></root>\n";

// talConfigDoc as start-up leaves it in document mode: the catalogue.
void loadCatalogueStandIn()
{
    // Replaces the root of the global config document, so a test can tell whether a fetch swapped
    // it for the server's description.
    talConfigDoc.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "catalogue"));
}

} // namespace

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
    // A 200 XML answer is kept both as raw text in talDefaultMenuData and as the parsed config
    // document, and the machine is not marked as the server.
    EXPECT_EQ(talFetchClientDescriptionAtStart(talTestFetch), talOnlineStart::Loaded);
    EXPECT_FALSE(talIsServerMachine);
    EXPECT_EQ(talDefaultMenuData, wxString::FromUTF8(kClientXml));
    ASSERT_TRUE(talConfigDoc.IsOk());
    EXPECT_EQ(talConfigDoc.GetRoot()->GetName(), "root");
    EXPECT_TRUE(log().empty()) << log().texts().front();
    EXPECT_EQ(server.requestedPaths(), std::vector<std::string>{"/default/fr/client-c.xml"});
}

TEST_F(talOnlineStartTest, AnswerThatIsNotXmlEndsStartUp)
{
    // A 200 answer with an HTML type and a malformed body is refused: one message is logged, and
    // neither global changes.
    server.answer("/default/fr/client-c.xml", {200, "text/html", "<html><p>Bienvenue</html"});
    EXPECT_EQ(talFetchClientDescriptionAtStart(talTestFetch), talOnlineStart::NotXml);
    EXPECT_TRUE(log().has(talXTranslate("We could not process the server's response."), wxLOG_Message));
    EXPECT_EQ(log().records().size(), 1u);
    // Nothing of it is kept.
    EXPECT_TRUE(talDefaultMenuData.empty());
    EXPECT_EQ(talConfigDoc.GetRoot()->GetName(), "catalogue");
}

TEST_F(talOnlineStartTest, OtherStatusOpensTheShellWithoutTheServersDescription)
{
    // nothing registered: the stand-in answers 404
    EXPECT_EQ(talFetchClientDescriptionAtStart(talTestFetch), talOnlineStart::NoDescription);
    EXPECT_TRUE(log().has(wxString(L"Le serveur a répondu 404 à la requête ") + server.address()
                              + "/default/fr/client-c.xml",
                          wxLOG_Message));
    EXPECT_EQ(log().records().size(), 1u);
    EXPECT_TRUE(talDefaultMenuData.empty());
    EXPECT_EQ(talConfigDoc.GetRoot()->GetName(), "catalogue");
}

TEST_F(talOnlineStartTest, ADescriptionSentOnToAnotherServerIsNotTaken)
{
    // The first server answers with a redirect to a second server that holds a valid description.
    // The fetch does not follow it, so the second server gets no request and no join error is
    // logged.
    talStandInServer other;
    other.answer("/default/fr/client-c.xml", {200, "text/xml", kClientXml});
    server.answer("/default/fr/client-c.xml",
                  talStandInServer::redirect(std::string(other.address().utf8_str()) + "/default/fr/client-c.xml"));
    EXPECT_EQ(talFetchClientDescriptionAtStart(talTestFetch), talOnlineStart::Redirected);
    EXPECT_TRUE(other.requestedPaths().empty());
    EXPECT_FALSE(log().has(talXTranslate("We could not join to the host."), wxLOG_Message));
    EXPECT_TRUE(talDefaultMenuData.empty());
    EXPECT_EQ(talConfigDoc.GetRoot()->GetName(), "catalogue");
}

TEST_F(talOnlineStartTest, NoServerEndsStartUp)
{
    // A port with no listener makes the exchange fail outright, which logs the join message
    // exactly once.
    talServerAddress = wxString::Format("http://127.0.0.1:%d", talStandInServer::closedPort());
    EXPECT_EQ(talFetchClientDescriptionAtStart(talTestFetch), talOnlineStart::Failed);
    EXPECT_TRUE(log().has(talXTranslate("We could not join to the host."), wxLOG_Message));
    EXPECT_EQ(log().texts(wxLOG_Message).size(), 1u);
    EXPECT_TRUE(talDefaultMenuData.empty());
    EXPECT_EQ(talConfigDoc.GetRoot()->GetName(), "catalogue");
}
