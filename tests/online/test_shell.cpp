// What the web shell sends to its pages and how it reads commands and what comes back.
#include <set>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/talGlobals.h"
#include "core/talTextDirection.h"
#include "online/talClientXml.h"
#include "online/talRefusals.h"
#include "online/talShellCommands.h"
#include "online/talShellHooks.h"
#include "online/talShellScripts.h"
#include "talTestEnv.h"

using talShellScriptTest = talTestFixture;

TEST_F(talShellScriptTest, TheThreeScriptsWithEveryTextAsAStringLiteral)
{
    talServerAddress = "http://127.0.0.1:8123";
    struct Case {
        wxString script;
        wxString expected;
    };
    const Case cases[] = {
        {talPageScript("/page2"),
         "if (typeof getPage === 'function') {  getPage(\"/page2\");} else {   window.location.href = "
         "\"http://127.0.0.1:8123#\";}"},
        {talDialogScript("#client"),
         "if (typeof showDialog === 'function') {  showDialog(\"#client\");} else {   window.location.href = "
         "\"http://127.0.0.1:8123#client\";}"},
        {talFetchScript("http://127.0.0.1:8123/default/fr/client-c.xml"),
         "fetch(\"http://127.0.0.1:8123/default/fr/client-c.xml\").then(response => {   if (!response.ok) throw new "
         "Error(response.status);   if (new URL(response.url).origin !== new URL(\"http://127.0.0.1:8123\").origin) throw new Error('origin');   return response.text();}).then(data => {   "
         "window.wx_msg.postMessage(data);});"},
        // Quotes, backslashes, line breaks and "</script>" cannot leave the string.
        {talPageScript("/a'b\"c\\d\n</script>"),
         "if (typeof getPage === 'function') {  getPage(\"/a\\'b\\\"c\\\\d\\n\\u003C/script>\");} else {   "
         "window.location.href = \"http://127.0.0.1:8123#\";}"},
        {talDialogScript("#x');alert(1);('"),
         "if (typeof showDialog === 'function') {  showDialog(\"#x\\');alert(1);(\\'\");} else {   "
         "window.location.href = \"http://127.0.0.1:8123#x\\');alert(1);(\\'\";}"},
        {talFetchScript("http://h/a'.txt"),
         "fetch(\"http://h/a\\'.txt\").then(response => {   if (!response.ok) throw new Error(response.status);"
         "   if (new URL(response.url).origin !== new URL(\"http://127.0.0.1:8123\").origin) throw new Error('origin');   return response.text();}).then(data => {   window.wx_msg.postMessage(data);});"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.script, c.expected);
}

TEST(talShellCommandTest, CommandTextsAndTheirActions)
{
    using A = talShellAction;
    const std::pair<const char*, A> cases[] = {
        {"", A::none},
        {"/page2", A::showPage},
        {"/", A::showPage},
        {"/PRINT", A::showPage},
        {"#client", A::openDialog},
        {"#", A::openDialog},
        {"PRINT_PDF", A::printPdf},
        {"CHANGE_SERVER", A::changeServer},
        // Exact and case-sensitive: nothing else runs.
        {"print", A::none},
        {"PRINT ", A::none},
        {" /page2", A::none},
        {"SAVE", A::none},
        {"https://example.org", A::none},
    };
    for (const auto& [command, action] : cases)
        EXPECT_EQ(talClassifyShellCommand(command), action) << command;

    // The 21 keywords, each its own local action.
    const char* const keywords[] = {"ADD_TAB", "CALC", "CLOSE_CURRENT_TAB", "CLOSE_ALL_TABS", "CUT", "COPY", "PASTE",
                                    "HELP", "PRINT", "PRINT_PDF", "SETUP", "CLEAN_CACHE", "CLEAN_CLIENT_CACHE", "LANG",
                                    "START_SERVER", "UPDATE_SERVER", "STOP_SERVER", "CHANGE_SERVER", "CONFIG_BACKUP",
                                    "EXPORT", "RESTORE"};
    std::set<A> actions;
    for (const char* keyword : keywords) {
        const A action = talClassifyShellCommand(keyword);
        EXPECT_NE(action, A::none) << keyword;
        EXPECT_NE(action, A::showPage) << keyword;
        EXPECT_NE(action, A::openDialog) << keyword;
        actions.insert(action);
    }
    EXPECT_EQ(actions.size(), 21u);
}

TEST(talShellCommandTest, TenAcceleratorsOfFixedIdsBelowTheRibbonsIds)
{
    const auto& table = talShellAccelerators();
    ASSERT_EQ(table.size(), 10u);
    std::vector<wxString> commands;
    for (const talShellAccelerator& a : table) {
        commands.push_back(a.command);
        EXPECT_LT(a.id, 20001);
        EXPECT_NE(talClassifyShellCommand(a.command), talShellAction::none) << a.command;
    }
    EXPECT_EQ(commands, (std::vector<wxString>{"PRINT", "COPY", "CUT", "PASTE", "HELP", "CLOSE_CURRENT_TAB",
                                               "CLOSE_ALL_TABS", "ADD_TAB", "SETUP", "CLEAN_CACHE"}));
    EXPECT_EQ(table[4].id, 5009);
    EXPECT_FALSE(table[4].ctrl);
    EXPECT_TRUE(table[6].ctrl && table[6].shift);
    EXPECT_EQ(table[6].key, 'W');
}

TEST(talShellCommandTest, WhatComesBackFromPagesAndDownloads)
{
    for (const char* ignored : {"{}", "undefined", "http://x", "https://y/z", "http"})
        EXPECT_TRUE(talIsIgnoredScriptResult(ignored)) << ignored;
    for (const char* kept : {"", "{ }", "Undefined", "<client/>", " http://x", "null"})
        EXPECT_FALSE(talIsIgnoredScriptResult(kept)) << kept;

    using K = talDownloadKind;
    const std::pair<const char*, K> kinds[] = {
        {"", K::clientDescription},
        {"/tmp/client-c.xml", K::clientDescription},
        {"/tmp/x.XML", K::other},
        {"/tmp/t42preview2.fact.txt", K::ticketPreview},
        {"/tmp/t42print.fact.txt", K::ticketPrint},
        {"/tmp/t42.fact.txt", K::other},
        {"/tmp/a.pdf", K::other},
        {"/tmp/facture.xml", K::other},
        {"/tmp/FEC 2024.txt", K::other},
    };
    for (const auto& [path, kind] : kinds)
        EXPECT_EQ(talDownloadKindOf(path), kind) << path;

    EXPECT_TRUE(talIsFetchedNavigation("http://s/default/fr/client-c.xml"));
    EXPECT_TRUE(talIsFetchedNavigation("http://s/t/print.fact.txt"));
    EXPECT_FALSE(talIsFetchedNavigation("http://s/default/fr/CLIENT-C.XML"));
    EXPECT_FALSE(talIsFetchedNavigation("http://s/a.TXT"));
    EXPECT_FALSE(talIsFetchedNavigation("http://s/client-c.xml?x=1"));
}

// Only the server's description, from the address it serves it at, and its
// tickets, by the names the server sent, are read back; the user's other files,
// whatever their ending or their address, are kept.
TEST_F(talShellScriptTest, OnlyTheServersOwnFilesAreReadBack)
{
    talServerAddress = "https://compta.example:8443";
    const wxString server = "https://compta.example:8443";
    using K = talDownloadKind;
    const struct {
        wxString address;
        std::string name;
        K kind;
    } cases[] = {
        {server + "/default/fr/client-c.xml", "client-c.xml", K::clientDescription},
        {server + "/default/en/client-c.xml?v=2", "client-c.xml", K::clientDescription},
        {server + "/fichiers/ticket", "T42preview2.fact.txt", K::ticketPreview},
        {server + "/fichiers/ticket", "T42print.fact.txt", K::ticketPrint},
        {server + "/fichiers/ticket", "print.fact.txt", K::ticketPrint},
        {"blob:" + server + "/5f1c-a2", "T3print.fact.txt", K::ticketPrint},
        // Named like them, from the server: the user's.
        {server + "/exports/x", "x-client-c.xml", K::other},
        {server + "/xmldl/client-c.xml", "client-c.xml", K::other},
        {server + "/default/fra/client-c.xml", "client-c.xml", K::other},
        {server + "/default/FR/client-c.xml", "client-c.xml", K::other},
        {server + "/default/fr/x/client-c.xml", "client-c.xml", K::other},
        {server + "/default/fr/client-c.xml", "x-client-c.xml", K::other},
        {server + "/default/fr/client-c.xml", "CLIENT-C.XML", K::other},
        // Any name the server sends ending as a ticket's is a ticket, its number
        // whatever it holds.
        {server + "/exports/t", "x-print.fact.txt", K::ticketPrint},
        {server + "/exports/t", "rapport.print.fact.txt", K::ticketPrint},
        {server + "/exports/t", "T 42print.fact.txt", K::ticketPrint},
        {server + "/exports/t", "T0001.preview2.fact.txt", K::ticketPreview},
        // A long name ends as it ends, not as its first 200 bytes would.
        {server + "/exports/t", std::string(186, 'X') + "print.fact" + std::string(300, 'Y') + ".txt", K::other},
        {server + "/exports/t", "T42.fact.txt", K::other},
        {server + "/exports/t", "T42print.fact.TXT", K::other},
        {server + "/exports/a", "facture.xml", K::other},
        {server + "/exports/a", "FEC 2024.txt", K::other},
        // From elsewhere: never the server's.
        {"https://ailleurs.example/default/fr/client-c.xml", "client-c.xml", K::other},
        {"http://compta.example:8443/default/fr/client-c.xml", "client-c.xml", K::other},
        {"https://ailleurs.example/t", "T1print.fact.txt", K::other},
        {"blob:https://ailleurs.example/5f1c", "T1print.fact.txt", K::other},
        {"data:text/plain,x", "T1print.fact.txt", K::other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talReadBackKind(c.address, wxString::FromUTF8(c.name)), c.kind) << c.address << " " << c.name;
    // Saved in its folder of its own under a name that still says what it is.
    EXPECT_EQ(talReadBackFileName(K::ticketPrint, "T1print.fact.txt"), "T1print.fact.txt");
    const wxString shortened = talPlainDownloadName(wxString('a', 300) + "print.fact.txt");
    EXPECT_EQ(talReadBackFileName(K::ticketPrint, shortened), "print.fact.txt") << shortened;
    EXPECT_EQ(talReadBackFileName(K::ticketPreview, shortened), "preview2.fact.txt");
}

// What the engine's request headers say of the document that asked for a
// download, on a server over plain http (which gets no Sec-Fetch-Site from
// pages) and over https alike.
TEST_F(talShellScriptTest, ADownloadIsTakenWhenTheServersDocumentOrTheProgramAskedForIt)
{
    talServerAddress = "http://192.0.2.10:8080";
    const wxString file = "http://192.0.2.10:8080/ticket";
    struct Case {
        const char* what;
        const char* fetchSite;
        const char* referrer;
        wxString url;
        bool blankTab;
        bool taken;
    };
    const Case cases[] = {
        {"the server's page", "same-origin", "http://192.0.2.10:8080/caisse", file, false, true},
        {"the program or the user", "none", "", file, false, true},
        {"a frame of another site", "same-site", "http://192.0.2.11/", file, false, false},
        {"a sandboxed frame of a server page", "cross-site", "http://192.0.2.10:8080/cadre", file, false, false},
        {"a link's download attribute", "", "http://192.0.2.10:8080/caisse", file, false, true},
        {"a frame of another site over http", "", "http://192.0.2.11/", file, false, false},
        {"a file the server's page made", "", "", "blob:http://192.0.2.10:8080/5f1c", false, true},
        {"a file another site made", "", "", "blob:http://192.0.2.11/5f1c", false, false},
        {"the program's load of a new tab over http", "", "", file, true, true},
        {"a frame that hides its address over http", "", "", file, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(talIsDownloadAskedByServer({c.fetchSite, c.referrer}, c.url, c.blankTab), c.taken) << c.what;
}

TEST(talShellCommandTest, OnlyAddressesThatNameAPlainFileAreFollowed)
{
    for (const char* plain : {"http://s/f/rapport.csv", "http://s/", "http://s", "http://s/a/..b", "http://s/x%20y",
                              "http://s/a?x=../", "http://s/a#..%2F"})
        EXPECT_TRUE(talAddressNamesAPlainFile(plain)) << plain;
    for (const char* outside : {"http://s/f/x..%2F", "http://s/g/..%2F", "http://s/%2E%2E", "http://s/a%5Cb",
                                "http://s/a%2Fb", "http://s/.."})
        EXPECT_FALSE(talAddressNamesAPlainFile(outside)) << outside;
}

TEST(talShellCommandTest, DownloadsArePlainNamesAndOnlyDataFilesAreOpened)
{
    const std::pair<const char*, const char*> names[] = {
        {"facture.pdf", "facture.pdf"},
        {"../../.bashrc", "bashrc"},
        {"/etc/passwd", "passwd"},
        {"dossier\\rapport.csv", "rapport.csv"},
        {"a\tb\nc.txt", "abc.txt"},
        {"..", "telechargement"},
        {"", "telechargement"},
        {"  Bilan 2024.xlsx ", "Bilan 2024.xlsx"},
    };
    for (const auto& [suggested, plain] : names)
        EXPECT_EQ(talPlainDownloadName(suggested), plain) << suggested;

    // A name longer than a file system takes loses the end of its stem, in
    // whole characters, and keeps its ending.
    const wxString accents = wxString::FromUTF8(std::string(300, 'a').c_str()) + wxString(L'é', 200);
    for (const wxString& stem : {wxString('b', 400), accents}) {
        const wxString cut = talPlainDownloadName(stem + ".csv");
        EXPECT_LE(cut.utf8_str().length(), talDownloadNameBytes);
        EXPECT_TRUE(cut.EndsWith(".csv"));
        EXPECT_TRUE((stem + ".csv").StartsWith(cut.BeforeLast('.')));
    }
    EXPECT_EQ(talPlainDownloadName(wxString('c', 300)).length(), talDownloadNameBytes);
    // Marks that would turn the name, or the sentence it is said in, go.
    EXPECT_EQ(talPlainDownloadName(wxString::FromUTF8("\u202Etxt.vsc\u200F.csv")), "txt.vsc.csv");
    EXPECT_EQ(talPlainDownloadName(wxString::FromUTF8("\u2067a\u2069b\u202A\u200E.pdf")), "ab.pdf");

    for (const char* data : {"a.pdf", "a.PDF", "a.csv", "a.xls", "a.xlsx", "a.xlsm", "a.ods", "a.txt"})
        EXPECT_TRUE(talIsDataFile(data)) << data;
    for (const char* other : {"a.sh", "a.desktop", "a.exe", "a.html", "a", "a.pdf.sh", "a.jar"})
        EXPECT_FALSE(talIsDataFile(other)) << other;
}

// Whatever name a page or a server gives a file (separators, dots, control
// characters, direction marks, letters of any script, any length), the name
// it is saved under is a plain name of at most talDownloadNameBytes bytes,
// with nothing that turns its direction, and said isolated.
TEST(talShellCommandTest, EveryNameSavedOrSaidIsPlainAndCannotTurnItsSentence)
{
    const wxUniChar pieces[] = {'a', 'Z', '7', '.', '/', '\\', ' ', '-', 0x01, 0x1F, 0x7F, 0xE9, 0x05D0, 0x0627,
                                0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068,
                                0x2069, 0x00A0, 0x4E2D};
    const size_t kinds = sizeof pieces / sizeof pieces[0];
    unsigned seed = 20240607;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 5000; ++round) {
        wxString name;
        const unsigned length = next() % (round % 10 == 0 ? 400 : 24);
        for (unsigned i = 0; i < length; ++i)
            name += pieces[next() % kinds];
        const wxString saved = talPlainDownloadName(name);
        SCOPED_TRACE(std::string(name.utf8_str()));
        EXPECT_FALSE(saved.empty());
        EXPECT_TRUE(talIsPlainName(saved)) << saved;
        EXPECT_FALSE(saved.StartsWith("."));
        EXPECT_LE(saved.utf8_str().length(), talDownloadNameBytes);
        for (const wxUniChar c : saved) {
            EXPECT_GE(c.GetValue(), 0x20u);
            EXPECT_NE(c.GetValue(), 0x7Fu);
            EXPECT_FALSE(talIsDirectionMark(c));
        }
        // Said: one isolate around it, no mark of the name's own.
        const wxString said = talIsolated(name);
        EXPECT_EQ(said.Freq(wxUniChar(0x2068)), 1);
        EXPECT_EQ(said.Freq(wxUniChar(0x2069)), 1);
        EXPECT_TRUE(said.StartsWith(wxUniChar(0x2068)));
        EXPECT_TRUE(said.EndsWith(wxUniChar(0x2069)));
        for (const wxUniChar c : said.Mid(1, said.length() - 2))
            EXPECT_FALSE(talIsDirectionMark(c));
    }
}

using talShellFoldersTest = talTestFixture;

TEST_F(talShellFoldersTest, TheCacheFolderIsTheProgramsOwnAndRemovedWithoutFollowingLinks)
{
    wxString previous;
    const bool had = wxGetEnv("XDG_CACHE_HOME", &previous);
    wxSetEnv("XDG_CACHE_HOME", tempDir() + "/cache");
    EXPECT_EQ(talClientCacheFolder("erp"), tempDir() + "/cache/davove/cache_erp");
    for (const char* refused : {"", "..", "../x", "a/b", "."})
        EXPECT_TRUE(talClientCacheFolder(refused).empty()) << refused;
    wxSetEnv("XDG_CACHE_HOME", "relative/cache");
    const wxString relative = talClientCacheFolder("erp");
    if (had)
        wxSetEnv("XDG_CACHE_HOME", previous);
    else
        wxUnsetEnv("XDG_CACHE_HOME");
    EXPECT_TRUE(relative.empty() || wxIsAbsolutePath(relative)) << relative;

    const wxString tree = tempDir() + "/tree";
    const wxString kept = tempDir() + "/kept";
    ASSERT_TRUE(wxFileName::Mkdir(tree + "/a/b", 0700, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(kept, 0700));
    wxFFile(tree + "/a/b/f.txt", "w").Write("x");
    wxFFile(kept + "/k.txt", "w").Write("x");
    ASSERT_EQ(::symlink(kept.fn_str(), (tree + "/a/link").fn_str()), 0);
    ASSERT_EQ(::symlink((kept + "/k.txt").fn_str(), (tree + "/filelink").fn_str()), 0);
    EXPECT_TRUE(talRemoveTree(tree));
    EXPECT_FALSE(wxFileName::Exists(tree));
    EXPECT_TRUE(wxFileName::FileExists(kept + "/k.txt"));
    EXPECT_TRUE(talRemoveTree(tree));   // nothing there: nothing left
    EXPECT_FALSE(talRemoveTree(""));
}

TEST_F(talShellFoldersTest, DownloadsNeverReplaceAFile)
{
    EXPECT_EQ(talFreeFileName(tempDir(), "Bilan.csv"), tempDir() + "/Bilan.csv");
    wxFFile(tempDir() + "/Bilan.csv", "w").Write("x");
    EXPECT_EQ(talFreeFileName(tempDir(), "Bilan.csv"), tempDir() + "/Bilan (2).csv");
    wxFFile(tempDir() + "/Bilan (2).csv", "w").Write("x");
    EXPECT_EQ(talFreeFileName(tempDir(), "Bilan.csv"), tempDir() + "/Bilan (3).csv");
    wxFFile(tempDir() + "/LISEZMOI", "w").Write("x");
    EXPECT_EQ(talFreeFileName(tempDir(), "LISEZMOI"), tempDir() + "/LISEZMOI (2)");
    talAppName = "../Caisse";
    EXPECT_TRUE(talShellDownloadFolder().EndsWith("/Caisse")) << talShellDownloadFolder();
}

// A file read back is read whole only when it is a regular file within the
// bound, in the encoding its mark or its bytes show; a pipe does not hold the
// reader, and a read given up gives nothing.
TEST_F(talShellFoldersTest, AFileReadBackIsARegularFileWithinTheBound)
{
    const auto write = [&](const char* name, const std::string& bytes) {
        const wxString path = tempDir() + "/" + name;
        wxFFile(path, "wb").Write(bytes.data(), bytes.size());
        return path;
    };
    ASSERT_EQ(::mkfifo((tempDir() + "/tube").fn_str(), 0600), 0);
    wxFileName::Mkdir(tempDir() + "/dossier");
    const struct {
        wxString path;
        talReadBackOutcome outcome;
        wxString text;
    } cases[] = {
        {write("ticket.txt", "caf\xc3\xa9\t1\n"), talReadBackOutcome::read, L"café\t1\n"},
        {write("utf16.xml", std::string("\xff\xfe<\0a\0/\0>\0", 10)), talReadBackOutcome::read, "<a/>"},
        {write("latin.txt", "caf\xe9"), talReadBackOutcome::read, L"café"},
        {write("vide.txt", ""), talReadBackOutcome::read, ""},
        {write("borne.txt", std::string(talClientTextLimit, 'a')), talReadBackOutcome::read,
         wxString('a', talClientTextLimit)},
        {write("grand.txt", std::string(talClientTextLimit + 1, 'a')), talReadBackOutcome::tooLarge, ""},
        {tempDir() + "/tube", talReadBackOutcome::unreadable, ""},
        {tempDir() + "/dossier", talReadBackOutcome::unreadable, ""},
        {tempDir() + "/absent.txt", talReadBackOutcome::unreadable, ""},
    };
    const std::atomic<bool> goOn{false};
    for (const auto& c : cases) {
        wxString text = "avant";
        EXPECT_EQ(talReadBackText(c.path, goOn, text), c.outcome) << c.path;
        EXPECT_EQ(text, c.text) << c.path;
    }
    const std::atomic<bool> givenUp{true};
    wxString text = "avant";
    EXPECT_EQ(talReadBackText(tempDir() + "/ticket.txt", givenUp, text), talReadBackOutcome::cancelled);
    EXPECT_TRUE(text.empty());
}

// The shell's refusals: each is kept and counted; one is said again only once
// the quiet period since it was last said is over; another text, or the same
// text of another kind, is said at once.
TEST(talRefusalRecordTest, ARefusalIsSaidOncePerPeriodAndEveryOneCounted)
{
    talRefusalRecord record;
    const wxString name = L"Téléchargement refusé : « ../x » n'est pas un nom de fichier.";
    const wxString login = L"Demande d'authentification refusée : http://autre n'est pas le serveur.";
    const struct {
        talRefusalKind kind;
        wxString text;
        long long at;
        bool said;
    } steps[] = {
        {talRefusalKind::download, name, 0, true},
        {talRefusalKind::download, name, 300, false},
        {talRefusalKind::download, name, talRefusalQuietMs - 1, false},
        {talRefusalKind::authentication, login, talRefusalQuietMs - 1, true},
        {talRefusalKind::address, name, talRefusalQuietMs - 1, true},
        {talRefusalKind::download, name, talRefusalQuietMs, true},
        {talRefusalKind::download, name, talRefusalQuietMs + 10, false},
    };
    for (const auto& step : steps)
        EXPECT_EQ(record.note(step.kind, step.text, step.at), step.said) << step.text << " at " << step.at;
    EXPECT_EQ(record.count(), 7u);
    // One line per kind: its latest refusal, with how many came.
    EXPECT_EQ(record.summary(), name + " (5 fois)\n" + name + "\n" + login);
}

// A page that changes its text each time is said each time, and what is kept
// of it stays bounded.
TEST(talRefusalRecordTest, ChangingTextsAreSaidAndCounted)
{
    talRefusalRecord record;
    for (int i = 0; i < 5000; ++i)
        EXPECT_TRUE(record.note(talRefusalKind::download, wxString::Format("refus %d", i), i));
    EXPECT_EQ(record.count(), 5000u);
    EXPECT_EQ(record.summary(), "refus 4999 (5000 fois)");
}

// What a page asked for may be far longer than a window can lay out: the
// refusal keeps its beginning and its end within the bound.
TEST(talRefusalRecordTest, ARefusalsTextIsCutToItsBoundKeepingWhyAtTheEnd)
{
    const wxString why = " ne nomme pas un fichier.";
    const wxString shortText = L"Adresse refusée : http://h/..%2F" + why;
    EXPECT_EQ(talBoundedRefusal(shortText), shortText);
    for (const size_t length : {talRefusalTextChars + 1, size_t(100 * 1024), size_t(1024 * 1024)}) {
        const wxString text = L"Adresse refusée : http://h/" + wxString('a', length) + "/..%2F" + why;
        const wxString bounded = talBoundedRefusal(text);
        EXPECT_EQ(bounded.length(), talRefusalTextChars) << length;
        EXPECT_TRUE(bounded.StartsWith(L"Adresse refusée : http://h/aaa")) << length;
        EXPECT_TRUE(bounded.EndsWith("a/..%2F" + why)) << bounded;
        EXPECT_TRUE(bounded.Contains(wxString::FromUTF8("a\u2026a"))) << length;
    }
}

// Files saved while the user was busy are said together: how many, their
// names (the first few) and their one folder; files of several folders are
// named with their folder.
TEST(talShellCommandTest, FilesSavedMeanwhileAreSaidTogether)
{
    // Each name isolated, so that its own direction cannot turn the sentence.
    const auto quoted = [](const wxString& name) {
        return wxString::FromUTF8("«\u00A0\u2068") + name + wxString::FromUTF8("\u2069\u00A0»");
    };
    std::vector<wxString> thirty;
    for (int i = 1; i <= 30; ++i)
        thirty.push_back(wxString::Format("/d/Exports/f%d.csv", i));
    struct Case {
        std::vector<wxString> paths;
        wxString text;
        wxString folder;
    };
    const Case cases[] = {
        {{"/d/Exports/a.csv", "/d/Exports/b.pdf"},
         wxString::FromUTF8("2 fichiers ont été enregistrés dans le dossier ") + quoted("/d/Exports") +
             wxString::FromUTF8("\u00A0: ") + quoted("a.csv") + " et " + quoted("b.pdf") + ".",
         "/d/Exports"},
        {thirty,
         wxString::FromUTF8("30 fichiers ont été enregistrés dans le dossier ") + quoted("/d/Exports") +
             wxString::FromUTF8("\u00A0: ") + quoted("f1.csv") + ", " + quoted("f2.csv") + ", " + quoted("f3.csv") +
             ", " + quoted("f4.csv") + ", " + quoted("f5.csv") + ", " + quoted("f6.csv") + ", " + quoted("f7.csv") +
             ", " + quoted("f8.csv") + " et 22 autres.",
         "/d/Exports"},
        {{"/d/A/a.csv", "/d/B/b.csv", "/d/B/c.csv"},
         wxString::FromUTF8("3 fichiers ont été enregistrés\u00A0: ") + quoted("/d/A/a.csv") + ", " +
             quoted("/d/B/b.csv") + " et " + quoted("/d/B/c.csv") + ".",
         ""},
    };
    for (const Case& c : cases) {
        const talSavedFiles summary = talSummariseSavedFiles(c.paths);
        EXPECT_EQ(summary.text, c.text);
        EXPECT_EQ(summary.folder, c.folder);
    }
}
