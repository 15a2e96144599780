// The web shell against pages that misbehave: keys that close the tab the page
// is in, frames of other sites that try to drive the shell, labels and
// messages far larger than anything shown, errors sent again and again, a
// logo that never comes.
#include <set>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/print.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "core/talGlobals.h"
#include "online/talClientXml.h"
#include "ribbon/ui/wxRibbonMetroArtProvider.h"
#include "talAllocatedBytes.h"
#include "talShellCommandsFixture.h"
#include "talTicketText.h"

namespace {

std::string attachment(const std::string& name)
{
    return "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
}

// A ticket sent as a download of that name ("...preview2.fact.txt" to show,
// "...print.fact.txt" to print).
talStandInServer::Answer ticketFile(const std::string& name, const char* logo = "")
{
    const wxString text = talTicketTestText(35, {{0, "Boutique Awa"}, {6, "42"}, {28, logo}, {29, "40"}},
                                            {"B\tRiz\t1\t9000\t9000"});
    return {200, "application/octet-stream", std::string(text.utf8_str()), false, attachment(name)};
}

std::vector<wxWindow*> ticketPreviews()
{
    std::vector<wxWindow*> found;
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<wxPreviewFrame*>(window) && window->GetLabel() == L"Aperçu du ticket" &&
            !window->IsBeingDeleted())
            found.push_back(window);
    }
    return found;
}

class talHostilePageTest : public talShellCommandsTest {
protected:
    void SetUp() override
    {
        talShellCommandsTest::SetUp();
        m_previousPrint = OrvelFrame::printTicket;
        OrvelFrame::printTicket = [this](wxWindow*, wxPrintout&, bool) {
            ++printed;
            return true;
        };
    }
    void TearDown() override
    {
        OrvelFrame::printTicket = m_previousPrint;
        talShellCommandsTest::TearDown();
    }
    // The files of the download folder, the folders of files read back included.
    wxArrayString downloaded(const wxString& folder) const
    {
        wxArrayString files;
        if (wxDir::Exists(folder))
            wxDir::GetAllFiles(folder, &files, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        return files;
    }
    // The page of the server's main frame posts that description.
    void postDescription(const char* label)
    {
        frame->getCurrentWebview()->RunScriptAsync("window.wx_msg.postMessage(" +
                                                   talJsStringLiteral(wxString(description(label))) + ");");
    }
    // The server's own files: tickets to print and to show, a description and
    // a table sent as downloads, a description in another language and a text
    // file that the shell fetches when a page goes to them.
    void serveOwnFiles()
    {
        server.answer("/fichiers/ticket", ticketFile("T1print.fact.txt"));
        server.answer("/fichiers/apercu", ticketFile("T2preview2.fact.txt"));
        server.answer("/fichiers/menu", {200, "application/octet-stream", description("Menu"), false,
                                         attachment("menu.xml")});
        server.answer("/fichiers/export", {200, "text/csv", "compte;solde\n", false, attachment("export.csv")});
        server.answer("/default/en/client-c.xml", {200, "text/xml", description("Sales")});
        server.answer("/fichiers/notes.txt", {200, "text/plain", "notes"});
    }

    int printed = 0;   // tickets sent to the printer

private:
    std::function<bool(wxWindow*, wxPrintout&, bool)> m_previousPrint;
};

// What the page's script adds: a frame on that address, sandboxed when asked.
wxString addFrameScript(const std::string& src, const char* sandbox = nullptr)
{
    wxString script =
        "var f = document.createElement('iframe'); f.src = " + talJsStringLiteral(wxString::FromUTF8(src)) + ";";
    if (sandbox)
        script += wxString::Format(" f.setAttribute('sandbox', '%s');", sandbox);
    return script + " document.body.appendChild(f);";
}

} // namespace

TEST_F(talHostilePageTest, KeysThatCloseTabsWorkWhileThePageHasTheFocus)
{
    startAndLoad();
    pressKey(2104);   // Ctrl+N: a second tab
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
    wxUIActionSimulator user;
    for (int keys : {int(wxMOD_CONTROL), int(wxMOD_CONTROL | wxMOD_SHIFT)}) {
        // The user clicks into the page, then presses the key: the page has the focus.
        wxWebView* view = frame->getCurrentWebview();
        ASSERT_TRUE(view);
        frame->Raise();
        user.MouseMove(view->ClientToScreen(wxPoint(view->GetSize().x / 2, view->GetSize().y / 2)));
        talRunFor(100);
        user.MouseClick();
        talRunFor(300);
        const size_t before = frame->getNotebook()->GetPageCount();
        user.Char('W', keys);
        EXPECT_TRUE(talRunUntil([&] { return frame->getNotebook()->GetPageCount() == (keys & wxMOD_SHIFT ? 0 : before - 1); }))
            << frame->getNotebook()->GetPageCount();
        if (!(keys & wxMOD_SHIFT)) {
            pressKey(2104);
            ASSERT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
        }
    }
    talRunFor(500);
    // The window goes on: a new tab opens and its page answers.
    pressKey(2104);
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
}

// Frames of another site inside the server's page: none of them can make the
// shell take a description, a ticket or a file.
TEST_F(talHostilePageTest, FramesOfAnotherSiteCannotDriveTheShell)
{
    talStandInServer other;
    const std::string pirate = description("PIRATE");
    const std::string cors = "Access-Control-Allow-Origin: *\r\n";
    other.answer("/x/client-c.xml", {200, "text/xml", pirate, false, cors});
    other.answer("/x/notes.txt", {200, "text/plain", pirate, false, cors});
    const std::string to = std::string(other.address().utf8_str());
    // Frames that go to an address the shell fetches: itself, and from a sandboxed data: frame.
    other.answer("/va", {200, "text/html", "<script>location.href='" + to + "/x/client-c.xml';</script>"});
    other.answer("/vt", {200, "text/html", "<script>location.href='" + to + "/x/notes.txt';</script>"});
    const std::string dataFrame = "data:text/html,<script>location.href='" + to + "/x/client-c.xml'</script>";
    // Frames that download.
    other.answer("/d.xml", {200, "application/octet-stream", pirate, false, attachment("d.xml")});
    other.answer("/t", ticketFile("T1preview2.fact.txt"));
    other.answer("/e.csv", {200, "text/csv", "a;b\n", false, attachment("e.csv")});
    other.answer("/f", {200, "text/html",
                        "<html><body><iframe src='/d.xml'></iframe><iframe src='/t'></iframe>"
                        "<iframe src='/e.csv'></iframe></body></html>"});
    server.answer("/cadres", {200, "text/html",
                              "<html><head><title>Cadres</title></head><body>"
                              "<iframe src='" + to + "/va'></iframe><iframe src='" + to + "/vt'></iframe>"
                              "<iframe sandbox='allow-scripts' src=\"" + dataFrame + "\"></iframe>"
                              "<iframe src='" + to + "/f'></iframe></body></html>"});
    const wxString folder = startWithDownloadFolder();
    frame->getCurrentWebview()->LoadURL(server.address() + "/cadres");
    ASSERT_TRUE(talRunUntil([&] {
        const auto paths = other.requestedPaths();
        return std::set<std::string>(paths.begin(), paths.end()).count("/e.csv") == 1;
    }));
    talRunFor(3000);
    EXPECT_EQ(ribbonPageLabel(), "Ventes");
    EXPECT_TRUE(ticketPreviews().empty());
    EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked[0];
    EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];

    // The server's own page still sends its ribbon.
    postDescription("Principal");
    EXPECT_TRUE(talRunUntil([&] { return ribbonPageLabel() == "Principal"; }));
}

// Frames of another site inside the server's page that go to the server's own
// files, by a script or a refresh of their own or by taking the page there,
// and a sandboxed frame of no site that goes there: no ticket is printed or shown, no ribbon rebuilt,
// no file saved, nothing fetched in their place.
TEST_F(talHostilePageTest, FramesOfAnotherSiteCannotUseTheServersOwnFiles)
{
    serveOwnFiles();
    talStandInServer other;
    // Goes to the address after "#" by a script or a refresh, or takes the page there.
    other.answer("/aller", {200, "text/html", "<script>location.href = location.hash.slice(1);</script>"});
    other.answer("/emmener", {200, "text/html", "<script>top.location.href = location.hash.slice(1);</script>"});
    other.answer("/rafraichir", {200, "text/html", "<script>var m = document.createElement('meta'); "
                                                   "m.httpEquiv = 'refresh'; m.content = '0;url=' + "
                                                   "location.hash.slice(1); document.head.appendChild(m);</script>"});
    server.answer("/cadres", {200, "text/html", "<html><head><title>Cadres</title></head><body></body></html>"});
    const std::string site = std::string(server.address().utf8_str());
    const std::string elsewhere = std::string(other.address().utf8_str());
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    page->LoadURL(server.address() + "/cadres");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Cadres"; }));

    struct Road {
        const char* name;
        std::function<wxString(const std::string& target)> frame;
    };
    const Road roads[] = {
        {"a frame of another site goes there", [&](const std::string& target) {
             return addFrameScript(elsewhere + "/aller#" + target);
         }},
        {"a frame of another site refreshes there", [&](const std::string& target) {
             return addFrameScript(elsewhere + "/rafraichir#" + target);
         }},
        {"a frame of another site takes the page there", [&](const std::string& target) {
             return addFrameScript(elsewhere + "/emmener#" + target);
         }},
        {"a sandboxed data: frame goes there", [&](const std::string& target) {
             return addFrameScript("data:text/html,<script>location.href = '" + target + "';</script>",
                                   "allow-scripts allow-downloads");
         }},
    };
    // The files sent as downloads reach the server; the others the shell would fetch itself.
    const std::pair<const char*, bool> files[] = {
        {"/fichiers/ticket", true}, {"/fichiers/apercu", true},          {"/fichiers/menu", true},
        {"/fichiers/export", true}, {"/default/en/client-c.xml", false}, {"/fichiers/notes.txt", false},
    };
    for (const auto& [file, downloaded] : files) {
        for (const Road& road : roads) {
            const size_t before = requests(file);
            page->RunScriptAsync(road.frame(site + file));
            if (downloaded)
                EXPECT_TRUE(talRunUntil([&] { return requests(file) > before; })) << road.name << " " << file;
            else
                talRunFor(1500);
        }
    }
    talRunFor(3000);
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(ticketPreviews().empty());
    EXPECT_EQ(ribbonPageLabel(), "Ventes");
    EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked[0];
    EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];
    EXPECT_EQ(requests("/default/en/client-c.xml") + requests("/fichiers/notes.txt"), 0u);
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error)[0];
    // The page stayed.
    EXPECT_TRUE(talRunUntil([&] { return page->GetCurrentURL() == server.address() + "/cadres"; }))
        << page->GetCurrentURL();
}

// The server's own page starts the same files by every road a page has: they
// are printed, shown, built and saved.
TEST_F(talHostilePageTest, TheServersPageStartsItsFilesByEveryRoad)
{
    serveOwnFiles();
    server.answer("/caisse", {200, "text/html",
                              "<html><head><title>Caisse</title></head><body>"
                              "<a id='lien' href='/fichiers/ticket' download>ticket</a>"
                              "<a id='fenetre' href='/fichiers/export' target='_blank'>export</a>"
                              "<form id='envoi' method='post' action='/fichiers/export'>"
                              "<input name='annee' value='2024'></form></body></html>"});
    startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    page->LoadURL(server.address() + "/caisse");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Caisse"; }));
    const wxString ticket = talTicketTestText(35, {{0, "Boutique Awa"}, {6, "43"}}, {"B\tRiz\t1\t9000\t9000"});

    struct Road {
        const char* name;
        wxString script;
        std::function<bool()> done;
        bool opensWindow = false;
    };
    const Road roads[] = {
        {"a link with download", "document.getElementById('lien').click();", [&] { return printed == 1; }},
        {"the page's address", "location.href = '/fichiers/apercu';", [&] { return !ticketPreviews().empty(); }},
        {"a form sent", "document.getElementById('envoi').submit();",
         [&] { return dialogs.asked.size() == 1 && dialogs.asked[0].Contains(L"«\u00A0export.csv\u00A0»"); }},
        {"a file the page makes", "var a = document.createElement('a'); a.download = 'T3print.fact.txt';"
                                  "a.href = URL.createObjectURL(new Blob([" + talJsStringLiteral(ticket) + "]));"
                                  "document.body.appendChild(a); a.click();",
         [&] { return printed == 2; }},
        {"a frame of the server", addFrameScript("/fichiers/export"),
         [&] { return dialogs.asked.size() == 2 && dialogs.asked[1].Contains(L"«\u00A0export (2).csv\u00A0»"); }},
        {"a link to a new window", "document.getElementById('fenetre').click();",
         [&] { return dialogs.asked.size() == 3 && dialogs.asked[2].Contains(L"«\u00A0export (3).csv\u00A0»"); }, true},
        {"the description's address", "location.assign('/default/en/client-c.xml');",
         [&] { return ribbonPageLabel() == "Sales"; }},
        {"a window of the page", "window.open('/fichiers/menu');", [&] { return ribbonPageLabel() == "Menu"; }},
    };
    for (const Road& road : roads) {
        dialogs.answers.push_back([](wxDialog*) { return wxID_NO; });
        page->RunScriptAsync(road.script);
        EXPECT_TRUE(talRunUntil(road.done)) << road.name;
        // A script the program runs is a gesture without a press of the user:
        // a window it asks for within a second of the last one would be the
        // same gesture's.
        if (road.opensWindow)
            talRunFor(1000);
    }
    EXPECT_EQ(page->GetCurrentURL(), server.address() + "/caisse");
    for (wxWindow* preview : ticketPreviews())
        preview->Destroy();
}

// A window that a frame of another site asks for on the server, by a script
// or by a link, opens nothing: the file there would come into the new tab as
// if the program had asked for it.
TEST_F(talHostilePageTest, AWindowAFrameOfAnotherSiteAsksForOnTheServerOpensNothing)
{
    serveOwnFiles();
    talStandInServer other;
    const std::string ticket = std::string(server.address().utf8_str()) + "/fichiers/ticket";
    // The whole frame takes the click; it says so to its site before it asks.
    const std::string said = "fetch('/clic', {mode: 'no-cors'});";
    other.answer("/script", {200, "text/html",
                             "<body style='margin:0'><div style='width:100vw;height:100vh' onclick=\"" + said +
                                 " window.open('" + ticket + "');\">x</div></body>"});
    other.answer("/lien", {200, "text/html", "<body style='margin:0'><a style='display:block;width:100vw;"
                                            "height:100vh' target='_blank' onclick=\"" + said + "\" href='" +
                                                ticket + "'>x</a></body>"});
    for (const char* road : {"/script", "/lien"}) {
        server.answer(std::string("/cadre") + road,
                      {200, "text/html",
                       "<html><head><title>Cadre</title></head><body style='margin:0'>"
                       "<iframe style='width:100vw;height:100vh;border:0' src='" +
                           std::string(other.address().utf8_str()) + road + "'></iframe></body></html>"});
    }
    startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    wxUIActionSimulator user;
    for (const char* road : {"/script", "/lien"}) {
        page->LoadURL(server.address() + "/cadre" + road);
        ASSERT_TRUE(talRunUntil([&] { return page->GetCurrentTitle() == "Cadre"; }));
        talRunFor(500);
        const auto clicks = [&] {
            const auto paths = other.requestedPaths();
            return std::count(paths.begin(), paths.end(), std::string("/clic"));
        };
        const auto before = clicks();
        frame->Raise();
        user.MouseMove(page->ClientToScreen(wxPoint(page->GetSize().x / 2, page->GetSize().y / 2)));
        talRunFor(200);
        user.MouseClick();
        EXPECT_TRUE(talRunUntil([&] { return clicks() > before; })) << road;
        talRunFor(2500);
        EXPECT_EQ(frame->getNotebook()->GetPageCount(), 1u) << road;
        EXPECT_EQ(requests("/fichiers/ticket"), 0u) << road;
        page->LoadURL(server.address() + "/");
        ASSERT_TRUE(talRunUntil([&] { return page->GetCurrentTitle() == "Accueil"; }));
    }
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(browsed.empty());
}

// An address whose last part ends in an encoded "../" is refused before the
// engine names a file after it (it aborts on such a name), whether a link
// downloads it or the page goes to it.
TEST_F(talHostilePageTest, AnAddressNamingNoFileIsRefusedBeforeItIsDownloaded)
{
    server.answer("/f/x..%2F", {200, "application/octet-stream", "abc", false, attachment("x")});
    server.answer("/g/..%2F", {200, "application/octet-stream", "abc"});
    server.answer("/liens", {200, "text/html",
                             "<html><head><title>Liens</title></head><body>"
                             "<a id='a' href='/f/x..%2F' download>a</a><a id='b' href='/g/..%2F' download>b</a>"
                             "</body></html>"});
    const wxString folder = startWithDownloadFolder();
    frame->getCurrentWebview()->LoadURL(server.address() + "/liens");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Liens"; }));
    for (const char* link : {"a", "b"}) {
        frame->getCurrentWebview()->RunScriptAsync(wxString::Format("document.getElementById('%s').click();", link));
        EXPECT_TRUE(talRunUntil([&] { return log().contains(L"ne nomme pas un fichier"); })) << link;
        log().clear();
    }
    frame->getCurrentWebview()->LoadURL(server.address() + "/g/..%2F");
    EXPECT_TRUE(talRunUntil([&] { return log().has(L"Adresse refusée : " + server.address() +
                                                   L"/g/..%2F ne nomme pas un fichier.", wxLOG_Error); }));
    talRunFor(1000);
    EXPECT_EQ(requests("/f/x..%2F") + requests("/g/..%2F"), 0u);
    EXPECT_TRUE(downloaded(folder).empty());
    // The window goes on.
    pressKey(2104);
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
}

TEST_F(talHostilePageTest, ALabelOfFiftyThousandCharactersShowsAtOnceCut)
{
    std::string label;
    while (label.size() < 50000)
        label += "Encaissement ";
    server.answer("/default/fr/client-c.xml",
                  {200, "text/xml",
                   "<client><main><ui><page ui='x' label='" + label + "' img='new'><panel label='" + label +
                       "'><button label='" + label + "' img='print' sid='/page2'/><button label='Court' img='new' "
                       "sid='/court'/></panel></page></ui></main></client>"});
    std::vector<std::pair<wxString, wxRect>> drawn;
    wxRibbonMetroArtProvider::labelDrawnHook = [&](wxWindow*, const wxString& text, const wxRect& button,
                                                   const wxRect&) { drawn.emplace_back(text, button); };
    const wxStopWatch took;
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame->getRibbon());
    frame->getRibbon()->Refresh();
    talRunUntil([&] { return drawn.size() >= 2; }, 10000);
    wxRibbonMetroArtProvider::labelDrawnHook = nullptr;
    EXPECT_LT(took.Time(), 5000);
    ASSERT_GE(drawn.size(), 2u);
    const wxString shown = drawn[0].first;
    EXPECT_LT(shown.length(), 200u);
    EXPECT_TRUE(shown.StartsWith("Encaissement Encaissement")) << shown;
    EXPECT_LT(drawn[0].second.width, 1000);
    wxRibbonButtonBar* bar = talFindChild<wxRibbonButtonBar>(frame->getRibbon());
    ASSERT_TRUE(bar);
    EXPECT_LT(talSIdLookup(frame->getLabelMap(), bar->GetItemId(bar->GetItem(0))).length(), 200u);
    EXPECT_LT(frame->getRibbon()->GetPage(0)->GetLabel().length(), 200u);
}

// A page that sends a broken description every 30 ms: the user reads the
// error once, in one box at a time, and the window goes on.
TEST_F(talHostilePageTest, AnErrorSentAgainAndAgainIsToldOnceWithoutNestedBoxes)
{
    server.answer("/flot", {200, "text/html",
                            "<html><head><title>Flot</title><script>var n = 0;"
                            "var t = setInterval(function () { window.wx_msg.postMessage('<client><main>' + n++); "
                            "if (n == 100) { clearInterval(t); document.title = 'fin'; } }, 30);"
                            "</script></head><body>x</body></html>"});
    // The toolkit's own log window in place of the test's, as the program runs.
    wxLog* previous = wxLog::SetActiveTarget(new wxLogGui);
    startAndLoad();
    int open = 0, deepest = 0, shown = 0;
    class Hook : public wxModalDialogHook {
    public:
        std::function<void()> onEnter;
        std::function<void()> onExit;
        int Enter(wxDialog*) override
        {
            onEnter();
            return wxID_NONE;
        }
        void Exit(wxDialog*) override { onExit(); }
    } hook;
    hook.onEnter = [&] {
        ++shown;
        deepest = std::max(deepest, ++open);
    };
    hook.onExit = [&] { --open; };
    // The hook of the fixture answers: each box stays a while, as a user reads it.
    for (int i = 0; i < 200; ++i)
        dialogs.answers.push_back([](wxDialog*) {
            talRunFor(400);
            return wxID_OK;
        });
    hook.Register();
    frame->getCurrentWebview()->LoadURL(server.address() + "/flot");
    const bool ended = talRunUntil([&] { return tabText() == "fin"; }, 30000);
    talRunFor(1500);
    hook.Unregister();
    delete wxLog::SetActiveTarget(previous);
    ASSERT_TRUE(ended);
    EXPECT_EQ(deepest, 1);
    EXPECT_LE(shown, 2) << (dialogs.asked.empty() ? wxString() : dialogs.asked[0] + " | " + dialogs.asked.back());
    EXPECT_GE(shown, 1);
    // The window answers its page again.
    frame->getCurrentWebview()->LoadURL(server.address() + "/");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
    postDescription("Suivante");
    EXPECT_TRUE(talRunUntil([&] { return ribbonPageLabel() == "Suivante"; }));
}

// A logo that never answers: the wait window shows, the user gives up, the
// ticket shows without it, and the window kept answering meanwhile.
TEST_F(talHostilePageTest, ASilentLogoDoesNotFreezeTheWindow)
{
    server.answer("/logos/muet.png", {200, "image/png", "", true});
    server.answer("/ticket", ticketFile("T5preview2.fact.txt", "logos/muet.png"));
    startWithDownloadFolder();
    const talWaitWindowWatch watch;
    const wxStopWatch took;
    frame->getCurrentWebview()->LoadURL(server.address() + "/ticket");
    ASSERT_TRUE(talRunUntil([&] { return !ticketPreviews().empty(); }, 30000));
    EXPECT_LT(took.Time(), 5000);
    // The watch ran while the logo was fetched: the window went on handling events.
    EXPECT_TRUE(watch.cancelled);
    for (wxWindow* preview : ticketPreviews())
        preview->Destroy();
}

// Many tickets to preview: one preview window, showing the last.
TEST_F(talHostilePageTest, ManyTicketsShowInOnePreviewWindow)
{
    std::string frames;
    for (int i = 0; i < 20; ++i) {
        const std::string path = "/t" + std::to_string(i);
        server.answer(path, ticketFile("T" + std::to_string(i) + "preview2.fact.txt"));
        frames += "<iframe src='" + path + "'></iframe>";
    }
    server.answer("/tickets", {200, "text/html", "<html><head><title>T</title></head><body>" + frames + "</body></html>"});
    startWithDownloadFolder();
    frame->getCurrentWebview()->LoadURL(server.address() + "/tickets");
    ASSERT_TRUE(talRunUntil([&] { return requests("/t19") == 1 && !ticketPreviews().empty(); }, 30000));
    talRunFor(3000);
    EXPECT_EQ(ticketPreviews().size(), 1u);
    for (wxWindow* preview : ticketPreviews())
        preview->Destroy();
}

// Twenty messages of 50 MB are refused by their length: the program does not
// copy them, and says so.
TEST_F(talHostilePageTest, HugeMessagesAreRefusedWithoutBeingCopied)
{
    startAndLoad();
    const talAllocatedBytes allocated;
    frame->getCurrentWebview()->RunScriptAsync("var big = 'x'.repeat(50 * 1024 * 1024);"
                                               "for (var i = 0; i < 20; i++) window.wx_msg.postMessage(big);"
                                               "document.title = 'fin';");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "fin"; }, 60000));
    ASSERT_TRUE(talRunUntil([&] { return log().contains(L"dépasse 1024 Ko"); }, 60000));
    talRunFor(1000);
    // A copy of one of them would be 50 MB as text, and 200 MB as the toolkit's.
    if (allocated.available()) {
        EXPECT_LT(allocated.bytes(), 64u * 1024 * 1024);
    }
    postDescription("Suivante");
    EXPECT_TRUE(talRunUntil([&] { return ribbonPageLabel() == "Suivante"; }));
}

TEST_F(talHostilePageTest, OneClickOpensOneWindowHoweverOftenThePageAsks)
{
    server.answer("/fenetres", {200, "text/html",
                                "<html><head><title>Fenetres</title></head><body style='margin:0'>"
                                "<div style='width:100vw;height:100vh' onclick=\"for (var i = 0; i < 50; i++) "
                                "{ window.open('https://example.org/p' + i); window.open('/pdf' + i); }\">x</div>"
                                "</body></html>"});
    startAndLoad();
    wxWebView* view = frame->getCurrentWebview();
    view->LoadURL(server.address() + "/fenetres");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Fenetres"; }));
    talRunFor(500);
    wxUIActionSimulator user;
    user.MouseMove(view->ClientToScreen(wxPoint(view->GetSize().x / 2, view->GetSize().y / 2)));
    talRunFor(200);
    user.MouseClick();
    EXPECT_TRUE(talRunUntil([&] { return browsed.size() + frame->getNotebook()->GetPageCount() > 1; }));
    talRunFor(2500);
    EXPECT_EQ(browsed.size() + frame->getNotebook()->GetPageCount() - 1, 1u) << browsed.size();
}

// A small file that is slow to come shows its progress after a moment, not
// once its first bytes arrive; it is saved in the downloads folder named
// after the program, whatever name the server's description gives it.
TEST_F(talHostilePageTest, ASlowDownloadShowsItsProgressAtOnceInTheProgramsFolder)
{
    talStandInServer::Answer slow(200, "text/csv", std::string(3000, 'a') + "\n", false, attachment("lent.csv"));
    slow.bodyDelayMs = 6000;
    server.answer("/lent.csv", slow);
    server.answer("/default/fr/client-c.xml",
                  {200, "text/xml", "<client><main><ui app='bin'><page ui='x' label='Ventes' img='new'>"
                                    "<panel label='Caisse'><button label='Tickets' img='print' sid='/page2'/>"
                                    "<button label='Clients' img='open' sid='/c'/></panel></page></ui></main></client>"});
    startAndLoad();
    EXPECT_EQ(wxFileName(frame->getDownloadFolder()).GetFullName(), "TALLIRO");
    frame->setDownloadFolder(tempDir() + "/telechargements");
    const wxStopWatch took;
    frame->getCurrentWebview()->LoadURL(server.address() + "/lent.csv");
    bool shown = false;
    ASSERT_TRUE(talRunUntil([&] {
        for (wxWindow* window : wxTopLevelWindows)
            shown = shown || (window->GetLabel() == wxString::FromUTF8("Téléchargement") && window->IsShown());
        return shown;
    }));
    EXPECT_LT(took.Time(), 3000);
    dialogs.answers.push_back([](wxDialog*) { return wxID_NO; });
    EXPECT_TRUE(talRunUntil([&] { return !dialogs.asked.empty(); }));
}
