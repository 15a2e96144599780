// The general-ledger, trial balance and aged balance pages in a web view, on
// the hand-checked book of tests/data/reports: rows and totals as the page
// shows them, the search box, PDF, CSV of the view, the text search, and
// screenshots kept in the test's folder (screenshots/*.png).
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>
#include <wx/fdrepdlg.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>

#include "../talReportBook.h"
#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "page/talReportHost.h"
#include "page/ui/talPageArea.h"
#include "page/ui/talPdfExport.h"
#include "page/ui/talReportResources.h"
#include "reports/talCsvExport.h"
#include "reports/ui/talBalance.h"
#include "reports/ui/talBalanceAge.h"
#include "reports/ui/talGrandLivreBook.h"
#include "reports/ui/talReportCommands.h"
#include "talFirstWebView.h"
#include "talPdfText.h"
#include "talReportHostFrame.h"
#include "talScreenshotPath.h"
#include "talTestEnv.h"
#include "talUiWait.h"
#include "talWebViewScript.h"
#include "talDialogScript.h"
#include "talWebViewSnapshot.h"

namespace {

// Cancels every modal dialog, noting the file dialogs' messages, wildcards and styles.
class talCancelDialogs : public wxModalDialogHook {
public:
    talCancelDialogs() { Register(); }
    ~talCancelDialogs() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            messages.push_back(files->GetMessage());
            wildcards.push_back(files->GetWildcard());
            confirmsOverwrite = files->HasFlag(wxFD_OVERWRITE_PROMPT);
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    std::vector<wxString> messages;
    std::vector<wxString> wildcards;
    bool confirmsOverwrite = false;
};

wxDateTime day(int d, wxDateTime::Month m, int y)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), m, y);
}

class talReportPagesTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        ASSERT_TRUE(locale.ok());
        talPrepareReportPages();
        ASSERT_TRUE(book.open(talTestDataPath("reports/book.xml")));
        book.post(day(1, wxDateTime::Jan, 2024), day(31, wxDateTime::Dec, 2024));
        frame = new talReportHostFrame;
        frame->Show();
        gl = std::make_unique<talGrandLivreBook>(frame->area, nullptr, &book.ledger());
        balance = std::make_unique<talBalance>(frame->area, nullptr, &book.ledger());
        age = std::make_unique<talBalanceAge>(frame->area, nullptr, &book.ledger());
    }
    void TearDown() override
    {
        age.reset();
        balance.reset();
        gl.reset();
        frame->Destroy();
        talRunFor(100);
        talTestFixture::TearDown();
    }

    // Selects the page, loads its template and waits until the web view has shown it.
    void show(talReportBase& page)
    {
        bool loaded = false;
        auto onLoaded = [&](wxWebViewEvent&) { loaded = true; };
        page.getWebView()->Bind(wxEVT_WEBVIEW_LOADED, onLoaded);
        frame->area->selectPage(page.getWebView(), "page");
        ASSERT_TRUE(page.loadTemplate());
        ASSERT_TRUE(talRunUntil([&] { return loaded; }));
        page.getWebView()->Unbind(wxEVT_WEBVIEW_LOADED, onLoaded);
    }

    wxString eval(talReportBase& page, const wxString& expression)
    {
        return talWebViewText(page.getWebView(), expression);
    }
    long count(talReportBase& page, const wxString& selector)
    {
        return wxAtol(eval(page, "document.querySelectorAll(\"" + selector + "\").length"));
    }
    // The texts of the cells of the first row matching the selector, joined by "|".
    wxString cells(talReportBase& page, const wxString& selector)
    {
        return eval(page, "Array.from(document.querySelector(\"" + selector +
                              "\").cells).map(c => c.textContent).join('|')");
    }

    static wxString fr(const char* utf8) { return wxString::FromUTF8(utf8); }

    talScopedLocale locale{"fr_FR.UTF-8"};
    talReportBook book;
    talReportHostFrame* frame = nullptr;
    std::unique_ptr<talGrandLivreBook> gl;
    std::unique_ptr<talBalance> balance;
    std::unique_ptr<talBalanceAge> age;
};

}  // namespace

TEST_F(talReportPagesTest, GeneralLedgerShowsEachAccountAndThePeriodsTotals)
{
    show(*gl);
    EXPECT_EQ(frame->area->getPageBase(gl->getWebView()), gl.get());
    ASSERT_TRUE(gl->renderAllRows());
    EXPECT_EQ(count(*gl, "tr.account-head"), 10);
    EXPECT_EQ(count(*gl, "tr.operation"), 14);
    EXPECT_EQ(cells(*gl, "tr.grand-total"), fr("|Total des mouvements de la période|13\u202f825,75|13\u202f825,75"));
    // Texts of the document are shown as text: no element comes out of them.
    EXPECT_EQ(eval(*gl, "document.querySelectorAll('#rows tr.account-head')[5].textContent"),
              "521 - Banque <b>BICIS</b>");
    EXPECT_EQ(count(*gl, "#rows b"), 0);
    EXPECT_EQ(eval(*gl, "document.querySelector('.firm-name').textContent"), "Dupont & Fils <SARL>");

    // The bank: opening balance, its operations (a label that looks like a
    // placeholder stays as written), its final balance on the credit side (it
    // is a debit balance), the account's total in both columns.
    const wxString bank = "Array.from(document.querySelectorAll('#rows tr')).slice(%d, %d).map(r => "
                          "Array.from(r.cells).map(c => c.textContent).join('|')).join('/')";
    const long head = wxAtol(eval(*gl, "Array.from(document.querySelectorAll('#rows tr')).findIndex(r => "
                                       "r.textContent.startsWith('521 -'))"));
    EXPECT_EQ(eval(*gl, wxString::Format(bank, static_cast<int>(head + 1), static_cast<int>(head + 8))),
              fr("01/01/2024|Solde à nouveau|10\u202f000,00|/"
                 "01/01/2024|Apport en compte courant @length|100,00|/"
                 "05/03/2024|Règlement fournisseur||3\u202f000,00/"
                 "31/05/2024|Encaissement client|2\u202f000,00|/"
                 "31/12/2024|Frais bancaires||25,25/"
                 "|Solde débiteur||9\u202f074,75/"
                 "|Total du compte|12\u202f100,00|12\u202f100,00"));
    // Amounts stand right-aligned.
    EXPECT_EQ(eval(*gl, "getComputedStyle(document.querySelector('#rows td.amount')).textAlign"), "right");
}

// The totals the scripts add up print as the program prints amounts: the same
// decimals, rounding and marks, for every precision a document may have.
TEST_F(talReportPagesTest, TheScriptsPrintAmountsAsTheProgramDoes)
{
    const double values[] = {19404.6, 39559.88, 2.675, 1.005, 0.125, -2.5, 2.5, -0.001, 0, 999.9996,
                             1234567.891, -98765432.125, 123456789012.5};
    for (int precision : {0, 2, 3}) {
        talPrecisionDecimale = precision;
        show(*gl);
        for (double value : values)
            EXPECT_EQ(eval(*gl, "talReport.formatAmount(" + talDoubleToString(value) + ")"), talPrintDouble(value))
                << value << " with " << precision << " decimals";
    }
}

TEST_F(talReportPagesTest, RowsAreMadeAsTheReaderScrolls)
{
    show(*gl);
    // 2000 rows behind the ledger's: a screenful first, more near the end of the page, the rest on demand.
    // The first rows are counted by the script that asks for them: the page makes more as soon as it
    // next lays itself out, since the end of so short a table is in sight.
    EXPECT_EQ(eval(*gl, "(function () { var t = document.createElement('table'); t.id = 'many';"
                        " var b = document.createElement('tbody'); t.appendChild(b); document.body.appendChild(t);"
                        " var n = 0; window.manyRows = talReport.lazy(b, function () {"
                        " return n < 2000 ? talReport.row('many', [String(n++)]) : null; }, 50, 100);"
                        " return b.querySelectorAll('tr.many').length; })()"),
              "50");
    eval(*gl, "window.scrollTo(0, document.body.scrollHeight)");
    ASSERT_TRUE(talRunUntil([&] { return count(*gl, "tr.many") > 50; }));
    EXPECT_LT(count(*gl, "tr.many"), 2000);
    EXPECT_EQ(eval(*gl, "window.manyRows.isDone()"), "false");
    ASSERT_TRUE(gl->renderAllRows());
    EXPECT_EQ(count(*gl, "tr.many"), 2000);
    EXPECT_EQ(count(*gl, ".more"), 0);
}

TEST_F(talReportPagesTest, ThePageAreaForgetsADeletedPage)
{
    wxWebView* view = age->getWebView();
    frame->area->selectPage(view, "page");
    EXPECT_EQ(frame->area->getPageBase(view), age.get());
    age.reset();
    EXPECT_EQ(frame->area->getPageBase(view), nullptr);
    // The page commands then reach no page.
    if (talPageBase* page = frame->area->getCurrentPageBase())
        talRunPageOp(*page, talPageOp::copy);
}

TEST_F(talReportPagesTest, TrialBalanceShowsOneRowPerAccountAndTheGrandTotals)
{
    show(*balance);
    ASSERT_TRUE(balance->renderAllRows());
    EXPECT_EQ(count(*balance, "tr.account"), 10);
    EXPECT_EQ(cells(*balance, "tr.grand-total"),
              fr("Total général|12\u202f500,00|12\u202f500,00|13\u202f825,75|13\u202f825,75|18\u202f300,50|18\u202f300,50"));
    EXPECT_EQ(eval(*balance, "Array.from(document.querySelectorAll('tr.account')).map(r => "
                             "Array.from(r.cells).map(c => c.textContent).join('|')).join('/')")
                  .BeforeFirst('/', nullptr),
              fr("101|Capital social||12\u202f500,00||||12\u202f500,00"));
    EXPECT_EQ(cells(*balance, "tr.account:nth-child(4)"), fr("411|Clients|||4\u202f500,50|2\u202f000,00|2\u202f500,50|"));
    EXPECT_EQ(eval(*balance, "document.querySelector('h1').textContent"), fr("Balance générale"));
}

TEST_F(talReportPagesTest, AgedBalanceShowsMonthsPerAccountAndTheirTotals)
{
    show(*age);
    ASSERT_TRUE(age->renderAllRows());
    EXPECT_EQ(count(*age, "tbody.account"), 10);
    EXPECT_EQ(count(*age, "th.month"), 12);
    EXPECT_EQ(eval(*age, "document.querySelectorAll('th.month')[2].textContent"), "mars");
    // Customers: debits above, credits below; January to December, then the
    // period's total and the final balance.
    const wxString block = "Array.from(document.querySelectorAll('tbody.account')[3].rows).map(r => "
                           "Array.from(r.cells).map(c => c.textContent).join('|')).join('/')";
    EXPECT_EQ(eval(*age, block), fr("411|Clients|Débit||||4\u202f500,50||||||||||4\u202f500,50|2\u202f500,50/"
                                    "Crédit||||||2\u202f000,00||||||||2\u202f000,00|"));
    const wxString totals = "Array.from(document.querySelector('tbody.grand-total').rows).map(r => "
                            "Array.from(r.cells).map(c => c.textContent).join('|')).join('/')";
    EXPECT_EQ(eval(*age, totals),
              fr("Total général|Débit|12\u202f500,00|3\u202f100,00|1\u202f200,00|7\u202f500,50||2\u202f000,00|||||||25,25|"
                 "13\u202f825,75|18\u202f300,50/"
                 "Crédit|12\u202f500,00|3\u202f100,00|1\u202f200,00|7\u202f500,50||2\u202f000,00|||||||25,25|13\u202f825,75|"
                 "18\u202f300,50"));
}

TEST_F(talReportPagesTest, TheSearchBoxFiltersTheRows)
{
    struct Case {
        talReportPage* page;
        const char* search;
        const char* rowSelector;
        long rows;
    };
    const Case cases[] = {
        {gl.get(), "BANQUE", "tr.account-head", 1},
        {gl.get(), "40", "tr.account-head", 1},
        {balance.get(), "4", "tr.account", 3},
        {age.get(), "6", "tbody.account", 2},
        {balance.get(), "zzz", "tr.account", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        frame->search = fr(c.search);
        show(*c.page);
        ASSERT_TRUE(c.page->renderAllRows());
        EXPECT_EQ(count(*c.page, c.rowSelector), c.rows);
        EXPECT_EQ(eval(*c.page, "document.getElementById('empty').hidden"), c.rows == 0 ? "false" : "true");
    }
    // Hidden rows keep their amounts in the grand totals.
    EXPECT_EQ(cells(*balance, "tr.grand-total"),
              fr("Total général|12\u202f500,00|12\u202f500,00|13\u202f825,75|13\u202f825,75|18\u202f300,50|18\u202f300,50"));
}

TEST_F(talReportPagesTest, PdfOfEachPage)
{
    for (talReportPage* page : {static_cast<talReportPage*>(gl.get()), static_cast<talReportPage*>(balance.get()),
                                static_cast<talReportPage*>(age.get())}) {
        SCOPED_TRACE(page->getTemplateName());
        show(*page);
        {
            // PAGE_SETUP: print(true) makes every row, then asks for the file.
            talCancelDialogs cancel;
            page->print(true);
            EXPECT_EQ(cancel.messages, std::vector<wxString>{"Exporter en PDF"});
            EXPECT_EQ(count(*page, ".more"), 0);
        }
        frame->pdfFiles.clear();
        const wxString path = tempDir() + "/" + page->getTemplateName().BeforeLast('.') + ".pdf";
        {
            talDialogScript answers;
            answers.files.push_back(wxArrayString(1, &path));
            page->print(true);
            ASSERT_EQ(answers.asked.size(), 1u);
        }
        ASSERT_TRUE(talRunUntil([&] { return !frame->pdfFiles.empty(); }));
        EXPECT_TRUE(frame->pdfOk);
        wxFFile pdf(path, "rb");
        ASSERT_TRUE(pdf.IsOpened());
        std::string bytes(static_cast<std::size_t>(pdf.Length()), '\0');
        ASSERT_EQ(pdf.Read(bytes.data(), bytes.size()), bytes.size());
        EXPECT_EQ(bytes.substr(0, 4), "%PDF");
        // A4, landscape for the wide pages (in points).
        EXPECT_NE(bytes.find(page->isLandscape() ? "/MediaBox [0 0 842 595]" : "/MediaBox [0 0 595 842]"),
                  std::string::npos);
    }
}

// A row taller than a printed page (a long text) is printed whole, over more
// than one page, and the rows after it still print.
TEST_F(talReportPagesTest, PdfKeepsARowTallerThanAPage)
{
    show(*balance);
    wxString ignored;
    ASSERT_TRUE(balance->getWebView()->RunScript(
        "(function () { var tr = document.createElement('tr'); var td = document.createElement('td');"
        " td.colSpan = 8; td.textContent = 'DEBUT ' + 'texte '.repeat(9000) + 'FIN';"
        " tr.appendChild(td); var rows = document.getElementById('rows');"
        " rows.insertBefore(tr, rows.lastChild); return true; })()",
        &ignored));
    frame->pdfFiles.clear();
    const wxString path = tempDir() + "/long.pdf";
    {
        talDialogScript answers;
        answers.files.push_back(wxArrayString(1, &path));
        balance->print(true);
        ASSERT_EQ(answers.asked.size(), 1u);
    }
    ASSERT_TRUE(talRunUntil([&] { return !frame->pdfFiles.empty(); }));
    EXPECT_TRUE(frame->pdfOk);
    EXPECT_GE(talPdfPageCount(path), 2);
    const wxString text = talPdfText(path);
    for (const char* word : {"DEBUT", "FIN", "Capital social", "Total"})
        EXPECT_TRUE(text.Contains(wxString::FromUTF8(word))) << word;
    EXPECT_TRUE(text.Contains("Page 1 / ")) << text;
}

TEST_F(talReportPagesTest, CsvOfThePageOnShow)
{
    show(*balance);
    const wxString text = talReportExportText(balance.get());
    // A header row, then amounts with the user's decimal mark.
    EXPECT_TRUE(text.StartsWith(wxString::FromUTF8("Compte;Intitulé;Solde initial débit;")) ) << text;
    EXPECT_TRUE(text.Contains("\n101;Capital social;;12500,00;;;;12500,00\n")) << text;
    wxString totals = ";Total;12500.00;12500.00;13825.75;13825.75;18300.50;18300.50";
    totals.Replace(".", talLocaleDecimalSeparator());
    EXPECT_TRUE(text.EndsWith(totals)) << text;

    // EXPORT: the page's text, written as it is.
    const wxString path = tempDir() + "/balance.csv";
    ASSERT_TRUE(talWriteCsvText(path, text));
    wxFFile file(path, "rb");
    ASSERT_TRUE(file.IsOpened());
    wxString written;
    ASSERT_TRUE(file.ReadAll(&written, wxConvUTF8));
    EXPECT_EQ(written, text);
    {
        talCancelDialogs cancel;
        EXPECT_FALSE(talSaveViewAsCsv(frame, text));
        EXPECT_EQ(cancel.messages, std::vector<wxString>{"Choisissez un nom pour le fichier"});
        EXPECT_EQ(cancel.wildcards, std::vector<wxString>{"Fichier CSV (*.csv)|*.csv"});
        EXPECT_TRUE(cancel.confirmsOverwrite);
    }

    show(*gl);
    const wxString ledger = talReportExportText(gl.get());
    EXPECT_TRUE(ledger.Contains("\n101;" + talExoFirstDays[0].Format("%x") + ";" + talXTranslate("Initial credit balance") + ";;12500,00\n"))
        << ledger;
    // The aged balance's text: its head and an account's line.
    show(*age);
    const wxString aged = talReportExportText(age.get());
    EXPECT_TRUE(aged.StartsWith(wxString::FromUTF8("Compte;Intitulé;Solde initial débit;Solde initial crédit;"))) << aged;
    EXPECT_TRUE(aged.Contains("\n101;")) << aged;
    EXPECT_TRUE(talReportExportText(nullptr).empty());
}

TEST_F(talReportPagesTest, TheFindDialogSearchesTheWholePage)
{
    show(*gl);
    // The web view counts the matches of a new search.
    EXPECT_EQ(talFindInWebView(gl->getWebView(), "Encaissement", wxFR_DOWN), 2);
    // Every row was made first.
    EXPECT_EQ(count(*gl, ".more"), 0);
    EXPECT_EQ(talFindInWebView(gl->getWebView(), "ENCAISSEMENT", 0), 2);
    EXPECT_EQ(talFindInWebView(gl->getWebView(), "ENCAISSEMENT", wxFR_DOWN | wxFR_MATCHCASE), 0);
    EXPECT_EQ(talFindInWebView(gl->getWebView(), "Introuvable", wxFR_DOWN | wxFR_WHOLEWORD), 0);
}

TEST_F(talReportPagesTest, PeriodChangesPostAgainAndReload)
{
    show(*balance);
    bool loaded = false;
    balance->getWebView()->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent&) { loaded = true; });
    book.post(day(1, wxDateTime::Mar, 2024), day(31, wxDateTime::Mar, 2024));
    balance->onDateChanged();
    ASSERT_TRUE(talRunUntil([&] { return loaded; }));
    EXPECT_EQ(frame->postings, 1);
    EXPECT_EQ(eval(*balance, "document.querySelector('.period').textContent"), fr("Période du 01/03/2024 au 31/03/2024"));
    ASSERT_TRUE(balance->renderAllRows());
    EXPECT_EQ(cells(*balance, "tr.grand-total").BeforeFirst('|'), fr("Total général"));
}

TEST_F(talReportPagesTest, ScreenshotsOfTheThreePages)
{
    for (talReportPage* page : {static_cast<talReportPage*>(gl.get()), static_cast<talReportPage*>(balance.get()),
                                static_cast<talReportPage*>(age.get())}) {
        show(*page);
        talRunFor(300);
        const wxString path = talScreenshotPath(page->getTemplateName().BeforeLast('.') + ".png");
        ASSERT_TRUE(talSaveWebViewSnapshot(page->getWebView(), path)) << path;
        EXPECT_GT(wxFileName::GetSize(path), 1000u);
    }
}
