// The cash tables close on the balance sheet's cash whatever the entries: two
// years of random balanced entries in a book of each system, drawn from every
// class of its chart, treasury lines on both sides beside third parties,
// suppliers of fixed assets, grants, provisions and equity; every closing
// control of the statements holds in both years (the cash table's closing
// cash is the balance sheet's treasury, the balance sheet balances, the
// results agree), whatever the entries.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/talGlobals.h"
#include "reports/talReferenceManager.h"
#include "reports/talReportingData.h"
#include "talModelSystem.h"
#include "talStatementBook.h"
#include "talTestEnv.h"

namespace {

struct ClosingModel {
    const char* code;
    const char* folder;
    // The own funds the opening balance holds beside the bank.
    const char* funds;
    // Accounts the entries draw from more often than the chart's others.
    std::vector<const char*> favoured;
};

void PrintTo(const ClosingModel& m, std::ostream* os) { *os << m.code; }

const std::vector<ClosingModel> kModels = {
    {"SYSCOHADA2017_SN", "syscohada2017/sn/", "1013",
     {"4011", "4111", "4812", "4811", "4041", "4852", "251", "252", "2441", "2131", "1411", "4494", "191", "4998",
      "1211", "465", "1013", "4619", "162", "6011", "7011", "4431", "4452", "590", "6795", "697", "2845", "812",
      "822", "4211", "4471", "5711"}},
    {"SYSCOHADA2017_SMT", "syscohada2017/smt/", "1013",
     {"4011", "4111", "4812", "251", "2441", "1411", "191", "1211", "162", "6011", "7011", "4431", "4452", "4211",
      "2845", "812", "822", "590"}},
    {"SYCEBNL_AOP", "sycebnl/aop/", "1011",
     {"4011", "411", "4812", "251", "252", "2441", "2131", "1411", "4491", "4731", "191", "121", "6011", "701",
      "4211", "1621", "1872", "590", "6795", "2845", "812", "822", "5711"}},
    {"SYCEBNL_PDA", "sycebnl/pda/", "1621",
     {"4011", "4812", "251", "252", "2441", "2131", "1411", "4491", "473", "163", "1622", "4621", "191", "6011",
      "4211", "590", "6795", "2845", "812", "822", "5711"}},
};

class talCashTableCloses : public talTestFixture, public ::testing::WithParamInterface<ClosingModel> {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        ASSERT_TRUE(talUseModelRules(m_rules, GetParam().code, GetParam().folder));
        for (const wxString& leaf : talModelChartLeaves(GetParam().folder))
            if (leaf[0] >= '1' && leaf[0] <= '8' && !leaf.StartsWith("13"))
                (leaf[0] == '5' && !leaf.StartsWith("59") ? m_treasury : m_accounts).push_back(leaf);
        ASSERT_GT(m_accounts.size(), 300u);
        ASSERT_FALSE(m_treasury.empty());
    }

    // An entry of 2 to 7 lines: treasury lines on either side or none, the
    // others from the favoured accounts or the whole chart, the last line
    // balancing them.
    wxString randomEntry(std::mt19937_64& random, int year)
    {
        const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned long long>(n)); };
        const auto pick = [&](const std::vector<wxString>& from) { return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))]; };
        wxString text = wxString::Format("%d-%02d-%02d", year, 1 + below(12), 1 + below(28));
        const int count = 2 + below(6);
        const int cash = below(3);  // 0: none, 1: on one side, 2: on both sides
        long long sum = 0;
        for (int l = 0; l + 1 < count; ++l) {
            wxString account;
            if ((cash == 1 && l == 0) || (cash == 2 && l < 2))
                account = pick(m_treasury);
            else if (below(2) == 0)
                account = GetParam().favoured[static_cast<std::size_t>(below(static_cast<int>(GetParam().favoured.size())))];
            else
                account = pick(m_accounts);
            const bool debit = cash == 2 && l < 2 ? l == 0 : below(2) == 0;
            const long long amount = (1 + below(400)) * 2500;
            sum += debit ? amount : -amount;
            text << (debit ? " D " : " C ") << account << " " << amount;
        }
        if (sum == 0)
            return wxString();
        text << (sum < 0 ? " D " : " C ") << (below(3) == 0 ? pick(m_treasury) : pick(m_accounts)) << " "
             << (sum < 0 ? -sum : sum);
        return text;
    }

    // What fails on a book of these entries, in words.
    wxString failures(const std::vector<wxString>& entries)
    {
        talStatementBook book;
        book.setOpening(wxDateTime(31, wxDateTime::Dec, 2023),
                        {{TAL_MVT_DEBIT, "5211", "50000000"}, {TAL_MVT_CREDIT, GetParam().funds, "50000000"}});
        for (const wxString& text : entries)
            if (!book.addEntryText(text))
                return "unreadable: " + text;
        book.post(wxDateTime(31, wxDateTime::Dec, 2025));
        talReferenceManager engine;
        if (!engine.init(&m_rules, &book.ledger(), false))
            return "no engine";
        engine.generate(false);
        wxString said;
        for (const auto& failure : engine.closingControls())
            said << failure.text << "\n";
        return said;
    }

    talFileFormat m_rules;
    std::vector<wxString> m_accounts;
    std::vector<wxString> m_treasury;
};

TEST_P(talCashTableCloses, WhateverTheEntries)
{
    std::mt19937_64 random(77);
    for (int round = 0; round < 25; ++round) {
        std::vector<wxString> entries;
        for (int e = 0; e < 60; ++e) {
            const wxString entry = randomEntry(random, e % 2 == 0 ? 2024 : 2025);
            if (!entry.empty())
                entries.push_back(entry);
        }
        const wxString said = failures(entries);
        if (said.empty())
            continue;
        // The first entry that fails alone, for the message.
        wxString culprit;
        for (const wxString& entry : entries)
            if (!failures({entry}).empty()) {
                culprit = entry;
                break;
            }
        ADD_FAILURE() << "round " << round << ": " << said.utf8_string() << "an entry that fails alone: "
                      << culprit.utf8_string() << (culprit.empty() ? "" : "\n" + failures({culprit}).utf8_string());
        return;
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, talCashTableCloses, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<ClosingModel>& info) { return std::string(info.param.code); });

}  // namespace
