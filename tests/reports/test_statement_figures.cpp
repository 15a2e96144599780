// Figures of the statements of the normal system.
//
// The statements of a book kept in cents at every « Précision décimale » the
// enterprise dialog offers: thousands of amounts added as doubles leave digits
// no amount has (4 172 447,27999999 for 4 172 447,28); the statements print and
// compare the exact sums, so no figure shows such a digit, none is « nan », and
// no closing control reads a disagreement the books do not hold.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include <wx/xml/xml.h>

#include <gtest/gtest.h>

#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "document/talEnterpriseInfo.h"
#include "document/talFileFormat.h"
#include "document/talModelRules.h"
#include "reports/talReferenceManager.h"
#include "reports/talReportingData.h"
#include "talLedgerKit.h"
#include "talStatementBook.h"
#include "talTestEnv.h"

namespace {

// Cents as the C-notation text a document stores ("%.15g": 12.5, 1234.05, 700).
wxString centsText(std::int64_t cents)
{
    return talDoubleToString(static_cast<double>(cents) / 100.0);
}

// Exact cents at `decimals` decimals, C notation ("4172447.28000000").
wxString exactText(std::int64_t cents, int decimals)
{
    const bool negative = cents < 0;
    const std::int64_t magnitude = negative ? -cents : cents;
    wxString text = wxString::Format("%s%lld", negative ? "-" : "", static_cast<long long>(magnitude / 100));
    if (decimals > 0)
        text << "." << wxString::Format("%02lld", static_cast<long long>(magnitude % 100))
             << wxString('0', static_cast<std::size_t>(decimals - 2));
    return text;
}

// The statements of the normal system, its rules and chart as a new book's.
class talNormalStatementsTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talCurrentSystem = talSystem("PLAN", "SYSCOHADA2017_SN");
        const wxString folder = talTestSourceDir() + "/share/davove-res/syscohada2017/sn/";
        ASSERT_TRUE(m_fso.getFunc().Load(folder + "conf.xml"));
        ASSERT_TRUE(m_fso.getXmlDoc().Load(folder + "template.xml"));
    }

    // A value as the workbook receives it ("ZH.net", "AF.augmentation1"): C
    // notation, "0" for nothing.
    wxString key(const wxString& name)
    {
        wxString text = "__" + name.Lower() + "__";
        talFillReportingKeys(m_engine, text);
        return text;
    }

    talFileFormat m_fso;
    talReferenceManager m_engine;
};

class talStatementPrecisionTest : public talNormalStatementsTest {
protected:
    void TearDown() override
    {
        talPrecisionDecimale = 6;
        talNormalStatementsTest::TearDown();
    }

    // 4,096 balanced entries in cents of 2024 beside an opening balance: sales
    // and purchases paid at once, invoices settled later, purchases paid in part
    // (the cash shared over their lines). cashCents: the bank at year end.
    void makeBook(std::int64_t& cashCents)
    {
        std::mt19937 random(84);
        std::uniform_int_distribution<std::int64_t> amount(100, 9999999);   // 1,00 to 99 999,99
        const std::int64_t opening = 250000000;                              // 2 500 000,00
        cashCents = opening;
        const wxString openingText = centsText(opening);
        m_book = std::make_unique<talLedgerKit::Book>(
            ("<debit num=\"5211\" solde=\"" + openingText + "\"/><credit num=\"1013\" solde=\"" + openingText + "\"/>")
                .utf8_str());
        std::vector<std::int64_t> customers;
        for (int i = 0; i < 4096; ++i) {
            const wxDateTime date(static_cast<wxDateTime::wxDateTime_t>(1 + i % 28),
                                  static_cast<wxDateTime::Month>(i % 12), 2024);
            const std::int64_t a = amount(random);
            const std::int64_t vat = a * 18 / 100;
            switch (i % 5) {
            case 0:   // a sale in cash
                add(date, {debit("5211", centsText(a)), credit("7011", centsText(a))});
                cashCents += a;
                break;
            case 1:   // a purchase paid at once, its VAT beside it
                add(date, {debit("6011", centsText(a)), debit("4452", centsText(vat)), credit("5211", centsText(a + vat))});
                cashCents -= a + vat;
                break;
            case 2:   // a sale on credit
                add(date, {debit("4111", centsText(a + vat)), credit("7011", centsText(a)), credit("4431", centsText(vat))});
                customers.push_back(a + vat);
                break;
            case 3:   // a customer pays
                if (!customers.empty()) {
                    const std::int64_t paid = customers.back();
                    customers.pop_back();
                    add(date, {debit("5211", centsText(paid)), credit("4111", centsText(paid))});
                    cashCents += paid;
                } else {
                    add(date, {debit("5211", centsText(a)), credit("7011", centsText(a))});
                    cashCents += a;
                }
                break;
            default: {   // a purchase paid in part
                const std::int64_t paid = (a + vat) / 3 + 1;
                add(date, {debit("6011", centsText(a)), debit("4452", centsText(vat)), credit("5211", centsText(paid)),
                                     credit("4011", centsText(a + vat - paid))});
                cashCents -= paid;
                break;
            }
            }
        }
    }

    struct Line {
        talMouvementType side;
        wxString account;
        wxString amount;
    };
    static Line debit(const char* account, const wxString& amount) { return {TAL_MVT_DEBIT, account, amount}; }
    static Line credit(const char* account, const wxString& amount) { return {TAL_MVT_CREDIT, account, amount}; }
    void add(const wxDateTime& date, std::initializer_list<Line> lines)
    {
        auto entry = std::make_unique<talArticle>(-1, "J", "", "");
        entry->setValueDate(date);
        entry->setRecordDate(date);
        entry->setDescription(wxString::FromUTF8("Opération"));
        for (const Line& l : lines)
            entry->add(talMouvement(-1, l.side, l.account, l.amount, "", "", "", wxArrayString(), wxDateTime()));
        m_book->add(std::move(entry));
    }

    void post()
    {
        m_book->post();
        ASSERT_TRUE(m_engine.init(&m_fso, &m_book->ledger(), false));
        log().clear();
        m_tree = talExportReporting(m_engine);
        ASSERT_NE(m_tree, nullptr);
    }

    // Every amount the statements and their annexes print (not the
    // percentages, which have two decimals of their own), each with what is
    // wrong with it: not a number, or a non-zero digit past the cents.
    wxArrayString amountsPastTheCents() const
    {
        wxArrayString wrong;
        for (const wxXmlNode* kind = m_tree->GetChildren(); kind; kind = kind->GetNext())
            for (const wxXmlNode* line = kind->GetChildren(); line; line = line->GetNext())
                for (const wxXmlAttribute* a = line->GetAttributes(); a; a = a->GetNext()) {
                    const wxString name = a->GetName();
                    if (name == "ref" || name.StartsWith("variation") || name.Contains("atio"))
                        continue;
                    wxString value = a->GetValue();
                    value.Replace(",", ".");
                    value.Replace(" ", "");
                    value.Replace(wxString::FromUTF8("\u00A0"), "");
                    value.Replace(wxString::FromUTF8("\u202F"), "");
                    double number = 0.0;
                    const int point = value.Find('.');
                    const bool past = point != wxNOT_FOUND && value.Mid(static_cast<std::size_t>(point) + 3)
                                                                      .find_first_not_of('0') != wxString::npos;
                    const bool killo = name.EndsWith("_killo");
                    if (!value.empty() && (!value.ToCDouble(&number) || (past && !killo)))
                        wrong.Add(line->GetAttribute("ref") + "." + name + " " + a->GetValue());
                }
        return wrong;
    }

    std::unique_ptr<talLedgerKit::Book> m_book;
    std::unique_ptr<wxXmlNode> m_tree;
};

// Every precision offered, and a document's own precision past them (older
// files hold 310): the statements agree with the books, the bank at year end
// prints as its exact sum, and no amount carries a digit the amounts have not.
TEST_F(talStatementPrecisionTest, ABookInCentsAgreesAtEveryPrecision)
{
    std::int64_t cash = 0;
    makeBook(cash);
    std::vector<int> precisions;
    for (int p = talMinPrecisionDecimale; p <= talMaxPrecisionDecimale; ++p)
        precisions.push_back(p);
    precisions.push_back(310);
    for (const int p : precisions) {
        SCOPED_TRACE(p);
        talPrecisionDecimale = p;
        post();
        wxString controls;
        for (const auto& failure : m_engine.closingControls())
            controls << failure.text << "\n";
        EXPECT_TRUE(controls.empty()) << controls;
        const int shown = std::min(p, talMostDecimals);
        EXPECT_EQ(key("ZH.net"), shown >= 2 ? exactText(cash, shown) : talPrintDouble(cash / 100.0, shown, 'g', true));
        EXPECT_EQ(key("BT.net"), key("ZH.net"));
        if (shown >= 2) {
            const wxArrayString wrong = amountsPastTheCents();
            EXPECT_TRUE(wrong.empty()) << wrong.size() << " : " << wxJoin(wrong, '\n');
        }
    }
}

// The fixed-asset note (Note 3A) when an advance paid on a fixed asset (25) is
// deducted from the invoice of the asset delivered: the advance moves from its
// line to the asset's, a transfer between the two lines, neither an
// acquisition of the asset for its whole price nor a disposal of the advance.
class talAdvanceTransfersTest : public talNormalStatementsTest {
protected:
    // The opening balance of 31 December 2023, the entries of 2024
    // ("2024-03-01 D 251 200000 C 5211 200000"), the statements of 2024.
    void run(const std::vector<talStatementBook::Line>& opening, const std::vector<const char*>& entries)
    {
        m_book = std::make_unique<talStatementBook>();
        m_book->setOpening(wxDateTime(31, wxDateTime::Dec, 2023), opening);
        for (const char* entry : entries)
            ASSERT_TRUE(m_book->addEntryText(entry)) << entry;
        m_book->post(wxDateTime(31, wxDateTime::Dec, 2024));
        ASSERT_TRUE(m_engine.init(&m_fso, &m_book->ledger(), false));
        ASSERT_NE(talExportReporting(m_engine), nullptr);
    }

    std::unique_ptr<talStatementBook> m_book;
};

using Line = talStatementBook::Line;

struct AdvanceCase {
    const char* what;
    std::vector<Line> opening;
    std::vector<const char*> entries;
    // The note's values: key, then what it holds.
    std::vector<std::pair<const char*, const char*>> expected;
};

TEST_F(talAdvanceTransfersTest, AnAdvanceUsedForADeliveryIsATransferToTheAssetsLine)
{
    const std::vector<Line> cash{{TAL_MVT_DEBIT, "5211", "1000000"}, {TAL_MVT_CREDIT, "1013", "1000000"}};
    const std::vector<Line> advancePaidBefore{{TAL_MVT_DEBIT, "5211", "800000"},
                                              {TAL_MVT_DEBIT, "251", "200000"},
                                              {TAL_MVT_CREDIT, "1013", "1000000"}};
    const AdvanceCase cases[] = {
        {"advance paid in the year, deducted from the software's invoice",
         cash,
         {"2024-02-01 D 251 200000 C 5211 200000", "2024-05-02 D 2131 700000 C 251 200000 C 4812 500000"},
         {{"AF.augmentation1", "500000"},
          {"AF.augmentation2", "200000"},
          {"AF.diminution1", "0"},
          {"AF.brut_cloture", "700000"},
          {"AP.augmentation1", "200000"},
          {"AP.diminution1", "0"},
          {"AP.diminution2", "200000"},
          {"AP.brut_cloture", "0"},
          {"AZ.augmentation1", "700000"},
          {"AZ.augmentation2", "200000"},
          {"AZ.diminution2", "200000"}}},
        {"advance of the year before, in the opening balance",
         advancePaidBefore,
         {"2024-05-02 D 2131 700000 C 251 200000 C 4812 500000"},
         {{"AP.brut_ouverture", "200000"},
          {"AF.augmentation1", "500000"},
          {"AF.augmentation2", "200000"},
          {"AP.diminution1", "0"},
          {"AP.diminution2", "200000"},
          {"AP.brut_cloture", "0"}}},
        {"one advance for two assets of two lines: shared as their prices",
         advancePaidBefore,
         {"2024-05-02 D 2131 400000 D 2441 300000 C 251 200000 C 4812 500000"},
         {{"AF.augmentation1", "285714"},
          {"AF.augmentation2", "114286"},
          {"AM.augmentation1", "214286"},
          {"AM.augmentation2", "85714"},
          {"AP.diminution1", "0"},
          {"AP.diminution2", "200000"}}},
        {"an advance larger than the delivery, the rest owed back: what it covers moves",
         advancePaidBefore,
         {"2024-05-02 D 2131 150000 C 251 200000 D 4812 50000"},
         {{"AF.augmentation1", "0"},
          {"AF.augmentation2", "150000"},
          {"AP.diminution1", "50000"},
          {"AP.diminution2", "150000"},
          {"AP.brut_cloture", "0"}}},
        {"the two-line transfer stays as it was",
         advancePaidBefore,
         {"2024-05-02 D 2131 200000 C 251 200000"},
         {{"AF.augmentation1", "0"}, {"AF.augmentation2", "200000"}, {"AP.diminution1", "0"}, {"AP.diminution2", "200000"}}},
        {"an asset bought without an advance is an acquisition",
         cash,
         {"2024-05-02 D 2131 700000 C 4812 700000"},
         {{"AF.augmentation1", "700000"}, {"AF.augmentation2", "0"}, {"AP.diminution2", "0"}}},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        run(c.opening, c.entries);
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(this->key(key).utf8_string(), value) << key;
    }
}

}  // namespace
