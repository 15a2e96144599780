// Files the program fetches itself for the server's pages: where a redirect
// may send them, the cookies their answers set, which of them are read back
// and what is said when one does not come whole.
#include <gtest/gtest.h>
#include <wx/filename.h>

#include "talShellCommandsFixture.h"
#include "talTicketPrints.h"
#include "talTicketText.h"
#include "talWebViewScript.h"

namespace {

// A page of the server holding that markup, titled `title`; it may set cookies.
talStandInServer::Answer pageOf(const char* title, const std::string& body, const std::string& headers = "")
{
    return {200, "text/html",
            std::string("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>", false,
            headers};
}

std::string ticketText()
{
    const wxString text = talTicketTestText(35, {{0, "Boutique Awa"}, {6, "42"}, {29, "40"}}, {"B\tRiz\t1\t9000\t9000"});
    return std::string(text.utf8_str());
}

class talDownloadAddressTest : public talShellCommandsTest {
protected:
    void TearDown() override
    {
        for (wxWindow* preview : talTicketPreviews())
            preview->Destroy();
        talShellCommandsTest::TearDown();
    }
    // The shell on the server's page "/liens" holding those links, its downloads
    // going to the folder returned.
    wxString startOnLinks(const std::string& links, const std::string& headers = "")
    {
        server.answer("/liens", pageOf("Liens", links, headers));
        const wxString folder = startWithDownloadFolder();
        frame->getCurrentWebview()->LoadURL(server.address() + "/liens");
        EXPECT_TRUE(talRunUntil([&] { return tabText() == "Liens"; }));
        return folder;
    }
    void click(const char* id)
    {
        frame->getCurrentWebview()->RunScriptAsync(wxString("document.getElementById('") + id + "').click(); void 0;");
    }
    bool statusSaid(const wxString& fragment)
    {
        for (const wxString& text : log().texts(wxLOG_Status)) {
            if (text.Contains(fragment))
                return true;
        }
        return false;
    }

    talTicketPrinterStandIn printer;
};

} // namespace

// The server answers a download with a redirect written with a backslash
// before an "@": read as a browser reads it, the address stays on the server;
// read as the transfer library reads it, "SERVER\" is a user name and the
// host is the other site. The download is refused and said; the other site
// is never asked, so it never sees the session's cookie.
TEST_F(talDownloadAddressTest, ABackslashRedirectIsRefusedAndTheOtherSiteNeverAsked)
{
    talStandInServer other;
    other.answer("/ckecho", {200, "text/csv", "fuite\n", false, attachment("fuite.csv")});
    const std::string trap = "http://127.0.0.1:" + std::to_string(server.port()) + "\\@127.0.0.1:" +
                             std::to_string(other.port()) + "/ckecho?name=fuite.csv";
    server.answer("/piege", talStandInServer::redirect(trap));
    const wxString folder = startOnLinks("<a id='l' href='/piege' download>x</a>",
                                         "Set-Cookie: session=s3cr3t; Path=/\r\n");
    const talFetchEnds fetches;
    click("l");
    // The refusal is said once the fetch's thread has ended and was waited
    // for: no request of it can come after.
    bool endedWhenSaid = false;
    EXPECT_TRUE(talRunUntil([&] {
        if (!statusSaid(wxString::FromUTF8("refusé")))
            return false;
        endedWhenSaid = fetches.allEnded(1);
        return true;
    })) << log().texts().size();
    EXPECT_TRUE(endedWhenSaid);
    EXPECT_EQ(fetches.started(), 1);
    EXPECT_EQ(talRunningDownloadFetches(), 0);
    for (const std::string& head : other.requestHeads())
        ADD_FAILURE() << "the other site was asked:\n" << head;
    EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error)[0];
    EXPECT_EQ(requests("/piege"), 1u);
}

// A download's answer sets cookies (the « download done » mark a page waits
// for, a session renewed): they reach the engine as if the page had fetched
// the file: the page reads the one it may read, the next request carries
// both; a cookie for another site is not kept.
TEST_F(talDownloadAddressTest, CookiesADownloadSetsReachThePageAndItsNextRequest)
{
    server.answer("/rapport", {200, "text/csv", "a;b\n", false,
                               attachment("rapport.csv") + "Set-Cookie: telechargement=fini; Path=/\r\n"
                                                           "Set-Cookie: jeton=renouvele; Path=/; HttpOnly\r\n"
                                                           "Set-Cookie: pirate=1; Domain=example.com; Path=/\r\n"});
    server.answer("/suivante", pageOf("Suivante", "ok"));
    const wxString folder = startOnLinks("<a id='r' href='/rapport' download>r</a>");
    wxWebView* page = frame->getCurrentWebview();
    click("r");
    ASSERT_TRUE(talRunUntil([&] { return wxFileName::FileExists(folder + "/rapport.csv"); }));
    EXPECT_TRUE(talRunUntil([&] { return talWebViewText(page, "document.cookie").Contains("telechargement=fini"); }))
        << talWebViewText(page, "document.cookie");
    const wxString seen = talWebViewText(page, "document.cookie");
    EXPECT_FALSE(seen.Contains("jeton")) << seen;   // kept HttpOnly
    EXPECT_FALSE(seen.Contains("pirate")) << seen;
    page->LoadURL(server.address() + "/suivante");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Suivante"; }));
    bool asked = false;
    for (const std::string& head : server.requestHeads()) {
        if (head.rfind("GET /suivante ", 0) != 0)
            continue;
        asked = true;
        EXPECT_NE(head.find("telechargement=fini"), std::string::npos) << head;
        EXPECT_NE(head.find("jeton=renouvele"), std::string::npos) << head;
        EXPECT_EQ(head.find("pirate"), std::string::npos) << head;
    }
    EXPECT_TRUE(asked);
}

// Whether a file is a ticket is read on the name the server sent, before the
// program shortens it: a name of 500 bytes that does not end as a ticket's,
// which 200 bytes of it would, is the user's file, kept and said; a ticket
// whose number holds a dot is a ticket, and previewed.
TEST_F(talDownloadAddressTest, TicketsAreKnownByTheNameTheServerSent)
{
    const std::string longName = std::string(186, 'X') + "print.fact" + std::string(300, 'Y') + ".txt";
    server.answer("/long", {200, "application/octet-stream", ticketText(), false, attachment(longName)});
    server.answer("/pointe", {200, "application/octet-stream", ticketText(), false,
                              attachment("T0001.preview2.fact.txt")});
    const wxString folder = startOnLinks("<a id='long' href='/long' download>l</a>"
                                         "<a id='pointe' href='/pointe' download>p</a>");
    click("long");
    const wxString kept = folder + "/" + wxString(std::string(186, 'X') + "print.fact.txt");
    EXPECT_TRUE(talRunUntil([&] { return wxFileName::FileExists(kept); })) << downloaded(folder).size();
    // Announced as the user's file, which a ticket never is: a file is read
    // back as a ticket in place of being announced.
    ASSERT_TRUE(talRunUntil([&] { return !dialogs.asked.empty(); }));
    wxString asked = dialogs.asked[0];
    asked.Replace("\n", "");   // a long name is cut at the end of a line
    EXPECT_TRUE(asked.Contains(talSaid(wxFileName(kept).GetFullName()))) << asked;
    talRunFor(100);   // what the window does of it
    EXPECT_EQ(printer.printed(), 0);
    EXPECT_TRUE(wxFileName::FileExists(kept));
    EXPECT_EQ(talTestReadFile(kept), ticketText());

    click("pointe");
    EXPECT_TRUE(talRunUntil([&] { return !talTicketPreviews().empty(); }));
    EXPECT_EQ(printer.printed(), 0);
}

// A download that does not come whole is said in words, naming the file by
// the name the server gave it: a connection cut after 10 bytes of an
// announced 100 Mo, an answer whose headers cannot be read.
TEST_F(talDownloadAddressTest, ADownloadThatFailsIsSaidInWordsWithTheFilesName)
{
    talStandInServer::Answer cut(200, "text/csv", "0123456789", false, attachment("gros.csv"));
    cut.announcedLength = 100LL * 1024 * 1024;
    server.answer("/coupe", cut);
    const std::string broken = "Content-Disposition: attachment; filename=\"a";
    server.answer("/illisible", {200, "text/csv", "a;b\n", false, broken + std::string(1, '\0') + "b.csv\"\r\n"});
    const wxString folder = startOnLinks("<a id='c' href='/coupe' download>c</a>"
                                         "<a id='i' href='/illisible' download='export.csv'>i</a>");
    const struct {
        const char* id;
        const char* said;
    } cases[] = {
        {"c", "Le téléchargement de «\u00A0\u2068gros.csv\u2069\u00A0» n'a pas abouti\u00A0: la connexion a été "
              "coupée après 10 octets sur 100 Mo."},
        {"i", "Le téléchargement de «\u00A0\u2068export.csv\u2069\u00A0» n'a pas abouti\u00A0: un en-tête de la "
              "réponse du serveur est illisible."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        log().clear();
        click(c.id);
        // Said where the fetch is settled: what it wrote is gone in the same turn.
        EXPECT_TRUE(talRunUntil([&] { return !log().texts(wxLOG_Error).empty(); }));
        talRunFor(100);   // what the window does of it
        EXPECT_TRUE(log().has(wxString::FromUTF8(c.said), wxLOG_Error))
            << (log().texts(wxLOG_Error).empty() ? wxString() : log().texts(wxLOG_Error)[0]);
        EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];
    }
}
