// Files the server's pages download through the web shell: what the user is
// told and asked once they are saved, while other downloads and questions
// come and go.
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/print.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "online/ui/talShellDownloads.h"
#include "talLongestFreeze.h"
#include "talPageProcessEnds.h"
#include "talShellCommandsFixture.h"
#include "talTicketPrints.h"
#include "talWindowManager.h"

namespace {

// A text of that many lines, each naming its line: a file cut short or mixed
// with another shows.
std::string csvLines(const std::string& tag, int lines)
{
    std::string text = "compte;libelle;solde\n";
    for (int i = 0; i < lines; ++i)
        text += tag + ";ligne " + std::to_string(i) + ";" + std::to_string(i * 7) + "\n";
    return text;
}

// A download of that name whose body comes after `delayMs`.
talStandInServer::Answer slowFile(const std::string& name, const std::string& body, long delayMs)
{
    talStandInServer::Answer answer(200, "text/csv", body, false, attachment(name));
    answer.bodyDelayMs = delayMs;
    return answer;
}

// Exports of the server at `<path>/1` to `<path>/<count>`, each a file
// `<stem>-<i>.csv` of `lines` lines: their names and bytes, in that order.
std::vector<std::pair<wxString, std::string>> serveExports(talStandInServer& server, const std::string& path,
                                                           const std::string& stem, int count, int lines)
{
    std::vector<std::pair<wxString, std::string>> files;
    for (int i = 1; i <= count; ++i) {
        const std::string name = stem + "-" + std::to_string(i) + ".csv";
        files.emplace_back(wxString(name), csvLines(name, lines));
        server.answer(path + "/" + std::to_string(i), {200, "text/csv", files.back().second, false, attachment(name)});
    }
    return files;
}

// The desktop's opener in place of the real one: it writes down each file it
// is given, one per line.
class talFakeOpener {
public:
    explicit talFakeOpener(const wxString& folder) : m_list(folder + "/ouverts.txt")
    {
        wxGetEnv("PATH", &m_searchPath);
        const wxString bin = folder + "/bin";
        wxFileName::Mkdir(bin, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile script(bin + "/xdg-open", "w");
        script.Write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + m_list + "'\n");
        script.Close();
        wxFileName(bin + "/xdg-open").SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
        wxSetEnv("PATH", bin);
    }
    ~talFakeOpener() { wxSetEnv("PATH", m_searchPath); }
    wxArrayString opened() const
    {
        return wxStringTokenize(wxString::FromUTF8(talTestReadFile(m_list).c_str()), "\n", wxTOKEN_STRTOK);
    }

private:
    wxString m_list;
    wxString m_searchPath;
};

// The progress window of a download, shown.
bool progressShown()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetLabel() == wxString::FromUTF8("Téléchargement") && window->IsShown() &&
            !window->IsBeingDeleted())
            return true;
    }
    return false;
}

class talShellDownloadTest : public talShellCommandsTest {
protected:
    // The shell on a page of the server with a link to each export.
    wxString startOnExports()
    {
        server.answer("/exports", {200, "text/html",
                                   "<html><head><title>Exports</title></head><body>"
                                   "<a id='g' href='/exports/grand-livre' download>g</a>"
                                   "<a id='b' href='/exports/balance' download>b</a></body></html>"});
        const wxString folder = startWithDownloadFolder();
        frame->getCurrentWebview()->LoadURL(server.address() + "/exports");
        EXPECT_TRUE(talRunUntil([&] { return tabText() == "Exports"; }));
        return folder;
    }
    // Whether a file of the folder holds those bytes, whole.
    static bool holds(const wxString& path, const std::string& bytes)
    {
        return wxFileName::FileExists(path) && talTestReadFile(path) == bytes;
    }
};

} // namespace

// The server's page starts two exports 0.2 s apart; the first ends while the
// second is coming, and its question is on the screen when the second ends
// and its progress window closes. Whatever the user answers, the program goes
// on, the second is asked about after, and both files are whole.
TEST_F(talShellDownloadTest, TwoDownloadsEndingInTurnAreEachAskedAboutAndKeptWhole)
{
    const talWindowManager manager;   // a new window takes the focus, as on a desktop
    ASSERT_TRUE(manager.running());
    const std::string ledger = csvLines("grand-livre", 400);
    const std::string balance = csvLines("balance", 300);
    server.answer("/exports/grand-livre", slowFile("grand-livre.csv", ledger, 1000));
    server.answer("/exports/balance", slowFile("balance.csv", balance, 7000));
    const wxString folder = startOnExports();
    const talFakeOpener opener(tempDir());
    for (const int answer : {wxID_YES, wxID_NO}) {
        SCOPED_TRACE(answer == wxID_YES ? "Oui" : "Non");
        const wxString into = folder + (answer == wxID_YES ? "/oui" : "/non");
        frame->setDownloadFolder(into);
        const size_t asked = dialogs.asked.size();
        dialogs.answers.push_back([&](wxDialog*) {
            // The user reads the question while the second file comes, and
            // answers once it has come and its window has closed.
            EXPECT_TRUE(talRunUntil([&] { return holds(into + "/balance.csv", balance) && !progressShown(); }));
            talRunFor(500);
            return answer;
        });
        dialogs.answers.push_back([&](wxDialog*) { return answer; });
        frame->getCurrentWebview()->RunScriptAsync(
            "document.getElementById('g').click();"
            "setTimeout(function () { document.getElementById('b').click(); }, 200);");
        ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() == asked + 2; }));
        EXPECT_TRUE(dialogs.asked[asked].Contains(L"«\u00A0\u2068grand-livre.csv\u2069\u00A0»")) << dialogs.asked[asked];
        EXPECT_TRUE(dialogs.asked[asked + 1].Contains(L"«\u00A0\u2068balance.csv\u2069\u00A0»")) << dialogs.asked[asked + 1];
        EXPECT_TRUE(holds(into + "/grand-livre.csv", ledger));
        EXPECT_TRUE(holds(into + "/balance.csv", balance));
        if (answer == wxID_YES) {
            // Each file given to the desktop's opener, which runs them side by side.
            ASSERT_TRUE(talRunUntil([&] { return opener.opened().size() >= 2; }));
            wxArrayString opened = opener.opened();
            opened.Sort();
            ASSERT_EQ(opened.size(), 2u);
            EXPECT_EQ(opened[0], into + "/balance.csv") << opened[0];
            EXPECT_EQ(opened[1], into + "/grand-livre.csv") << opened[1];
        }
    }
    EXPECT_EQ(opener.opened().size(), 2u);   // « Non » opened nothing
    // The window goes on.
    pressKey(2104);
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
}

// The page's process ends while a file is coming: « Page arrêtée » is on the
// screen when the file ends and its progress window closes; Entrée loads the
// page again, the file is asked about after, and the program goes on.
TEST_F(talShellDownloadTest, APageStoppedDuringADownloadIsAskedAboutThenTheFile)
{
    const talWindowManager manager;
    ASSERT_TRUE(manager.running());
    const std::string balance = csvLines("balance", 300);
    server.answer("/exports/balance", slowFile("balance.csv", balance, 4000));
    const wxString folder = startOnExports();
    wxWebView* page = frame->getCurrentWebview();
    page->RunScriptAsync("document.getElementById('b').click();");
    ASSERT_TRUE(talRunUntil(progressShown));
    dialogs.answers.push_back([&](wxDialog* dialog) {
        EXPECT_TRUE(talRunUntil([&] { return holds(folder + "/balance.csv", balance) && !progressShown(); }));
        talRunFor(500);
        auto* message = dynamic_cast<wxMessageDialog*>(dialog);
        return message && (message->GetMessageDialogStyle() & wxNO_DEFAULT) ? wxID_NO : wxID_YES;   // Entrée
    });
    dialogs.answers.push_back([](wxDialog*) { return wxID_NO; });
    webkit_web_view_terminate_web_process(static_cast<WebKitWebView*>(page->GetNativeBackend()));
    ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() == 2; }));
    EXPECT_TRUE(dialogs.asked[0].StartsWith(L"Page arrêtée")) << dialogs.asked[0];
    EXPECT_TRUE(dialogs.asked[1].Contains(L"«\u00A0\u2068balance.csv\u2069\u00A0»")) << dialogs.asked[1];
    EXPECT_TRUE(holds(folder + "/balance.csv", balance));
    // Loaded again, and the window goes on.
    EXPECT_TRUE(talRunUntil([&] { return requests("/exports") == 2; }));
    pressKey(2104);
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
}

// Files of the server's application whose names end as a description's or a
// ticket's do not: an FEC, a report, an XML invoice, by a link or by the
// page's address. Each is saved whole and said; none is read as a ribbon or
// a ticket, nor removed.
TEST_F(talShellDownloadTest, TextAndXmlFilesOfTheServerAreSavedAndKept)
{
    const std::string fec = "JournalCode|JournalLib|EcritureNum\nVE|Ventes|1\n";
    const std::string report = "Rapport de caisse du jour\n";
    const std::string invoice = "<?xml version='1.0'?><facture numero='12'><ligne montant='9000'/></facture>";
    server.answer("/exports/fec", {200, "text/plain", fec, false, attachment("FEC 2024.txt")});
    server.answer("/exports/rapport.txt", {200, "text/plain", report});
    server.answer("/exports/facture", {200, "application/xml", invoice, false, attachment("facture.xml")});
    const wxString folder = startOnExports();
    wxWebView* page = frame->getCurrentWebview();
    const struct {
        const char* road;
        const char* name;
        const std::string& bytes;
        bool askedToOpen;   // a data file is offered for opening; another is only said
    } files[] = {
        {"var a = document.createElement('a'); a.href = '/exports/fec'; a.download = ''; "
         "document.body.appendChild(a); a.click();",
         "FEC 2024.txt", fec, true},
        {"location.href = '/exports/rapport.txt'; void 0;", "rapport.txt", report, true},
        {"location.href = '/exports/facture'; void 0;", "facture.xml", invoice, false},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        log().clear();
        const size_t asked = dialogs.asked.size();
        dialogs.answers.push_back([](wxDialog*) { return wxID_NO; });
        page->RunScriptAsync(file.road);
        const wxString said = wxString::FromUTF8("Le fichier «\u00A0\u2068") + wxString::FromUTF8(file.name) +
                              wxString::FromUTF8("\u2069\u00A0» a bien été enregistré dans le dossier «\u00A0\u2068") + folder +
                              wxString::FromUTF8("\u2069\u00A0».");
        if (file.askedToOpen) {
            ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() > asked; }));
            EXPECT_TRUE(dialogs.asked.back().Contains(said)) << dialogs.asked.back();
        } else {
            ASSERT_TRUE(talRunUntil([&] { return log().has(said, wxLOG_Message); })) << log().texts(wxLOG_Message).size();
            dialogs.answers.clear();
        }
        talRunFor(500);
        EXPECT_TRUE(holds(folder + "/" + wxString::FromUTF8(file.name), file.bytes));
        EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error)[0];
    }
    EXPECT_EQ(ribbonPageLabel(), "Ventes");
    EXPECT_EQ(page->GetCurrentURL(), server.address() + "/exports");
    EXPECT_EQ(downloaded(folder).size(), 3u);
}

// Thirty exports saved one after the other while the first question is
// open: the user answers it once all have come, and is then told of the
// others together. Every file is told once, named in at most one question,
// and saved once, whole.
TEST_F(talShellDownloadTest, ThirtyDownloadsAreToldInOneSummary)
{
    const auto files = serveExports(server, "/exports", "journal", 30, 20);
    std::string frames;
    for (int i = 1; i <= 30; ++i)
        frames += "<iframe src='/exports/" + std::to_string(i) + "'></iframe>";
    server.answer("/trente", {200, "text/html", "<html><head><title>Trente</title></head><body>" + frames +
                                                    "</body></html>"});
    const wxString folder = startWithDownloadFolder();
    const auto allSaved = [&] {
        return std::all_of(files.begin(), files.end(), [&](const auto& file) { return holds(folder + "/" + file.first, file.second); });
    };
    for (int i = 0; i < 30; ++i)
        dialogs.answers.push_back([&](wxDialog*) {
            // The user reads it while the others come, and answers once they have.
            EXPECT_TRUE(talRunUntil(allSaved)) << downloaded(folder).size();
            return wxID_NO;
        });
    frame->getCurrentWebview()->LoadURL(server.address() + "/trente");
    // How many files each question tells of.
    const auto toldIn = [](const wxString& question) -> size_t {
        wxString several;
        unsigned long count = 0;
        if (question.StartsWith(L"Sauvegarde terminée: Le fichier "))
            return 1;
        if (question.StartsWith(L"Téléchargements terminés: ", &several) && several.BeforeFirst(' ').ToULong(&count))
            return count;
        return 0;
    };
    const auto told = [&] {
        size_t count = 0;
        for (const wxString& question : dialogs.asked)
            count += toldIn(question);
        return count;
    };
    ASSERT_TRUE(talRunUntil([&] { return told() == 30; })) << told();
    EXPECT_TRUE(allSaved());
    for (const auto& file : files) {
        const auto naming = std::count_if(dialogs.asked.begin(), dialogs.asked.end(), [&](const wxString& question) {
            return question.Contains(talSaid(file.first));
        });
        EXPECT_LE(naming, 1) << file.first;
    }
    // Answered once all had come, the questions told them together.
    EXPECT_TRUE(std::any_of(dialogs.asked.begin(), dialogs.asked.end(), [](const wxString& question) {
        return question.StartsWith(L"Téléchargements terminés: ") && question.Contains(L" autres.");
    })) << dialogs.asked.back();
    EXPECT_EQ(downloaded(folder).size(), 30u);
}

namespace {

// A page of the server holding that markup, titled `title`.
talStandInServer::Answer serverPage(const char* title, const std::string& body)
{
    return {200, "text/html", std::string("<html><head><title>") + title + "</title></head><body>" + body +
                                  "</body></html>"};
}

// A script that clicks the link of id `id` a moment after the page has loaded.
std::string clickSoon(const char* id)
{
    return std::string("<script>setTimeout(function () { document.getElementById('") + id +
           "').click(); }, 300);</script>";
}

// The text of a refusal said, as the status line and the log have it.
bool refusalSaid(const talTestLog& log, const wxString& fragment)
{
    for (const wxString& text : log.texts(wxLOG_Status)) {
        if (text.Contains(fragment))
            return true;
    }
    return false;
}

} // namespace

// A link with a download name to an address that the site sends on to a name
// that is no file name ("../../evil.csv", encoded), clicked by the server's
// page, by a frame of another site with no press of the user, or by a frame
// the server's page sandboxes with its own origin: the download is refused
// and said, the page's process and the program go on, nothing is saved.
TEST_F(talShellDownloadTest, ADownloadSentOnToANameThatIsNoFileNameIsRefusedWhoeverClicksIt)
{
    talStandInServer other;
    const std::string evil = "/dl/..%2F..%2Fevil.csv";
    for (talStandInServer* site : {&server, &other}) {
        site->answer("/redir", talStandInServer::redirect(evil));
        site->answer(evil, {200, "text/csv", "a;b\n"});
    }
    const std::string link = "<a id='l' href='/redir' download>x</a>";
    other.answer("/cadre", {200, "text/html", "<html><body>" + link + clickSoon("l") + "</body></html>"});
    const struct {
        const char* road;
        std::string page;
        const char* said;
    } roads[] = {
        {"the server's page", link + clickSoon("l"), "ne nomme pas un fichier"},
        {"a frame of another site", "<iframe src='" + std::string(other.address().utf8_str()) + "/cadre'></iframe>",
         "refusé"},
        {"a sandboxed frame with the server's origin",
         "<iframe sandbox='allow-scripts allow-same-origin allow-downloads' srcdoc=\"" + link + clickSoon("l") +
             "\"></iframe>",
         "ne nomme pas un fichier"},
        {"the server's page, through an empty frame of its own",
         "<script>setTimeout(function () { var f = document.createElement('iframe'); document.body.appendChild(f);"
         "var d = f.contentDocument; var a = d.createElement('a'); a.href = '/redir'; a.download = '';"
         "d.body.appendChild(a); f.contentWindow.HTMLElement.prototype.click.call(a); }, 300);</script>",
         "ne nomme pas un fichier"},
    };
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    const talPageProcessEnds ended(page);
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        log().clear();
        server.answer("/page", serverPage("Page", road.page));
        page->LoadURL(server.address() + "/page");
        ASSERT_TRUE(talRunUntil([&] { return tabText() == "Page"; }));
        EXPECT_TRUE(talRunUntil([&] { return refusalSaid(log(), wxString::FromUTF8(road.said)); }))
            << log().texts().size();
        EXPECT_TRUE(talRunUntil([&] { return !talRefusalNoticeText(frame).empty(); }));
        // The page still answers, its process running.
        page->RunScriptAsync("document.title = 'Encore';");
        EXPECT_TRUE(talRunUntil([&] { return tabText() == "Encore" || ended.count() > 0; })) << tabText();
        EXPECT_EQ(ended.count(), 0);
    }
    // A download the engine starts from the link by itself, no script of the
    // program having seen the click: stopped as it starts, and said.
    log().clear();
    webkit_web_view_download_uri(static_cast<WebKitWebView*>(page->GetNativeBackend()),
                                 (server.address() + "/redir").utf8_str());
    EXPECT_TRUE(talRunUntil([&] { return refusalSaid(log(), L"refusé"); })) << log().texts().size();
    talRunFor(1000);
    EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];
    const std::vector<std::string> asked = other.requestedPaths();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), evil), 0);
    // The window goes on.
    pressKey(2104);
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
}

// A page exports several files at once: three links clicked in one turn of
// its script, three files it made clicked in one turn, twenty slow files 50
// ms apart. Each is asked of the server once, saved whole and said.
TEST_F(talShellDownloadTest, DownloadsStartedTogetherAreEachSaved)
{
    const char* const names[] = {"grand-livre", "balance", "journal"};
    std::string links;
    for (const char* name : names) {
        server.answer(std::string("/exports/") + name,
                      {200, "text/csv", csvLines(name, 50), false, attachment(std::string(name) + ".csv")});
        links += std::string("<a id='") + name + "' href='/exports/" + name + "' download>" + name + "</a>";
    }
    for (int i = 1; i <= 20; ++i) {
        const std::string name = "lent-" + std::to_string(i) + ".csv";
        server.answer("/lents/" + std::to_string(i), slowFile(name, csvLines(name, 30), 500));
        links += "<a id='lent" + std::to_string(i) + "' href='/lents/" + std::to_string(i) + "' download></a>";
    }
    talStandInServer::Answer exportsPage = serverPage("Exports", links);
    exportsPage.headers = "Set-Cookie: session=s3cr3t; HttpOnly; Path=/\r\n";
    server.answer("/exports", exportsPage);
    const wxString folder = startWithDownloadFolder();
    const talSavedAnnouncements announced(frame);
    wxWebView* page = frame->getCurrentWebview();
    page->LoadURL(server.address() + "/exports");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Exports"; }));

    page->RunScriptAsync("document.getElementById('grand-livre').click(); document.getElementById('balance').click();"
                         "document.getElementById('journal').click(); void 0;");
    const auto allSaved = [&](const std::vector<std::pair<wxString, std::string>>& files) {
        return std::all_of(files.begin(), files.end(), [&](const auto& file) { return holds(folder + "/" + file.first, file.second); });
    };
    std::vector<std::pair<wxString, std::string>> exports;
    for (const char* name : names)
        exports.emplace_back(wxString(name) + ".csv", csvLines(name, 50));
    EXPECT_TRUE(talRunUntil([&] { return allSaved(exports); })) << downloaded(folder).size();
    for (const char* name : names)
        EXPECT_EQ(requests(std::string("/exports/") + name), 1u) << name;
    // Each asked with the page's session, as the page would have asked.
    for (const std::string& head : server.requestHeads()) {
        if (head.rfind("GET /exports/", 0) == 0) {
            EXPECT_NE(head.find("\r\nCookie: session=s3cr3t"), std::string::npos) << head;
            EXPECT_NE(head.find("\r\nReferer: " + std::string(server.address().utf8_str()) + "/exports"),
                      std::string::npos)
                << head;
        }
    }

    page->RunScriptAsync("for (var i = 1; i <= 3; i++) { var a = document.createElement('a');"
                         "a.href = URL.createObjectURL(new Blob(['fait ' + i + '\\n'])); a.download = 'fait-' + i + '.csv';"
                         "a.click(); URL.revokeObjectURL(a.href); } void 0;");
    EXPECT_TRUE(talRunUntil([&] {
        return allSaved({{"fait-1.csv", "fait 1\n"}, {"fait-2.csv", "fait 2\n"}, {"fait-3.csv", "fait 3\n"}});
    })) << downloaded(folder).size();

    page->RunScriptAsync("var n = 0; var t = setInterval(function () { n++;"
                         "document.getElementById('lent' + n).click(); if (n == 20) clearInterval(t); }, 50); void 0;");
    std::vector<std::pair<wxString, std::string>> slow;
    for (int i = 1; i <= 20; ++i) {
        const std::string name = "lent-" + std::to_string(i) + ".csv";
        slow.emplace_back(wxString(name), csvLines(name, 30));
    }
    EXPECT_TRUE(talRunUntil([&] { return allSaved(slow); })) << downloaded(folder).size();
    // Each told once the window has heard of all and no fetch runs: none doubled.
    EXPECT_TRUE(talRunUntil([&] { return announced.count() >= 26 && talRunningDownloadFetches() == 0; }))
        << announced.count();
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(requests("/lents/" + std::to_string(i)), 1u) << i;
    EXPECT_EQ(announced.count(), 26u);
    EXPECT_EQ(downloaded(folder).size(), 26u);
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error)[0];
}

// Files of the server named like its description or its tickets without
// being them (another name, or another address than the description's) are
// the user's: saved, kept and said, never read as a ribbon or a ticket. A
// description of the server that cannot be read is kept too.
TEST_F(talShellDownloadTest, FilesNamedLikeTheServersOwnAreKept)
{
    const talTicketPrinterStandIn printed;
    const std::string pirate = description("PIRATE");
    const std::string ticket = "Boutique\t\t\t\t\t\t42\t01/06/2024\t\t\t\t\t0\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                               "A\tRiz\t1\t100\t100";
    const std::string broken = "<client><main><ui>";
    server.answer("/exports/x", {200, "application/xml", pirate, false, attachment("x-client-c.xml")});
    server.answer("/xmldl/client-c.xml", {200, "text/xml", pirate});
    server.answer("/exports/t", {200, "text/plain", ticket, false, attachment("x-print.fact.TXT")});
    server.answer("/default/en/client-c.xml", {200, "text/xml", broken});
    const struct {
        const char* address;
        const char* saved;
        const std::string& bytes;
    } files[] = {
        {"/exports/x", "x-client-c.xml", pirate},
        {"/xmldl/client-c.xml", "client-c.xml", pirate},
        {"/exports/t", "x-print.fact.TXT", ticket},
        {"/default/en/client-c.xml", "client-c (2).xml", broken},
    };
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    const talSavedAnnouncements announced(frame);
    for (const auto& file : files) {
        SCOPED_TRACE(file.address);
        const size_t before = announced.count();
        page->RunScriptAsync(wxString::Format("var a = document.createElement('a'); a.href = '%s'; a.download = '';"
                                              "document.body.appendChild(a); a.click(); void 0;",
                                              file.address));
        EXPECT_TRUE(talRunUntil([&] { return holds(folder + "/" + file.saved, file.bytes); }))
            << downloaded(folder).size();
        // The window has heard of it and done what it does with it.
        EXPECT_TRUE(talRunUntil([&] { return announced.count() > before; }));
        talRunFor(100);
        EXPECT_TRUE(holds(folder + "/" + file.saved, file.bytes));
    }
    EXPECT_EQ(ribbonPageLabel(), "Ventes");
    EXPECT_EQ(printed.printed(), 0);
    EXPECT_EQ(downloaded(folder).size(), 4u);
}

// A name holding a right-to-left override: refused with its sentence read
// as written, or saved, without the mark either way.
TEST_F(talShellDownloadTest, ANameTurnedRightToLeftIsSaidAndSavedWithoutItsMarks)
{
    server.answer("/x.csv", {200, "text/csv", "a;b\n"});
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    const talSavedAnnouncements announced(frame);
    page->RunScriptAsync("var a = document.createElement('a'); a.href = '/x.csv'; a.download = '\\u202Eabc/x.csv';"
                         "a.click(); void 0;");
    ASSERT_TRUE(talRunUntil([&] { return refusalSaid(log(), "abc/x.csv"); })) << log().texts().size();
    for (const wxString& text : log().texts(wxLOG_Status)) {
        EXPECT_FALSE(text.Contains(wxUniChar(0x202E))) << text;
        // The name cannot turn the sentence it is in.
        if (text.Contains("abc/x.csv")) {
            EXPECT_TRUE(text.Contains(talSaid("abc/x.csv"))) << text;
        }
    }
    EXPECT_TRUE(talRunUntil([&] { return talRefusalNoticeText(frame).Contains("abc/x.csv"); }));
    EXPECT_FALSE(talRefusalNoticeText(frame).Contains(wxUniChar(0x202E)));

    page->RunScriptAsync("var a = document.createElement('a'); a.href = URL.createObjectURL(new Blob(['a;b\\n']));"
                         "a.download = '\\u202Etxt.vsc\\u200F.csv'; a.click(); void 0;");
    EXPECT_TRUE(talRunUntil([&] { return holds(folder + "/txt.vsc.csv", "a;b\n"); })) << downloaded(folder).size();
    EXPECT_TRUE(talRunUntil([&] { return announced.count() >= 1; }));
    talRunFor(100);   // what the window does of it
    EXPECT_EQ(downloaded(folder).size(), 1u);
}

// Ordinary code of a page, or of a frame of another site in it, that changes
// what the page's own objects say (an instanceof of its own on Element, an
// event's own type or kind) or stops a click on its way: a download link
// whose name is no file name, clicked then, is refused and the page's
// process goes on.
TEST_F(talShellDownloadTest, PageCodeThatChangesItsOwnObjectsEndsNoPage)
{
    const char* const tricks[] = {
        "window.addEventListener('click', function (e) { e.stopImmediatePropagation(); }, true);"
        "var a = document.createElement('a'); a.href = '/x.csv'; a.download = '../pris.csv';"
        "document.body.appendChild(a); a.click();",
        "Object.defineProperty(Element, Symbol.hasInstance, {value: function () { return false; }});"
        "var a = document.createElement('a'); a.href = '/x.csv'; a.download = '../instance.csv'; a.click();",
        "var a = document.createElement('a'); a.href = '/x.csv'; a.download = '../type.csv';"
        "var e = new MouseEvent('click', {cancelable: true}); Object.defineProperty(e, 'type', {value: 'autre'});"
        "a.dispatchEvent(e);",
        "var a = document.createElement('a'); a.href = '/x.csv'; a.download = '../genre.csv';"
        "var e = new MouseEvent('click', {cancelable: true}); Object.defineProperty(e, Symbol.toStringTag, {value: 'Event'});"
        "a.dispatchEvent(e);",
    };
    talStandInServer other;
    other.answer("/x.csv", {200, "text/csv", "a;b\n"});
    server.answer("/x.csv", {200, "text/csv", "a;b\n"});
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    const talPageProcessEnds ended(page);
    for (const bool inAFrame : {false, true}) {
        for (const char* trick : tricks) {
            SCOPED_TRACE(wxString::Format("%s: %s", inAFrame ? "a frame of another site" : "the server's page", trick));
            const std::string script = std::string("<script>setTimeout(function () {") + trick + "}, 300);</script>";
            if (inAFrame) {
                other.answer("/cadre", {200, "text/html", "<html><body>" + script + "</body></html>"});
                server.answer("/page", serverPage("Page", "<iframe src='" + std::string(other.address().utf8_str()) +
                                                              "/cadre'></iframe>"));
            } else {
                server.answer("/page", serverPage("Page", script));
            }
            log().clear();
            page->LoadURL(server.address() + "/page");
            ASSERT_TRUE(talRunUntil([&] { return tabText() == "Page"; }));
            EXPECT_TRUE(talRunUntil([&] { return refusalSaid(log(), L"refusé") || ended.count() > 0; }));
            // The page still answers, its process running.
            page->RunScriptAsync("document.title = 'Encore';");
            talRunUntil([&] { return tabText() == "Encore" || ended.count() > 0; });
            EXPECT_EQ(ended.count(), 0);
            if (ended.count() > 0)
                return;
            EXPECT_TRUE(talRunUntil([&] { return tabText() == "Encore"; }));
        }
    }
    EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];
}

namespace {

// The bytes of a file of `size` bytes that a page makes with fileBytesScript:
// each position holds its own value, so a part lost, doubled or moved shows.
std::string madeBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + (i >> 16)) & 0xff);
    return bytes;
}

// A script that makes such a file of `megabytes` Mo, clicks a link to it
// named `name` and takes the file back at once. Its variables are its
// function's own: a loop over global ones takes about a second a megabyte.
wxString madeFileScript(int megabytes, const wxString& name)
{
    return wxString::Format("(function () { var n = %d * 1048576; var b = new Uint8Array(n);"
                            "for (var i = 0; i < n; i++) b[i] = (i * 7 + (i >>> 16)) & 255;"
                            "var a = document.createElement('a'); a.href = URL.createObjectURL(new Blob([b]));"
                            "a.download = '%s'; a.click(); URL.revokeObjectURL(a.href); })(); void 0;",
                            megabytes, name);
}

} // namespace

// Files of 10 and 60 Mo that the server's page makes and takes back at once
// (a year's ledger): each saved whole under the link's name, nothing said
// but the file saved.
TEST_F(talShellDownloadTest, LargeFilesAPageMakesAreSavedWhole)
{
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    for (const int megabytes : {10, 60}) {
        SCOPED_TRACE(megabytes);
        const wxString name = wxString::Format("grand-livre-%d.csv", megabytes);
        const size_t asked = dialogs.asked.size();
        dialogs.answers.push_back([](wxDialog*) { return wxID_NO; });
        const wxLongLong began = wxGetLocalTimeMillis();
        page->RunScriptAsync(madeFileScript(megabytes, name));
        ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() > asked; }, 300000)) << log().texts().size();
        // Printed, for the record: made, sent and saved.
        std::printf("%d Mo made by the page and saved in %lld ms\n", megabytes,
                    (wxGetLocalTimeMillis() - began).GetValue());
        EXPECT_TRUE(dialogs.asked.back().Contains(talSaid(name))) << dialogs.asked.back();
        const std::string bytes = madeBytes(static_cast<size_t>(megabytes) * 1048576);
        EXPECT_TRUE(holds(folder + "/" + name, bytes));
        EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error)[0];
    }
    // Only the two files: no part left behind.
    EXPECT_EQ(downloaded(folder).size(), 2u);
}

// An answer that would be saved as a file named "../../evil.csv", in a frame
// of another site inside the server's page, in a frame of the server's own,
// or as the server's page itself: nothing is saved, and the session stays
// (the server's next request carries its cookie).
TEST_F(talShellDownloadTest, AnAttachmentNamedOutsideTheFolderLeavesTheSessionInPlace)
{
    talStandInServer other;
    const talStandInServer::Answer evil(200, "text/csv", "a;b\n", false, attachment("../../evil.csv"));
    other.answer("/evil", evil);
    server.answer("/evil", evil);
    talStandInServer::Answer home = serverPage("Session", "");
    home.headers = "Set-Cookie: session=s3cr3t; Path=/\r\n";
    server.answer("/session", home);
    server.answer("/ping", {200, "text/plain", "ok"});
    const struct {
        const char* road;
        std::string page;
        const wchar_t* said;
    } roads[] = {
        {"a frame of another site", "<iframe src='" + std::string(other.address().utf8_str()) + "/evil'></iframe>",
         L"ne vient pas du serveur"},
        {"a frame of the server", "<iframe src='/evil'></iframe>", L"n'est pas un nom de fichier"},
        {"the server's page", "<script>setTimeout(function () { location.href = '/evil'; }, 300);</script>",
         L"n'est pas un nom de fichier"},
    };
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    page->LoadURL(server.address() + "/session");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Session"; }));
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        server.answer("/page", serverPage("Page", road.page));
        page->LoadURL(server.address() + "/page");
        ASSERT_TRUE(talRunUntil([&] { return tabText() == "Page"; }));
        // The answer came and was refused.
        EXPECT_TRUE(talRunUntil([&] { return refusalSaid(log(), road.said); })) << log().texts().size();
        // The page asks the server again: with the session's cookie.
        const size_t heads = server.requestHeads().size();
        page->RunScriptAsync("fetch('/ping'); void 0;");
        ASSERT_TRUE(talRunUntil([&] { return server.requestHeads().size() > heads; }));
        const std::string ping = server.requestHeads().back();
        EXPECT_EQ(ping.rfind("GET /ping", 0), 0u) << ping;
        EXPECT_NE(ping.find("\r\nCookie: session=s3cr3t"), std::string::npos) << ping;
        log().clear();
    }
    EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];
}

// Fifty files coming from a slow server, a few fetched at once and the
// others waiting, show their progress in one window; the window closed
// meanwhile, every fetch is told to stop before the program waits for any,
// none waiting starts, and none is left running once the window has gone.
TEST_F(talShellDownloadTest, ClosingTheWindowStopsEveryDownloadTogether)
{
    std::string links;
    for (int i = 1; i <= 50; ++i) {
        const std::string name = "lent-" + std::to_string(i) + ".csv";
        server.answer("/lents/" + std::to_string(i), slowFile(name, csvLines(name, 100), 600000));
        links += "<a id='l" + std::to_string(i) + "' href='/lents/" + std::to_string(i) + "' download></a>";
    }
    server.answer("/lents", serverPage("Lents", links));
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    page->LoadURL(server.address() + "/lents");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Lents"; }));
    page->RunScriptAsync("for (var i = 1; i <= 50; i++) document.getElementById('l' + i).click(); void 0;");
    // A few fetch at once, the others wait their turn.
    ASSERT_TRUE(talRunUntil([&] { return talRunningDownloadFetches() == talFetchesAtOnce; }))
        << talRunningDownloadFetches();
    // Their progress in one window, not fifty.
    const auto progressWindows = [] {
        std::vector<wxWindow*> shown;
        for (wxWindow* window : wxTopLevelWindows) {
            if (window->GetLabel() == wxString::FromUTF8("Téléchargement") && window->IsShown() &&
                !window->IsBeingDeleted())
                shown.push_back(window);
        }
        return shown;
    };
    ASSERT_TRUE(talRunUntil([&] {
        const auto shown = progressWindows();
        return !shown.empty() && talStaticTexts(shown.front()).Contains(wxString::FromUTF8("50 téléchargements : "));
    }));
    EXPECT_EQ(progressWindows().size(), 1u);
    std::vector<std::string> steps;
    talDownloadFetchSteps = [&](const char* step) { steps.push_back(step); };
    const wxWeakRef<OrvelFrame> window(frame);
    frame->Close(true);
    ASSERT_TRUE(talRunUntil([&] { return !window; }));
    frame = nullptr;
    talDownloadFetchSteps = nullptr;
    EXPECT_EQ(talRunningDownloadFetches(), 0);
    // Every one told to stop, then those running waited for; none waiting started.
    ASSERT_EQ(steps.size(), 50u + talFetchesAtOnce);
    EXPECT_EQ(std::count(steps.begin(), steps.begin() + 50, std::string("arret")), 50);
    EXPECT_EQ(std::count(steps.begin() + 50, steps.end(), std::string("attente")), talFetchesAtOnce);
    EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];
}

// Three hundred downloads started in one turn of the page's script: never
// more than a few fetched at once, and every one saved whole.
TEST_F(talShellDownloadTest, HundredsOfDownloadsAtOnceAreFetchedInTurn)
{
    const auto files = serveExports(server, "/pieces", "piece", 300, 5);
    std::string links;
    for (int i = 1; i <= 300; ++i)
        links += "<a id='p" + std::to_string(i) + "' href='/pieces/" + std::to_string(i) + "' download></a>";
    server.answer("/pieces", serverPage("Pieces", links));
    const wxString folder = startWithDownloadFolder();
    wxWebView* page = frame->getCurrentWebview();
    page->LoadURL(server.address() + "/pieces");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Pieces"; }));
    const auto allSaved = [&] {
        return std::all_of(files.begin(), files.end(),
                           [&](const auto& file) { return holds(folder + "/" + file.first, file.second); });
    };
    for (int i = 0; i < 300; ++i)
        dialogs.answers.push_back([](wxDialog*) { return wxID_NO; });
    int started = 0;
    int mostAtOnce = 0;
    talDownloadFetchSteps = [&](const char* step) {
        if (std::string(step) == "depart") {
            ++started;
            mostAtOnce = std::max(mostAtOnce, talRunningDownloadFetches());
        }
    };
    {
        // Each file saved, as the window hears of it: a cheap look between
        // two turns of the window, which the measure would otherwise count.
        const talSavedAnnouncements announced(frame);
        // How long the window was held, from the script's click to the last
        // file saved: printed for the record, never compared.
        const talLongestFreeze freeze;
        page->RunScriptAsync("for (var i = 1; i <= 300; i++) document.getElementById('p' + i).click(); void 0;");
        EXPECT_TRUE(talRunUntil([&] { return announced.count() >= files.size(); }, 300000)) << announced.count();
        std::printf("300 downloads started at once: the window went %ld ms without answering, its longest work "
                    "%.0f ms\n",
                    freeze.longest(), freeze.longestWork());
    }
    EXPECT_TRUE(allSaved()) << downloaded(folder).size();
    EXPECT_TRUE(talRunUntil([&] { return talRunningDownloadFetches() == 0; }));
    talDownloadFetchSteps = nullptr;
    EXPECT_EQ(started, 300);
    EXPECT_LE(mostAtOnce, talFetchesAtOnce);
    EXPECT_EQ(downloaded(folder).size(), 300u);
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error)[0];
}
