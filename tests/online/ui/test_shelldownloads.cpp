// Files the server's pages download through the web shell: what the user is
// told and asked once they are saved, while other downloads and questions
// come and go.
#include <webkit2/webkit2.h>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "talShellCommandsFixture.h"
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
        ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() == asked + 2; }, 60000));
        EXPECT_TRUE(dialogs.asked[asked].Contains(L"«\u00A0grand-livre.csv\u00A0»")) << dialogs.asked[asked];
        EXPECT_TRUE(dialogs.asked[asked + 1].Contains(L"«\u00A0balance.csv\u00A0»")) << dialogs.asked[asked + 1];
        EXPECT_TRUE(holds(into + "/grand-livre.csv", ledger));
        EXPECT_TRUE(holds(into + "/balance.csv", balance));
        talRunFor(1000);
        const wxArrayString opened = opener.opened();
        if (answer == wxID_YES) {
            ASSERT_EQ(opened.size(), 2u);
            EXPECT_EQ(opened[0], into + "/grand-livre.csv");
            EXPECT_EQ(opened[1], into + "/balance.csv");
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
    ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() == 2; }, 60000));
    EXPECT_TRUE(dialogs.asked[0].StartsWith(L"Page arrêtée")) << dialogs.asked[0];
    EXPECT_TRUE(dialogs.asked[1].Contains(L"«\u00A0balance.csv\u00A0»")) << dialogs.asked[1];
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
        const wxString said = wxString::FromUTF8("Le fichier «\u00A0") + wxString::FromUTF8(file.name) +
                              wxString::FromUTF8("\u00A0» a bien été enregistré dans le dossier «\u00A0") + folder +
                              wxString::FromUTF8("\u00A0».");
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

// Thirty exports saved one after the other: the user answers one question,
// then one more for all those saved while it was open (or one for the
// thirty), not thirty questions in a row; every file is kept and counted.
TEST_F(talShellDownloadTest, ThirtyDownloadsAreToldInOneSummary)
{
    std::string frames;
    for (int i = 1; i <= 30; ++i) {
        const std::string name = "journal-" + std::to_string(i) + ".csv";
        server.answer("/exports/" + std::to_string(i), {200, "text/csv", csvLines(name, 20), false, attachment(name)});
        frames += "<iframe src='/exports/" + std::to_string(i) + "'></iframe>";
    }
    server.answer("/trente", {200, "text/html", "<html><head><title>Trente</title></head><body>" + frames +
                                                    "</body></html>"});
    const wxString folder = startWithDownloadFolder();
    for (int i = 0; i < 30; ++i)
        dialogs.answers.push_back([](wxDialog*) {
            talRunFor(1000);   // the user reads it while the others come
            return wxID_NO;
        });
    frame->getCurrentWebview()->LoadURL(server.address() + "/trente");
    const auto told = [&] {
        size_t files = 0;
        for (const wxString& question : dialogs.asked) {
            wxString several;
            unsigned long count = 0;
            if (question.StartsWith(L"Sauvegarde terminée: Le fichier "))
                files += 1;
            else if (question.StartsWith(L"Téléchargements terminés: ", &several) &&
                     several.BeforeFirst(' ').ToULong(&count))
                files += count;
        }
        return files;
    };
    ASSERT_TRUE(talRunUntil([&] { return told() == 30; }, 60000)) << told();
    talRunFor(2000);
    EXPECT_LE(dialogs.asked.size(), 2u);
    EXPECT_EQ(told(), 30u);
    EXPECT_TRUE(dialogs.asked.back().StartsWith(L"Téléchargements terminés: ")) << dialogs.asked.back();
    EXPECT_TRUE(dialogs.asked.back().Contains(L" autres.")) << dialogs.asked.back();
    EXPECT_EQ(downloaded(folder).size(), 30u);
}
