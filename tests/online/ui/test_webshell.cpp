// The web shell against the stand-in server: the online start, the ribbon of
// the served description, tabs, windows opened by pages, colour changes.
#include <set>

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "online/talServer.h"
#include "online/ui/talHttpWait.h"
#include "online/ui/talSetServer.h"
#include "talScreenCapture.h"
#include "talStderrCapture.h"
#include "talWebShellFixture.h"

namespace {

const char kDescription[] =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<client><main><ui app='Caisse Pro'>"
    "<page ui='x' label='Ventes' img='new'>"
    "  <panel label='Caisse' s_id='#caisse' img='new'>"
    "    <button label='Tickets' img='print' sid='/page2'/>"
    "    <dropButton label='Rapports' img='open' sid='/rapports'><button label='Jour' img='i' sid='/jour'/></dropButton>"
    "  </panel>"
    "  <panel label='Stock' img='../../secret'><button label='Inventaire' img='x/../../y' url='/stock'/>"
    "    <button label='Outils' img='save' sid='CALC'/></panel>"
    "</page>"
    "<page ui='x' label='Compta' img='save'>"
    "  <panel label='Journaux'><button label='Saisie' img='new' sid='/saisie'/>"
    "    <button label='Balance' img='new' sid='/balance'/></panel>"
    "</page>"
    "</ui></main></client>";

const char kStartPage[] =
    "<html><head><title>Accueil</title></head><body><h1>Caisse</h1></body></html>";

const char kTitledWithAddress[] =
    "<html><head><title>http://127.0.0.1/page</title></head><body>x</body></html>";

// A page of the one-page PDF kind the server sends for invoices.
const char kPdf[] =
    "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
    "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";

std::vector<wxString> tabTexts(wxNotebook* notebook)
{
    std::vector<wxString> texts;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        texts.push_back(notebook->GetPageText(i));
    return texts;
}

class talWebShellWindowTest : public talWebShellTest {
protected:
    void SetUp() override
    {
        talWebShellTest::SetUp();
        server.answer("/default/fr/client-c.xml", {200, "text/xml", kDescription});
        server.answer("/", {200, "text/html; charset=utf-8", kStartPage});
        server.answer("/facture.pdf", {200, "application/pdf", kPdf});
        server.answer("/titled", {200, "text/html", kTitledWithAddress});
    }
};

} // namespace

TEST_F(talWebShellWindowTest, TheOnlineStartOpensTheServersStartPageUnderTheServedRibbon)
{
    ASSERT_TRUE(start("  " + server.address() + " "));
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "TALLIRO");
    // The description named the application.
    EXPECT_EQ(talAppName, "Caisse Pro");

    wxRibbonBar* ribbon = frame->getRibbon();
    ASSERT_TRUE(ribbon);
    ASSERT_EQ(ribbon->GetPageCount(), 2u);
    EXPECT_EQ(ribbon->GetPage(0)->GetLabel(), "Ventes");
    EXPECT_EQ(ribbon->GetPage(1)->GetLabel(), "Compta");
    // Panel, buttons, drop-down button (its child took 20004 without showing).
    EXPECT_EQ(ribbonIds(ribbon), (std::vector<int>{20001, 20002, 20003, 20005, 20006, 20007, 20008, 20009, 20010}));
    EXPECT_EQ(frame->getCommandMap().at(20002), "/page2");
    EXPECT_EQ(frame->getCommandMap().at(20004), "/jour");
    EXPECT_EQ(frame->getCommandMap().at(20006), "/stock");
    EXPECT_EQ(frame->getLabelMap().at(20002), "Tickets");
    EXPECT_EQ(frame->getCommandMap().count(20005), 0u);   // a panel without command
    EXPECT_EQ(frame->getCurrentUIText(), wxString::FromUTF8(kDescription));
    // The ribbon is the window's only bar: no menu bar shows.
    EXPECT_EQ(frame->GetMenuBar(), nullptr);

    // One tab on the server's start page, titled by the page.
    wxNotebook* notebook = frame->getNotebook();
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    wxWebView* view = frame->getCurrentWebview();
    ASSERT_TRUE(view);
    EXPECT_EQ(talServerAddress, server.address());
    EXPECT_TRUE(talRunUntil([&] { return notebook->GetPageText(0) == "Accueil"; })) << notebook->GetPageText(0);
    EXPECT_EQ(view->GetCurrentURL(), server.address() + "/");
    wxString agent;
    EXPECT_TRUE(view->RunScript("navigator.userAgent", &agent));
    EXPECT_EQ(agent, talUserAgent);
    wxString bridge;
    EXPECT_TRUE(view->RunScript("typeof window.wx_msg", &bridge));
    EXPECT_EQ(bridge, "object");
    std::vector<std::string> paths = server.requestedPaths();
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 2),
              (std::vector<std::string>{"/default/fr/client-c.xml", "/"}));

    // As the user sees it: the ribbon drawn in its colours, once the screen shows it.
    frame->SetSize(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    wxImage image;
    std::set<unsigned long> colours;
    const auto drawn = [&] {
        image = talCaptureScreen();
        colours.clear();
        if (!image.IsOk())
            return false;
        const wxPoint at = ribbon->GetScreenPosition();
        for (int y = at.y; y < at.y + ribbon->GetSize().y && y < image.GetHeight(); y += 2)
            for (int x = at.x; x < at.x + 600 && x < image.GetWidth(); x += 2)
                colours.insert((image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y));
        return colours.size() > 10;
    };
    EXPECT_TRUE(talRunUntil(drawn)) << colours.size();
    ASSERT_TRUE(image.IsOk());
    const wxString file = talScreenshotPath("web-shell.png");
    ASSERT_TRUE(image.SaveFile(file, wxBITMAP_TYPE_PNG));
}

// Windows that the user's clicks open, one click after the other: each is a
// gesture of its own, however soon it comes after the last one's window.
TEST_F(talWebShellWindowTest, APagesWindowOnTheServerOpensAsATabOtherSitesGoToTheBrowser)
{
    const wxString otherPort = wxString::Format("http://127.0.0.1:%d/x", talStandInServer::closedPort());
    // Three buttons, one above the other; the page tells the server once the mouse is over it.
    std::string buttons;
    for (const wxString& address : {wxString("https://example.org/aide"), otherPort, wxString("/facture.pdf")})
        buttons += "<div style='height:33vh' onclick=\"window.open('" + std::string(address.utf8_str()) +
                   "');\">x</div>";
    server.answer("/fenetres", {200, "text/html",
                                "<html><head><title>Fenetres</title></head><body style='margin:0' "
                                "onmousemove=\"if (!window.vu) { window.vu = 1; fetch('/survol'); }\">" +
                                    buttons + "</body></html>"});
    ASSERT_TRUE(start());
    wxNotebook* notebook = frame->getNotebook();
    wxWebView* first = frame->getCurrentWebview();
    first->LoadURL(server.address() + "/fenetres");
    ASSERT_TRUE(talRunUntil([&] { return notebook->GetPageText(0) == "Fenetres"; }));
    const auto requested = [&](const std::string& path) {
        const auto paths = server.requestedPaths();
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    };
    wxUIActionSimulator user;
    const auto pointAt = [&](int button) {
        user.MouseMove(first->ClientToScreen(wxPoint(first->GetSize().x / 2, first->GetSize().y * (2 * button + 1) / 6)));
    };
    frame->Raise();
    pointAt(0);
    ASSERT_TRUE(talRunUntil([&] { return requested("/survol"); }));

    // Another site: the desktop's browser, no tab.
    user.MouseClick();
    EXPECT_TRUE(talRunUntil([&] { return !browsed.empty(); }));
    EXPECT_EQ(browsed, std::vector<wxString>{"https://example.org/aide"});
    // An address on the server's host but another port is another site.
    pointAt(1);
    user.MouseClick();
    EXPECT_TRUE(talRunUntil([&] { return browsed.size() == 2; }));
    EXPECT_EQ(browsed, (std::vector<wxString>{"https://example.org/aide", otherPort}));
    // The server's: a tab, selected, titled as a preview for a PDF.
    pointAt(2);
    user.MouseClick();
    ASSERT_TRUE(waitForTabs(2)) << tabTexts(notebook).size();
    EXPECT_EQ(notebook->GetSelection(), 1);
    EXPECT_EQ(notebook->GetPageText(1), L"Aperçu avant impression");
    EXPECT_EQ(frame->getCurrentWebview()->GetCurrentURL(), server.address() + "/facture.pdf");
    EXPECT_TRUE(talRunUntil([&] { return requested("/facture.pdf"); }));
    EXPECT_EQ(browsed.size(), 2u);
}

// The toolkit has nothing to complain of while the shell starts and its tabs
// change titles (a page once sized as the whole tab area made it complain at
// every layout).
TEST_F(talWebShellWindowTest, TabTitlesTabsClosedWithTheirViews)
{
    talStderrCapture errors(tempDir() + "/stderr.txt");
    ASSERT_TRUE(start());
    wxNotebook* notebook = frame->getNotebook();
    ASSERT_TRUE(talRunUntil([&] { return notebook->GetPageText(0) == "Accueil"; }));

    // A title that is an address shows the application's name.
    wxWebView* titled = frame->addTab("/titled", "Page", true);
    ASSERT_TRUE(titled);
    EXPECT_EQ(notebook->GetPageText(1), "Page");
    EXPECT_EQ(frame->getCurrentWebview(), titled);
    EXPECT_TRUE(talRunUntil([&] { return titled->GetCurrentTitle() == "http://127.0.0.1/page"; }));
    talRunFor(100);
    EXPECT_EQ(notebook->GetPageText(1), talAppName);
    const wxString complaints = errors.text();
    EXPECT_FALSE(complaints.Contains("Gtk-CRITICAL")) << complaints;

    // Closing a tab destroys its view, once the call that asked has returned.
    wxWeakRef<wxWebView> gone(titled);
    frame->closeCurrentTab();
    EXPECT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_TRUE(talRunUntil([&] { return notebook->GetPageCount() == 1u; }));
    EXPECT_FALSE(gone.get());
    // All the tabs open when asked go; one opened meanwhile stays.
    frame->addTab(wxString(), wxString(), true);
    EXPECT_EQ(notebook->GetPageCount(), 2u);
    frame->closeAllTabs();
    wxWebView* opened = frame->addTab(wxString(), wxString(), true);
    EXPECT_TRUE(talRunUntil([&] { return notebook->GetPageCount() == 1u; }));
    EXPECT_EQ(frame->getCurrentWebview(), opened);
    frame->closeAllTabs();
    EXPECT_TRUE(talRunUntil([&] { return notebook->GetPageCount() == 0u; }));
    EXPECT_EQ(frame->getCurrentWebview(), nullptr);
    frame->closeCurrentTab();   // nothing to close
    EXPECT_FALSE(frame->closeTab(nullptr));
}

TEST_F(talWebShellWindowTest, AColourChangeRebuildsTheRibbonWithTheSameIds)
{
    ASSERT_TRUE(start());
    wxRibbonBar* before = frame->getRibbon();
    ASSERT_TRUE(before);
    const std::vector<int> firstIds = ribbonIds(before);
    ASSERT_FALSE(firstIds.empty());

    wxSysColourChangedEvent change;
    change.SetEventObject(frame);
    wxWeakRef<wxRibbonBar> gone(before);
    frame->ProcessWindowEvent(change);
    ASSERT_TRUE(talRunUntil([&] { return !gone && frame->getRibbon(); }));

    wxRibbonBar* after = frame->getRibbon();
    ASSERT_TRUE(after);
    const std::vector<int> secondIds = ribbonIds(after);
    // The ids of the ribbon that went serve the new one.
    EXPECT_EQ(secondIds, firstIds);
    EXPECT_EQ(talNextButtonId, 20010);
    EXPECT_EQ(frame->getCommandMap().at(20002), "/page2");
    EXPECT_EQ(frame->getLabelMap().at(20002), "Tickets");
    EXPECT_EQ(frame->GetSizer()->GetItem(size_t(0))->GetWindow(), after);
    EXPECT_EQ(frame->GetSizer()->GetItemCount(), 2u);
}

TEST_F(talWebShellWindowTest, WithoutAUsableDescriptionTheShellOpensWithoutRibbon)
{
    // The start received another status: the catalogue stays, no description text.
    talConfigDoc.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "catalogue"));
    talDefaultMenuData.clear();
    frame = new OrvelFrame(nullptr, "TALLIRO");
    EXPECT_EQ(frame->getRibbon(), nullptr);
    EXPECT_TRUE(log().has("E4558 Noeud invailde", wxLOG_Error));

    // A description without `main` > `ui` builds nothing either.
    log().clear();
    EXPECT_FALSE(frame->setupUI(wxString("<client><main/></client>")));
    EXPECT_TRUE(log().has("Erreur 5223:  Impossible de charger l'interface de l'application.", wxLOG_Error));
    EXPECT_TRUE(frame->getCurrentUIText().empty());

    // The tab area follows the window all the same.
    frame->Show();
    frame->SetSize(800, 500);
    talRunFor(100);
    const wxSize small = frame->getNotebook()->GetSize();
    frame->SetSize(1000, 700);
    talRunUntil([&] { return frame->getNotebook()->GetSize() != small; });
    EXPECT_GT(frame->getNotebook()->GetSize().x, small.x);

    // Nothing loaded at all.
    frame->Destroy();
    talConfigDoc = wxXmlDocument();
    log().clear();
    frame = new OrvelFrame(nullptr, "TALLIRO");
    EXPECT_TRUE(log().has("Fichier de configuration invalide.", wxLOG_Message));
    EXPECT_EQ(frame->getRibbon(), nullptr);

    // A description that is not XML leaves the ribbon as it was.
    ASSERT_TRUE(frame->setupUI(wxString::FromUTF8(kDescription)));
    wxRibbonBar* ribbon = frame->getRibbon();
    EXPECT_FALSE(frame->setupUI(wxString("<html>maintenance")));
    EXPECT_EQ(frame->getRibbon(), ribbon);
    EXPECT_EQ(ribbon->GetPageCount(), 2u);
    EXPECT_EQ(frame->getCurrentUIText(), wxString::FromUTF8(kDescription));
}

TEST_F(talWebShellWindowTest, AtStartAServerThatPlaysFoulIsToldAndTheUserMayGiveUp)
{
    const talHttpFetcher waiting = talWaitingFetcher(nullptr, talServerWaitMessage(server.address()));

    // No answer: a wait the user gives up, the window of the program drawing on.
    server.answer("/default/fr/client-c.xml", {200, "text/xml", "", true});
    {
        talWaitWindowWatch watch;
        EXPECT_EQ(talFetchClientDescriptionAtStart(waiting), talOnlineStart::Failed);
        EXPECT_TRUE(watch.cancelled);
        EXPECT_TRUE(log().has(talXTranslate("We could not join to the host."), wxLOG_Message));
    }

    // A description too deep to read is refused, with why.
    log().clear();
    server.answer("/default/fr/client-c.xml", {200, "text/xml", talDeepXml(140000)});
    EXPECT_EQ(talFetchClientDescriptionAtStart(waiting), talOnlineStart::NotXml);
    EXPECT_TRUE(log().contains(L"Le document est imbriqué sur plus de 1000 niveaux"));

    // A description of too many buttons makes no ribbon: refused, saying why (the start then asks again).
    std::string buttons;
    for (int i = 0; i < 2000; ++i)
        buttons += "<button label='b' img='new' sid='/b'/>";
    server.answer("/default/fr/client-c.xml",
                  {200, "text/xml", "<client><main><ui><page ui='x' label='A' img='new'><panel label='P'>" + buttons +
                                        "</panel></page></ui></main></client>"});
    log().clear();
    EXPECT_EQ(talFetchClientDescriptionAtStart(waiting), talOnlineStart::NotXml);
    EXPECT_TRUE(log().contains(L"La description de l'interface compte plus de 2000 pages, panneaux et boutons"));
}
