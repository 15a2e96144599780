// The statements page of a book opened as the program opens it, shown from
// the ribbon: its cash-flow statement closes on the balance sheet's cash and
// the page says nothing disagrees; cash the forms give no line is a note
// naming its entry, not an alert.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/webview.h>

#include "../talStatementBook.h"
#include "core/talAmountFormat.h"
#include "reports/ui/talLiasse.h"
#include "reports/ui/talLiasseDialog.h"
#include "talBookBytes.h"
#include "talDialogAnswers.h"
#include "talDocumentWindows.h"
#include "talSpawn.h"
#include "talTestEnv.h"
#include "talUiWait.h"
#include "talWebViewScript.h"

namespace {

class talCashTablePageTest : public talDocumentWindowsTest {
protected:
    // A book of the normal system: the empty document of the model with the
    // book's opening balance and entries, as a document file.
    wxString normalSystemBook(const talStatementBook& book)
    {
        wxFFile in(talTestSourceDir() + "/share/davove-res/syscohada2017/sn/template.xml", "rb");
        std::string bytes(static_cast<std::size_t>(in.Length()), '\0');
        in.Read(bytes.data(), bytes.size());
        const auto replace = [&](const std::string& what, const wxString& by) {
            const std::size_t at = bytes.find(what);
            EXPECT_NE(at, std::string::npos) << what;
            if (at != std::string::npos)
                bytes.replace(at, what.size(), std::string(by.utf8_str()));
        };
        replace("<balances/>", book.balancesText());
        replace("</livre_journal>", book.journalText("Banque") + "</livre_journal>");
        const wxString path = tempDir() + "/book.talx";
        EXPECT_TRUE(talWriteTalxBytes(bytes, path));
        return path;
    }

    // The main window of the book, any question asked on the way cancelled
    // (and the test failing on it), or null.
    talFrame* openBook(const wxString& path)
    {
        talDialogAnswers answers(nullptr);
        talFrame* frame = openFrame(path);
        for (const talSeenDialog& seen : answers.seen)
            ADD_FAILURE() << "asked on opening: " << seen.title.utf8_string() << " " << seen.message.utf8_string();
        return frame;
    }

    // The statements page shown from the ribbon, every sheet chosen, the
    // question of the notes to copy cancelled (blank notes): its web view once
    // the cash-flow statement is on it, or null.
    wxWebView* showStatements(talFrame* frame)
    {
        talReport* page = frame->getStatementsPage();
        if (page == nullptr)
            return nullptr;
        {
            talDialogAnswers answers([](wxDialog* dialog) {
                if (auto* liasse = dynamic_cast<talLiasseDialog*>(dialog)) {
                    wxCommandEvent all(wxEVT_BUTTON, talLiasseDialog::ID_CHECK_ALL);
                    liasse->GetEventHandler()->ProcessEvent(all);
                    return wxID_OK;
                }
                return wxID_CANCEL;
            });
            EXPECT_TRUE(talLoadWith(page->getWebView(), [&] { EXPECT_TRUE(talClickRibbonButton(frame, "VIEW_LIASSE")); }));
        }
        wxWebView* view = page->getWebView();
        // The sheets come before the page's script, which fills their figures.
        const bool shown = talRunUntil([&] {
            return talWebViewText(view, "String(!!document.querySelector(\"[data-ref='ZH']\") && "
                                        "typeof talStatements === 'object')")
                   == "true";
        });
        EXPECT_TRUE(shown) << "no cash-flow statement on the page\n" << logText().utf8_string();
        return shown ? view : nullptr;
    }

    // A figure of the page as it shows it (empty when nil).
    static std::string cell(wxWebView* view, const char* ref, const char* column = "net")
    {
        return talWebViewText(view, wxString::Format("document.querySelector(\"[data-ref='%s'][data-col='%s']\")"
                                                     ".textContent.trim()",
                                                     ref, column))
            .utf8_string();
    }

    // The same figure read back as a number, nil when the cell is empty.
    static double amount(wxWebView* view, const char* ref, const char* column = "net")
    {
        wxString text = wxString::FromUTF8(cell(view, ref, column));
        if (text.empty())
            return 0.0;
        if (!talLocaleThousandsSeparator().empty())
            text.Replace(talLocaleThousandsSeparator(), "");
        text.Replace(talLocaleDecimalSeparator(), ".");
        double value = 0.0;
        EXPECT_TRUE(text.ToCDouble(&value)) << ref << " " << column << ": " << text.utf8_string();
        return value;
    }

    // The text of a section of the page above the sheets ("controls", the
    // alert of the controls that fail; "control-notes", the notes), empty
    // when the page has none.
    static std::string section(wxWebView* view, const char* id)
    {
        return talWebViewText(view, wxString::Format("document.getElementById('%s') ? "
                                                     "document.getElementById('%s').innerText : ''",
                                                     id, id))
            .utf8_string();
    }
};

// A book of the normal system: 10 000 000 in the bank at the opening, then
// the entries; the page's figures (net column, the year's) and what its note
// says.
struct talCashPageCase {
    const char* name;
    std::vector<const char*> entries;
    std::vector<std::pair<const char*, double>> shown;
    // What the note above the sheets says, in order; none: the page has no note.
    std::vector<const char*> noted;
};

void PrintTo(const talCashPageCase& c, std::ostream* os) { *os << c.name; }

const std::vector<talCashPageCase> kPageCases = {
    // An HAO provision for risks allowed through 858 on a short-term
    // provision (4998) moves no cash: the self-financing capacity leaves the
    // allowance out, and the change of the current liabilities the provision.
    {"AShortTermHaoProvisionMovesNoCash",
     {"2024-03-31 D 858 250000 C 4998 250000"},
     {{"ZA", 10000000}, {"FE", 0}, {"ZH", 10000000}},
     {}},
    // One bank entry: the cash box's 300 000 paid in, a cash sale of
    // 118 000, a customer's 250 000, a supplier's 150 000 and an advance of
    // 200 000 to a supplier of fixed assets; each line moved its own amount.
    {"OneEntryOfTreasuryLinesBesideThirdPartiesOnBothSides",
     {"2024-01-02 D 5711 300000 C 5211 300000", "2024-01-05 D 4111 250000 C 7011 250000",
      "2024-01-06 D 6011 150000 C 4011 150000",
      "2024-01-31 D 5211 318000 C 5711 300000 C 7011 118000 C 4111 250000 D 4011 150000 D 4812 200000"},
     {{"FA", 218000}, {"ZB", 218000}, {"FG", -200000}, {"ZC", -200000}, {"ZG", 18000}, {"ZH", 10018000}},
     {}},
    // A litigation paid on its provision: no line of the forms reads it; the
    // current liabilities carry it and the note names the payment.
    {"ALitigationPaidOnItsProvisionIsANoteNamingTheEntry",
     {"2024-01-31 D 6911 500000 C 191 500000", "2024-09-30 D 191 500000 C 5211 500000"},
     {{"FE", -500000}, {"ZB", -500000}, {"ZG", -500000}, {"ZH", 9500000}},
     {"Exercice 2024 : ", " payés contre le compte 191 « Provisions pour litiges »", " portés en FE",
      "du 30/09/2024 « Opération »"}},
};

class talCashTablePageBooks : public talCashTablePageTest, public ::testing::WithParamInterface<talCashPageCase> {};

TEST_P(talCashTablePageBooks, TheCashTableClosesOnTheBalanceSheetWithNoAlert)
{
    talStatementBook book;
    book.setOpening(wxDateTime(31, wxDateTime::Dec, 2023),
                    {{TAL_MVT_DEBIT, "5211", "10000000"}, {TAL_MVT_CREDIT, "1013", "10000000"}});
    for (const char* text : GetParam().entries)
        ASSERT_TRUE(book.addEntryText(text)) << text;
    talFrame* frame = openBook(normalSystemBook(book));
    ASSERT_NE(frame, nullptr);
    wxWebView* view = showStatements(frame);
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(section(view, "controls"), "");
    // The table's closing cash is the balance sheet's treasury, assets less liabilities.
    EXPECT_EQ(amount(view, "ZH"), amount(view, "BT") - amount(view, "DT"))
        << "ZH " << cell(view, "ZH") << ", BT " << cell(view, "BT") << ", DT " << cell(view, "DT");
    for (const auto& [ref, value] : GetParam().shown)
        EXPECT_EQ(cell(view, ref), value == 0 ? std::string() : talPrintDouble(value).utf8_string()) << ref;

    const std::string note = section(view, "control-notes");
    if (GetParam().noted.empty()) {
        EXPECT_EQ(note, "");
        return;
    }
    std::size_t from = 0;
    for (const char* said : GetParam().noted) {
        const std::size_t at = note.find(said, from);
        EXPECT_NE(at, std::string::npos) << "« " << said << " » not in: " << note;
        if (at != std::string::npos)
            from = at + std::string(said).size();
    }
    EXPECT_EQ(note.find("signalez"), std::string::npos) << note;
}

INSTANTIATE_TEST_SUITE_P(Books, talCashTablePageBooks, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<talCashPageCase>& info) { return std::string(info.param.name); });

#ifdef TAL_BENCH_PROGRAM
// A book the bench's generator writes (300 entries over two years of the
// normal system, every journal, suppliers and customers, cash on both sides),
// opened in the window: the page's cash-flow statement closes on the balance
// sheet's treasury in both years and no control fails.
TEST_F(talCashTablePageTest, AGeneratedBookClosesItsCashTableWithNoAlert)
{
    const wxString path = tempDir() + "/generated.talx";
    const talSpawnRun generated = talRunProgram({TAL_BENCH_PROGRAM, "generate", "300", "5", path.utf8_string()});
    ASSERT_EQ(generated.exitCode, 0) << generated.err;
    talFrame* frame = openBook(path);
    ASSERT_NE(frame, nullptr);
    wxWebView* view = showStatements(frame);
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(section(view, "controls"), "");
    for (const char* column : {"net", "old"}) {
        EXPECT_NE(cell(view, "ZH", column), "") << column;
        EXPECT_NEAR(amount(view, "ZH", column), amount(view, "BT", column) - amount(view, "DT", column), 0.005)
            << column << ": ZH " << cell(view, "ZH", column) << ", BT " << cell(view, "BT", column) << ", DT "
            << cell(view, "DT", column);
    }
}
#endif

}  // namespace
