// The web shell against pages that misbehave: keys that close the tab the page
// is in, frames of other sites that try to drive the shell, labels and
// messages far larger than anything shown, errors sent again and again, a
// logo that never comes.
#include <webkit2/webkit2.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/print.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "core/talGlobals.h"
#include "online/talClientXml.h"
#include "online/talShellCommands.h"
#include "online/talShellHooks.h"
#include "online/ui/talEngineSession.h"
#include "online/ui/talShellDownloads.h"
#include "ribbon/ui/wxRibbonMetroArtProvider.h"
#include "talAllocatedBytes.h"
#include "talLongestFreeze.h"
#include "talShellCommandsFixture.h"
#include "talPageProcessEnds.h"
#include "talPrintToFile.h"
#include "talTicketPrints.h"
#include "talTicketText.h"

namespace {

// A ticket sent as a download of that name ("...preview2.fact.txt" to show,
// "...print.fact.txt" to print).
talStandInServer::Answer ticketFile(const std::string& name, const char* logo = "")
{
    const wxString text = talTicketTestText(35, {{0, "Boutique Awa"}, {6, "42"}, {28, logo}, {29, "40"}},
                                            {"B\tRiz\t1\t9000\t9000"});
    return {200, "application/octet-stream", std::string(text.utf8_str()), false, attachment(name)};
}

// The user presses Entrée on a message box: its default button.
int pressEnter(wxDialog* dialog)
{
    auto* message = dynamic_cast<wxMessageDialog*>(dialog);
    if (!message)
        return wxID_OK;
    const long style = message->GetMessageDialogStyle();
    if (style & wxYES_NO)
        return style & wxNO_DEFAULT ? wxID_NO : wxID_YES;
    return wxID_OK;
}

// A script that gives the page that title once it is drawn on the screen: a
// test waits for the title before it clicks the page.
std::string titledWhenDrawn(const char* title)
{
    return std::string("<script>requestAnimationFrame(function () { requestAnimationFrame(function () { "
                       "document.title = '") + title + "'; }); });</script>";
}

// The user clicks in the middle of the page's width, in the middle of its
// height or a fifth down.
void clickPage(OrvelFrame* frame, wxWebView* page, int heightPart = 2)
{
    wxUIActionSimulator user;
    frame->Raise();
    user.MouseMove(page->ClientToScreen(wxPoint(page->GetSize().x / 2, page->GetSize().y / heightPart)));
    talRunFor(200);
    user.MouseClick();
}

// How much longer than an eighth of the refusals, measured in the same run,
// the window's longest piece of work under the whole of them may last: a
// bound only a runaway passes (a refusal laid out whole, a search over every
// refusal at each one). What a hostile page makes the window do is cut to an
// ordinary size before the window's thread sees it, or grows with its size
// and no faster (eight times the refusals, about eight times the work: from
// one to fourteen times in the runs measured, quiet or busy); processor
// time is not the same work under load, so the bound is far from it, and the
// times are printed.
constexpr double kWorkAtMostTimesAnEighth = 100;

// The bytes the calling thread has read from files and pipes so far: what
// tells that a file was read on the window's thread, whatever the load.
long long threadReadBytes()
{
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// The program's record of what it did not do (an address ignored, a window
// not opened) kept while it lives: what a test waits for before it checks
// that nothing happened.
class talVerboseLog {
public:
    talVerboseLog() : m_previous(wxLog::GetVerbose()) { wxLog::SetVerbose(true); }
    ~talVerboseLog() { wxLog::SetVerbose(m_previous); }

private:
    bool m_previous;
};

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
    // The page of the server's main frame posts that description, then takes
    // the title `after` when one is given: the window hears of the title
    // after the message, so a test that sees the title knows it has come.
    void postDescription(const char* label, const char* after = nullptr)
    {
        wxString script = "window.wx_msg.postMessage(" + talJsStringLiteral(wxString(description(label))) + ");";
        if (after)
            script += " document.title = " + talJsStringLiteral(wxString(after)) + ";";
        frame->getCurrentWebview()->RunScriptAsync(script);
    }
    // The server's own files: tickets to print and to show, a description and
    // a table sent as downloads, a description in another language and a text
    // file that the shell fetches when a page goes to them.
    void serveOwnFiles()
    {
        server.answer("/fichiers/ticket", ticketFile("T1print.fact.txt"));
        server.answer("/fichiers/apercu", ticketFile("T2preview2.fact.txt"));
        server.answer("/fichiers/menu", {200, "application/octet-stream", description("Menu"), false,
                                         attachment("client-c.xml")});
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

void endPageProcess(wxWebView* page)
{
    webkit_web_view_terminate_web_process(static_cast<WebKitWebView*>(page->GetNativeBackend()));
}

// A page that posts the text of a script expression (of its counter `n`)
// `count` times, every `everyMs`, then titles itself "fin".
std::string postingAgainPage(const std::string& text, int count, int everyMs)
{
    return "<html><head><title>Flot</title><script>var n = 0; var t = setInterval(function () { "
           "window.wx_msg.postMessage(" + text + "); n++; if (n == " + std::to_string(count) +
           ") { clearInterval(t); document.title = 'fin'; } }, " + std::to_string(everyMs) +
           ");</script></head><body>x</body></html>";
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
        ASSERT_TRUE(clickIntoPage(view));
        const size_t before = frame->getNotebook()->GetPageCount();
        user.Char('W', keys);
        EXPECT_TRUE(talRunUntil([&] { return frame->getNotebook()->GetPageCount() == (keys & wxMOD_SHIFT ? 0 : before - 1); }))
            << frame->getNotebook()->GetPageCount();
        if (!(keys & wxMOD_SHIFT)) {
            pressKey(2104);
            ASSERT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
        }
    }
    // What the window does of the keys; a check that waits follows, which
    // no length of this wait can make pass or fail.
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
    const talVerboseLog verbose;
    const wxString folder = startWithDownloadFolder();
    frame->getCurrentWebview()->LoadURL(server.address() + "/cadres");
    // The program has turned each of them away, and said so.
    const auto said = [&](const wxString& fragment) {
        const auto texts = log().texts();
        return static_cast<size_t>(
            std::count_if(texts.begin(), texts.end(), [&](const wxString& text) { return text.Contains(fragment); }));
    };
    const wxString ignored = L"Adresse ignorée : " + other.address();
    EXPECT_TRUE(talRunUntil([&] {
        return said(ignored + "/x/client-c.xml n'est pas sur le serveur") >= 2 &&
               said(ignored + "/x/notes.txt n'est pas sur le serveur") >= 1 &&
               said(talSaid("d.xml") + L"\u00A0» refusé") >= 1 &&
               said(talSaid("T1preview2.fact.txt") + L"\u00A0» refusé") >= 1 &&
               said(talSaid("e.csv") + L"\u00A0» refusé") >= 1;
    })) << log().texts().size();
    talRunFor(100);   // what the window does of them
    EXPECT_EQ(ribbonPageLabel(), "Ventes");
    EXPECT_TRUE(talTicketPreviews().empty());
    EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked[0];
    EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];

    // The server's own page still sends its ribbon.
    postDescription("Principal");
    EXPECT_TRUE(talRunUntil([&] { return ribbonPageLabel() == "Principal"; }));
}

// Frames of another site inside the server's page that go to the server's own
// files, by a script or a refresh of their own or by taking the page there,
// and a sandboxed frame of no site that goes there: each reaches the file's
// address and is turned away there, said with that address; no ticket is
// printed or shown, no ribbon rebuilt, no file saved, nothing fetched in
// their place.
TEST_F(talHostilePageTest, FramesOfAnotherSiteCannotUseTheServersOwnFiles)
{
    serveOwnFiles();
    talStandInServer other;
    // Goes to the address its own address gives after "#vers=" by a script or
    // a refresh, or takes the page there. Its own address ends with another
    // parameter: an address of another site that ends like a file the shell
    // fetches itself (".txt", "client-c.xml") is ignored before its frame
    // runs anything.
    const std::string target = "new URLSearchParams(location.hash.slice(1)).get('vers')";
    other.answer("/aller", {200, "text/html", "<script>location.href = " + target + ";</script>"});
    other.answer("/emmener", {200, "text/html", "<script>top.location.href = " + target + ";</script>"});
    other.answer("/rafraichir", {200, "text/html", "<script>var m = document.createElement('meta'); "
                                                   "m.httpEquiv = 'refresh'; m.content = '0;url=' + " + target +
                                                   "; document.head.appendChild(m);</script>"});
    server.answer("/cadres", {200, "text/html", "<html><head><title>Cadres</title></head><body></body></html>"});
    const std::string site = std::string(server.address().utf8_str());
    const std::string elsewhere = std::string(other.address().utf8_str());
    const talVerboseLog verbose;
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    page->LoadURL(server.address() + "/cadres");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Cadres"; }));

    struct Road {
        const char* name;
        std::function<wxString(const std::string& target)> frame;
    };
    const auto frameOfElsewhere = [&](const char* path, const std::string& to) {
        return addFrameScript(elsewhere + path + "#vers=" + to + "&cadre=1");
    };
    const Road roads[] = {
        {"a frame of another site goes there", [&](const std::string& to) { return frameOfElsewhere("/aller", to); }},
        {"a frame of another site refreshes there",
         [&](const std::string& to) { return frameOfElsewhere("/rafraichir", to); }},
        {"a frame of another site takes the page there",
         [&](const std::string& to) { return frameOfElsewhere("/emmener", to); }},
        {"a sandboxed data: frame goes there", [&](const std::string& to) {
             return addFrameScript("data:text/html,<script>location.href = '" + to + "';</script>",
                                   "allow-scripts allow-downloads");
         }},
    };
    // The files sent as downloads reach the server; the others the shell would fetch itself.
    const std::pair<const char*, bool> files[] = {
        {"/fichiers/ticket", true}, {"/fichiers/apercu", true},          {"/fichiers/menu", true},
        {"/fichiers/export", true}, {"/default/en/client-c.xml", false}, {"/fichiers/notes.txt", false},
    };
    // What the program says when it turns away the file's own address: the
    // download refused, or the address ignored.
    const auto refusal = [&](const std::string& file, bool download) {
        const wxString address = wxString::FromUTF8(site + file);
        if (download)
            return L"Téléchargement de «\u00A0" + talSaid(wxString::FromUTF8(file).AfterLast('/')) +
                   L"\u00A0» refusé : le fichier " + talSaid(address) + L" n'est pas demandé par une page du serveur.";
        return L"Adresse ignorée : " + address + L" n'est pas demandée par une page du serveur.";
    };
    const auto said = [&](const wxString& text) {
        const auto texts = log().texts();
        return std::count(texts.begin(), texts.end(), text);
    };
    for (const auto& [file, downloaded] : files) {
        const wxString refused = refusal(file, downloaded);
        for (const Road& road : roads) {
            const size_t before = requests(file);
            const auto saidBefore = said(refused);
            page->RunScriptAsync(road.frame(site + file));
            if (downloaded) {
                EXPECT_TRUE(talRunUntil([&] { return requests(file) > before; })) << road.name << " " << file;
            }
            // Gone to the file's address, turned away there, and said.
            EXPECT_TRUE(talRunUntil([&] { return said(refused) > saidBefore; })) << road.name << " " << file;
        }
    }
    talRunFor(100);   // what the window does of the last
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(talTicketPreviews().empty());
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
        {"the page's address", "location.href = '/fichiers/apercu';", [&] { return !talTicketPreviews().empty(); }},
        {"a form sent", "document.getElementById('envoi').submit();",
         [&] { return dialogs.asked.size() == 1 && dialogs.asked[0].Contains(L"«\u00A0\u2068export.csv\u2069\u00A0»"); }},
        {"a file the page makes", "var a = document.createElement('a'); a.download = 'T3print.fact.txt';"
                                  "a.href = URL.createObjectURL(new Blob([" + talJsStringLiteral(ticket) + "]));"
                                  "document.body.appendChild(a); a.click();",
         [&] { return printed == 2; }},
        {"a frame of the server", addFrameScript("/fichiers/export"),
         [&] { return dialogs.asked.size() == 2 && dialogs.asked[1].Contains(L"«\u00A0\u2068export (2).csv\u2069\u00A0»"); }},
        {"a link to a new window", "document.getElementById('fenetre').click();",
         [&] { return dialogs.asked.size() == 3 && dialogs.asked[2].Contains(L"«\u00A0\u2068export (3).csv\u2069\u00A0»"); }, true},
        {"the description's address", "location.assign('/default/en/client-c.xml');",
         [&] { return ribbonPageLabel() == "Sales"; }},
        // A file named like the description from another address than its own is the user's.
        {"a window of the page", "window.open('/fichiers/menu');",
         [&] { return log().contains(L"\u2068client-c.xml\u2069\u00A0» a bien été enregistré"); }},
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
    EXPECT_EQ(ribbonPageLabel(), "Sales");
    for (wxWindow* preview : talTicketPreviews())
        preview->Destroy();
    talRunFor(200);

    // A ticket the page goes to by its address, sent as plain text: shown as a
    // ticket, the page staying where it was.
    server.answer("/fichiers/T4preview2.fact.txt", {200, "text/plain", std::string(ticket.utf8_str())});
    page->RunScriptAsync("location.href = '/fichiers/T4preview2.fact.txt';");
    EXPECT_TRUE(talRunUntil([&] { return !talTicketPreviews().empty(); }));
    EXPECT_EQ(page->GetCurrentURL(), server.address() + "/caisse");
    for (wxWindow* preview : talTicketPreviews())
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
    // Drawn on the screen, it asks its site for "/pret".
    const std::string said = "fetch('/clic', {mode: 'no-cors'});";
    const std::string drawn = " onload=\"requestAnimationFrame(function () { requestAnimationFrame(function () { "
                              "fetch('/pret', {mode: 'no-cors'}); }); })\"";
    other.answer("/pret", {200, "text/plain", "ok"});
    other.answer("/script", {200, "text/html",
                             "<body style='margin:0'" + drawn + "><div style='width:100vw;height:100vh' onclick=\"" + said +
                                 " window.open('" + ticket + "');\">x</div></body>"});
    other.answer("/lien", {200, "text/html", "<body style='margin:0'" + drawn + "><a style='display:block;width:100vw;"
                                            "height:100vh' target='_blank' onclick=\"" + said + "\" href='" +
                                                ticket + "'>x</a></body>"});
    for (const char* road : {"/script", "/lien"}) {
        server.answer(std::string("/cadre") + road,
                      {200, "text/html",
                       "<html><head><title>Cadre</title></head><body style='margin:0'>"
                       "<iframe style='width:100vw;height:100vh;border:0' src='" +
                           std::string(other.address().utf8_str()) + road + "'></iframe></body></html>"});
    }
    const talVerboseLog verbose;
    startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    wxUIActionSimulator user;
    const auto asked = [&](const char* path) {
        const auto paths = other.requestedPaths();
        return std::count(paths.begin(), paths.end(), std::string(path));
    };
    for (const char* road : {"/script", "/lien"}) {
        const auto drawnBefore = asked("/pret");
        page->LoadURL(server.address() + "/cadre" + road);
        ASSERT_TRUE(talRunUntil([&] { return page->GetCurrentTitle() == "Cadre" && asked("/pret") > drawnBefore; }));
        const auto clicks = [&] { return asked("/clic"); };
        const auto before = clicks();
        frame->Raise();
        user.MouseMove(page->ClientToScreen(wxPoint(page->GetSize().x / 2, page->GetSize().y / 2)));
        talRunFor(200);
        user.MouseClick();
        EXPECT_TRUE(talRunUntil([&] { return clicks() > before; })) << road;
        // The window refused, and the program said so.
        EXPECT_TRUE(talRunUntil([&] { return log().contains(L"Fenêtre refusée : " + wxString::FromUTF8(ticket)); }))
            << road;
        log().clear();
        talRunFor(100);   // what the window does of it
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
    EXPECT_TRUE(talRunUntil([&] {
        return log().has(L"Adresse refusée : " + talSaid(server.address() + "/g/..%2F") + L" ne nomme pas un fichier.",
                         wxLOG_Status);
    }));
    talRunFor(100);   // what the window does of it: each was refused before its request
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
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame->getRibbon());
    frame->getRibbon()->Refresh();
    talRunUntil([&] { return drawn.size() >= 2; });
    wxRibbonMetroArtProvider::labelDrawnHook = nullptr;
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
    server.answer("/flot", {200, "text/html", postingAgainPage("'<client><main>' + n", 100, 30)});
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
    // Its title comes after its messages: each is then heard, its reading
    // queued, and read with its error told as the window's next events run.
    const bool ended = talRunUntil([&] { return tabText() == "fin"; });
    talRunFor(100);   // what the window does of them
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
    frame->getCurrentWebview()->LoadURL(server.address() + "/ticket");
    ASSERT_TRUE(talRunUntil([&] { return !talTicketPreviews().empty(); }));
    // The watch ran while the logo was fetched: the window went on handling
    // events, and the user gave up at once.
    EXPECT_TRUE(watch.cancelled);
    for (wxWindow* preview : talTicketPreviews())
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
    const talSavedAnnouncements announced(frame);
    frame->getCurrentWebview()->LoadURL(server.address() + "/tickets");
    // Every ticket saved and handed to the window.
    ASSERT_TRUE(talRunUntil([&] { return announced.count() >= 20; })) << announced.count();
    talRunFor(100);   // what the window does of the last
    EXPECT_EQ(talTicketPreviews().size(), 1u);
    for (wxWindow* preview : talTicketPreviews())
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
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "fin"; }));
    ASSERT_TRUE(talRunUntil([&] { return log().contains(L"dépasse 1024 Ko"); }));
    talRunFor(100);   // what the window does of them: their title came after them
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
                                "<html><head>" + titledWhenDrawn("Fenetres") + "</head><body style='margin:0'>"
                                "<div style='width:100vw;height:100vh' onclick=\"for (var i = 0; i < 50; i++) "
                                "{ window.open('https://example.org/p' + i); window.open('/pdf' + i); } "
                                "fetch('/demandees');\">x</div></body></html>"});
    startAndLoad();
    wxWebView* view = frame->getCurrentWebview();
    view->LoadURL(server.address() + "/fenetres");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Fenetres"; }));
    clickPage(frame, view);
    EXPECT_TRUE(talRunUntil([&] { return browsed.size() + frame->getNotebook()->GetPageCount() > 1; }));
    // Every window asked for: the page says so to the server once it has asked for them all.
    EXPECT_TRUE(talRunUntil([&] { return requests("/demandees") > 0; }));
    talRunFor(100);   // what the window does of them
    EXPECT_EQ(browsed.size() + frame->getNotebook()->GetPageCount() - 1, 1u) << browsed.size();
}

// A small file that is slow to come shows its progress after a moment, not
// once its first bytes arrive; it is saved in the downloads folder named
// after the program, whatever name the server's description gives it.
TEST_F(talHostilePageTest, ASlowDownloadShowsItsProgressAtOnceInTheProgramsFolder)
{
    talStandInServer::Answer slow(200, "text/csv", std::string(3000, 'a') + "\n", false, attachment("lent.csv"));
    slow.bodyDelayMs = talStandInServer::Answer::held;
    server.answer("/lent.csv", slow);
    server.answer("/default/fr/client-c.xml",
                  {200, "text/xml", "<client><main><ui app='bin'><page ui='x' label='Ventes' img='new'>"
                                    "<panel label='Caisse'><button label='Tickets' img='print' sid='/page2'/>"
                                    "<button label='Clients' img='open' sid='/c'/></panel></page></ui></main></client>"});
    startAndLoad();
    EXPECT_EQ(wxFileName(frame->getDownloadFolder()).GetFullName(), "TALLIRO");
    frame->setDownloadFolder(tempDir() + "/telechargements");
    frame->getCurrentWebview()->LoadURL(server.address() + "/lent.csv");
    bool shown = false;
    ASSERT_TRUE(talRunUntil([&] {
        for (wxWindow* window : wxTopLevelWindows)
            shown = shown || (window->GetLabel() == wxString::FromUTF8("Téléchargement") && window->IsShown());
        return shown;
    }));
    // Shown while the rest of the file was still to come: nothing said of the
    // download yet (its end asks whether to open the folder).
    EXPECT_TRUE(dialogs.asked.empty());
    dialogs.answers.push_back([](wxDialog*) { return wxID_NO; });
    server.letHeldBodiesGo();
    EXPECT_TRUE(talRunUntil([&] { return !dialogs.asked.empty(); }));
}

namespace {

// A page of the server whose whole surface is a frame of that document, sandboxed as asked.
std::string sandboxedFramePage(const std::string& html, const char* sandbox)
{
    std::string escaped;
    for (const char c : html) {
        if (c == '"')
            escaped += "&quot;";
        else if (c == '&')
            escaped += "&amp;";
        else
            escaped += c;
    }
    return std::string("<html><head><title>Cadres</title></head><body style='margin:0'><iframe sandbox='") + sandbox +
           "' style='position:fixed;left:0;top:0;width:100vw;height:100vh;border:0' srcdoc=\"" + escaped +
           "\"></iframe></body></html>";
}

// A document that opens that file when clicked anywhere. Once drawn on the
// screen, it asks the server for "/dessine": a test waits for it before it
// clicks.
std::string openOnClick(const char* file)
{
    return std::string("<body style='margin:0' onload=\"requestAnimationFrame(function () { "
                       "requestAnimationFrame(function () { fetch('/dessine'); }); })\">"
                       "<div style='width:100vw;height:100vh' onclick=\"window.open('") + file +
           "')\">x</div></body>";
}


} // namespace

// A frame the server's page sandboxes (an origin of its own, whose requests
// still name the page as their referrer) asks for the server's description,
// for a ticket in a new tab, for a ticket to print: the shell takes none of
// them, and the server's own page still drives it.
TEST_F(talHostilePageTest, ASandboxedFrameOfTheServersPageCannotDriveTheShell)
{
    serveOwnFiles();
    const wxString site = server.address();
    // What the program says when it turns the frame away; none: the frame
    // asks the server for "/essaye" once its window was asked for.
    struct Road {
        const char* name;
        std::string html;
        const char* sandbox;
        bool click;
        wxString said;
    };
    const Road roads[] = {
        {"the ribbon", "<script>location.href = '/default/en/client-c.xml';</script>", "allow-scripts", false,
         L"Adresse ignorée : " + site + "/default/en/client-c.xml"},
        {"a ticket shown in a tab", openOnClick("/fichiers/apercu"), "allow-scripts allow-popups", true,
         L"Fenêtre refusée : " + site + "/fichiers/apercu"},
        {"a ticket printed from a tab", openOnClick("/fichiers/ticket"), "allow-scripts allow-popups", true,
         L"Fenêtre refusée : " + site + "/fichiers/ticket"},
        {"a description from a tab", openOnClick("/fichiers/menu"), "allow-scripts allow-popups", true,
         L"Fenêtre refusée : " + site + "/fichiers/menu"},
        {"a window without a click", "<script>window.open('/fichiers/ticket'); fetch('/essaye');</script>",
         "allow-scripts allow-popups", false, wxString()},
    };
    const talVerboseLog verbose;
    startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    for (const Road& road : roads) {
        log().clear();
        const size_t drawn = requests("/dessine");
        const size_t tried = requests("/essaye");
        server.answer("/cadres", {200, "text/html", sandboxedFramePage(road.html, road.sandbox)});
        page->LoadURL(server.address() + "/cadres");
        ASSERT_TRUE(talRunUntil([&] { return tabText() == "Cadres"; }));
        if (road.click) {
            ASSERT_TRUE(talRunUntil([&] { return requests("/dessine") > drawn; })) << road.name;
            clickPage(frame, page);
        }
        EXPECT_TRUE(talRunUntil([&] { return road.said.empty() ? requests("/essaye") > tried : log().contains(road.said); }))
            << road.name;
        talRunFor(100);   // what the window does of it
        EXPECT_EQ(ribbonPageLabel(), "Ventes") << road.name;
        EXPECT_TRUE(talTicketPreviews().empty()) << road.name;
        EXPECT_EQ(printed, 0) << road.name;
        EXPECT_EQ(frame->getNotebook()->GetPageCount(), 1u) << road.name;
        for (wxWindow* preview : talTicketPreviews())
            preview->Destroy();
        while (frame->getNotebook()->GetPageCount() > 1)
            frame->getNotebook()->DeletePage(1);
        frame->getNotebook()->SetSelection(0);
    }
    // The server's page itself: a click on it opens the ticket, its script sends the ribbon.
    server.answer("/cadres", {200, "text/html", "<html><head>" + titledWhenDrawn("Dessinee") + "</head>" +
                                                    openOnClick("/fichiers/ticket") + "</html>"});
    page->LoadURL(server.address() + "/cadres");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Dessinee"; }));
    clickPage(frame, page);
    EXPECT_TRUE(talRunUntil([&] { return printed == 1; }));
    page->RunScriptAsync("location.href = '/default/en/client-c.xml';");
    EXPECT_TRUE(talRunUntil([&] { return ribbonPageLabel() == "Sales"; }));
}

// The server sends the shell's fetch of its description on to another
// origin: the other origin's text is not taken.
TEST_F(talHostilePageTest, ADescriptionSentOnToAnotherOriginIsRefused)
{
    talStandInServer other;
    other.answer("/x/client-c.xml", {200, "text/xml", description("PIRATE"), false,
                                     "Access-Control-Allow-Origin: *\r\n"});
    server.answer("/r/client-c.xml", talStandInServer::redirect(std::string(other.address().utf8_str()) +
                                                                "/x/client-c.xml"));
    server.answer("/default/en/client-c.xml", talStandInServer::redirect("/propre/client-c.xml"));
    server.answer("/propre/client-c.xml", {200, "text/xml", description("Sales")});
    const talVerboseLog verbose;
    startAndLoad();
    frame->getCurrentWebview()->RunScriptAsync("location.href = '/r/client-c.xml';");
    EXPECT_TRUE(talRunUntil([&] { return requests("/r/client-c.xml") == 1; }));
    // Turned away at the other origin's address, and said.
    EXPECT_TRUE(talRunUntil(
        [&] { return log().contains(L"Adresse ignorée : " + other.address() + "/x/client-c.xml n'est pas sur le serveur."); }));
    talRunFor(100);   // what the window does of it
    EXPECT_EQ(ribbonPageLabel(), "Ventes");
    // Sent on within the server, it is taken.
    frame->getCurrentWebview()->RunScriptAsync("location.href = '/default/en/client-c.xml';");
    EXPECT_TRUE(talRunUntil([&] { return ribbonPageLabel() == "Sales"; }));
}

// Frames that ask to print again and again: at most one print dialog for
// each press of the user, and none for a frame of another site, even when
// the press went to the server's own page (the engine does not say which
// frame asks).
TEST_F(talHostilePageTest, PrintsComeOnlyFromTheServersPageOncePerPress)
{
    talStandInServer other;
    other.answer("/imprime", {200, "text/html", "<script>setInterval(function () { print(); }, 100);</script>"});
    // A page's print() waits for the window's answer: the title the page
    // takes after it tells the window has heard that print.
    const struct {
        const char* name;
        const char* onClick;   // what the server's page does on a click, then titles itself
        int dialogsPerClick;
    } cases[] = {
        {"the server's page prints on each click",
         "setInterval(function () { print(); n++; document.title = \"Imprime \" + n; }, 300)", 1},
        {"only the frame of another site prints", "n++; document.title = \"Imprime \" + n", 0},
    };
    const talVerboseLog verbose;
    startAndLoad();
    wxWebView* page = frame->getCurrentWebview();
    auto* engineView = static_cast<WebKitWebView*>(page->GetNativeBackend());
    int dialogsShown = 0;   // the dialogs the engine would show, in place of its own
    g_signal_connect(engineView, "print",
                     G_CALLBACK(+[](WebKitWebView*, WebKitPrintOperation*, gpointer count) -> gboolean {
                         ++*static_cast<int*>(count);
                         return TRUE;
                     }),
                     &dialogsShown);
    // The prints the window has refused so far, and the page's own prints it has heard.
    const auto refused = [&] {
        const auto texts = log().texts();
        return std::count_if(texts.begin(), texts.end(),
                             [](const wxString& text) { return text.StartsWith(L"Impression refusée"); });
    };
    const auto pagePrints = [&] {
        long n = 0;
        return tabText().StartsWith("Imprime ") && tabText().Mid(8).ToLong(&n) ? n : 0L;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogsShown = 0;
        server.answer("/boucle", {200, "text/html",
                                  "<html><head>" + titledWhenDrawn("Boucle") + "<script>var n = 0;</script>"
                                  "</head><body style='margin:0'><div style='width:100vw;height:50vh' onclick='" +
                                      std::string(c.onClick) + "'>x</div><iframe src='" +
                                      std::string(other.address().utf8_str()) + "/imprime'></iframe></body></html>"});
        page->LoadURL(server.address() + "/boucle");
        ASSERT_TRUE(talRunUntil([&] { return tabText() == "Boucle"; }));
        // The frame's prints come and are refused.
        const auto refusedBefore = refused();
        EXPECT_TRUE(talRunUntil([&] { return refused() > refusedBefore + 1; }));
        EXPECT_EQ(dialogsShown, 0);
        for (int click = 1; click <= 2; ++click) {
            const long printsBefore = pagePrints();
            clickPage(frame, page, 5);
            if (c.dialogsPerClick) {
                EXPECT_TRUE(talRunUntil([&] { return dialogsShown == click; }));
                // The page's next print after the one shown, heard and refused.
                const long shownAt = pagePrints();
                EXPECT_TRUE(talRunUntil([&] { return pagePrints() >= shownAt + 2; })) << tabText();
            } else {
                // The click heard (its handler ran), then a print of the frame.
                EXPECT_TRUE(talRunUntil([&] { return pagePrints() > printsBefore; })) << tabText();
                const auto refusedAfterClick = refused();
                EXPECT_TRUE(talRunUntil([&] { return refused() > refusedAfterClick; }));
            }
            talRunFor(100);   // what the window does of them
            EXPECT_EQ(dialogsShown, click * c.dialogsPerClick);
        }
    }
    g_signal_handlers_disconnect_matched(engineView, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &dialogsShown);
}

// The page's process ends while the print dialog is open, whether the page
// asked to print or the user did (Ctrl+P): once the user has chosen to print,
// nothing is printed, and the user is told so.
TEST_F(talHostilePageTest, APrintWhosePageEndsWhileItsDialogIsOpenIsSaid)
{
    server.answer("/imprimable", {200, "text/html", "<html><head>" + titledWhenDrawn("Facture") + "</head><body style='margin:0'>"
                                                    "<div style='width:100vw;height:100vh' onclick='print()'>"
                                                    "Facture 12</div></body></html>"});
    startAndLoad();
    wxWebView* page = frame->getCurrentWebview();
    const struct {
        const char* road;
        std::function<void()> print;
    } roads[] = {
        {"the page's print()", [&] { clickPage(frame, page); }},
        {"Ctrl+P", [&] { pressKey(2103); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        log().clear();
        page->LoadURL(server.address() + "/imprimable");
        ASSERT_TRUE(talRunUntil([&] { return tabText() == "Facture"; }));
        const wxString printed = tempDir() + "/facture.pdf";
        dialogs.answers.push_back([](wxDialog*) { return wxID_NO; });   // « Page arrêtée » : not loaded again
        {
            // The page's process ends while the dialog is open; the user then prints.
            talPrintToFile printer(printed, [&] { endPageProcess(page); });
            road.print();
            // The dialog lists the printers first, which a busy machine makes slow.
            EXPECT_TRUE(talRunUntil([&] { return printer.answered() == 1; }));
            EXPECT_TRUE(talRunUntil([&] { return log().contains(L"n'est pas imprimée"); }));
        }
        EXPECT_TRUE(log().has(L"La page «\u00A0Facture\u00A0» n'est pas imprimée\u00A0: elle s'est arrêtée pendant "
                              L"l'impression. Rechargez-la puis imprimez-la de nouveau.",
                              wxLOG_Error));
        EXPECT_FALSE(wxFileName::FileExists(printed));
    }
}

// The page's process ends: the user is told in French and offered to load the
// page again; a link whose download name leaves the folder is refused before
// the engine acts on it, and the page's process goes on.
TEST_F(talHostilePageTest, APageWhoseProcessEndsIsToldAndLoadedAgain)
{
    server.answer("/lien", {200, "text/html", "<html><head><title>Lien</title></head><body>"
                                              "<a id='a' href='/x.csv' download='../../x.csv'>x</a></body></html>"});
    server.answer("/x.csv", {200, "text/csv", "a;b\n"});
    startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    page->LoadURL(server.address() + "/lien");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Lien"; }));
    int ended = 0;
    g_signal_connect(static_cast<WebKitWebView*>(page->GetNativeBackend()), "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer count) {
                         ++*static_cast<int*>(count);
                     }),
                     &ended);
    page->RunScriptAsync("document.getElementById('a').click();");
    EXPECT_TRUE(talRunUntil([&] { return log().contains(L"../../x.csv"); }));
    // The page still answers, its process running.
    page->RunScriptAsync("document.title = 'Vivante';");
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "Vivante" || ended > 0; })) << tabText();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(requests("/x.csv"), 0u);

    dialogs.answers.push_back([](wxDialog*) { return wxID_YES; });
    webkit_web_view_terminate_web_process(static_cast<WebKitWebView*>(page->GetNativeBackend()));
    ASSERT_TRUE(talRunUntil([&] { return !dialogs.asked.empty(); })) << ended;
    EXPECT_TRUE(dialogs.asked[0].Contains(L"Voulez-vous la recharger ?")) << dialogs.asked[0];
    // The page is there again, its process running.
    EXPECT_TRUE(talRunUntil([&] { return requests("/lien") == 2 && tabText() == "Lien"; }));
    page->RunScriptAsync("document.title = 'Encore';");
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "Encore"; }));
    g_signal_handlers_disconnect_matched(static_cast<WebKitWebView*>(page->GetNativeBackend()), G_SIGNAL_MATCH_DATA,
                                         0, 0, nullptr, nullptr, &ended);
}

// A page that sends a broken description whose text changes each time: a
// few boxes a minute, then the user is offered to stop listening to it; once
// stopped, the page's texts are not taken, another tab's are.
TEST_F(talHostilePageTest, ErrorsOfChangingTextsComeInAFewBoxesAndThePageCanBeSilenced)
{
    server.answer("/flot",
                  {200, "text/html", postingAgainPage("'<client><main><ui><page ui=\"x\" label=\"' + n + '\"'", 40, 300)});
    // The minute of the boxes does not pass, however slowly the test runs.
    wxLongLong now = wxGetLocalTimeMillis();
    talSetPageErrorsClockForTesting([&] { return now; });
    const struct ClockBack {
        ~ClockBack() { talSetPageErrorsClockForTesting({}); }
    } clockBack;
    wxLog* previous = wxLog::SetActiveTarget(new wxLogGui);
    startAndLoad();
    for (int i = 0; i < 60; ++i)
        dialogs.answers.push_back([](wxDialog* dialog) {
            talRunFor(400);   // a user reads it and presses Return
            return dynamic_cast<wxMessageDialog*>(dialog) &&
                           dynamic_cast<wxMessageDialog*>(dialog)->GetMessage().Contains(L"ne plus écouter")
                       ? wxID_YES
                       : wxID_OK;
        });
    frame->getCurrentWebview()->LoadURL(server.address() + "/flot");
    const auto offered = [&] {
        return std::count_if(dialogs.asked.begin(), dialogs.asked.end(),
                             [](const wxString& asked) { return asked.Contains(L"ne plus écouter"); });
    };
    // All its messages sent (they come before its title), and the user offered to stop listening.
    const bool ended = talRunUntil([&] { return tabText() == "fin" && offered() > 0; });
    talRunFor(100);   // what the window does of the last ones
    delete wxLog::SetActiveTarget(previous);
    ASSERT_TRUE(ended) << tabText();
    size_t boxes = 0, offers = 0;
    for (const wxString& asked : dialogs.asked)
        (asked.Contains(L"ne plus écouter") ? offers : boxes) += 1;
    EXPECT_LE(boxes, static_cast<size_t>(talPageBoxesPerMinute)) << dialogs.asked.back();
    EXPECT_EQ(offers, 1u);
    // The page is no longer heard, not even past the minute; a new tab's page is.
    now += 61000;
    postDescription("Muette", "Muette envoyee");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Muette envoyee"; })) << tabText();
    talRunFor(100);   // what the window does of it
    EXPECT_EQ(ribbonPageLabel(), "Ventes");
    pressKey(2104);
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
    postDescription("Suivante");
    EXPECT_TRUE(talRunUntil([&] { return ribbonPageLabel() == "Suivante"; }));
}

namespace {

// The resident memory of the process, in bytes.
long long residentBytes()
{
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long long kb = 0;
    while (status && fgets(line, sizeof line, status)) {
        if (sscanf(line, "VmRSS: %lld kB", &kb) == 1)
            break;
    }
    if (status)
        fclose(status);
    return kb * 1024;
}

} // namespace

// A description of 190 MB and a ticket of a million rows, as the engine hands
// them over once downloaded (written in the download folder, then the
// window told): the file is not read, the user is told, the window answers
// all along and keeps no memory of them: its window's thread reads none of
// its bytes. A ticket just within the bound is read off the window's thread
// (which reads less than the file holds), the window answering all along: left to end,
// it shows. When its reading lasts, a wait window names it and the user may
// give up with « Annuler »: nothing of it is then shown or printed; when it
// is read before a wait window is needed (a fast build), the user meets the
// question of a long ticket, « Non » by default, and nothing is printed.
TEST_F(talHostilePageTest, HugeDescriptionsAndTicketsDoNotFreezeTheWindow)
{
    const wxString folder = startWithDownloadFolder();
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL));
    const auto write = [&](const wxString& name, const std::string& head, const std::string& repeated, size_t times,
                           const std::string& tail) {
        const wxString path = talMakeReadBackFolder(folder) + "/" + name;
        wxFFile file(path, "wb");
        file.Write(head.data(), head.size());
        std::string block;
        for (int i = 0; i < 1000; ++i)
            block += repeated;
        for (size_t i = 0; i < times / 1000; ++i)
            file.Write(block.data(), block.size());
        file.Write(tail.data(), tail.size());
        return path;
    };
    const std::string page = "<page ui='x' label='p' img='new'/>";
    const std::string ticketHead(talTicketTestText(35, {{0, "Boutique Awa"}, {6, "42"}, {29, "40"}}).utf8_str());
    const std::string row = "\nB\tRiz\t1\t9000\t9000";
    const size_t rowsWithin = (talClientTextLimit - ticketHead.size()) / row.size() / 1000 * 1000;
    enum class Then { refused, shown, cancelled };
    const struct {
        wxString path;
        talDownloadKind kind;
        Then then;
    } files[] = {
        // The reference: an ordinary ticket, shown.
        {write("T5preview2.fact.txt", ticketHead, row, 1000, ""), talDownloadKind::ticketPreview, Then::shown},
        {write("client-c.xml", "<client><main><ui>", page, 190u * 1024 * 1024 / page.size(), "</ui></main></client>"),
         talDownloadKind::clientDescription, Then::refused},
        {write("T9preview2.fact.txt", ticketHead, row, 1000000, ""), talDownloadKind::ticketPreview, Then::refused},
        {write("T7preview2.fact.txt", ticketHead, row, rowsWithin, ""), talDownloadKind::ticketPreview, Then::shown},
        {write("T6print.fact.txt", ticketHead, row, rowsWithin, ""), talDownloadKind::ticketPrint, Then::cancelled},
    };
    for (const auto& file : files) {
        log().clear();
        const size_t asked = dialogs.asked.size();
        const long long before = residentBytes();
        const long long readBefore = threadReadBytes();
        const long long size = static_cast<long long>(wxFileName::GetSize(file.path).GetValue());
        talLongestFreeze freeze;
        const wxStopWatch took;
        const talWaitWindowWatch watch(file.then == Then::cancelled);
        if (file.then == Then::cancelled)
            dialogs.answers.push_back(pressEnter);
        auto* downloaded = new wxCommandEvent(TAL_AFTER_DOWNLOAD_EVENT);
        downloaded->SetString(file.path);
        downloaded->SetInt(static_cast<int>(file.kind));
        wxQueueEvent(frame, downloaded);
        const bool ended = talRunUntil(
            [&] {
                return log().contains(L"dépasse 1024 Ko") || !talTicketPreviews().empty() ||
                       ((watch.cancelled || dialogs.asked.size() > asked) && !wxFileName::Exists(file.path));
            },
            120000);
        const long tookMs = took.Time();
        talRunFor(500);   // what the window does of it, its freeze and memory measured meanwhile
        const long longest = freeze.longest();
        const long long kept = residentBytes() - before;
        const long long read = threadReadBytes() - readBefore;
        std::printf("%s: longest freeze %ld ms, longest work %.0f ms, memory kept %lld MB, %lld KB read on the "
                    "window's thread (of %lld KB), ended after %ld ms%s\n",
                    static_cast<const char*>(wxFileName(file.path).GetFullName().utf8_str()), longest,
                    freeze.longestWork(), kept / (1024 * 1024), read / 1024, size / 1024, tookMs,
                    watch.message.empty() ? "" : ", wait window shown");
        EXPECT_TRUE(ended) << file.path;
        if (&file != &files[0]) {
            EXPECT_LT(read, size) << file.path << ": read on the window's thread";
        }
        EXPECT_EQ(talTicketPreviews().size(), file.then == Then::shown ? 1u : 0u) << file.path;
        if (file.then == Then::refused) {
            EXPECT_LT(kept, 100LL * 1024 * 1024) << file.path;
            EXPECT_TRUE(log().contains(L"Le fichier est conservé dans le dossier")) << file.path;
        }
        // A wait window, when the reading lasts, names the file.
        if (!watch.message.empty()) {
            EXPECT_TRUE(watch.message.Contains(wxFileName(file.path).GetFullName())) << watch.message;
        }
        if (file.then == Then::cancelled) {
            if (watch.cancelled) {
                EXPECT_EQ(dialogs.asked.size(), asked);   // no question to print it
            } else {
                // Read at once: the question of a long ticket, answered by Entrée.
                ASSERT_EQ(dialogs.asked.size(), asked + 1);
                EXPECT_TRUE(dialogs.asked.back().Contains(L"lignes d'articles")) << dialogs.asked.back();
            }
            dialogs.answers.clear();
            EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error)[0];
        }
        for (wxWindow* preview : talTicketPreviews())
            preview->Destroy();
        talRunFor(100);
    }
    EXPECT_EQ(printed, 0);
    // The files read are gone with their folders; those too large to read
    // are kept in the download folder, and said.
    wxArrayString left = downloaded(folder);
    left.Sort();
    EXPECT_EQ(left, wxArrayString(2, std::array<wxString, 2>{folder + "/T9preview2.fact.txt",
                                                             folder + "/client-c.xml"}.data()));
}

// A frame of another site that asks for a password gets no login prompt over
// the server's page; a title of 100 000 characters shows cut in its tab.
TEST_F(talHostilePageTest, AForeignFramesLoginPromptIsRefusedAndALongTitleCut)
{
    talStandInServer other;
    other.answer("/prive", {401, "text/html", "non", false, "WWW-Authenticate: Basic realm=\"caisse\"\r\n"});
    server.answer("/cadre", {200, "text/html", "<html><head><title>Cadre</title></head><body><iframe src='" +
                                                   std::string(other.address().utf8_str()) +
                                                   "/prive'></iframe></body></html>"});
    server.answer("/titre", {200, "text/html", "<html><head><title>" + std::string(100000, 'T') +
                                                   "</title></head><body>x</body></html>"});
    startAndLoad();
    frame->getCurrentWebview()->LoadURL(server.address() + "/cadre");
    EXPECT_TRUE(talRunUntil([&] { return log().contains(L"Demande d'authentification refusée : " + other.address()); }));
    frame->getCurrentWebview()->LoadURL(server.address() + "/titre");
    ASSERT_TRUE(talRunUntil([&] { return tabText().StartsWith("TTTT"); }));
    EXPECT_LE(tabText().length(), 60u);
}

// A ticket of hundreds of rows to print: the user is asked first, « Non »
// by default, and it prints only on « Oui ».
TEST_F(talHostilePageTest, ALongTicketPrintsOnlyWhenTheUserSaysSo)
{
    std::vector<wxString> rows(300, "B\tRiz\t1\t9000\t9000");
    const wxString text = talTicketTestText(35, {{0, "Boutique Awa"}, {6, "44"}, {29, "40"}}, rows);
    server.answer("/long", {200, "application/octet-stream", std::string(text.utf8_str()), false,
                            attachment("T8print.fact.txt")});
    startWithDownloadFolder();
    bool noByDefault = false;
    for (const int answer : {wxID_NO, wxID_YES}) {
        dialogs.answers.push_back([&, answer](wxDialog* dialog) {
            auto* message = dynamic_cast<wxMessageDialog*>(dialog);
            noByDefault = message && (message->GetMessageDialogStyle() & wxNO_DEFAULT);
            return answer;
        });
        const size_t asked = dialogs.asked.size();
        frame->getCurrentWebview()->LoadURL(server.address() + "/long");
        ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() > asked; }));
        EXPECT_TRUE(dialogs.asked.back().Contains(L"300 lignes")) << dialogs.asked.back();
        EXPECT_TRUE(noByDefault);
        // The ticket is printed, or not, as the answer is given.
        if (answer == wxID_YES) {
            EXPECT_TRUE(talRunUntil([&] { return printed == 1; }));
        }
        talRunFor(100);   // what the window does of it
        EXPECT_EQ(printed, answer == wxID_YES ? 1 : 0);
    }
}

// A link whose own click handler renames its download after the shell's
// script has looked at it, in a frame of another site and in the server's
// own page: no page's process ends, nothing is saved under a name that
// leaves the folder, and the frame of another site saves nothing at all.
TEST_F(talHostilePageTest, ALinkRenamedInItsClickHandlerKillsNoPage)
{
    const std::string renaming = "<html><body><a id='a' href='/x.csv' download='x.csv' "
                                 "onclick=\"this.setAttribute('download', '../../x.csv')\">x</a>"
                                 "<script>setTimeout(function () { document.getElementById('a').click(); }, 300);"
                                 "</script></body></html>";
    talStandInServer other;
    other.answer("/cadre", {200, "text/html", renaming});
    other.answer("/x.csv", {200, "text/csv", "a;b\n"});
    server.answer("/x.csv", {200, "text/csv", "a;b\n"});
    server.answer("/propre", {200, "text/html", "<html><head><title>Propre</title></head>" + renaming.substr(6)});
    server.answer("/cadres", {200, "text/html", "<html><head><title>Cadres</title></head><body><iframe src='" +
                                                    std::string(other.address().utf8_str()) +
                                                    "/cadre'></iframe></body></html>"});
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    int ended = 0;
    g_signal_connect(static_cast<WebKitWebView*>(page->GetNativeBackend()), "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer count) {
                         ++*static_cast<int*>(count);
                     }),
                     &ended);
    const auto refusedOrEnded = [&] {
        return log().contains(talSaid("../../x.csv") + L"\u00A0» n'est pas un nom de fichier") || ended > 0;
    };
    page->LoadURL(server.address() + "/cadres");
    ASSERT_TRUE(talRunUntil([&] { return other.requestedPaths().size() >= 1; }));
    // Its click turned away, and said.
    EXPECT_TRUE(talRunUntil(refusedOrEnded)) << log().texts().size();
    log().clear();
    talRunFor(100);   // what the window does of it
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];
    EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked[0];

    page->LoadURL(server.address() + "/propre");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Propre"; }));
    // Its click refused, and said.
    EXPECT_TRUE(talRunUntil(refusedOrEnded)) << log().texts().size();
    talRunFor(100);   // what the window does of it
    EXPECT_EQ(ended, 0);
    for (const wxString& file : downloaded(folder))
        EXPECT_EQ(wxFileName(file).GetPath(), folder) << file;
    // The page goes on answering.
    page->RunScriptAsync("document.title = 'Encore';");
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "Encore"; }));
    g_signal_handlers_disconnect_matched(static_cast<WebKitWebView*>(page->GetNativeBackend()), G_SIGNAL_MATCH_DATA,
                                         0, 0, nullptr, nullptr, &ended);
}

// A page saves a file the usual way, by a link it never adds to the document
// (or one in a closed shadow root) clicked from its script: from the
// server's page, a frame of another site or a sandboxed frame of no site.
// Every such click goes through the shell: a name that is no file name is
// refused and the page's process goes on; a plain name is saved, whole,
// even when the page takes its file back at once.
TEST_F(talHostilePageTest, DownloadLinksClickedOutsideTheDocumentGoThroughTheShell)
{
    const auto detached = [](const std::string& href, const std::string& name, const std::string& then) {
        return "var a = document.createElement('a'); a.href = " + href + "; a.download = '" + name + "'; " + then;
    };
    const std::string blob = "URL.createObjectURL(new Blob(['a;b\\n']))";
    const std::string click = "a.click();";
    const std::string shadowed =
        "var h = document.createElement('div'); document.body.appendChild(h);"
        "var r = h.attachShadow({mode: 'closed'}); var a = document.createElement('a'); a.href = '/x.csv';"
        "a.download = '../ombre.csv'; r.appendChild(a); a.click();";
    const std::string dispatched = "a.dispatchEvent(new MouseEvent('click'));";
    const std::string revoked = "a.click(); URL.revokeObjectURL(a.href);";
    talStandInServer other;
    other.answer("/x.csv", {200, "text/csv", "a;b\n"});
    other.answer("/cadre", {200, "text/html", "<html><body><script>setTimeout(function () {" +
                                                  detached("'/x.csv'", "../../ailleurs.csv", click) +
                                                  "}, 300);</script></body></html>"});
    server.answer("/x.csv", {200, "text/csv", "a;b\n"});
    server.answer("/vide", {200, "text/html", "<html><head><title>Vide</title></head><body>x</body></html>"});
    const struct {
        const char* name;
        std::string page;     // what the server's page holds
        std::string script;   // what its own script does
        const char* saved;    // the file saved; none when the name is refused
    } roads[] = {
        {"a link never added", "", detached("'/x.csv'", "../../x.csv", click), nullptr},
        {"a link never added, its click sent as an event", "", detached("'/x.csv'", "../evenement.csv", dispatched),
         nullptr},
        {"a link in a closed shadow root", "", shadowed, nullptr},
        {"a frame of another site", "<iframe src='" + std::string(other.address().utf8_str()) + "/cadre'></iframe>",
         "", nullptr},
        {"a sandboxed frame of no site, a file it made",
         "<iframe sandbox='allow-scripts allow-downloads' srcdoc=\"<script>setTimeout(function () {" +
             detached(blob, "../sable.csv", click) + "}, 300);</script>\"></iframe>",
         "", nullptr},
        {"a file the page made, taken back at once", "", detached(blob, "fait.csv", revoked), "fait.csv"},
        {"a file the page made in the document, taken back at once", "",
         detached(blob, "ajoute.csv", "document.body.appendChild(a); a.click(); a.remove(); "
                                      "URL.revokeObjectURL(a.href);"),
         "ajoute.csv"},
    };
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    const talPageProcessEnds ended(page);
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        log().clear();
        server.answer("/page", {200, "text/html", "<html><head><title>Page</title></head><body>" + road.page +
                                                      "</body></html>"});
        page->LoadURL(server.address() + "/page");
        ASSERT_TRUE(talRunUntil([&] { return tabText() == "Page"; }));
        if (!road.script.empty())
            page->RunScriptAsync(road.script + " void 0;");
        if (road.saved) {
            // Saved whole, then the user asked whether to open its folder.
            dialogs.answers.push_back([](wxDialog*) { return wxID_NO; });
            EXPECT_TRUE(talRunUntil([&] {
                return !dialogs.asked.empty() && dialogs.asked.back().Contains(talSaid(road.saved));
            })) << (dialogs.asked.empty() ? wxString() : dialogs.asked.back());
            EXPECT_EQ(talTestReadFile(folder + "/" + road.saved), "a;b\n");
        } else {
            EXPECT_TRUE(talRunUntil([&] { return log().contains(L"n'est pas un nom de fichier") || ended.count(); }))
                << log().texts().size();
        }
        talRunFor(100);   // what the window does of it
        // The page goes on answering: its process ran the script sent after the click.
        page->RunScriptAsync("document.title = 'Encore';");
        EXPECT_TRUE(talRunUntil([&] { return tabText() == "Encore" || ended.count(); }));
        EXPECT_EQ(ended.count(), 0);
        if (ended.count())
            break;
    }
    for (const wxString& file : downloaded(folder))
        EXPECT_EQ(wxFileName(file).GetPath(), folder) << file;
    EXPECT_EQ(other.requestedPaths().size(), 1u);   // the frame's page, never its file
}


// A page whose process ends again soon after the user had it loaded again:
// the shell says the page stops repeatedly and leaves it stopped; Entrée
// does not load it again, « Recharger » does.
TEST_F(talHostilePageTest, APageThatEndsAgainAfterItsReloadIsLeftStoppedOnEnter)
{
    startAndLoad();
    wxWebView* page = frame->getCurrentWebview();
    bool repeatedHasNoByDefault = false;
    dialogs.answers.push_back(pressEnter);
    dialogs.answers.push_back([](wxDialog*) { return wxID_YES; });   // « Recharger », pressed
    dialogs.answers.push_back([&](wxDialog* dialog) {
        auto* message = dynamic_cast<wxMessageDialog*>(dialog);
        repeatedHasNoByDefault = message && (message->GetMessageDialogStyle() & wxNO_DEFAULT);
        return pressEnter(dialog);
    });
    for (size_t end = 1; end <= 3; ++end) {
        SCOPED_TRACE(end);
        endPageProcess(page);
        ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() == end; }));
        const bool repeated = end > 1;
        EXPECT_EQ(dialogs.asked.back().Contains(L"s'arrête à répétition"), repeated) << dialogs.asked.back();
        if (end < 3) {
            // Loaded again, its process running.
            EXPECT_TRUE(talRunUntil([&] { return requests("/") == 1 + end; }));
            ASSERT_TRUE(talRunUntil([&] { return page->GetCurrentURL().StartsWith(server.address()); }));
            talRunFor(800);   // its process under way; checks that wait follow
        }
    }
    // Entrée's answer is acted on at once; a load it asked for would reach the
    // server in these two seconds on a quiet machine. No sign comes after a
    // load that was never asked for: this wait can only let the check below
    // pass wrongly on a slow machine, never make it fail.
    talRunFor(2000);
    EXPECT_TRUE(repeatedHasNoByDefault);
    EXPECT_EQ(requests("/"), 3u);   // Entrée left it stopped
    // The window goes on.
    pressKey(2104);
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
}

// The engine's network process ends while a file is coming, alone or after
// the page's own process (« Oui » to load the page again pressed once both
// have ended): no file is left under the file's name, the user is told in
// French why, and the window goes on.
TEST_F(talHostilePageTest, ADownloadCutShortLeavesNoFileUnderItsName)
{
    // The rest of the file never comes: the download is under way when cut.
    talStandInServer::Answer slow(200, "text/csv", std::string(3000, 'a') + "\n", false, attachment("lent.csv"));
    slow.bodyDelayMs = talStandInServer::Answer::held;
    server.answer("/lent.csv", slow);
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    const auto endNetwork = [] {
        const pid_t network = talEngineNetworkProcess();
        EXPECT_NE(network, 0);
        if (network > 0)
            ::kill(network, SIGKILL);
    };
    for (const bool pageFirst : {false, true}) {
        SCOPED_TRACE(pageFirst ? "the page's process, then the network's" : "the network process");
        log().clear();
        const size_t asked = dialogs.asked.size();
        // A form's answer: the engine itself downloads it.
        page->RunScriptAsync("var f = document.createElement('form'); f.method = 'post'; f.action = '/lent.csv';"
                             "document.body.appendChild(f); f.submit(); void 0;");
        ASSERT_TRUE(talRunUntil([&] { return !downloaded(folder).empty(); }));
        talRunFor(500);   // under way; checks that wait follow, which no length of this wait decides
        if (pageFirst) {
            dialogs.answers.push_back([&](wxDialog*) {
                endNetwork();
                // The download cut short said: the window has seen the network process end.
                EXPECT_TRUE(talRunUntil([&] { return log().contains(L"n'a pas abouti"); }));
                return wxID_YES;
            });
            endPageProcess(page);
            ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() > asked; }));
        } else {
            endNetwork();
        }
        // What was written goes before the user is told.
        EXPECT_TRUE(talRunUntil([&] {
            return log().has(L"Le téléchargement de «\u00A0\u2068lent.csv\u2069\u00A0» n'a pas abouti\u00A0: le moteur "
                             L"web s'est arrêté pendant le transfert.",
                             wxLOG_Error);
        })) << (log().texts().empty() ? wxString() : log().texts().back());
        talRunFor(100);   // what the window does of it
        EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];
        // The window goes on, its page loading again.
        page->LoadURL(server.address() + "/");
        EXPECT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
    }
}

// A frame of another site asks every 300 ms for what the shell refuses: a
// download whose name is no file name, a file of its own origin, a login
// prompt, an address that names no file. The user meets at most one box,
// that never takes the window; the window answers all along.
TEST_F(talHostilePageTest, AFrameFloodingRefusalsLeavesAtMostOneBoxAndTheWindowAnswers)
{
    talStandInServer other;
    other.answer("/f.csv", {200, "text/csv", "a;b\n", false, attachment("f.csv")});
    other.answer("/prive", {401, "text/html", "non", false, "WWW-Authenticate: Basic realm=\"caisse\"\r\n"});
    other.answer("/g/..%2F", {200, "application/octet-stream", "abc"});
    other.answer("/flot", {200, "text/html",
                           "<html><body><script>var n = 0; setInterval(function () {"
                           "  var a = document.createElement('a'); document.body.appendChild(a);"
                           "  if (n % 4 == 0) { a.href = '/f.csv'; a.download = '../' + n + '.csv'; a.click(); }"
                           "  if (n % 4 == 1) { a.href = '/f.csv'; a.download = 'f.csv'; a.click(); }"
                           "  if (n % 4 == 2) { var x = new XMLHttpRequest(); x.open('GET', '/prive?' + n); x.send(); }"
                           "  if (n % 4 == 3) { var f = document.createElement('iframe'); f.src = '/g/..%2F';"
                           "                    document.body.appendChild(f); }"
                           "  n++; }, 300);</script></body></html>"});
    server.answer("/cadre", {200, "text/html", "<html><head><title>Cadre</title></head><body><iframe src='" +
                                                   std::string(other.address().utf8_str()) +
                                                   "/flot'></iframe></body></html>"});
    // The toolkit's own log window in place of the test's, as the program runs.
    wxLog* previous = wxLog::SetActiveTarget(new wxLogGui);
    const wxString folder = startWithDownloadFolder();
    for (int i = 0; i < 60; ++i)
        dialogs.answers.push_back([](wxDialog*) {
            talRunFor(400);   // a user reads it and presses Entrée
            return wxID_OK;
        });
    frame->getCurrentWebview()->LoadURL(server.address() + "/cadre");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Cadre"; }));
    size_t mostNotices = 0;
    {
        // Until the frame has asked its site five times and a refusal was
        // said again; the bound only stops a hang.
        talLongestFreeze freeze;
        wxStopWatch watch;
        while ((other.requestedPaths().size() < 5 || !talRefusalNoticeText(frame).Contains(L"fois")) &&
               watch.Time() < 600000) {
            talRunFor(100);
            size_t notices = 0;
            for (wxWindow* window : wxTopLevelWindows)
                notices += talIsRefusalNotice(window) ? 1 : 0;
            mostNotices = std::max(mostNotices, notices);
        }
        std::printf("a flood of refusals: the window went %ld ms without answering, its longest work %.0f ms\n",
                    freeze.longest(), freeze.longestWork());
    }
    delete wxLog::SetActiveTarget(previous);
    // The frame went on asking all along (its downloads are refused before
    // any request; its logins reach its site).
    EXPECT_GE(other.requestedPaths().size(), 5u);
    EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked[0];
    // No box asked anything, and the refusals came in one window: nothing held the window.
    EXPECT_EQ(mostNotices, 1u);
    const wxString said = talRefusalNoticeText(frame);
    EXPECT_TRUE(said.Contains(L"fois")) << said;
    EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];
    // The window answers: a key opens a tab whose page loads.
    pressKey(2104);
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
}

// A frame of another site makes the shell refuse what no window could show
// whole: an address of 1 MB that names no file, then ten thousand download
// names that are no file names at once. The window answers all along (each
// refusal cut before it is laid out, the refusals said together: its longest
// piece of work grows with the refusals' size and no faster, measured against
// an eighth of them just before) and the window of refusals says them in a
// few lines.
TEST_F(talHostilePageTest, HugeAndCountlessRefusalsLeaveTheWindowAnswering)
{
    talStandInServer other;
    other.answer("/vide", {200, "text/html", "<html><body><script>window.addEventListener('message', "
                                             "function (event) { eval(event.data); });</script></body></html>"});
    const auto address = [](const char* letter, const char* length) {
        return std::string("location.href = '/' + '") + letter + "'.repeat(" + length + ") + '/..%2F';";
    };
    const auto names = [](const char* count, const char* stem) {
        return std::string("for (var i = 0; i < ") + count + "; i++) { var a = document.createElement('a');"
               "  a.href = '/f.csv'; a.download = '../" + stem + "' + i + '.csv'; a.click(); }";
    };
    const struct {
        const char* name;
        std::string eighth;         // an eighth of it, the reference
        const wchar_t* eighthSaid;  // what the window of refusals says of it
        std::string script;         // what the frame of another site does
        const wchar_t* said;
    } floods[] = {
        {"an address of 1 MB", address("b", "128 * 1024"), L"bbbbbbbbbbbbbbbb", address("a", "1024 * 1024"),
         L"aaaaaaaaaaaaaaaa"},
        {"ten thousand names", names("1250", "court"), L"../court1249.csv", names("10000", ""), L"../9999.csv"},
    };
    // Titled once its frame has loaded, the frame's listener added.
    server.answer("/cadre", {200, "text/html", "<html><head></head><body><iframe id='f' "
                                               "onload=\"document.title = 'Cadre'\" src='" +
                                                   std::string(other.address().utf8_str()) +
                                                   "/vide'></iframe></body></html>"});
    startAndLoad();
    wxWebView* page = frame->getCurrentWebview();
    page->LoadURL(server.address() + "/cadre");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Cadre"; }));
    // The window's longest piece of work while the frame's script ran, until
    // its refusal was said and a second after.
    const auto longestWork = [&](const std::string& script, const wchar_t* said) {
        talLongestFreeze freeze;
        const wxStopWatch took;
        // The frame's own script: a script the program runs reaches only the main frame.
        page->RunScriptAsync(wxString::Format("var f = document.getElementById('f');"
                                              "f.contentWindow.postMessage(%s, '*'); void 0;",
                                              talJsStringLiteral(wxString::FromUTF8(script))));
        // Ten thousand clicks of the page on a busy machine take minutes: the
        // bound only stops a hang.
        EXPECT_TRUE(talRunUntil([&] { return talRefusalNoticeText(frame).Contains(said); }, 900000))
            << talRefusalNoticeText(frame).Left(300);
        const long saidAfter = took.Time();
        talRunFor(1000);
        std::printf("  said after %ld ms; the window went %ld ms without answering, its longest work %.0f ms\n",
                    saidAfter, freeze.longest(), freeze.longestWork());
        return freeze.longestWork();
    };
    for (const auto& flood : floods) {
        SCOPED_TRACE(flood.name);
        std::printf("%s, an eighth of it first:\n", flood.name);
        const double eighth = longestWork(flood.eighth, flood.eighthSaid);
        const double whole = longestWork(flood.script, flood.said);
        EXPECT_LT(whole, kWorkAtMostTimesAnEighth * eighth);
        EXPECT_LT(talRefusalNoticeText(frame).length(), 3000u);
        EXPECT_LT(frame->GetStatusBar()->GetStatusText().length(), 1000u);
        // The window answers: a key opens a tab whose page loads.
        pressKey(2104);
        EXPECT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
        frame->getNotebook()->DeletePage(1);
        frame->getNotebook()->SetSelection(0);
    }
}

// A download the server sends on to another origin, whether the page goes
// to its address or saves it by a link, and whether the other origin names
// the file or not, is refused, said with its name in the window of
// refusals; no failure, no box follows it.
TEST_F(talHostilePageTest, ADownloadSentOnToAnotherOriginIsSaidAsARefusal)
{
    talStandInServer other;
    other.answer("/e.csv", {200, "text/csv", "a;b\n", false, attachment("e.csv")});
    other.answer("/brut.csv", {200, "text/csv", "a;b\n"});
    server.answer("/export", talStandInServer::redirect(std::string(other.address().utf8_str()) + "/e.csv"));
    server.answer("/brut", talStandInServer::redirect(std::string(other.address().utf8_str()) + "/brut.csv"));
    server.answer("/exports", {200, "text/html", "<html><head><title>Exports</title></head><body>"
                                                 "<a id='lien' href='/export' download>e</a>"
                                                 "<a id='brut' href='/brut' download>b</a></body></html>"});
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    page->LoadURL(server.address() + "/exports");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Exports"; }));
    const struct {
        const char* road;
        const char* script;
        const char* file;   // the other origin's
    } roads[] = {
        {"the page goes to its address", "location.href = '/export'; void 0;", "e.csv"},
        {"a link with a download name", "document.getElementById('lien').click(); void 0;", "e.csv"},
        {"a link never added", "var a = document.createElement('a'); a.href = '/export'; a.download = 'e.csv';"
                               "a.click(); void 0;", "e.csv"},
        {"a link to a file the other origin does not name", "document.getElementById('brut').click(); void 0;",
         "brut.csv"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        log().clear();
        page->RunScriptAsync(road.script);
        const wxString said = wxString::FromUTF8("Téléchargement de «\u00A0") + talSaid(road.file) +
                              wxString::FromUTF8("\u00A0» refusé : le fichier ") +
                              talSaid(other.address() + "/" + road.file) + " ne vient pas du serveur.";
        EXPECT_TRUE(talRunUntil([&] { return log().has(said, wxLOG_Status); })) << talRefusalNoticeText(frame);
        EXPECT_TRUE(talRunUntil([&] { return talRefusalNoticeText(frame).Contains(road.file); }))
            << talRefusalNoticeText(frame);
        // The page's process has told the window how the page's load ended
        // before it runs a script sent after the refusal: the title it then
        // takes comes after.
        const wxString marker = wxString("Exports ") + road.file;
        page->RunScriptAsync("document.title = " + talJsStringLiteral(marker) + "; void 0;");
        EXPECT_TRUE(talRunUntil([&] { return tabText() == marker; })) << tabText();
        talRunFor(100);   // what the window does of it
        EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error)[0];
        EXPECT_FALSE(log().contains("Load request cancelled"));
        EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];
        EXPECT_TRUE(dialogs.asked.empty()) << dialogs.asked[0];
        EXPECT_EQ(page->GetCurrentURL(), server.address() + "/exports");
    }
}
