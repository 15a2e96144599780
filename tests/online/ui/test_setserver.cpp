// Changing the server from the web shell: the address dialog, then the
// ribbon and the tabs of the new server, or the old server kept.
#include <deque>

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/webview.h>

#include "core/talGlobals.h"
#include "online/talServer.h"
#include "online/ui/OrvelFrame.h"
#include "online/ui/talHttpWait.h"
#include "online/ui/talSetServer.h"
#include "talStandInServer.h"
#include "talTestEnv.h"
#include "talUiWait.h"
#include "talWebShellFixture.h"

namespace {

// Builds a client description with one ribbon page named after pageLabel, so pageLabel() later
// tells which server built the ribbon. For example, description("Second") gives a page labelled
// "Second". Its "Serveur" button, with sid CHANGE_SERVER, is the one talClickRibbon presses to
// open the server dialog again.
std::string description(const char* pageLabel)
{
    return std::string("<client><main><ui><page ui='x' label='") + pageLabel +
           "' img='new'><panel label='P'><button label='a' img='new' sid='/a'/>"
           "<button label='Serveur' img='new' sid='CHANGE_SERVER'/></panel></page></ui></main></client>";
}

// Types an address into the server dialog and presses OK, or cancels it.
class talServerDialogAnswer : public wxModalDialogHook {
public:
    // Registering in the constructor and unregistering in the destructor makes the hook answer
    // every modal dialog shown while the fixture lives, with no window ever appearing on screen.
    talServerDialogAnswer() { Register(); }
    ~talServerDialogAnswer() override { Unregister(); }

    // Consumed front first, one entry per text-entry dialog. A test pushes exactly one entry for
    // each dialog it expects.
    std::deque<wxString> entries;   // "(cancel)" cancels
    struct Asked {
        wxString message, caption, value;
    };
    // One record per text-entry dialog answered, in order, so a test can check the text, the title
    // and the preset value the user would have seen.
    std::vector<Asked> asked;

protected:
    // Returning an id other than wxID_NONE makes ShowModal return it without showing the dialog. A
    // dialog that is not a wxTextEntryDialog, or one shown when the queue is empty, is cancelled
    // and not recorded.
    int Enter(wxDialog* dialog) override
    {
        auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog);
        if (!entry || entries.empty())
            return wxID_CANCEL;
        // Recorded before SetValue, so value holds the address the dialog offered. The first test
        // expects that to be the current server.
        asked.push_back({talStaticTexts(entry), entry->GetTitle(), entry->GetValue()});
        const wxString typed = entries.front();
        entries.pop_front();
        if (typed == "(cancel)")
            return wxID_CANCEL;
        // The typed address is put into the control, so code reading GetValue after wxID_OK sees
        // it as if the user had typed it.
        entry->SetValue(typed);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

class talSetServerTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        wxInitAllImageHandlers();
        m_previousConfig = wxConfigBase::Set(
            new wxFileConfig("t", "t", tempDir() + "/config.ini", wxString(), wxCONFIG_USE_LOCAL_FILE));
        talIsServerMachine = false;
        first.answer("/default/fr/client-c.xml", {200, "text/xml", description("Premier")});
        first.answer("/", {200, "text/html", "<html><head><title>Un</title></head></html>"});
        second.answer("/default/fr/client-c.xml", {200, "text/xml", description("Second")});
        second.answer("/", {200, "text/html", "<html><head><title>Deux</title></head></html>"});
        talServerAddress = first.address();
        ASSERT_FALSE(shouldWeWait(talHttpLimits(), talWaitingFetcher(nullptr, wxString())));
        frame = new OrvelFrame(nullptr, "TALLIRO");
        frame->addTab(wxString(), wxString(), true);
    }
    // Destroy is deferred, so the event loop runs for 50 ms to let the frame go before the config
    // is restored. Set returns the temporary config, which is then deleted.
    void TearDown() override
    {
        frame->Destroy();
        talRunFor(50);
        delete wxConfigBase::Set(m_previousConfig);
        talTestFixture::TearDown();
    }

    // Reads the label of the first ribbon page: "Premier" means the first server's ribbon,
    // "Second" means the second's.
    wxString pageLabel() const { return frame->getRibbon()->GetPage(0)->GetLabel(); }

    talStandInServer first;
    talStandInServer second;
    OrvelFrame* frame = nullptr;
    talServerDialogAnswer answer;

private:
    wxConfigBase* m_previousConfig = nullptr;
};

} // namespace

TEST_F(talSetServerTest, ANewServerBringsItsRibbonAndItsStartPage)
{
    ASSERT_EQ(pageLabel(), "Premier");
    // A second tab is opened before the change. The later count of one shows that the new server
    // leaves a single tab on its start page.
    frame->addTab("/autre", wxString(), true);
    answer.entries.push_back(second.address());
    EXPECT_TRUE(setServer(frame, talServerAddress));
    ASSERT_EQ(answer.asked.size(), 1u);
    EXPECT_EQ(answer.asked[0].message, "Veuillez saisir l'adresse du serveur.\n");
    EXPECT_EQ(answer.asked[0].caption, "Connexion au serveur");
    // The dialog is preset with the current server's address.
    EXPECT_EQ(answer.asked[0].value, first.address());

    EXPECT_EQ(talServerAddress, second.address());
    // The config is written on success. The failing cases check that the key stays absent.
    EXPECT_EQ(wxConfigBase::Get()->Read("server", ""), second.address());
    EXPECT_TRUE(talRunUntil([&] { return pageLabel() == "Second"; }));
    ASSERT_EQ(frame->getNotebook()->GetPageCount(), 1u);
    EXPECT_TRUE(talRunUntil([&] { return frame->getNotebook()->GetPageText(0) == "Deux"; }));
    EXPECT_EQ(frame->getCurrentWebview()->GetCurrentURL(), second.address() + "/");
}

TEST_F(talSetServerTest, AServerThatDoesNotAnswerLeavesEverythingAsItWas)
{
    // closedPort gives a port with nothing listening, so the connection fails instead of waiting.
    const wxString bad = wxString::Format("http://127.0.0.1:%d", talStandInServer::closedPort());
    answer.entries.push_back(bad);
    EXPECT_FALSE(setServer(frame, talServerAddress));
    EXPECT_TRUE(log().has("Impossible de se connecter au serveur \"" + bad + "\".", wxLOG_Message));
    EXPECT_EQ(talServerAddress, first.address());
    EXPECT_EQ(pageLabel(), "Premier");
    EXPECT_EQ(frame->getNotebook()->GetPageCount(), 1u);
    // The "(absent)" default shows the key was never written by the failed attempt.
    EXPECT_EQ(wxConfigBase::Get()->Read("server", "(absent)"), "(absent)");

    // Cancelling changes nothing either.
    answer.entries.push_back("(cancel)");
    EXPECT_FALSE(setServer(frame, talServerAddress));
    EXPECT_EQ(talServerAddress, first.address());
    EXPECT_EQ(frame->getNotebook()->GetPageCount(), 1u);
}

TEST_F(talSetServerTest, TheServerButtonBringsTheNewServersRibbonAndTheShellGoesOn)
{
    frame->Show();
    answer.entries.push_back(second.address());
    // The button path, unlike a direct setServer call, ends through the event loop, so the test
    // waits for the ribbon before checking the address.
    talClickRibbon(frame, "Serveur", true);
    ASSERT_TRUE(talRunUntil([&] { return pageLabel() == "Second"; }));
    EXPECT_EQ(talServerAddress, second.address());
    EXPECT_TRUE(talRunUntil([&] { return frame->getNotebook()->GetPageText(0) == "Deux"; }));
    EXPECT_EQ(frame->getNotebook()->GetPageCount(), 1u);

    // The new ribbon's own button takes the user back.
    answer.entries.push_back(first.address());
    talClickRibbon(frame, "Serveur", true);
    ASSERT_TRUE(talRunUntil([&] { return pageLabel() == "Premier"; }));
    EXPECT_EQ(talServerAddress, first.address());
    // One dialog per click, so two clicks give exactly two records.
    EXPECT_EQ(answer.asked.size(), 2u);
}

// A server that plays foul behind the address the user types: the shell stays
// alive and responsive, on the server it had, and says why.
struct talHostileServerCase {
    const char* name;
    talStandInServer::Answer description;   // what the new server answers for its description
    const wchar_t* told;                    // a message the user reads, at error or message level
};

void PrintTo(const talHostileServerCase& c, std::ostream* out)
{
    *out << c.name;
}


class talHostileServerTest : public talSetServerTest, public ::testing::WithParamInterface<talHostileServerCase> {};

TEST_P(talHostileServerTest, TheShellKeepsItsServerAndSaysWhy)
{
    const talHostileServerCase& c = GetParam();
    talStandInServer::Answer description = c.description;
    // The 302 placeholder becomes a redirect to localhost on the first server's port. The case
    // expects it to be refused and named in the log.
    if (description.status == 302)   // the same machine by another name is another site
        description = talStandInServer::redirect("http://localhost:" + std::to_string(first.port()) +
                                                 "/default/fr/client-c.xml");
    second.answer("/default/fr/client-c.xml", description);
    frame->Show();
    // A server that answers is left to end by itself, however slowly the
    // machine runs: only a mute one needs the user's "Annuler".
    talWaitWindowWatch watch(c.description.silent);
    answer.entries.push_back(second.address());
    talClickRibbon(frame, "Serveur", true);
    // Waits up to 90000 ms for either the failure message or a ribbon change. The 300 ms that
    // follow let late events land before the checks.
    ASSERT_TRUE(talRunUntil([&] { return log().contains("Impossible de se connecter") || pageLabel() != "Premier"; },
                            90000));
    talRunFor(300);

    EXPECT_EQ(talServerAddress, first.address());
    EXPECT_EQ(pageLabel(), "Premier");
    EXPECT_TRUE(log().has("Impossible de se connecter au serveur \"" + second.address() + "\".", wxLOG_Message));
    if (c.told) {
        // On failure, prints the first logged text to show what was said instead.
        EXPECT_TRUE(log().contains(wxString(c.told))) << log().texts().front();
    }
    EXPECT_GT(watch.looks, 0);
    if (c.description.silent) {
        EXPECT_TRUE(watch.cancelled);
        EXPECT_EQ(watch.message, wxString::FromUTF8("Connexion au serveur « ") + second.address() +
                                     wxString::FromUTF8(" » en cours…"));
    }
    // The shell goes on: its button still works.
    answer.entries.push_back("(cancel)");
    talClickRibbon(frame, "Serveur", true);
    // The queue empties only if the dialog opened again, which proves the button still responds
    // after the failed change.
    EXPECT_TRUE(talRunUntil([&] { return answer.entries.empty(); }));
}

// One case per hostile answer. The NeverAnswers case sets the answer's silent flag and expects no
// extra message. The name generator turns each case's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Servers, talHostileServerTest,
    ::testing::Values(
        talHostileServerCase{"NeverAnswers", {200, "text/xml", "", true}, nullptr},
        talHostileServerCase{"DeepDescription",
                             {200, "text/xml", talDeepXml(140000)},
                             L"Le document est imbriqué sur plus de 1000 niveaux : il n'est pas lu."},
        talHostileServerCase{"EndlessDescription",
                             {200, "text/xml", "<client>", false, "", "<main><ui/></main>"},
                             L"la réponse dépasse 1024 Ko"},
        talHostileServerCase{"RedirectToAnotherHost", {302}, L"redirection refusée vers http://localhost:"}),
    [](const ::testing::TestParamInfo<talHostileServerCase>& info) { return std::string(info.param.name); });

TEST_F(talSetServerTest, AServerOnThisMachineTypedWithoutSchemeIsReachedOverHttp)
{
    const wxString typed = wxString::Format("127.0.0.1:%d", second.port());
    answer.entries.push_back(typed);
    EXPECT_TRUE(setServer(frame, talServerAddress));
    // The address is stored exactly as typed, with no scheme added.
    EXPECT_EQ(talServerAddress, typed);
    EXPECT_TRUE(talRunUntil([&] { return pageLabel() == "Second"; }));
    EXPECT_TRUE(talRunUntil([&] { return frame->getNotebook()->GetPageText(0) == "Deux"; }));
}

// Descriptions that are well-formed but make no ribbon: the new server is
// not taken, and the window keeps the old one's ribbon and its commands.
TEST_F(talSetServerTest, AServerWhoseDescriptionMakesNoRibbonIsNotTaken)
{
    // A well-formed description with 5000 buttons on one panel. The test expects it to produce no
    // ribbon.
    std::string manyButtons = "<client><main><ui><page ui='x' label='Trop' img='new'><panel label='P'>";
    for (int i = 0; i < 5000; ++i)
        manyButtons += "<button label='b' img='new' sid='/b" + std::to_string(i) + "'/>";
    manyButtons += "</panel></page></ui></main></client>";
    // The first answer is well-formed XHTML, not a client description.
    const std::pair<const char*, std::string> answers[] = {
        {"a maintenance page", "<html xmlns='http://www.w3.org/1999/xhtml'><head><title>Maintenance</title></head>"
                               "<body><p>Revenez plus tard.</p></body></html>"},
        {"5 000 commands", manyButtons},
    };
    for (const auto& [name, body] : answers) {
        second.answer("/default/fr/client-c.xml", {200, "text/xml", body});
        answer.entries.push_back(second.address());
        EXPECT_FALSE(setServer(frame, talServerAddress)) << name;
        EXPECT_EQ(talServerAddress, first.address()) << name;
        EXPECT_EQ(wxConfigBase::Get()->Read("server", "(absent)"), "(absent)") << name;
        // Runs the loop for 300 ms so that any late ribbon rebuild would show before the label is
        // checked.
        talRunFor(300);
        EXPECT_EQ(pageLabel(), "Premier") << name;
    }
    // The server button is still there, and a usable server is taken.
    second.answer("/default/fr/client-c.xml", {200, "text/xml", description("Second")});
    answer.entries.push_back(second.address());
    talClickRibbon(frame, "Serveur");
    EXPECT_EQ(talServerAddress, second.address());
    EXPECT_TRUE(talRunUntil([&] { return pageLabel() == "Second"; }));
}
