// The one HTTP client against the stand-in server: status, body, time-outs, TLS
// and the schemes it fetches.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <wx/ffile.h>

#include <random>

#include "core/talHttp.h"
#include "talStandInServer.h"
#include "talTestFetch.h"
#include "talTestEnv.h"

using talHttpTest = talTestFixture;

// A UTF-8 body and a body with no charset that is not valid UTF-8 both read as the same text, and
// an error status still counts as an exchange that took place.
TEST_F(talHttpTest, GivesStatusAndBodyBytesAndText)
{
    talStandInServer server;
    server.answer("/ok", {200, "text/plain; charset=utf-8", "Caf\xc3\xa9"});
    server.answer("/latin", {200, "text/plain", "Caf\xe9"});
    server.answer("/refused", {401, "text/plain", "no"});

    const talHttpResponse ok = talTestFetch(server.address() + "/ok");
    EXPECT_FALSE(ok.failed);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "Caf\xc3\xa9");
    EXPECT_EQ(ok.text(), wxString(L"Café"));
    EXPECT_EQ(talTestFetch(server.address() + "/latin").text(), wxString(L"Café"));
    // Successful answers leave nothing at message level in the log.
    EXPECT_TRUE(log().texts(wxLOG_Message).empty());

    // An error status is not a failure: failed stays false, and a logged message names the status
    // and the address.
    const talHttpResponse refused = talTestFetch(server.address() + "/refused");
    EXPECT_FALSE(refused.failed);
    EXPECT_EQ(refused.status, 401);
    EXPECT_TRUE(log().has(wxString(L"Le serveur a répondu 401 à la requête ") + server.address() + "/refused",
                          wxLOG_Message));
}

TEST_F(talHttpTest, NoServerOrSilentServerOrOtherSchemeIsAFailedExchange)
{
    // A port nothing listens on gives a failed fetch with a non-empty error text and no status to
    // read.
    const talHttpResponse none = talTestFetch(wxString::Format("http://127.0.0.1:%d/x", talStandInServer::closedPort()));
    EXPECT_TRUE(none.failed);
    EXPECT_FALSE(none.error.empty());

    talStandInServer server;
    // The true field makes this path never answer; with the first two limits at 1, the fetch fails
    // instead of waiting on it.
    server.answer("/hang", {200, "text/plain", "", true});
    const talHttpResponse hung = talTestFetch(server.address() + "/hang", talHttpLimits{1, 1});
    EXPECT_TRUE(hung.failed);

    // TLS is asked for and a plain server cannot pass for a secure one.
    wxString secure = server.address();
    // Same server with only the scheme changed, so the TLS handshake meets plain HTTP and must
    // fail.
    secure.Replace("http://", "https://");
    EXPECT_TRUE(talTestFetch(secure + "/x").failed);

    // Only web addresses are fetched.
    const wxString file = tempDir() + "/secret.txt";
    wxFFile(file, "w").Write("secret");
    // The file really exists, so the failure and the empty body come from the scheme and not from
    // a missing file.
    const talHttpResponse local = talTestFetch("file://" + file);
    EXPECT_TRUE(local.failed);
    EXPECT_TRUE(local.body.empty());
}

TEST_F(talHttpTest, AnAnswerPastItsLimitStopsAsSoonAsItPassesIt)
{
    talStandInServer server;
    // One body that never ends (the server counts what it sent), one of 5000 bytes and one of
    // 4000.
    server.answer("/endless", {200, "text/xml", "<a>", false, "", "<b/>"});
    server.answer("/announced", {200, "text/xml", std::string(5000, 'x')});
    server.answer("/small", {200, "text/xml", std::string(4000, 'x')});

    // With a cap of 64 * 1024 = 65536 bytes, logged as 64 Ko, the fetch keeps no body, and the
    // server must have sent under 16 Mo, so reading stops near the cap and not at some far later
    // point.
    const talHttpResponse endless = talTestFetch(server.address() + "/endless", talHttpLimits{5, 30, 64 * 1024});
    EXPECT_TRUE(endless.failed);
    EXPECT_TRUE(endless.tooLarge);
    EXPECT_TRUE(endless.body.empty());
    EXPECT_LT(server.endlessBytesSent(), 16 * 1024 * 1024);
    EXPECT_TRUE(log().has(L"Échec de la requête " + server.address() + L"/endless : la réponse dépasse 64 Ko",
                          wxLOG_Message));

    // 5000 bytes against a 4096-byte cap is too large, while 4000 passes whole: the cap applies to
    // the body's size.
    const talHttpResponse announced = talTestFetch(server.address() + "/announced", talHttpLimits{5, 30, 4096});
    EXPECT_TRUE(announced.tooLarge);
    const talHttpResponse small = talTestFetch(server.address() + "/small", talHttpLimits{5, 30, 4096});
    EXPECT_FALSE(small.failed);
    EXPECT_EQ(small.body.size(), 4000u);
}

TEST_F(talHttpTest, RedirectsAreFollowedOnlyOnTheAddressesOwnOrigin)
{
    // Two servers: the second one must never receive a request through any redirect.
    talStandInServer server, other;
    other.answer("/x", {200, "text/plain", "ailleurs"});
    // Only this relative redirect, on the same origin, is followed; each of the other kinds below
    // is refused.
    server.answer("/here", talStandInServer::redirect("/there"));
    server.answer("/there", {200, "text/plain", "ici"});
    server.answer("/away", talStandInServer::redirect(std::string(other.address().utf8_str()) + "/x"));
    server.answer("/byname", talStandInServer::redirect("http://localhost:" + std::to_string(server.port()) + "/there"));
    server.answer("/loop", talStandInServer::redirect("/loop"));
    // Read as a browser reads it, on the server; read as the transfer library
    // reads it, "127.0.0.1:port\" is a user name and the host is the other site.
    server.answer("/backslash", talStandInServer::redirect("http://127.0.0.1:" + std::to_string(server.port()) +
                                                           "\\@127.0.0.1:" + std::to_string(other.port()) + "/x"));
    // User info in the target is refused even when the host and port are the same as the server's.
    server.answer("/user", talStandInServer::redirect("http://moi@127.0.0.1:" + std::to_string(server.port()) +
                                                      "/there"));

    const talHttpResponse here = talTestFetch(server.address() + "/here");
    EXPECT_FALSE(here.failed);
    EXPECT_EQ(here.status, 200);
    EXPECT_EQ(here.body, "ici");
    // Each refusal fails with an empty body and an error that starts with the refused-redirect
    // wording.
    for (const char* path : {"/away", "/byname", "/loop", "/backslash", "/user"}) {
        const talHttpResponse refused = talTestFetch(server.address() + path);
        EXPECT_TRUE(refused.failed) << path;
        EXPECT_TRUE(refused.body.empty()) << path;
        EXPECT_TRUE(refused.error.StartsWith(L"redirection refusée vers ")) << refused.error;
    }
    // No refused redirect, backslash trick included, ever reached the other server.
    EXPECT_TRUE(other.requestedPaths().empty());
}

TEST_F(talHttpTest, AFetchGivenUpStopsWithoutWaitingForTheServer)
{
    talStandInServer server;
    server.answer("/hang", {200, "text/plain", "", true});
    // The flag is already set, so the fetch ends as cancelled at once, even against a hanging path
    // with 30 and 60 for its limits.
    std::atomic<bool> cancel{true};
    const talHttpResponse given = talHttpFetch(server.address() + "/hang", talHttpLimits{30, 60}, &cancel);
    EXPECT_TRUE(given.failed);
    EXPECT_TRUE(given.cancelled);
    EXPECT_TRUE(log().empty());   // the fetch itself logs nothing
}

TEST(talHttpNameTest, TheFileNameAnAnswerGives)
{
    // Header and expected name: quoted, bare, escaped quote, filename* winning over filename in
    // either order, ISO-8859-1 recoded to UTF-8, parameter name in any case, path parts returned
    // as given; with no usable name, or a malformed filename*, the result is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"attachment; filename=\"Bilan 2024.csv\"", "Bilan 2024.csv"},
        {"attachment; filename=rapport.pdf", "rapport.pdf"},
        {"attachment;filename=\"a\\\"b.txt\"", "a\"b.txt"},
        {"attachment; filename=\"x.csv\"; filename*=UTF-8''%C3%A9t%C3%A9.csv", "\xC3\xA9t\xC3\xA9.csv"},
        {"attachment; filename*=utf-8''%E2%80%AEvsc.txt; filename=\"plain.txt\"", "\xE2\x80\xAEvsc.txt"},
        {"attachment; filename*=ISO-8859-1''caf%E9.csv", "caf\xC3\xA9.csv"},
        {"attachment; FILENAME=\"majuscules.csv\"", "majuscules.csv"},
        {"attachment; filename=\"../../evil.csv\"", "../../evil.csv"},
        {"attachment", ""},
        {"inline; name=\"x\"", ""},
        {"", ""},
        {"attachment; filename*=UTF-8'broken", ""},
    };
    for (const auto& [header, name] : cases)
        EXPECT_EQ(talContentDispositionName(header), wxString::FromUTF8(name)) << header;
}

// A file fetched for the user: its body written as it comes, not kept in
// memory; the name its answer gives; headers of the caller's; each redirect
// asked of the caller before it is followed; a body past its limit or that
// cannot be written stops the exchange.
TEST_F(talHttpTest, AFileFetchedIsWrittenAsItComesAndItsRedirectsAsked)
{
    talStandInServer server;
    // 300 KiB, so the 100 KiB cap below stops it partway.
    const std::string body(300 * 1024, 'x');
    server.answer("/f", {200, "text/csv", body, false, "Content-Disposition: attachment; filename=\"f.csv\"\r\n"});
    server.answer("/va", talStandInServer::redirect("/f"));
    // The refuseRedirect hook below turns down this target because it contains "..%2F".
    server.answer("/non", talStandInServer::redirect("/d/..%2Fx.csv"));
    // Runs one download with a cookie header and a writer that appends to written and returns
    // writes, so false makes every write fail; a maxBytes of 0 lets the whole 300 KiB body
    // through.
    const auto fetch = [&](const std::string& path, std::string& written, std::size_t maxBytes = 0,
                           bool writes = true) {
        talHttpDownload download;
        download.headers = {"Cookie: session=abc"};
        // A non-empty text refuses the redirect and becomes the response's error; an empty text
        // lets the redirect be followed.
        download.refuseRedirect = [](const wxString& target) {
            return target.Contains("..%2F") ? wxString::FromUTF8("adresse refusée") : wxString();
        };
        download.write = [&written, writes](const char* data, std::size_t size) {
            written.append(data, size);
            return writes;
        };
        const talHttpResponse response =
            talHttpGetInto(server.address() + path, talHttpLimits{5, 30, maxBytes, 30}, download);
        // Once a fetch is whole, both counters equal the body's size: bytes received and bytes the
        // answer announced.
        if (!response.failed) {
            EXPECT_EQ(download.received.load(), body.size());
            EXPECT_EQ(download.expected.load(), body.size());
        }
        return response;
    };
    std::string written;
    const talHttpResponse direct = fetch("/f", written);
    EXPECT_FALSE(direct.failed);
    EXPECT_EQ(direct.status, 200);
    // The body goes only to the writer and is never kept in the response.
    EXPECT_TRUE(direct.body.empty());
    EXPECT_EQ(written, body);
    EXPECT_EQ(direct.fileName, "f.csv");
    EXPECT_EQ(direct.url, server.address() + "/f");

    written.clear();
    const talHttpResponse moved = fetch("/va", written);
    EXPECT_FALSE(moved.failed);
    EXPECT_EQ(written, body);   // the redirect's own body is no part of it
    // url is the final address reached after the redirect, not the one first asked for.
    EXPECT_EQ(moved.url, server.address() + "/f");

    written.clear();
    const talHttpResponse refused = fetch("/non", written);
    EXPECT_TRUE(refused.failed);
    EXPECT_TRUE(refused.redirectRefused);
    // location is the absolute address built from the relative target, even though the redirect
    // was not followed.
    EXPECT_EQ(refused.location, server.address() + "/d/..%2Fx.csv");
    EXPECT_EQ(refused.error, wxString::FromUTF8("adresse refusée"));
    EXPECT_TRUE(written.empty());

    written.clear();
    // With a 100 KiB cap, the writer never receives more than the cap allows.
    const talHttpResponse large = fetch("/f", written, 100 * 1024);
    EXPECT_TRUE(large.failed);
    EXPECT_TRUE(large.tooLarge);
    EXPECT_LE(written.size(), 100u * 1024);

    written.clear();
    const talHttpResponse unwritten = fetch("/f", written, 0, false);
    EXPECT_TRUE(unwritten.failed);
    EXPECT_TRUE(unwritten.writeFailed);

    // Every request, redirects included, carried the caller's cookie header, and the refused
    // target was never requested.
    const std::vector<std::string> heads = server.requestHeads();
    const std::vector<std::string> paths = server.requestedPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), std::string("/d/..%2Fx.csv")), 0);
    for (const std::string& head : heads)
        EXPECT_NE(head.find("\r\nCookie: session=abc"), std::string::npos) << head;
}

// A fetch that does not come whole says so in words, and keeps the name its
// answer gave the file: a connection cut short (with what came of what was
// announced), a header that cannot be read.
TEST_F(talHttpTest, AFailedFetchIsSaidInWordsWithTheFilesName)
{
    talStandInServer server;
    // Each case sends only 10 bytes. The first two announce more, so the connection ends short and
    // the error gives the size in words: 100 * 1024 * 1024 as 100 Mo and 1536 * 1024 as 1,5 Mo.
    // The third has a header holding a NUL byte (the 53 counts it), which makes the header
    // unreadable and leaves no file name.
    const struct {
        const char* path;
        long long announced;
        std::string headers;
        const char* error;
        const char* name;
    } cases[] = {
        {"/gros", 100LL * 1024 * 1024, "Content-Disposition: attachment; filename=\"gros.csv\"\r\n",
         "la connexion a été coupée après 10 octets sur 100 Mo", "gros.csv"},
        {"/moyen", 1536 * 1024, "Content-Disposition: attachment; filename=\"moyen.csv\"\r\n",
         "la connexion a été coupée après 10 octets sur 1,5 Mo", "moyen.csv"},
        {"/nul", -1, std::string("Content-Disposition: attachment; filename=\"a\0b.csv\"\r\n", 53),
         "un en-tête de la réponse du serveur est illisible", ""},
    };
    for (const auto& c : cases) {
        talStandInServer::Answer answer(200, "text/csv", "0123456789", false, c.headers);
        answer.announcedLength = c.announced;
        server.answer(c.path, answer);
        talHttpDownload download;
        // A writer that accepts everything, so any failure comes from the exchange itself.
        download.write = [](const char*, std::size_t) { return true; };
        const talHttpResponse response =
            talHttpGetInto(server.address() + c.path, talHttpLimits{5, 30, 0, 30}, download);
        EXPECT_TRUE(response.failed) << c.path;
        EXPECT_EQ(response.error, wxString::FromUTF8(c.error)) << c.path;
        EXPECT_EQ(response.fileName, wxString::FromUTF8(c.name)) << c.path;
    }
}

namespace {

// The host and port the transfer library asks for when given that address,
// as an HTTP proxy sees its request ("GET http://host:port/..." or "CONNECT
// host:port"); false when it asks for nothing.
bool talCurlAsks(const talStandInServer& proxy, const wxString& url, std::string& host, long& port)
{
    // The head count is taken first, so a new head afterwards proves this very call reached the
    // proxy.
    const size_t before = proxy.requestHeads().size();
    CURL* curl = curl_easy_init();
    const wxScopedCharBuffer bytes = url.utf8_str();
    curl_easy_setopt(curl, CURLOPT_URL, bytes.data());
    curl_easy_setopt(curl, CURLOPT_PROXY, std::string(proxy.address().utf8_str()).c_str());
    // An empty exception list, so even loopback addresses go through the proxy.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
    // Only http and https are allowed, so an address with any other scheme sends the proxy
    // nothing.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // Swallows the body by reporting every byte as taken; the proxy's answer is never read.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
    // The result is ignored: only the request line the proxy saw matters.
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    const std::vector<std::string> heads = proxy.requestHeads();
    if (heads.size() == before)
        return false;
    const std::string line = heads.back().substr(0, heads.back().find("\r\n"));
    const size_t first = line.find(' ');
    std::string target = line.substr(first + 1, line.find(' ', first + 1) - first - 1);
    const bool tunnel = line.rfind("CONNECT ", 0) == 0;
    // A plain request carries the absolute address: the scheme is dropped and the rest is cut at
    // the path, query or fragment, leaving host[:port].
    if (!tunnel) {
        target = target.substr(target.find("://") + 3);
        target = target.substr(0, target.find_first_of("/?#"));
    }
    // A colon marks the port only when it comes after the last ']', so "[::1]" keeps its colons
    // while "[::1]:80" splits at the last colon.
    const size_t close = target.rfind(']');
    const size_t colon = target.rfind(':');
    const bool hasPort = colon != std::string::npos && (close == std::string::npos || colon > close);
    host = hasPort ? target.substr(0, colon) : target;
    // Lower-cased before the comparison with the origin's host, so "COMPTA.Example" and
    // "compta.example" agree.
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // When the target has no port, the scheme's default applies: 443 for https, 80 otherwise.
    port = hasPort ? std::stol(target.substr(colon + 1)) : (url.Lower().StartsWith("https") ? 443 : 80);
    return true;
}

} // namespace

// For many addresses mixing backslashes, "@", percent-escapes, ports, IPv6
// and user names, the program's reading of the origin is the host and port
// the transfer library then asks for, or the address is refused.
TEST_F(talHttpTest, TheOriginCheckAndTheTransferLibraryReadTheSameHost)
{
    talStandInServer proxy;
    // A fixed seed, so every run builds the same 1500 addresses and a failure can be replayed.
    std::mt19937 random(85);
    const char* const schemes[] = {"http://", "https://", "HTTP://", "http:/", "http:///", "https:\\\\"};
    // The repeated empty entries make addresses without a user name more frequent; the ports table
    // repeats its empty entry the same way.
    const char* const users[] = {"", "", "", "u@", "u:p@", "serveur\\@", "%40@", "@", "a@b@", "u%3Ap@", ":@"};
    const char* const hosts[] = {"127.0.0.1",     "compta.example", "COMPTA.Example", "[::1]",
                                 "[2001:db8::1]", "[fe80::1%25eth0]", "2130706433",   "0x7f.0.0.1",
                                 "exa%6Dple.com", "serveur\\",      "a\\b",           "b",
                                 "127.0.0.1.",    "[::ffff:127.0.0.1]"};
    const char* const ports[] = {"", "", ":8443", ":80", ":443", ":0", ":65535", ":99999", ":08", ":", ":84\\43"};
    const char* const tails[] = {"", "/", "/x.csv", "?a=@b", "#@b", "\\@autre.example/x", "/%2F..%2Fx", "\\x",
                                 "/a@b", "@autre.example"};
    const char* const marks[] = {"\\", "@", "%", ":", "/", "%40", "%5C", "[", "#", "?"};
    const auto pick = [&](const auto& table) {
        return std::uniform_int_distribution<size_t>(0, std::size(table) - 1)(random);
    };
    int agreed = 0, refused = 0;
    for (int i = 0; i < 1500; ++i) {
        std::string url = std::string(schemes[pick(schemes)]) + users[pick(users)] + hosts[pick(hosts)] +
                          ports[pick(ports)] + tails[pick(tails)];
        // One draw in three inserts a mark at a random place, anywhere from the start to the end.
        if (random() % 3 == 0) {
            const size_t at = std::uniform_int_distribution<size_t>(0, url.size())(random);
            url.insert(at, marks[pick(marks)]);
        }
        const wxString address = wxString::FromUTF8(url);
        talUrlOrigin origin;
        // A refused address is never handed to the transfer library; only accepted addresses must
        // agree.
        if (!talParseUrlOrigin(address, origin)) {
            ++refused;
            continue;
        }
        std::string host;
        long port = 0;
        // An accepted address must reach the proxy, and the host and port it asks for must be the
        // origin's.
        ASSERT_TRUE(talCurlAsks(proxy, address, host, port)) << url;
        EXPECT_EQ(wxString::FromUTF8(host), origin.host) << url;
        EXPECT_EQ(port, origin.port) << url;
        ++agreed;
    }
    // Both outcomes must occur, so the tables really produce accepted and refused addresses alike.
    EXPECT_GT(agreed, 0);
    EXPECT_GT(refused, 0);
}
