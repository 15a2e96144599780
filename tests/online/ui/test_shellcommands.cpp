// The web shell's commands and its bridge with the server's pages, through
// the ribbon and the keys the user presses.
#include <algorithm>
#include <array>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/filepicker.h>
#include <wx/ffile.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include "core/talCalculator.h"
#include "core/ui/talDialogFit.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "core/talScriptText.h"
#include "online/talShellCommands.h"
#include "online/talShellHooks.h"
#include "online/ui/TicketPrintout.h"
#include "talPdfText.h"
#include "talPrintoutPdf.h"
#include "talTicketText.h"
#include "talShellCommandsFixture.h"

TEST_F(talShellCommandsTest, RibbonButtonsAndKeysReachThePagesFunctions)
{
    startAndLoad();
    clickRibbon("Tickets");
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "page:%2Fpage2"; })) << tabText();
    clickRibbon("Clients");
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "dialog:%23client"; })) << tabText();
    pressKey(5009);   // F1: the manual
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "page:%2Fdocumentation%2Ffr%2Fmanuel"; })) << tabText();

    // A keyword in small letters is no keyword: the command runs within the
    // click, where the keyword's file question would be asked (see
    // PrintPdfWritesTheCurrentPageAsAPdfFile).
    clickRibbon("Minuscules");
    EXPECT_TRUE(dialogs.asked.empty());

    // A page without getPage goes to the server's start page.
    wxWebView* plain = frame->addTab("/simple", wxString(), true);
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Simple"; }));
    clickRibbon("Tickets");
    EXPECT_TRUE(talRunUntil([&] { return plain->GetCurrentURL() == server.address() + "/#"; }))
        << plain->GetCurrentURL();

    // Ctrl+N, Ctrl+W, Ctrl+Shift+W; then a page command without a tab opens one.
    pressKey(2104);
    EXPECT_EQ(frame->getNotebook()->GetPageCount(), 3u);
    pressKey(2105);
    EXPECT_TRUE(talRunUntil([&] { return frame->getNotebook()->GetPageCount() == 2u; }));
    pressKey(2106);
    EXPECT_TRUE(talRunUntil([&] { return frame->getNotebook()->GetPageCount() == 0u; }));
    pressKey(2105);   // nothing to close
    clickRibbon("Tickets");
    ASSERT_EQ(frame->getNotebook()->GetPageCount(), 1u);
    EXPECT_EQ(frame->getNotebook()->GetPageText(0), "Tickets");
    EXPECT_TRUE(talRunUntil([&] { return requests("/page2") == 1; }));
}

TEST_F(talShellCommandsTest, ANavigationToTheDescriptionIsFetchedAndRebuildsTheRibbonOnce)
{
    startAndLoad();
    ASSERT_EQ(ribbonPageLabel(), "Ventes");
    server.answer("/default/fr/client-c.xml", {200, "text/xml", description("Nouvelle")});
    wxWebView* view = frame->getCurrentWebview();
    // The page counts in its title the texts it sends the window: the window
    // hears of the title after the text.
    view->RunScriptAsync("var sent = 0; window.addEventListener('message', function (e) {"
                         " if (e.data && typeof e.data.talliroBridge === 'string') document.title = 'Envoi ' + ++sent; });");

    view->RunScriptAsync("location.assign('/default/fr/client-c.xml');");
    ASSERT_TRUE(talRunUntil([&] { return ribbonPageLabel() == "Nouvelle"; }));
    EXPECT_EQ(view->GetCurrentURL(), server.address() + "/");   // the page stayed
    EXPECT_EQ(frame->getCurrentUIText(), wxString(description("Nouvelle")));
    const std::vector<int> ids = ribbonIds(frame->getRibbon());

    // The same description again changes nothing.
    view->RunScriptAsync("location.assign('/default/fr/client-c.xml');");
    ASSERT_TRUE(talRunUntil([&] { return requests("/default/fr/client-c.xml") == 3; }));
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Envoi 2"; })) << tabText();
    talRunFor(100);   // what the window does of it
    EXPECT_EQ(ribbonIds(frame->getRibbon()), ids);
}

TEST_F(talShellCommandsTest, OnlyTheServersPagesCanSendADescription)
{
    talStandInServer other;
    other.answer("/", {200, "text/html", postingPage(description("Autre"))});
    server.answer("/poste", {200, "text/html", postingPage(description("Propre"))});
    startAndLoad();
    wxWebView* view = frame->getCurrentWebview();

    view->LoadURL(other.address() + "/");
    // Its message has come with its title.
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Poste"; }));
    talRunFor(100);   // what the window does of it
    EXPECT_EQ(ribbonPageLabel(), "Ventes");

    view->LoadURL(server.address() + "/poste");
    EXPECT_TRUE(talRunUntil([&] { return ribbonPageLabel() == "Propre"; }));
}

TEST_F(talShellCommandsTest, ADescriptionSentWhileARibbonDialogIsOpenWaitsForIt)
{
    server.answer("/poste", {200, "text/html", postingPage(description("Nouvelle"))});
    startAndLoad();
    dialogs.answers.push_back([&](wxDialog*) {
        // The page sends its ribbon while the user is choosing a file.
        frame->getCurrentWebview()->LoadURL(server.address() + "/poste");
        // Its message has come with its title.
        EXPECT_TRUE(talRunUntil([&] { return tabText() == "Poste"; }));
        talRunFor(100);   // what the window does of it
        EXPECT_EQ(ribbonPageLabel(), "Ventes");
        return wxID_CANCEL;
    });
    clickRibbon("PDF", true);
    ASSERT_TRUE(talRunUntil([&] { return ribbonPageLabel() == "Nouvelle"; }));
    EXPECT_EQ(dialogs.asked, std::vector<wxString>{"Exporter en PDF: Export.pdf"});
}

TEST_F(talShellCommandsTest, AFrameOfAnotherSiteInTheServersPageCannotSendADescription)
{
    // Another port, and the server's own machine by another name: two other sites.
    talStandInServer other;
    const std::string frameScript = "<script>var d = " +
                                    std::string(talJsStringLiteral(wxString(description("Cadre"))).utf8_str()) +
                                    "; try { window.wx_msg.postMessage(d); } catch (e) {}"
                                    " try { window.webkit.messageHandlers.wx_msg.postMessage(d); } catch (e) {}"
                                    " try { top.postMessage({talliroBridge: d}, '*'); } catch (e) {}"
                                    " document.title = 'sent'; top.postMessage('envoye', '*');</script>";
    other.answer("/cadre", {200, "text/html", "<html><body>" + frameScript + "</body></html>"});
    server.answer("/cadre", {200, "text/html", "<html><body>" + frameScript + "</body></html>"});
    const std::string byName = "http://localhost:" + std::to_string(server.port()) + "/cadre";
    server.answer("/page", {200, "text/html",
                            "<html><head><title>Cadres</title><script>var n = 0; window.addEventListener('message', "
                            "function (e) { if (e.data === 'envoye' && ++n == 2) document.title = 'Envoyes'; });"
                            "</script></head><body><iframe src='" +
                                std::string(other.address().utf8_str()) + "/cadre'></iframe><iframe src='" + byName +
                                "'></iframe></body></html>"});
    startAndLoad();
    frame->getCurrentWebview()->LoadURL(server.address() + "/page");
    // Both frames have sent theirs: the page says so after their messages.
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Envoyes"; })) << tabText();
    talRunFor(100);   // what the window does of them
    EXPECT_EQ(ribbonPageLabel(), "Ventes");

    // The page of the main frame still can.
    frame->getCurrentWebview()->RunScriptAsync("window.wx_msg.postMessage(" +
                                               talJsStringLiteral(wxString(description("Principal"))) + ");");
    EXPECT_TRUE(talRunUntil([&] { return ribbonPageLabel() == "Principal"; }));
}

TEST_F(talShellCommandsTest, PrintPdfWritesTheCurrentPageAsAPdfFile)
{
    startAndLoad();
    // The file dialog, cancelled: nothing is written.
    clickRibbon("PDF");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0], "Exporter en PDF: Export.pdf");

    const wxString path = tempDir() + "/Accueil.pdf";
    const auto previous = OrvelFrame::choosePdfFile;
    OrvelFrame::choosePdfFile = [&](wxWindow*) { return path; };
    dialogs.answers.push_back([](wxDialog*) { return wxID_NO; });
    clickRibbon("PDF");
    const bool answered = talRunUntil([&] { return dialogs.asked.size() == 2; });
    OrvelFrame::choosePdfFile = previous;
    ASSERT_TRUE(answered);
    EXPECT_EQ(dialogs.asked[1], wxString(L"Sauvegarde terminée: Le fichier «\u00A0\u2068Accueil.pdf\u2069\u00A0» a bien été "
                                         L"enregistré dans le dossier «\u00A0\u2068") +
                                    tempDir() + L"\u2069\u00A0».\n\nVoulez-vous l'ouvrir\u00A0?");
    wxFFile file(path, "rb");
    ASSERT_TRUE(file.IsOpened());
    char head[4] = {0};
    ASSERT_EQ(file.Read(head, 4), 4u);
    EXPECT_EQ(std::string(head, 4), "%PDF");
}

TEST_F(talShellCommandsTest, DownloadsAreSavedInTheShellsFolderAndTicketsPreviewed)
{
    const std::string ticket = "Boutique\t\t\t\t\t\t42\t01/06/2024\t\t\t\t\t0\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                               "A\tRiz\t1\t100\t100";
    server.answer("/ticket", {200, "application/octet-stream", ticket, false,
                              "Content-Disposition: attachment; filename=\"T42preview2.fact.txt\"\r\n"});
    server.answer("/export", {200, "application/octet-stream", "compte;solde\n", false,
                              "Content-Disposition: attachment; filename=\"Bilan 2024.csv\"\r\n"});
    const wxString folder = startWithDownloadFolder();

    dialogs.answers.push_back([](wxDialog*) { return wxID_NO; });
    frame->getCurrentWebview()->LoadURL(server.address() + "/export");
    ASSERT_TRUE(talRunUntil([&] { return !dialogs.asked.empty(); }));
    EXPECT_EQ(dialogs.asked[0], L"Sauvegarde terminée: Le fichier «\u00A0\u2068Bilan 2024.csv\u2069\u00A0» a bien été enregistré "
                                L"dans le dossier «\u00A0\u2068" + folder + L"\u2069\u00A0».\n\nVoulez-vous l'ouvrir\u00A0?");
    EXPECT_TRUE(wxFileName::FileExists(folder + "/Bilan 2024.csv"));

    frame->getCurrentWebview()->LoadURL(server.address() + "/ticket");
    wxWindow* preview = nullptr;
    ASSERT_TRUE(talRunUntil([&] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (dynamic_cast<wxPreviewFrame*>(window) && window->GetLabel() == L"Aperçu du ticket")
                preview = window;
        }
        return preview != nullptr;
    }));
    EXPECT_FALSE(wxFileName::FileExists(folder + "/T42preview2.fact.txt"));   // read, then removed
    preview->Destroy();
}

TEST_F(talShellCommandsTest, ADownloadPastTheLimitIsStoppedAndTheUserToldTheLimit)
{
    const auto attachment = [](const char* name) {
        return std::string("Content-Disposition: attachment; filename=\"") + name + "\"\r\n";
    };
    server.answer("/sans-fin", {200, "application/octet-stream", "", false, attachment("sans-fin.bin"), "0123456789"});
    server.answer("/annonce", {200, "application/octet-stream", std::string(3 * 1024 * 1024, 'x'), false,
                               attachment("annonce.bin")});
    const wxString folder = startWithDownloadFolder();
    frame->setDownloadLimit(1024 * 1024);
    const talFetchEnds ends;

    int count = 0;
    for (const char* name : {"sans-fin", "annonce"}) {
        const wxString told = wxString::FromUTF8("Le téléchargement de «\u00A0\u2068") + name +
                              wxString::FromUTF8(".bin\u2069\u00A0» est arrêté : il dépasse la limite de 1 Mo.");
        frame->getCurrentWebview()->LoadURL(server.address() + "/" + name);
        EXPECT_TRUE(talRunUntil([&] { return log().has(told, wxLOG_Error); })) << name;
        ++count;
        // The program's fetch has ended: what it wrote is gone.
        EXPECT_TRUE(talRunUntil([&] { return ends.allEnded(count); })) << name;
        EXPECT_FALSE(wxFileName::FileExists(folder + "/" + name + ".bin")) << name;
        EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];   // nor what was written
    }
    EXPECT_LT(server.endlessBytesSent(), 16 * 1024 * 1024);
    EXPECT_TRUE(dialogs.asked.empty());   // nothing announced as saved
}

TEST_F(talShellCommandsTest, ALongDownloadShowsItsProgressAndTheUserMayStopIt)
{
    server.answer("/lent", {200, "application/octet-stream", "", false,
                            "Content-Disposition: attachment; filename=\"lent.bin\"\r\n", "0123456789"});
    const wxString folder = startWithDownloadFolder();
    const talFetchEnds ends;
    frame->getCurrentWebview()->LoadURL(server.address() + "/lent");
    wxDialog* progress = nullptr;
    ASSERT_TRUE(talRunUntil([&] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (window->GetLabel() == wxString::FromUTF8("Téléchargement") && window->IsShown())
                progress = dynamic_cast<wxDialog*>(window);
        }
        return progress != nullptr;
    }));
    wxWeakRef<wxDialog> shown(progress);
    EXPECT_TRUE(talRunUntil([&] { return talStaticTexts(progress).Contains(talSaid("lent.bin") + " : "); }));
    EXPECT_TRUE(talStaticTexts(progress).Contains(wxString::FromUTF8(" Mo reçus")));

    wxWindow* cancel = progress->FindWindow(wxID_CANCEL);
    ASSERT_TRUE(cancel);
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    cancel->ProcessWindowEvent(click);
    EXPECT_TRUE(talRunUntil([&] { return !shown; }));
    // The program's fetch has ended: what it wrote is gone.
    EXPECT_TRUE(talRunUntil([&] { return ends.allEnded(1); }));
    EXPECT_FALSE(wxFileName::FileExists(folder + "/lent.bin"));
    EXPECT_TRUE(downloaded(folder).empty()) << downloaded(folder)[0];   // nor what was written
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(log().texts(wxLOG_Error).empty());
}

// Tickets the server sends to print, printed into files in place of paper.
class talTicketPrintTest : public talShellCommandsTest {
protected:
    void SetUp() override
    {
        talShellCommandsTest::SetUp();
        m_previous = OrvelFrame::printTicket;
        OrvelFrame::printTicket = [this](wxWindow*, wxPrintout& ticket, bool prompt) {
            const wxString pdf = wxString::Format("%s/imprime-%d.pdf", tempDir(), ++m_started);
            deepest = std::max(deepest, ++m_printing);
            const bool ok = talPrintToPdf(ticket, pdf) > 0;
            --m_printing;
            printed.push_back(talPdfText(pdf));
            prompted.push_back(prompt);
            return ok;
        };
    }
    void TearDown() override
    {
        OrvelFrame::printTicket = m_previous;
        talShellCommandsTest::TearDown();
    }
    // A ticket file of that number, sent as an attachment named `name`.
    talStandInServer::Answer ticketFile(const char* name, const char* number, const char* withoutDialog = "")
    {
        const wxString text = talTicketTestText(35, {{0, "Boutique Awa"}, {6, number}, {23, withoutDialog}},
                                                {"B\tRiz\t1\t9000\t9000"});
        return {200, "application/octet-stream", std::string(text.utf8_str()), false,
                std::string("Content-Disposition: attachment; filename=\"") + name + "\"\r\n"};
    }

    std::vector<wxString> printed;   // the text of each printed ticket
    std::vector<bool> prompted;
    int deepest = 0;   // the most tickets printing at once

private:
    int m_printing = 0;
    std::function<bool(wxWindow*, wxPrintout&, bool)> m_previous;
    int m_started = 0;
};

TEST_F(talTicketPrintTest, EveryTicketSentIsPrintedEvenUnderTheSameName)
{
    server.answer("/t1", ticketFile("T42print.fact.txt", "42"));
    server.answer("/t2", ticketFile("T42print.fact.txt", "43"));
    server.answer("/caisse", {200, "text/html",
                              "<html><head><title>Caisse</title></head><body>"
                              "<iframe src='/t1'></iframe><iframe src='/t2'></iframe></body></html>"});
    const wxString folder = startWithDownloadFolder();
    const talFetchEnds ends;
    frame->getCurrentWebview()->LoadURL(server.address() + "/caisse");
    ASSERT_TRUE(talRunUntil([&] { return printed.size() == 2; })) << printed.size();
    // Both fetches have ended, each file read back: no other ticket comes.
    ASSERT_TRUE(talRunUntil([&] { return ends.allEnded(2); }));
    talRunFor(100);   // what the window does of them
    EXPECT_EQ(ends.started(), 2);
    ASSERT_EQ(printed.size(), 2u);
    std::set<wxString> numbers;
    for (const wxString& text : printed)
        numbers.insert(text.AfterFirst(L'°').BeforeFirst('d').Trim().Trim(false));
    EXPECT_EQ(numbers, (std::set<wxString>{"42", "43"}));
    EXPECT_EQ(prompted, (std::vector<bool>{true, true}));
    EXPECT_EQ(deepest, 1);   // one after the other
    // Read, printed and removed: nothing is left in the folder.
    wxArrayString left;
    wxDir::GetAllFiles(folder, &left, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_TRUE(left.empty()) << left[0];
    wxDir dir(folder);
    wxString sub;
    EXPECT_FALSE(dir.GetFirst(&sub, wxString(), wxDIR_DIRS | wxDIR_HIDDEN)) << sub;
}

TEST_F(talTicketPrintTest, ATicketToPrintWithoutTheDialogAndNoPrinterSaysSo)
{
    if (talPrinterInstalled())
        GTEST_SKIP() << "this desktop has a printer: the ticket would go to it";
    server.answer("/direct", ticketFile("T7print.fact.txt", "7", "1"));
    startWithDownloadFolder();
    frame->getCurrentWebview()->LoadURL(server.address() + "/direct");
    const wxString told =
        wxString::FromUTF8("Le ticket n'est pas imprimé : aucune imprimante n'est installée sur cet ordinateur.");
    EXPECT_TRUE(talRunUntil([&] { return log().has(told, wxLOG_Error); }));
    EXPECT_TRUE(printed.empty());
}

// A log target that counts the times the toolkit has it show what was logged.
class talShownLog : public wxLog {
public:
    talShownLog() { m_previous = wxLog::SetActiveTarget(this); }
    ~talShownLog() override { wxLog::SetActiveTarget(m_previous); }
    void Flush() override
    {
        shown.insert(shown.end(), m_waiting.begin(), m_waiting.end());
        m_waiting.clear();
        wxLog::Flush();
    }
    std::vector<wxString> shown;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { m_waiting.push_back(text); }

private:
    wxLog* m_previous = nullptr;
    std::vector<wxString> m_waiting;
};

// Lets the system's events run, and only them (no mouse, no key, and none of
// the toolkit's idle work unless something asked for it), until the condition
// holds; the bound only stops a hang (false then).
bool runSystemEventsUntil(const std::function<bool()>& done, long timeoutMs = 120000)
{
    const wxStopWatch watch;
    while (!done()) {
        if (watch.Time() > timeoutMs)
            return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(5000);
    }
    return true;
}

TEST_F(talShellCommandsTest, MessagesShowAtOnceQuestionsOneAtATimeWrappedToTheScreen)
{
    const auto csv = [](const std::string& name) {
        return talStandInServer::Answer(200, "text/csv", "compte;solde\n", false,
                                        "Content-Disposition: attachment; filename=\"" + name + "\"\r\n");
    };
    const std::string longName = std::string(160, 'b') + "ilan.csv";
    server.answer("/a.csv", csv("a.csv"));
    server.answer("/b.csv", csv("b.csv"));
    server.answer("/long.csv", csv(longName));
    server.answer("/exports", {200, "text/html",
                               "<html><head><title>Exports</title></head><body><iframe src='/a.csv'></iframe>"
                               "<iframe src='/b.csv'></iframe><iframe src='/long.csv'></iframe></body></html>"});
    const wxString folder = startWithDownloadFolder();

    // A message shows without waiting for the user to move the mouse.
    {
        talShownLog log;
        pressKey(2108);   // Ctrl+L
        EXPECT_TRUE(runSystemEventsUntil([&] { return !log.shown.empty(); }));
        EXPECT_EQ(log.shown, std::vector<wxString>{L"Le nettoyage du cache est terminé."});
    }

    // Three files saved at once: told one question at a time, the first
    // file's and then those saved while it was open (or the three in one),
    // every file named once, each question saying where the files are, none
    // wider than the screen allows.
    int open = 0, mostOpen = 0;
    int widest = 0;
    for (int i = 0; i < 3; ++i)
        dialogs.answers.push_back([&](wxDialog* dialog) {
            mostOpen = std::max(mostOpen, ++open);
            for (const wxString& line : wxSplit(dynamic_cast<wxMessageDialog*>(dialog)->GetMessage(), '\n', '\0'))
                widest = std::max(widest, dialog->GetTextExtent(line).x);
            // The user reads it while the other files arrive.
            EXPECT_TRUE(talRunUntil([&] {
                return wxFileName::FileExists(folder + "/a.csv") && wxFileName::FileExists(folder + "/b.csv") &&
                       wxFileName::FileExists(folder + "/" + longName);
            })) << wxJoin(downloaded(folder), ' ', '\0');
            --open;
            return wxID_NO;
        });
    const auto askedAbout = [&] {
        wxString all;
        for (const wxString& question : dialogs.asked)
            all += question;
        all.Replace("\n", "");   // a long name is cut at the end of a line
        return all;
    };
    const talFetchEnds ends;
    frame->getCurrentWebview()->LoadURL(server.address() + "/exports");
    ASSERT_TRUE(talRunUntil(
        [&] {
            const wxString all = askedAbout();
            return open == 0 && all.Contains(L"«\u00A0\u2068a.csv\u2069\u00A0»") && all.Contains(L"«\u00A0\u2068b.csv\u2069\u00A0»") &&
                   all.Contains(L"«\u00A0\u2068" + wxString(longName) + L"\u2069\u00A0»");
        }))
        << askedAbout();
    // The three fetches have ended, each file announced: no question more comes.
    ASSERT_TRUE(talRunUntil([&] { return ends.allEnded(3); }));
    talRunFor(100);   // what the window does of them
    EXPECT_EQ(ends.started(), 3);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(mostOpen, 1);
    // Each file saved once, under its own name.
    wxArrayString saved = downloaded(folder);
    saved.Sort();
    EXPECT_EQ(wxJoin(saved, '|', '\0'), folder + "/a.csv|" + folder + "/b.csv|" + folder + "/" + longName);
    // Read without its line ends and blanks: the wrapping makes lines of the blanks, and cuts a long name.
    const auto flat = [](wxString text) {
        text.Replace("\n", "");
        text.Replace(" ", "");
        return text;
    };
    std::map<std::string, int> named;
    for (const wxString& question : dialogs.asked) {
        const wxString read = flat(question);
        size_t names = 0;
        for (const std::string& name : {std::string("a.csv"), std::string("b.csv"), longName}) {
            const bool in = read.Contains(flat(L"«\u00A0\u2068" + wxString(name) + L"\u2069\u00A0»"));
            names += in;
            named[name] += in;
        }
        const bool one = names == 1 && read.StartsWith(flat(L"Sauvegarde terminée: Le fichier «\u00A0\u2068")) &&
                         read.EndsWith(flat(L"\u2069\u00A0» a bien été enregistré dans le dossier «\u00A0\u2068" + folder +
                                            L"\u2069\u00A0».Voulez-vous l'ouvrir\u00A0?"));
        const bool several =
            names > 1 &&
            read.StartsWith(flat(wxString::Format(L"Téléchargements terminés: %zu fichiers ont été enregistrés dans "
                                                  L"le dossier «\u00A0\u2068",
                                                  names) +
                                 folder + L"\u2069\u00A0»\u00A0: «\u00A0\u2068")) &&
            read.EndsWith(flat(L"».Voulez-vous ouvrir le dossier\u00A0?"));
        EXPECT_TRUE(one || several) << question;
    }
    EXPECT_EQ(named, (std::map<std::string, int>{{"a.csv", 1}, {"b.csv", 1}, {longName, 1}}));
    EXPECT_LE(widest, wxDisplay(0u).GetClientArea().GetWidth() / 2);
}

TEST_F(talShellCommandsTest, OneClickOpensAnotherSitesPageInTheBrowserOnce)
{
    // The link, its own handler and its box's handler all ask for the page.
    // It takes its title once drawn on the screen, and "Clic" in a task of
    // its own after the click and all it asked for.
    server.answer("/liens", {200, "text/html",
                             "<html><head><script>document.addEventListener('click', function () { setTimeout("
                             "function () { document.title = 'Clic'; }, 0); });</script></head>"
                             "<body style='margin:0' onload=\"requestAnimationFrame(function () "
                             "{ requestAnimationFrame(function () { document.title = 'Liens'; }); })\">"
                             "<div onclick=\"window.open('https://example.org/aide')\">"
                             "<a href='https://example.org/aide' target='_blank' "
                             "onclick=\"window.open('https://example.org/aide')\" "
                             "style='display:block;width:100vw;height:100vh'>Aide</a></div></body></html>"});
    startAndLoad();
    wxWebView* view = frame->getCurrentWebview();
    view->LoadURL(server.address() + "/liens");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Liens"; }));
    wxUIActionSimulator user;
    const wxPoint middle = view->ClientToScreen(wxPoint(view->GetSize().x / 2, view->GetSize().y / 2));
    user.MouseMove(middle);
    ASSERT_TRUE(talRunUntil([&] { return wxGetMousePosition() == middle; }));
    user.MouseClick();
    // The page has asked for all it asks on the click: the window hears of
    // its title after its requests.
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "Clic"; })) << tabText();
    talRunFor(100);   // what the window does of them
    EXPECT_EQ(browsed, std::vector<wxString>{"https://example.org/aide"});
    EXPECT_EQ(frame->getNotebook()->GetPageCount(), 1u);
}

TEST_F(talShellCommandsTest, TheCalculatorIsTheMainWindowsOrTheUserIsTold)
{
    startAndLoad();
    wxString path;
    wxGetEnv("PATH", &path);
    // Programs that leave a mark when they run.
    const wxString folder = tempDir() + "/bin";
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755));
    auto install = [&](const wxString& program) {
        const wxString file = folder + "/" + program;
        wxFFile(file, "w").Write("#!/bin/sh\necho " + program + " > '" + folder + "/started'\n");
        ::chmod(file.fn_str(), 0755);
    };
    install("bc");
    // A program is started within the click, as a process of this one that
    // stays until the window's events reap it: none runs meanwhile here.
    std::set<pid_t> before = talChildProcesses();
    wxSetEnv("PATH", folder);
    clickRibbon("Calc");
    wxSetEnv("PATH", path);
    EXPECT_EQ(talNewOnes(talChildProcesses(), before), std::set<pid_t>{});
    EXPECT_TRUE(log().has(talNoCalculatorMessage(), wxLOG_Message));

    install("mate-calculator");
    before = talChildProcesses();
    wxSetEnv("PATH", folder);
    clickRibbon("Calc");
    wxSetEnv("PATH", path);
    EXPECT_EQ(talNewOnes(talChildProcesses(), before).size(), 1u);   // what the first look would have seen
    const wxString mark = folder + "/started";
    ASSERT_TRUE(talRunUntil([&] { return wxFileName::FileExists(mark) && wxFileName(mark).GetSize() > 0; }));
    wxString started;
    wxFFile(folder + "/started").ReadAll(&started);
    EXPECT_EQ(started.Trim(), "mate-calculator");
}

TEST_F(talShellCommandsTest, CleaningTheCacheRemovesOnlyTheProgramsOwnFolder)
{
    const wxString cache = tempDir() + "/cache";
    const wxString outside = tempDir() + "/dehors";
    wxString previousCache;
    const bool hadCache = wxGetEnv("XDG_CACHE_HOME", &previousCache);
    wxSetEnv("XDG_CACHE_HOME", cache);
    const wxString own = cache + "/davove/cache_erp";
    ASSERT_TRUE(wxFileName::Mkdir(own + "/pages", 0700, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(outside, 0700, wxPATH_MKDIR_FULL));
    wxFFile(own + "/pages/a.html", "w").Write("x");
    wxFFile(outside + "/garde.txt", "w").Write("x");
    ASSERT_EQ(::symlink(outside.fn_str(), (own + "/lien").fn_str()), 0);
    // A folder of that name where the program was started is not its cache.
    const wxString cwd = wxGetCwd();
    ASSERT_TRUE(wxFileName::Mkdir(tempDir() + "/cache_erp", 0700));
    wxSetWorkingDirectory(tempDir());

    ASSERT_TRUE(start());
    pressKey(2108);   // Ctrl+L
    wxSetWorkingDirectory(cwd);
    if (hadCache)
        wxSetEnv("XDG_CACHE_HOME", previousCache);
    else
        wxUnsetEnv("XDG_CACHE_HOME");

    EXPECT_TRUE(log().has(L"Le nettoyage du cache est terminé.", wxLOG_Message));
    EXPECT_FALSE(wxFileName::Exists(own));
    EXPECT_TRUE(wxFileName::FileExists(outside + "/garde.txt"));
    EXPECT_TRUE(wxFileName::DirExists(tempDir() + "/cache_erp"));
}

// Ctrl+M (« Maintenance »): this computer keeps nothing of the books to
// maintain, which is said with the key that empties the program's cache; it
// never says a maintenance was done.
TEST_F(talShellCommandsTest, MaintenanceSaysThereIsNothingToDoOnThisComputer)
{
    ASSERT_TRUE(start());
    pressKey(2107);   // Ctrl+M
    EXPECT_FALSE(log().contains(L"La maintenance est terminée."));
    EXPECT_TRUE(log().has(L"Il n'y a pas de maintenance à faire sur cet ordinateur : les données sont tenues par "
                          L"le serveur. Pour vider le cache de l'application, utilisez Ctrl+L.",
                          wxLOG_Message));
}

TEST_F(talShellCommandsTest, LanguageAndBackupSettingsAreStored)
{
    ASSERT_TRUE(start());
    updateTranslations();   // the French table of the repository
    // Only the languages whose texts are installed, the current one chosen,
    // every one whole.
    wxArrayString languages;
    int preselected = -1;
    bool whole = false;
    const auto look = [&](wxDialog* dialog) {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        auto* list = talFindChild<wxListBox>(dialog);
        languages = list->GetStrings();
        preselected = choice->GetSelection();
        whole = list->GetClientSize().y >= talListRowHeight(list) * static_cast<int>(list->GetCount());
        return choice;
    };
    talCurrentLanguage = "fr_FR";
    dialogs.answers.push_back([&](wxDialog* dialog) {
        look(dialog);
        return wxID_OK;
    });
    frame->clicLanguageBtn();
    EXPECT_EQ(languages, wxArrayString(1, std::array<wxString, 1>{L"Français"}.data()));
    EXPECT_EQ(preselected, 0);
    EXPECT_TRUE(whole);
    EXPECT_EQ(talCurrentLanguage, "fr_FR");
    EXPECT_EQ(wxConfigBase::Get()->Read("locale", ""), "fr_FR");

    // With the Arabic texts installed too, and Arabic in use.
    const wxString resources = tempDir() + "/app";
    for (const char* code : {"fr_FR", "ar_AR"}) {
        ASSERT_TRUE(wxFileName::Mkdir(resources + "/share/langs/" + code, 0700, wxPATH_MKDIR_FULL));
        wxFFile(resources + "/share/langs/" + code + "/core.lang", "w").Write("Yes=Oui\n");
    }
    ASSERT_TRUE(wxFileName::Mkdir(resources + "/share/langs/en_US", 0700, wxPATH_MKDIR_FULL));   // no texts
    const wxString executable = talExecutablePath;
    talExecutablePath = resources;
    talCurrentLanguage = "ar_AR";
    dialogs.answers.push_back([&](wxDialog* dialog) {
        look(dialog)->SetSelection(0);
        return wxID_OK;
    });
    frame->clicLanguageBtn();
    talExecutablePath = executable;
    EXPECT_EQ(languages, wxArrayString(2, std::array<wxString, 2>{L"Français", "Arabe"}.data()));
    EXPECT_EQ(preselected, 1);
    EXPECT_TRUE(whole);
    EXPECT_EQ(talCurrentLanguage, "fr_FR");
    frame->clicLanguageBtn();   // cancelled
    EXPECT_EQ(talCurrentLanguage, "fr_FR");

    // In use, a language whose texts are not installed: its table is empty
    // (as at a start in that language), the names are French all the same.
    talExecutablePath = resources;
    talCurrentLanguage = "en_US";
    updateTranslations();
    dialogs.answers.push_back([&](wxDialog* dialog) {
        look(dialog);
        return wxID_CANCEL;
    });
    frame->clicLanguageBtn();
    talExecutablePath = executable;
    talCurrentLanguage = "fr_FR";
    updateTranslations();
    EXPECT_EQ(languages, wxArrayString(2, std::array<wxString, 2>{L"Français", "Arabe"}.data()));

    wxString shownText;
    dialogs.answers.push_back([&](wxDialog* dialog) {
        talFindChild<wxSpinCtrlDouble>(dialog)->SetValue(6);
        talFindChild<wxDirPickerCtrl>(dialog)->SetPath(tempDir());
        for (wxWindow* child : dialog->GetChildren()) {
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                shownText += text->GetLabel() + "\n";
        }
        return wxID_OK;
    });
    frame->configBackup();
    EXPECT_EQ(talBackupTime, 6.0);
    EXPECT_EQ(talBackupDir, tempDir());
    EXPECT_EQ(wxConfigBase::Get()->Read("backup_dir", ""), tempDir());
    EXPECT_EQ(wxConfigBase::Get()->ReadDouble("backup_time", 0), 6.0);
    EXPECT_TRUE(shownText.Contains("serveur")) << shownText;
    EXPECT_EQ(dialogs.asked.back(), "Sauvegarde automatique");

    dialogs.answers.push_back([](wxDialog* dialog) {
        talFindChild<wxSpinCtrlDouble>(dialog)->SetValue(2);
        return wxID_CANCEL;
    });
    frame->configBackup();
    EXPECT_EQ(talBackupTime, 6.0);
}

// What a page sends that no description could be: the shell reads it within
// bounds, says why it is refused, and goes on with its ribbon.
struct talPageTextCase {
    const char* name;
    const char* script;      // run in the server's page
    const wchar_t* told;     // a fragment of the error the user reads
};

void PrintTo(const talPageTextCase& c, std::ostream* out)
{
    *out << c.name;
}


class talPageTextTest : public talShellCommandsTest, public ::testing::WithParamInterface<talPageTextCase> {};

TEST_P(talPageTextTest, IsRefusedAtOnceAndTheRibbonStays)
{
    startAndLoad();
    frame->getCurrentWebview()->RunScriptAsync(GetParam().script);
    ASSERT_TRUE(talRunUntil([&] { return log().contains(GetParam().told); })) << GetParam().name;
    EXPECT_EQ(ribbonPageLabel(), "Ventes");

    frame->getCurrentWebview()->RunScriptAsync("window.wx_msg.postMessage(" +
                                               talJsStringLiteral(wxString(description("Suivante"))) + ");");
    EXPECT_TRUE(talRunUntil([&] { return ribbonPageLabel() == "Suivante"; }));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, talPageTextTest,
    ::testing::Values(
        talPageTextCase{"DeepMessage",
                        "window.wx_msg.postMessage('<client>' + '<a>'.repeat(140000) + '</a>'.repeat(140000) + "
                        "'</client>');",
                        L"Le document est imbriqué sur plus de 1000 niveaux"},
        talPageTextCase{"LargeMessage",
                        "window.wx_msg.postMessage('<client>' + 'x\\n'.repeat(2500000) + '</client>');",
                        L"dépasse 1024 Ko"},
        talPageTextCase{"LargeResult", "'<client>' + 'x\\n'.repeat(2500000) + '</client>'", L"dépasse 1024 Ko"}),
    [](const ::testing::TestParamInfo<talPageTextCase>& info) { return std::string(info.param.name); });

TEST_F(talShellCommandsTest, AHundredRibbonsSentByAPageUseTheSameIds)
{
    // Each ribbon has 8 panels of 15 buttons: 128 ids, a hundred ribbons
    // more than the toolkit's ids above 20000.
    server.answer("/ribbons", {200, "text/html",
                               "<html><head><title>Rubans</title><script>"
                               "function send(i) { var p = '';"
                               "  for (var n = 0; n < 8; n++) { p += \"<panel label='P\" + n + \"'>\";"
                               "    for (var k = 0; k < 15; k++) p += \"<button label='b\" + n + '-' + k + "
                               "\"' img='new' sid='/b\" + k + \"'/>\";"
                               "    p += '</panel>'; }"
                               "  window.wx_msg.postMessage(\"<client><main><ui><page ui='x' label='R\" + i + "
                               "\"' img='new'>\" + p + \"</page></ui></main></client>\"); }"
                               "</script></head><body>x</body></html>"});
    startAndLoad();
    frame->getCurrentWebview()->LoadURL(server.address() + "/ribbons");
    ASSERT_TRUE(talRunUntil([&] { return tabText() == "Rubans"; }));
    std::vector<int> first;
    for (int i = 1; i <= 100; ++i) {
        frame->getCurrentWebview()->RunScriptAsync(wxString::Format("send(%d);", i));
        ASSERT_TRUE(talRunUntil([&] { return ribbonPageLabel() == wxString::Format("R%d", i); })) << i;
        if (i == 1)
            first = ribbonIds(frame->getRibbon());
    }
    EXPECT_EQ(first.size(), 128u);
    EXPECT_EQ(first.front(), 20001);
    EXPECT_EQ(ribbonIds(frame->getRibbon()), first);
    EXPECT_EQ(talNextButtonId, 20128);
    EXPECT_EQ(talSIdLookup(frame->getCommandMap(), first.back()), "/b14");
}

// One press of a key runs its command once, whether the page or the tab area
// has the focus: one Ctrl+N opens one tab (one request of the start page),
// one Ctrl+P one print dialog.
TEST_F(talShellCommandsTest, EachKeyActsOnceWhereverTheFocusIs)
{
    int prints = 0;
    const auto previousPrint = OrvelFrame::printPage;
    OrvelFrame::printPage = [&](wxWebView*) { ++prints; };
    startAndLoad();
    wxUIActionSimulator user;
    for (const bool inPage : {true, false}) {
        SCOPED_TRACE(inPage ? "the page has the focus" : "the tab area has the focus");
        wxWebView* view = frame->getCurrentWebview();
        ASSERT_TRUE(view);
        if (inPage) {
            ASSERT_TRUE(clickIntoPage(view));
        } else {
            frame->Raise();
            frame->getNotebook()->SetFocus();
            talRunFor(300);
        }
        const size_t tabs = frame->getNotebook()->GetPageCount();
        const size_t starts = requests("/");
        user.Char('N', wxMOD_CONTROL);
        EXPECT_TRUE(talRunUntil([&] { return frame->getNotebook()->GetPageCount() > tabs; }));
        talRunFor(1500);
        EXPECT_EQ(frame->getNotebook()->GetPageCount(), tabs + 1);
        EXPECT_LE(requests("/"), starts + 1);   // the engine may take the page from its cache
        ASSERT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));

        frame->getNotebook()->SetSelection(0);
        talRunFor(300);
        const int printsBefore = prints;
        user.Char('P', wxMOD_CONTROL);
        EXPECT_TRUE(talRunUntil([&] { return prints > printsBefore; }));
        talRunFor(1500);
        EXPECT_EQ(prints, printsBefore + 1);
    }
    OrvelFrame::printPage = previousPrint;
}

// Tabs are bounded: past the most, a new one is refused and the user told,
// and the window goes on (a tab closed makes room for another).
TEST_F(talShellCommandsTest, TabsPastTheMostAreRefusedAndTheWindowGoesOn)
{
    startAndLoad();
    for (size_t i = 1; i < talMostTabs + 3; ++i)
        pressKey(2104);
    EXPECT_EQ(frame->getNotebook()->GetPageCount(), talMostTabs);
    EXPECT_TRUE(talRunUntil([&] { return talRefusalNoticeText(frame).Contains(L"onglets"); }))
        << talRefusalNoticeText(frame);
    EXPECT_TRUE(dialogs.asked.empty());
    // Pages that open windows are bounded too: refused, said once more.
    const wxString said = talRefusalNoticeText(frame);
    frame->getNotebook()->SetSelection(0);
    frame->getCurrentWebview()->RunScriptAsync("window.open('/simple');");
    EXPECT_TRUE(talRunUntil([&] {
        const wxString now = talRefusalNoticeText(frame);
        return now != said && now.Contains(L"onglets");
    })) << talRefusalNoticeText(frame);
    EXPECT_EQ(frame->getNotebook()->GetPageCount(), talMostTabs);
    pressKey(2105);
    ASSERT_TRUE(talRunUntil([&] { return frame->getNotebook()->GetPageCount() == talMostTabs - 1; }));
    pressKey(2104);
    EXPECT_EQ(frame->getNotebook()->GetPageCount(), talMostTabs);
    EXPECT_TRUE(talRunUntil([&] { return tabText() == "Accueil"; }));
}
