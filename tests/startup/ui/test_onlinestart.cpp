// The online start when the saved server or language does not give the
// online workspace: the user is told why and asked for both again.
#include <array>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "online/ui/OrvelFrame.h"
#include "startup/ui/talStartupSteps.h"
#include "talScriptedPrompter.h"
#include "talStandInServer.h"
#include "talTestEnv.h"
#include "talUiWait.h"

namespace {

// A minimal client description: one page with one panel of two buttons. The shell's first ribbon
// page is expected to take this page's label.
const char kDescription[] = "<client><main><ui><page ui='x' label='Ventes' img='new'><panel label='Caisse'>"
                            "<button label='Tickets' img='print' sid='/page2'/>"
                            "<button label='Clients' img='open' sid='/clients'/></panel></page></ui></main></client>";

class talOnlineStartChoiceTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        // Registers the image formats wx can load before any shell is built.
        wxInitAllImageHandlers();
        talAppName = "TALLIRO";
        // A file configuration in the temporary folder replaces the global one, so saved server
        // and language keys go to the test's own file. Set returns the previous object, which
        // TearDown puts back.
        m_previousConfig = wxConfigBase::Set(
            new wxFileConfig("t", "t", tempDir() + "/config.ini", wxString(), wxCONFIG_USE_LOCAL_FILE));
        // The top window is remembered so that shell() and TearDown can tell a shell this test
        // created from any earlier window.
        m_previousTop = wxTheApp->GetTopWindow();
        server.answer("/default/fr/client-c.xml", {200, "text/xml", kDescription});
        server.answer("/", {200, "text/html", "<html><body>Caisse</body></html>"});
    }
    void TearDown() override
    {
        // Destroys only a shell this test created, then restores the earlier top window.
        if (auto* frame = dynamic_cast<OrvelFrame*>(wxTheApp->GetTopWindow()); frame && frame != m_previousTop)
            frame->Destroy();
        wxTheApp->SetTopWindow(m_previousTop);
        // Lets pending events run, so a deferred Destroy completes before the configuration is
        // swapped back.
        talRunFor(50);
        // Set returns the test's own configuration, which is deleted here.
        delete wxConfigBase::Set(m_previousConfig);
        talTestFixture::TearDown();
    }
    OrvelFrame* shell() const
    {
        // Null when the top window is not a shell, or is the window that was there before the
        // test.
        auto* frame = dynamic_cast<OrvelFrame*>(wxTheApp->GetTopWindow());
        return frame == m_previousTop ? nullptr : frame;
    }

    talStandInServer server;
    talScriptedPrompter prompter;

private:
    wxConfigBase* m_previousConfig = nullptr;
    wxWindow* m_previousTop = nullptr;
};

} // namespace

TEST_F(talOnlineStartChoiceTest, ADeadSavedServerAsksForAnotherAndKeepsIt)
{
    // closedPort gives a port with nothing listening on it, so the saved server does not answer.
    const wxString dead = wxString::Format("http://127.0.0.1:%d", talStandInServer::closedPort());
    talServerAddress = dead;
    talCurrentLanguage = "fr_FR";
    prompter.texts.push_back(server.address());
    prompter.choices.push_back(0);
    ASSERT_TRUE(talStartOnline(prompter));
    ASSERT_GE(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].kind, "text");
    EXPECT_TRUE(prompter.asked[0].message.StartsWith(wxString::FromUTF8("Le serveur « ") + dead +
                                                     wxString::FromUTF8(" » ne répond pas.")))
        << prompter.asked[0].message;
    // The question offers the dead address as its first item.
    EXPECT_EQ(prompter.asked[0].items[0], dead);
    ASSERT_TRUE(shell());
    ASSERT_TRUE(shell()->getRibbon());
    EXPECT_EQ(shell()->getRibbon()->GetPage(0)->GetLabel(), "Ventes");
    // The address that worked is saved under the "server" key.
    EXPECT_EQ(wxConfigBase::Get()->Read("server", ""), server.address());
}

TEST_F(talOnlineStartChoiceTest, ALanguageTheServerDoesNotServeIsChosenAgain)
{
    talServerAddress = server.address();
    talCurrentLanguage = "en_US";
    // The settings now name a language that has no loaded texts.
    updateTranslations();   // as the start reads the settings: no texts for that language
    prompter.texts.push_back(wxString());   // the address kept
    prompter.choices.push_back(0);          // the one language installed
    ASSERT_TRUE(talStartOnline(prompter));
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_TRUE(prompter.asked[0].message.Contains(wxString::FromUTF8("dans la langue choisie (Anglais)")))
        << prompter.asked[0].message;
    EXPECT_EQ(prompter.asked[1].kind, "choice");
    // The caption has no English text to use, so it is shown in French.
    EXPECT_EQ(prompter.asked[1].caption, wxString::FromUTF8("Changement de langue"));   // no English key
    EXPECT_EQ(prompter.asked[1].items, wxArrayString(1, std::array<wxString, 1>{L"Français"}.data()));
    EXPECT_EQ(talCurrentLanguage, "fr_FR");
    EXPECT_EQ(talServerAddress, server.address());
    // The language chosen again is saved under the "locale" key.
    EXPECT_EQ(wxConfigBase::Get()->Read("locale", ""), "fr_FR");
    ASSERT_TRUE(shell());
    ASSERT_TRUE(shell()->getRibbon());
}

TEST_F(talOnlineStartChoiceTest, CancellingTheQuestionEndsTheStart)
{
    talServerAddress = wxString::Format("http://127.0.0.1:%d", talStandInServer::closedPort());
    // This text answer ends the question as a cancellation, so the start stops before any shell is
    // made.
    prompter.texts.push_back("(cancel)");
    EXPECT_FALSE(talStartOnline(prompter));
    EXPECT_FALSE(shell());
    // The default "(absent)" comes back, showing that no server was saved.
    EXPECT_EQ(wxConfigBase::Get()->Read("server", "(absent)"), "(absent)");
}

// A server whose answer makes no ribbon (its maintenance page) or that sends
// the request on to another site: the user is told why and asked again, as for
// a server that does not answer, and the server given then is kept.
TEST_F(talOnlineStartChoiceTest, AServerThatGivesNoDescriptionIsSaidWhyAndAskedAgain)
{
    talStandInServer maintenance;
    // Answers the description path with an XHTML page, which is not a client description.
    maintenance.answer("/default/fr/client-c.xml",
                       {200, "text/xml", "<html xmlns='http://www.w3.org/1999/xhtml'><head><title>Maintenance"
                                         "</title></head><body><p>Revenez plus tard.</p></body></html>"});
    talStandInServer elsewhere;
    // Answers with a redirect to the working server's description. The start must report it rather
    // than follow it.
    elsewhere.answer("/default/fr/client-c.xml",
                     talStandInServer::redirect(std::string(server.address().utf8_str()) + "/default/fr/client-c.xml"));
    const struct {
        talStandInServer* bad;
        const char* why;
    } cases[] = {
        {&maintenance, "n'est pas une description de l'espace en ligne"},
        {&elsewhere, "renvoie la demande vers une autre adresse"},
    };
    wxWindow* const previousTop = wxTheApp->GetTopWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        talServerAddress = c.bad->address();
        talCurrentLanguage = "fr_FR";
        // Only questions from this case are kept, so asked[0] is this case's first question.
        prompter.asked.clear();
        prompter.texts.push_back(server.address());
        prompter.choices.push_back(0);
        ASSERT_TRUE(talStartOnline(prompter));
        ASSERT_GE(prompter.asked.size(), 1u);
        EXPECT_TRUE(prompter.asked[0].message.Contains(wxString::FromUTF8(c.why))) << prompter.asked[0].message;
        // The reason must be this case's own, not the one given for a server that does not answer.
        EXPECT_FALSE(prompter.asked[0].message.Contains(wxString::FromUTF8("ne répond pas")));
        ASSERT_TRUE(shell());
        ASSERT_TRUE(shell()->getRibbon());
        EXPECT_EQ(shell()->getRibbon()->GetPage(0)->GetLabel(), "Ventes");
        EXPECT_EQ(wxConfigBase::Get()->Read("server", ""), server.address());
        // Removes this case's shell and restores the top window, then runs events so the next
        // case's shell() finds only a shell it created.
        shell()->Destroy();
        wxTheApp->SetTopWindow(previousTop);
        talRunFor(50);
    }
}
