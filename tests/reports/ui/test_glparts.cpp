// The general ledger of a book of a few thousand entries, published with its
// first part only and the rest loaded by the page in parts: the first screen before the
// whole data, the reader scrolling to the last account's total, and printing,
// the PDF, the text search and the CSV seeing every line even when they are
// asked for before the rest has arrived.
#include <cstdlib>
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <wx/fdrepdlg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include "../talLedgerPageData.h"
#include "../talReportBook.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "page/ui/talPageArea.h"
#include "page/ui/talReportResources.h"
#include "reports/talGrandLivreReport.h"
#include "reports/ui/talGrandLivreBook.h"
#include "reports/ui/talReportCommands.h"
#include "talReportHostFrame.h"
#include "talTestEnv.h"
#include "talDialogScript.h"
#include "talUiWait.h"

namespace {

constexpr int kEntries = 3000;

// The hand-checked book of tests/data/reports with kEntries more entries over
// 2024 in its journal, the last one labelled "Dernière pièce".
wxString writeLargeBook(const wxString& folder)
{
    wxFFile in(talTestDataPath("reports/book.xml"), "rb");
    wxString text;
    if (!in.IsOpened() || !in.ReadAll(&text, wxConvUTF8))
        return wxString();
    static const char* const pairs[][2] = {{"601", "401"}, {"571", "701"}, {"411", "701"}, {"521", "411"},
                                           {"631", "521"}, {"401", "521"}};
    wxString entries;
    for (int i = 0; i < kEntries; ++i) {
        const int month = 1 + i % 12;
        const int dayOfMonth = 1 + (i / 12) % 28;
        const wxString date = wxString::Format("2024-%02d-%02d 00:00:00:000", month, dayOfMonth);
        const wxString label = i + 1 == kEntries ? wxString::FromUTF8("Dernière pièce")
                                                 : wxString::Format(wxString::FromUTF8("Pièce n°%d"), i);
        const wxString amount = wxString::Format("%d.%02d", 10 + i % 900, i % 100);
        const auto& pair = pairs[i % 6];
        entries << "<article code=\"G" << i << "\" libelle=\"" << label
                << "\" lettrage=\"\" deleted=\"false\" recordDate=\"" << date << "\" valueDate=\"" << date
                << "\" validated=\"true\" expanded=\"false\">"
                << "<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"debit\" number=\"" << pair[0]
                << "\" deleted=\"false\" value=\"" << amount << "\"/>"
                << "<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"credit\" number=\""
                << pair[1] << "\" deleted=\"false\" value=\"" << amount << "\"/></article>\n";
    }
    const int at = text.Find("</journal_auxiliaire>");
    if (at == wxNOT_FOUND)
        return wxString();
    text.insert(static_cast<size_t>(at), entries);
    const wxString path = folder + "/large-book.xml";
    wxFFile out(path, "wb");
    if (!out.IsOpened() || !out.Write(text, wxConvUTF8))
        return wxString();
    return path;
}

class talGlPartsTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        ASSERT_TRUE(locale.ok());
        talPrepareReportPages();
        const wxString path = writeLargeBook(tempDir());
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(book.open(path));
        book.post(wxDateTime(1, wxDateTime::Jan, 2024), wxDateTime(31, wxDateTime::Dec, 2024));
        frame = new talReportHostFrame;
        frame->Show();
        gl = std::make_unique<talGrandLivreBook>(frame->area, nullptr, &book.ledger());
        // Small parts, so that this book comes in some twenty of them.
        gl->setPartSizes(16 * 1024, 32 * 1024);
        frame->area->selectPage(gl->getWebView(), "page");
    }
    void TearDown() override
    {
        gl.reset();
        frame->Destroy();
        talRunFor(100);
        talTestFixture::TearDown();
    }

    // Loads the page and waits until it has shown its first part; what is
    // given runs once the page is on its way, before the events waiting.
    void show(const std::function<void()>& onTheWay = {})
    {
        bool loaded = false;
        auto onLoaded = [&](wxWebViewEvent& event) {
            loaded = true;
            event.Skip();
        };
        gl->getWebView()->Bind(wxEVT_WEBVIEW_LOADED, onLoaded);
        ASSERT_TRUE(gl->loadTemplate());
        writtenBeforePage = gl->dataSize();
        if (onTheWay)
            onTheWay();
        ASSERT_TRUE(talRunUntil([&] { return loaded; }));
        gl->getWebView()->Unbind(wxEVT_WEBVIEW_LOADED, onLoaded);
    }

    wxString eval(const wxString& expression)
    {
        wxString result;
        EXPECT_TRUE(gl->getWebView()->RunScript("String(" + expression + ")", &result)) << expression;
        return result;
    }
    long count(const wxString& selector) { return wxAtol(eval("document.querySelectorAll(\"" + selector + "\").length")); }
    // A digest of every row's text, to compare two renderings of the ledger.
    wxString rowsDigest()
    {
        return eval("(function () { var h = 0, n = 0; document.querySelectorAll('#rows tr').forEach(function (r) {"
                    " var t = r.textContent; n++; for (var i = 0; i < t.length; i++) h = (h * 31 + t.charCodeAt(i)) | 0;"
                    " }); return n + ':' + h; })()");
    }

    // What the data says: the operations listed and the last account's total.
    void expectedFigures(long& operations, wxString& lastTotal)
    {
        talGrandLivreReport report(book.ledger());
        std::unique_ptr<wxXmlNode> data(talLedgerPageData(report, frame->search));
        ASSERT_NE(data, nullptr);
        operations = 0;
        for (wxXmlNode* account = data->GetChildren(); account; account = account->GetNext()) {
            lastTotal = account->GetAttribute("total");
            for (wxXmlNode* op = account->GetChildren(); op; op = op->GetNext())
                ++operations;
        }
    }

    // The size of the whole data the page is to have, as the ledger now stands.
    std::size_t wholeDataSize()
    {
        talGrandLivreReport report(book.ledger());
        std::string text;
        report.startText(frame->search, text);
        report.writeText(static_cast<std::size_t>(-1));
        return text.size();
    }

    // The data written when the page was handed to the engine.
    std::size_t writtenBeforePage = 0;
    // Shows the page with every row made at once: each operation of the data
    // and the last account's total. Returns how many operations there are.
    long showWhole()
    {
        long operations = 0;
        wxString lastTotal;
        expectedFigures(operations, lastTotal);
        show();
        expectEveryRowRendered(operations, lastTotal);
        return operations;
    }
    // Every row made at once shows each operation of the data and the last account's total.
    void expectEveryRowRendered(long operations, const wxString& lastTotal)
    {
        EXPECT_TRUE(gl->renderAllRows());
        EXPECT_EQ(count("tr.operation"), operations);
        EXPECT_EQ(eval("Array.from(document.querySelectorAll('tr.subtotal')).pop().cells[2].textContent"), lastTotal);
    }

    talScopedLocale locale{"fr_FR.UTF-8"};
    talReportBook book;
    talReportHostFrame* frame = nullptr;
    std::unique_ptr<talGrandLivreBook> gl;
};

}  // namespace

TEST_F(talGlPartsTest, TheFirstScreenComesFirstAndTheReaderScrollsToTheLastTotal)
{
    long operations = 0;
    wxString lastTotal;
    expectedFigures(operations, lastTotal);
    ASSERT_GT(operations, 2 * kEntries);

    show();
    // The page was published with its first part only, and made its first rows from it.
    EXPECT_EQ(eval("talReport.times.receivedAtFirstRows"), wxString::Format("%zu", gl->firstPartSize()));
    EXPECT_GT(count("#rows tr.operation"), 50);
    EXPECT_LT(count("#rows tr.operation"), operations);
    // Its progress showed while the rest was to come.
    const long progress = wxAtol(eval("talReport.times.progressShown"));
    EXPECT_GE(progress, 0);
    EXPECT_LT(progress, 20);

    // The rest is written and arrives in parts, without the reader doing anything.
    const std::size_t whole = wholeDataSize();
    ASSERT_TRUE(talRunUntil(
        [&] { return gl->dataSize() == whole && eval("talReport.received()") == wxString::Format("%zu", whole); }));
    // Only the first part's accounts were written before the page.
    EXPECT_LT(gl->firstPartSize() * 10, gl->dataSize());
    EXPECT_LT(writtenBeforePage * 5, gl->dataSize());
    EXPECT_GT(wxAtol(eval("talReport.partsLoaded()")), 10);
    EXPECT_EQ(gl->partsSent(), 0);
    EXPECT_EQ(eval("document.getElementById('loading').hidden"), "true");

    // Scrolling to the end makes the rows up to the period's totals.
    ASSERT_TRUE(talRunUntil(
        [&] {
            eval("window.scrollTo(0, document.body.scrollHeight)");
            talRunFor(100);
            return count("tr.grand-total") == 1;
        }));
    EXPECT_EQ(count("tr.operation"), operations);
    EXPECT_EQ(eval("Array.from(document.querySelectorAll('tr.subtotal')).pop().cells[2].textContent"), lastTotal);
    EXPECT_EQ(count(".more"), 0);
    const wxString streamed = rowsDigest();

    // The same page with all its data at once shows the same rows.
    gl->setPartSizes(static_cast<size_t>(-1) / 2, 32 * 1024);
    show();
    EXPECT_EQ(gl->firstPartSize(), gl->dataSize());
    EXPECT_EQ(gl->dataSize(), whole);
    EXPECT_EQ(eval("talReport.times.progressShown"), "undefined");
    ASSERT_TRUE(gl->renderAllRows());
    EXPECT_EQ(gl->partsSent(), 0);
    EXPECT_EQ(rowsDigest(), streamed);
}

TEST_F(talGlPartsTest, PrintingSearchingAndTheCsvSeeEveryLineAtOnce)
{
    // Asked for at once after the first screen: every part is sent first.
    const long operations = showWhole();
    EXPECT_EQ(count("tr.grand-total"), 1);
    EXPECT_EQ(gl->dataSize(), wholeDataSize());
    EXPECT_EQ(eval("talReport.received()"), wxString::Format("%zu", gl->dataSize()));
    // The parts the page had on their way are not taken twice: once each has
    // come in (or failed), the rows are the same.
    ASSERT_TRUE(talRunUntil([&] { return count("head script[src^='memory:']") == 0; }));
    EXPECT_EQ(count("tr.operation"), operations);

    // The text search, through the find dialog's path.
    show();
    EXPECT_EQ(talFindInWebView(gl->getWebView(), wxString::FromUTF8("Dernière pièce"), wxFR_DOWN), 2);

    // The PDF holds the last line.
    show();
    const wxString path = tempDir() + "/gl.pdf";
    frame->pdfFiles.clear();
    {
        talDialogScript answers;
        answers.files.push_back(wxArrayString(1, &path));
        gl->print(true);
        ASSERT_EQ(answers.asked.size(), 1u);
    }
    ASSERT_TRUE(talRunUntil([&] { return !frame->pdfFiles.empty(); }));
    EXPECT_TRUE(frame->pdfOk);
    if (wxFileName::FileExists("/usr/bin/pdftotext")) {
        const wxString textPath = tempDir() + "/gl.txt";
        ASSERT_EQ(wxExecute("/usr/bin/pdftotext " + path + " " + textPath, wxEXEC_SYNC), 0);
        wxFFile text(textPath, "rb");
        wxString content;
        ASSERT_TRUE(text.IsOpened() && text.ReadAll(&content, wxConvUTF8));
        EXPECT_TRUE(content.Contains(wxString::FromUTF8("Dernière pièce")));
        EXPECT_TRUE(content.Contains(wxString::FromUTF8("Total des mouvements de la période")));
    }

    // The CSV: a header, then an opening line per account and a line per operation.
    const wxString csv = talReportExportText(gl.get());
    EXPECT_EQ(static_cast<long>(wxSplit(csv.BeforeLast('\n'), '\n').size()), 1 + 10 + operations);
    EXPECT_TRUE(csv.Contains(wxString::FromUTF8(";Dernière pièce;"))) << csv.Right(300);
}

TEST_F(talGlPartsTest, AFilteredLedgerKeepsItsFigures)
{
    frame->search = "70";
    showWhole();
    EXPECT_EQ(count("tr.account-head"), 1);
}

TEST_F(talGlPartsTest, ALedgerPostedAgainIsNotMixedIntoThePageMadeBefore)
{
    // Posted again as soon as the page is on its way, before the rest is
    // written: the steps stop there.
    std::size_t written = 0;
    std::size_t whole = 0;
    show([&] {
        whole = wholeDataSize();
        written = gl->dataSize();
        EXPECT_LT(written, whole);
        book.post(wxDateTime(1, wxDateTime::Jan, 2024), wxDateTime(30, wxDateTime::Jun, 2024));
    });
    // The page asks for its next part until it gives up (some ten seconds of
    // the window's events, the steps' timer among them), unless more was
    // written meanwhile.
    ASSERT_TRUE(talRunUntil([&] { return eval("talReport.times.partFailed") == "0" || gl->dataSize() != written; }));
    EXPECT_EQ(gl->dataSize(), written);
    EXPECT_LT(gl->dataSize(), whole);

    // Every row asked for (printing, the PDF, the search): the page is made
    // again first and shows the new posting whole, nothing of the old one.
    long operations = 0;
    wxString lastTotal;
    expectedFigures(operations, lastTotal);
    expectEveryRowRendered(operations, lastTotal);
    EXPECT_EQ(gl->dataSize(), wholeDataSize());

    // Shown again, the same.
    showWhole();
}
