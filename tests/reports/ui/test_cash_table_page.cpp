// The statements page of a book opened as the program opens it, shown from
// the ribbon: its cash-flow statement closes on the balance sheet's cash and
// the page says nothing disagrees.
#include <string>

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
        replace("</livre_journal>", book.journalText("Provisions") + "</livre_journal>");
        const wxString path = tempDir() + "/provision.talx";
        EXPECT_TRUE(talWriteTalxBytes(bytes, path));
        return path;
    }
};

// An HAO provision for risks allowed through 858 on a short-term provision
// (4998) moves no cash: the self-financing capacity leaves the allowance out,
// and the change of the current liabilities the provision.
TEST_F(talCashTablePageTest, AShortTermHaoProvisionLeavesTheClosingCashThatOfTheBalanceSheet)
{
    talStatementBook book;
    book.setOpening(wxDateTime(31, wxDateTime::Dec, 2023),
                    {{TAL_MVT_DEBIT, "5211", "10000000"}, {TAL_MVT_CREDIT, "1013", "10000000"}});
    ASSERT_TRUE(book.addEntryText("2024-03-31 D 858 250000 C 4998 250000"));
    talFrame* frame = openFrame(normalSystemBook(book));
    ASSERT_NE(frame, nullptr);
    talReport* page = frame->getStatementsPage();
    ASSERT_NE(page, nullptr);
    {
        // Every sheet; the question of the notes to copy is cancelled: blank notes.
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
    ASSERT_TRUE(talRunUntil(
        [&] { return talWebViewText(view, "String(!!document.querySelector(\"[data-ref='ZH']\"))") == "true"; }));
    const auto cell = [&](const char* ref) {
        return talWebViewText(view, wxString::Format("document.querySelector(\"[data-ref='%s'][data-col='net']\")"
                                                     ".textContent.trim()", ref))
            .utf8_string();
    };
    EXPECT_EQ(cell("ZA"), talPrintDouble(10000000.0).utf8_string());
    EXPECT_EQ(cell("ZH"), talPrintDouble(10000000.0).utf8_string());
    EXPECT_EQ(cell("FE"), "");
    EXPECT_EQ(talWebViewText(view, "document.getElementById('controls') ? "
                                   "document.getElementById('controls').innerText : ''")
                  .utf8_string(),
              "");
}

}  // namespace
