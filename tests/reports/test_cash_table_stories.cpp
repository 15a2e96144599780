// What each line of the cash tables reads, on random books made of stories
// whose cash is known by construction: fixed assets bought on credit and paid
// in one payment that settles several suppliers whole less a customer set
// off, suppliers of fixed assets owed in the opening balance and paid, the
// owner's, the partners' and the funders' money through 46 and 449. The
// investing and financing lines show what each of them moved, whatever the
// other stories beside it; the minimal system's activity lines read none of
// the owner's money; every closing control holds.
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/talGlobals.h"
#include "reports/talReferenceManager.h"
#include "reports/talReportingData.h"
#include "talCashCase.h"
#include "talModelSystem.h"
#include "talStatementBook.h"
#include "talTestEnv.h"

namespace {

// A fixed asset, the supplier that delivers it, the line that reads its
// payment and the sign the line shows a payment with.
struct Asset {
    const char* account;
    const char* supplier;
    const char* line;
    int sign;
};

// Money of the owner, the partners or the funders: the entries of amount X
// ("%s" stands for it), the line that reads it and the sign it shows X with
// (none: no line of the table).
struct OwnerMoney {
    std::vector<const char*> entries;
    const char* line;
    int sign;
};

struct StoryModel {
    const char* code;
    const char* folder;
    const char* funds;  // what the opening cash is owed to
    const char* customer;
    const char* sale;
    // Two kinds of assets owed in the opening balance (one supplier each,
    // the only assets of their kind the opening holds), and those bought in
    // the year from other suppliers.
    std::vector<Asset> opening;
    std::vector<Asset> bought;
    std::vector<OwnerMoney> owners;
    // The lines whose figures the stories know: every one not read by them shows 0.
    std::vector<const char*> checked;
    // Where the purchases of goods paid and the cash sales show (the minimal
    // system's activity lines); null: not checked.
    const char* purchases;
    const char* sales;
    // The totals among the lines checked, each the sum of its lines ("-JA": less JA).
    std::vector<std::pair<const char*, std::vector<const char*>>> totals;
};

void PrintTo(const StoryModel& m, std::ostream* os) { *os << m.code; }

const std::vector<StoryModel> kStoryModels = {
    {"SYSCOHADA2017_SN", "syscohada2017/sn/", "1013", "4111", "7011",
     {{"2131", "4811", "FF", -1}, {"2441", "4812", "FG", -1}},
     {{"2132", "4041", "FF", -1}, {"2451", "4042", "FG", -1}, {"2441", "48162", "FG", -1}},
     {{{"D 4613 %s C 1013 %s", "D 5211 %s C 4613 %s"}, "FK", 1},
      {{"D 4494 %s C 1411 %s", "D 5211 %s C 4494 %s"}, "FL", 1},
      {{"D 121 %s C 465 %s", "D 465 %s C 5211 %s"}, "FN", -1}},
     {"FF", "FG", "FH", "FI", "FJ", "ZC", "FK", "FL", "FM", "FN", "ZD", "FO", "FP", "FQ", "ZE"},
     nullptr,
     nullptr,
     {{"ZC", {"FF", "FG", "FH", "FI", "FJ"}}, {"ZD", {"FK", "FL", "FM", "FN"}}, {"ZE", {"FO", "FP", "FQ"}}}},
    {"SYSCOHADA2017_SMT", "syscohada2017/smt/", "1013", "4111", "7011",
     {{"2131", "4811", nullptr, 0}, {"2441", "4812", nullptr, 0}},
     {{"2132", "4041", nullptr, 0}, {"2451", "4042", nullptr, 0}},
     {{{"D 4613 %s C 1013 %s", "D 5211 %s C 4613 %s"}, nullptr, 0},
      {{"D 4494 %s C 1411 %s", "D 5211 %s C 4494 %s"}, nullptr, 0},
      {{"D 121 %s C 465 %s", "D 465 %s C 5211 %s"}, nullptr, 0},
      {{"D 5211 %s C 4621 %s", "D 4621 %s C 5211 %s"}, nullptr, 0}},
     {"KA", "KB", "JA", "JB", "JC", "JD", "JE", "JF", "KZ", "VB", "VC"},
     "JA",
     "KA",
     {{"KZ", {"KA", "-JA"}}}},
    {"SYCEBNL_AOP", "sycebnl/aop/", "1011", "411", "701",
     {{"2131", "4811", "FI", -1}, {"2441", "4812", "FI", -1}},
     {{"2132", "48161", "FI", -1}, {"2451", "48162", "FI", -1}},
     {{{"D 4491 %s C 1411 %s", "D 5211 %s C 4491 %s"}, "FN", 1},
      {{"D 5211 %s C 1011 %s"}, "FM", 1},
      {{"D 5211 %s C 1872 %s"}, "FP", 1}},
     {"FI", "FJ", "FK", "FL", "ZC", "FM", "FN", "FO", "ZD", "FP", "FQ", "ZE"},
     nullptr,
     nullptr,
     {{"ZC", {"FI", "FJ", "FK", "FL"}}, {"ZD", {"FM", "FN", "FO"}}, {"ZE", {"FP", "FQ"}}}},
    {"SYCEBNL_PDA", "sycebnl/pda/", "1621", "411", "701",
     {{"2131", "4811", "FE", 1}, {"2441", "4812", "FI", 1}},
     {{"2132", "48161", "FE", 1}, {"2451", "48162", "FJ", 1}},
     {{{"D 4621 %s C 1621 %s", "D 5211 %s C 4621 %s"}, "FA", 1},
      {{"D 4491 %s C 163 %s", "D 5211 %s C 4491 %s"}, "FC", 1}},
     {"FA", "FB", "FC", "FE", "FF", "FG", "FH", "FI", "FJ", "FK", "FL", "GS"},
     nullptr,
     nullptr,
     {{"GS", {"FE", "FF", "FG", "FH", "FI", "FJ", "FK", "FL"}}}},
};

class talCashTableStories : public talTestFixture, public ::testing::WithParamInterface<StoryModel> {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        ASSERT_TRUE(talUseModelRules(m_rules, GetParam().code, GetParam().folder));
    }

    talFileFormat m_rules;
};

TEST_P(talCashTableStories, EachLineShowsWhatItsStoriesMoved)
{
    const StoryModel& model = GetParam();
    std::mt19937_64 random(84);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned long long>(n)); };
    const auto amount = [&] { return static_cast<long long>(1 + below(400)) * 2500; };
    for (int round = 0; round < 12; ++round) {
        std::map<wxString, long long> expected;
        std::vector<talStatementBook::Line> opening = {{TAL_MVT_DEBIT, "5211", "500000000"},
                                                       {TAL_MVT_CREDIT, model.funds, "500000000"}};
        std::vector<wxString> entries;
        int day = 0;
        const auto date = [&] {
            ++day;
            return wxDateTime(1, wxDateTime::Jan, 2024).Add(wxDateSpan::Days(day % 360)).Format("%Y-%m-%d");
        };
        const auto expect = [&](const char* line, int sign, long long value) {
            if (line != nullptr)
                expected[line] += sign * value;
        };
        // The suppliers owed at the opening, paid alone or within the first
        // payment of several suppliers.
        std::vector<std::pair<const Asset*, long long>> owed;
        for (const Asset& asset : model.opening)
            if (below(3) != 0) {
                const long long value = amount();
                opening.push_back({TAL_MVT_DEBIT, asset.account, wxString::Format("%lld", value)});
                opening.push_back({TAL_MVT_CREDIT, asset.supplier, wxString::Format("%lld", value)});
                owed.emplace_back(&asset, value);
                expect(asset.line, asset.sign, value);
            }
        const bool owedInPayment = below(2) == 0;
        if (!owedInPayment)
            for (const auto& [asset, value] : owed)
                entries.push_back(date() + wxString::Format(" D %s %lld C 5211 %lld", asset->supplier, value, value));
        long long sales = 0, purchases = 0;
        const int stories = 4 + below(6);
        for (int s = 0; s < stories; ++s) {
            switch (below(3)) {
            case 0: {
                // Fixed assets of one or two suppliers and goods bought on
                // credit, a sale on credit to a customer; one payment settles
                // the suppliers whole, less what the customer owes.
                const int count = 1 + below(2);
                const std::size_t first = static_cast<std::size_t>(below(static_cast<int>(model.bought.size())));
                wxString payment = " C 5211 ";
                wxString lines;
                long long paid = 0;
                for (int a = 0; a < count; ++a) {
                    const Asset& asset = model.bought[(first + static_cast<std::size_t>(a)) % model.bought.size()];
                    const long long value = amount();
                    entries.push_back(date() + wxString::Format(" D %s %lld C %s %lld", asset.account, value,
                                                                asset.supplier, value));
                    lines << wxString::Format(" D %s %lld", asset.supplier, value);
                    paid += value;
                    expect(asset.line, asset.sign, value);
                }
                if (owedInPayment)
                    for (const auto& [asset, value] : owed) {
                        lines << wxString::Format(" D %s %lld", asset->supplier, value);
                        paid += value;
                    }
                owed.clear();
                const long long goods = amount() + 1000000;
                const long long setOff = amount();
                entries.push_back(date() + wxString::Format(" D 6011 %lld C 4011 %lld", goods, goods));
                entries.push_back(date() + wxString::Format(" D %s %lld C %s %lld", model.customer, setOff,
                                                            model.sale, setOff));
                paid += goods - setOff;
                entries.push_back(date() + lines + wxString::Format(" D 4011 %lld C %s %lld", goods, model.customer,
                                                                    setOff) +
                                  payment + wxString::Format("%lld", paid));
                purchases += goods - setOff;
                break;
            }
            case 1: {
                const OwnerMoney& money = model.owners[static_cast<std::size_t>(below(static_cast<int>(model.owners.size())))];
                const long long value = amount();
                const wxString text = wxString::Format("%lld", value);
                for (const char* entry : money.entries)
                    entries.push_back(date() + " " + wxString::Format(entry, text, text));
                expect(money.line, money.sign, value);
                break;
            }
            default: {
                const long long value = amount();
                entries.push_back(date() + wxString::Format(" D 5211 %lld C %s %lld", value, model.sale, value));
                sales += value;
            }
            }
        }
        if (owedInPayment)
            for (const auto& [asset, value] : owed)
                entries.push_back(date() + wxString::Format(" D %s %lld C 5211 %lld", asset->supplier, value, value));
        if (model.purchases != nullptr) {
            expected[model.purchases] += purchases;
            expected[model.sales] += sales;
        }
        for (const auto& [total, parts] : model.totals) {
            long long sum = 0;
            for (const char* part : parts)
                sum += part[0] == '-' ? -expected[part + 1] : expected[part];
            expected[total] = sum;
        }

        talStatementBook book;
        book.setOpening(wxDateTime(31, wxDateTime::Dec, 2023), opening);
        for (const wxString& text : entries)
            ASSERT_TRUE(book.addEntryText(text)) << text;
        book.post(wxDateTime(31, wxDateTime::Dec, 2024));
        talReferenceManager engine;
        ASSERT_TRUE(engine.init(&m_rules, &book.ledger(), false));
        engine.generate(false);

        std::vector<wxString> keys;
        for (const char* line : model.checked)
            keys.push_back(wxString(line) + ".net");
        const std::vector<wxString> got = talWorkbookValues(engine, keys);
        wxString bookText;
        for (const wxString& text : entries)
            bookText << text << "\n";
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(got[i].utf8_string(), wxString::Format("%lld", expected[model.checked[i]]).utf8_string())
                << "round " << round << ", " << keys[i] << "\n" << bookText.utf8_string();
        for (const auto& failure : engine.closingControls())
            ADD_FAILURE() << "round " << round << ": " << failure.text.utf8_string() << "\n" << bookText.utf8_string();
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, talCashTableStories, ::testing::ValuesIn(kStoryModels),
                         [](const ::testing::TestParamInfo<StoryModel>& info) { return std::string(info.param.code); });

}  // namespace
