// Posting keeps each line's amount text in its operations.
#include <deque>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talGrandLivreData.h"
#include "document/talModelRules.h"
#include "document/talWorkingPeriod.h"
#include "talTestEnv.h"

namespace {

// Loads the given text into a new XML document through an in-memory stream and hands ownership to
// the caller. The result of Load is not checked here.
std::unique_ptr<wxXmlDocument> parse(const char* text)
{
    auto doc = std::make_unique<wxXmlDocument>();
    wxStringInputStream in(text);
    doc->Load(in);
    return doc;
}

// The fixture's chart has no accounts, and its opening balance, dated 2023-01-01, is a realised
// balance element with no debit or credit lines. Every posted account therefore starts from zero
// and has no title from the chart.
class talPostingTotalsTest : public talTestFixture {
protected:
    // A ledger ready to post: an opening balance on 2023-01-01, the period to the end of 2024.
    void prepare(talGrandLivreData& ledger)
    {
        // The order matters. The first reset reads the balance date from the opening node. The
        // fiscal years are computed from that date and the limit: 2023-01-01 to 2024-12-31 gives
        // two years, 2024 at index 0. The second reset then sizes the ledger's per-year arrays for
        // those years.
        ledger.setNodes(m_chart->GetRoot(), m_opening->GetRoot());
        ledger.reset();
        talUserLimitDate = wxDateTime(31, wxDateTime::Dec, 2024);
        talComputeExoYears(talUserLimitDate, ledger.getBalanceDate());
        ledger.reset();
    }

private:
    std::unique_ptr<wxXmlDocument> m_chart = parse("<plan_comptable/>");
    std::unique_ptr<wxXmlDocument> m_opening =
        parse("<balances><balance date=\"2023-01-01 00:00:00:000\" realisation=\"true\"/></balances>");
};

}  // namespace

TEST_F(talPostingTotalsTest, OperationsKeepTheLinesAmountTexts)
{
    // Short plain texts are kept inline, the rest as strings: all read back the same.
    const char* const texts[] = {"5", "0.10", "-12.5", "1e3", "1234567890123456789012", "12345678901234567890123",
                                 "1 234,5", "\xC2\xA0" "7", ""};
    talGrandLivreData ledger;
    prepare(ledger);
    std::vector<std::unique_ptr<talArticle>> entries;
    bool balanced = true;
    bool described = true;
    for (const char* text : texts) {
        // Each entry has a single debit line on 601, so none is balanced. The flags are not
        // checked. The articles stay in the vector until the test ends.
        auto e = std::make_unique<talArticle>(-1, "J", "", "");
        // A June 2024 value date puts each line in year index 0, the year 2024.
        e->setValueDate(wxDateTime(1, wxDateTime::Jun, 2024));
        e->add(talMouvement(-1, TAL_MVT_DEBIT, "601", wxString::FromUTF8(text), "", "", "", wxArrayString(),
                            wxDateTime()));
        ledger.proceed(*e, balanced, described);
        entries.push_back(std::move(e));
    }
    ledger.endProcessing(wxString());
    ASSERT_FALSE(ledger.getAccounts().empty());
    // Every line names 601, so year 0 holds exactly one account.
    ASSERT_EQ(ledger.getAccounts()[0].size(), 1u);
    const std::deque<talOperation>& operations = ledger.getAccounts()[0][0]->getOperations();
    // One operation per text, the empty text included, in posting order.
    ASSERT_EQ(operations.size(), sizeof texts / sizeof *texts);
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const wxString expected = wxString::FromUTF8(texts[i]);
        EXPECT_EQ(operations[i].value(), expected) << texts[i];
        // The copy must give back the same text and amount as the stored operation, whichever way
        // the text is held.
        const talOperation copy = operations[i];
        EXPECT_EQ(copy.value(), expected) << texts[i];
        // The amount is read from the same text by talReadAmount, so an unusual text only has to
        // agree with that reader.
        EXPECT_DOUBLE_EQ(copy.amount(), talReadAmount(expected)) << texts[i];
    }
}
