// The web engine's network process ends while the shell shows the server's
// pages (an answer it could not handle): the engine starts another with an
// empty store of cookies. The shell says so and puts the server's session
// back, so the user is not signed out mid-entry.
#include <signal.h>

#include <webkit2/webkit2.h>

#include <gtest/gtest.h>

#include "online/ui/talEngineSession.h"
#include "talShellCommandsFixture.h"
#include "talWebViewScript.h"

namespace {

// What the window of refusals says when the engine's network process ended.
const wxString kNetworkProcessEnded = wxString::FromUTF8("son processus réseau s'est arrêté");

// The times the shell said so, as the status line and the log have it.
size_t timesSaid(const talTestLog& log)
{
    size_t said = 0;
    for (const wxString& text : log.texts(wxLOG_Status))
        said += text.Contains(kNetworkProcessEnded) ? 1 : 0;
    return said;
}

class talEngineRestartTest : public talShellCommandsTest {
protected:
    // The engine's store lives as long as the program: what earlier cases
    // left in it for this machine's address (any port) goes. Asked once the
    // window's engine runs (the engine cannot clear a store it has not made).
    void clearEngineCookies()
    {
        bool cleared = false;
        webkit_website_data_manager_clear(
            webkit_web_context_get_website_data_manager(webkit_web_context_get_default()), WEBKIT_WEBSITE_DATA_COOKIES,
            0, nullptr, [](GObject*, GAsyncResult*, gpointer done) { *static_cast<bool*>(done) = true; }, &cleared);
        ASSERT_TRUE(talRunUntil([&] { return cleared; }));
    }
    // The head of the server's next request, which the page asks for.
    std::string nextRequestHead(wxWebView* page)
    {
        const size_t heads = server.requestHeads().size();
        page->RunScriptAsync("fetch('/ping'); void 0;");
        if (!talRunUntil([&] { return server.requestHeads().size() > heads; }))
            return std::string();
        return server.requestHeads().back();
    }
};

} // namespace

// The server's page sets two session cookies, one the page's scripts cannot
// read (HttpOnly); once the engine has started anew, a page adds a token, and
// then a download a cookie of its own. After each, the engine's network
// process is killed: each time the window says so, once, and the session is
// back whole: the page reads its cookies again and the server's next request
// carries every one.
TEST_F(talEngineRestartTest, TheSessionComesBackEachTimeTheNetworkProcessEnds)
{
    const auto page = [](const char* title, const std::string& body) {
        return std::string("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>";
    };
    server.answer("/session", {200, "text/html", page("Session", "s"), false,
                               "Set-Cookie: session=s3cr3t; Path=/; HttpOnly\r\n"
                               "Set-Cookie: vue=journal; Path=/\r\n"});
    server.answer("/jeton", {200, "text/html", page("Jeton", "j"), false,
                             "Set-Cookie: jeton=r3n0uv; Path=/; HttpOnly\r\n"});
    server.answer("/exports", {200, "text/html",
                               page("Exports", "<a id='e' href='/export' download>e</a><script>setTimeout(function () "
                                               "{ document.getElementById('e').click(); }, 300);</script>")});
    server.answer("/export", {200, "text/csv", "a;b\n", false,
                              attachment("export.csv") + "Set-Cookie: export=fait; Path=/\r\n"});
    server.answer("/ping", {200, "text/plain", "ok"});
    const struct {
        const char* round;
        const char* path;
        const char* title;
        size_t kept;                     // the server's cookies the engine then holds
        const char* pageReads;           // what the page's scripts read of them (the engine's page
                                         // process, once its network process has started anew, no
                                         // longer sees the cookies a download adds)
        std::vector<const char*> sent;   // what the server's next request carries
    } rounds[] = {
        {"the session opened", "/session", "Session", 2, "vue=journal", {"session=s3cr3t", "vue=journal"}},
        {"a token added after the engine started anew", "/jeton", "Jeton", 3, "vue=journal",
         {"session=s3cr3t", "vue=journal", "jeton=r3n0uv"}},
        {"a cookie a download set", "/exports", "Exports", 4, "vue=journal",
         {"session=s3cr3t", "vue=journal", "jeton=r3n0uv", "export=fait"}},
    };
    startWithDownloadFolder();
    clearEngineCookies();
    wxWebView* view = frame->getCurrentWebview();
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.round);
        view->LoadURL(server.address() + round.path);
        ASSERT_TRUE(talRunUntil([&] { return tabText() == round.title; }));
        // The window keeps them as the engine holds them.
        ASSERT_TRUE(talRunUntil([&] { return frame->getEngineSession()->keptCookies() == round.kept; }))
            << frame->getEngineSession()->keptCookies();
        const pid_t network = talEngineNetworkProcess();
        ASSERT_GT(network, 0);
        const size_t said = timesSaid(log());
        ASSERT_EQ(kill(network, SIGKILL), 0);
        EXPECT_TRUE(talRunUntil([&] { return timesSaid(log()) > said; }));
        EXPECT_TRUE(talRunUntil([&] { return talRefusalNoticeText(frame).Contains(kNetworkProcessEnded); }))
            << log().texts(wxLOG_Status).back();
        EXPECT_TRUE(talWebViewText(view, "document.cookie").Contains(round.pageReads))
            << talWebViewText(view, "document.cookie");
        EXPECT_FALSE(talWebViewText(view, "document.cookie").Contains("s3cr3t"));
        const std::string next = nextRequestHead(view);
        EXPECT_EQ(next.rfind("GET /ping", 0), 0u) << next;
        for (const char* cookie : round.sent)
            EXPECT_NE(next.find(cookie), std::string::npos) << cookie << "\n" << next;
        // Said once for the one end.
        EXPECT_EQ(timesSaid(log()), said + 1);
        // The engine runs a new one, which may end in turn.
        ASSERT_TRUE(talRunUntil([&] {
            const pid_t now = talEngineNetworkProcess();
            return now > 0 && now != network;
        }));
    }
}
