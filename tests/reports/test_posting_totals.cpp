// Posting writes each entry's totals as the amount formatter does, whatever the
// locale's marks and grouping and the document's decimals.
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talGrandLivreData.h"
#include "document/talModelRules.h"
#include "document/talWorkingPeriod.h"
#include "talTestEnv.h"

namespace {

std::unique_ptr<wxXmlDocument> parse(const char* text)
{
    auto doc = std::make_unique<wxXmlDocument>();
    wxStringInputStream in(text);
    doc->Load(in);
    return doc;
}

class talPostingTotalsTest : public talTestFixture {
protected:
    // A ledger ready to post: an opening balance on 2023-01-01, the period to the end of 2024.
    void prepare(talGrandLivreData& ledger)
    {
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

TEST_F(talPostingTotalsTest, TotalsReadAsTheAmountFormatterWritesThem)
{
    const char* const amounts[] = {"0",           "0.004",      "0.005",     "-0.001",       "0.1",
                                   "12.3456",     "100",        "1000",      "1234567.891",  "-1234567.5",
                                   "999999.995",  "1e21",       "-0",        "98765432109876543210", "1 234,5",
                                   "0.30000000000000004"};
    // And many more, of every magnitude and number of decimals.
    std::vector<std::string> many(amounts, amounts + sizeof amounts / sizeof *amounts);
    unsigned long long state = 12345;
    for (int i = 0; i < 600; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const long long units = static_cast<long long>((state >> 20) % 100000000000ULL) * ((state >> 5) % 2 ? 1 : -1);
        const int point = static_cast<int>((state >> 12) % 7);
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", point, static_cast<double>(units) / std::pow(10.0, point));
        many.push_back(text);
    }
    for (const char* locale : {"C", "fr_FR.UTF-8"}) {
        talScopedLocale scoped(locale);
        ASSERT_TRUE(scoped.ok()) << locale;
        for (int decimals : {0, 2, 3}) {
            talPrecisionDecimale = decimals;
            std::vector<std::unique_ptr<talArticle>> entries;
            for (const std::string& text : many) {
                const wxString debit = wxString::FromUTF8(text);
                auto e = std::make_unique<talArticle>(-1, "J", "", "");
                e->setValueDate(wxDateTime(1, wxDateTime::Jun, 2024));
                e->setRecordDate(e->getValueDate());
                e->add(talMouvement(-1, TAL_MVT_DEBIT, "601", debit, "", "", "", wxArrayString(), wxDateTime()));
                e->add(talMouvement(-1, TAL_MVT_CREDIT, "521", "7.25", "", "", "", wxArrayString(), wxDateTime()));
                e->add(talMouvement(-1, TAL_MVT_CREDIT, "521", debit, "", "", "", wxArrayString(), wxDateTime()));
                entries.push_back(std::move(e));
            }
            talGrandLivreData ledger;
            prepare(ledger);
            bool balanced = true;
            bool described = true;
            for (auto& e : entries)
                ledger.proceed(*e, balanced, described);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const double amount = talDoubleFromCLocale(wxString::FromUTF8(many[i]));
                EXPECT_EQ(entries[i]->getTotalDebit(), talPrintDouble(amount))
                    << locale << " " << decimals << " " << many[i];
                EXPECT_EQ(entries[i]->getTotalCredit(), talPrintDouble(7.25 + amount))
                    << locale << " " << decimals << " " << many[i];
            }
        }
    }
}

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
        auto e = std::make_unique<talArticle>(-1, "J", "", "");
        e->setValueDate(wxDateTime(1, wxDateTime::Jun, 2024));
        e->add(talMouvement(-1, TAL_MVT_DEBIT, "601", wxString::FromUTF8(text), "", "", "", wxArrayString(),
                            wxDateTime()));
        ledger.proceed(*e, balanced, described);
        entries.push_back(std::move(e));
    }
    ledger.endProcessing(wxString());
    ASSERT_FALSE(ledger.getAccounts().empty());
    ASSERT_EQ(ledger.getAccounts()[0].size(), 1u);
    const std::deque<talOperation>& operations = ledger.getAccounts()[0][0]->getOperations();
    ASSERT_EQ(operations.size(), sizeof texts / sizeof *texts);
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const wxString expected = wxString::FromUTF8(texts[i]);
        EXPECT_EQ(operations[i].value(), expected) << texts[i];
        EXPECT_EQ(operations[i].getValue(wxArrayString()), expected) << texts[i];
        const talOperation copy = operations[i];
        EXPECT_EQ(copy.value(), expected) << texts[i];
        EXPECT_DOUBLE_EQ(copy.amount(), talReadAmount(expected)) << texts[i];
    }
}
