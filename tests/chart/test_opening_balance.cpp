// Opening balances in the document and the opening-balance sheet: the element a
// list of lines becomes, where it goes, and the sheet's rows, totals, balanced
// rule, editing rules and saved lines.
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "chart/talOpeningBalance.h"
#include "chart/talOpeningSheet.h"
#include "core/talGlobals.h"
#include "talFakeChartHost.h"
#include "talTestEnv.h"

namespace {

// Builds a movement with the given side, account number and amount text, read as UTF-8 so spaces
// and commas pass through unchanged. Every other argument is fixed, so the lines of a test differ
// only in these three.
talMouvement line(talMouvementType side, const char* number, const char* amount)
{
    return talMouvement(-1, side, number, wxString::FromUTF8(amount), "label", "ref", "", wxArrayString(),
                        wxDateTime());
}

// A balance's children as "debit 401 1234.50" joined with "|".
wxString childrenOf(const wxXmlNode* balance)
{
    // Each child's element name is its side. A missing num or solde prints as empty, and a balance
    // with no children gives an empty string.
    wxArrayString parts;
    for (const wxXmlNode* child = balance->GetChildren(); child; child = child->GetNext())
        parts.Add(child->GetName() + " " + child->GetAttribute("num", "") + " " + child->GetAttribute("solde", ""));
    return wxJoin(parts, '|', 0);
}

// The "balance" children of "balances" as "realisation:children" joined with " / ".
wxString booksOf(const wxXmlNode* balances)
{
    // A balance without a realisation attribute prints "-", which keeps it apart from an explicit
    // true or false in the store tests.
    wxArrayString parts;
    for (const wxXmlNode* balance = balances->GetChildren(); balance; balance = balance->GetNext())
        parts.Add(balance->GetAttribute("realisation", "-") + ":" + childrenOf(balance));
    return wxJoin(parts, '/', 0);
}

// The leaves are 401, 411 and 521, in that order, which is also the sheet's row order: rows 0, 1
// and 2. The four balances all carry the same date: two with realisation true on 521, one false on
// 411 and one without the attribute on 401. The store tests use this mix to see which balances a
// write removes.
const char* kChart = R"(<talliro><exercice><plan_comptable>
  <compt num="4" nom="Tiers">
    <compt num="40" nom="Fournisseurs"><compt num="401" nom="Fournisseurs, dettes"/></compt>
    <compt num="41" nom="Clients"><compt num="411" nom="Clients"/></compt>
  </compt>
  <compt num="5" nom="Trésorerie"><compt num="521" nom="Banques"/></compt>
</plan_comptable>
<balances>
  <balance date="2023-01-01 00:00:00:000" realisation="true"><debit num="521" solde="1"/></balance>
  <balance date="2023-01-01 00:00:00:000" realisation="false"><debit num="411" solde="2"/></balance>
  <balance date="2023-01-01 00:00:00:000"><debit num="401" solde="3"/></balance>
  <balance date="2023-01-01 00:00:00:000" realisation="true"><debit num="521" solde="4"/></balance>
</balances></exercice></talliro>)";

}  // namespace

// One balance per account, whatever lines the writer gives: its debits less
// its credits, exactly, on the greater side; none when they cancel out.
TEST(talOpeningBalance, ABalanceHasOneChildPerAccountNetted)
{
    talMouvementObjContainer lines;
    lines.add(line(TAL_MVT_DEBIT, "401", "1 234,50"));
    lines.add(line(TAL_MVT_CREDIT, "521", "1000"));
    lines.add(line(TAL_MVT_DEBIT, "411", ""));
    lines.add(line(TAL_MVT_CREDIT, "401", "300"));
    lines.add(line(TAL_MVT_CREDIT, "521", "234.5"));   // added to the first credit of 521
    // A side value that is neither debit nor credit leaves nothing in the balance, and neither
    // does 411's empty amount.
    lines.add(line(static_cast<talMouvementType>(7), "999", "5"));
    lines.add(line(TAL_MVT_DEBIT, "571", "500"));
    lines.add(line(TAL_MVT_CREDIT, "571", "500,00"));     // cancels out: no balance

    // The caller owns the returned node. The last argument is inverted in realisation: false gives
    // "true" here, and true gives "false" below. The date is written as year-month-day followed by
    // a zero time with milliseconds.
    std::unique_ptr<wxXmlNode> balance(talMakeBalanceNode(lines, wxDateTime(31, wxDateTime::Dec, 2023), false));
    EXPECT_EQ(balance->GetName(), "balance");
    EXPECT_EQ(balance->GetAttribute("date", ""), "2023-12-31 00:00:00:000");
    EXPECT_EQ(balance->GetAttribute("realisation", ""), "true");
    // Worked through: 401 is debit 1234.50 less credit 300, which is debit 934.5. 521's credits
    // add up as 1000 + 234.5 = 1234.5. 571's debit and credit of 500 cancel out, so 571 gets no
    // child.
    EXPECT_EQ(childrenOf(balance.get()).utf8_string(), "debit 401 934.5|credit 521 1234.5");

    // An empty line container still gives a balance element, one with no children.
    std::unique_ptr<wxXmlNode> empty(talMakeBalanceNode(talMouvementObjContainer(), wxDateTime(1, wxDateTime::Jan, 2024), true));
    EXPECT_EQ(empty->GetAttribute("realisation", ""), "false");
    EXPECT_EQ(empty->GetChildren(), nullptr);
}

TEST(talOpeningBalance, AWriteReplacesEveryBalanceOfItsBookOnly)
{
    talFakeChartHost host{wxString::FromUTF8(kChart)};
    talMouvementObjContainer lines;
    lines.add(line(TAL_MVT_DEBIT, "521", "9"));
    // The store returns the balances element it was given. It removes both realisation-true
    // balances and appends the new one last. The false balance and the one without the attribute
    // stay where they are.
    EXPECT_EQ(talStoreBalanceNode(host.data.getXmlDoc(), host.balances,
                                  talMakeBalanceNode(lines, wxDateTime(1, wxDateTime::Jan, 2024), false), false),
              host.balances);
    EXPECT_EQ(booksOf(host.balances), "false:debit 411 2/-:debit 401 3/true:debit 521 9");

    talStoreBalanceNode(host.data.getXmlDoc(), host.balances,
                        talMakeBalanceNode(talMouvementObjContainer(), wxDateTime(1, wxDateTime::Jan, 2024), true),
                        true);
    // Storing a realisation-false balance removes only the old false one and appends the new,
    // empty one at the end. The balance without the attribute belongs to neither book and stays.
    EXPECT_EQ(booksOf(host.balances), "-:debit 401 3/true:debit 521 9/false:");
}

TEST(talOpeningBalance, ADocumentWithoutBalancesGetsOne)
{
    talFakeChartHost host{"<talliro><exercice><plan_comptable/></exercice><other/></talliro>"};
    ASSERT_EQ(host.balances, nullptr);
    talMouvementObjContainer lines;
    lines.add(line(TAL_MVT_CREDIT, "101", "500"));
    wxXmlNode* balances = talStoreBalanceNode(host.data.getXmlDoc(), nullptr,
                                              talMakeBalanceNode(lines, wxDateTime(1, wxDateTime::Jan, 2024), false),
                                              false);
    ASSERT_NE(balances, nullptr);
    // With no balances element, the store makes one under exercice, not under the root or beside
    // other.
    EXPECT_EQ(balances->GetParent()->GetName(), "exercice");
    EXPECT_EQ(booksOf(balances), "true:credit 101 500");

    talTestLog log;
    // A document without exercice gives the new balance nowhere to go. The store returns null and
    // exactly one error is logged.
    talFakeChartHost bare{"<talliro><autre/></talliro>"};
    EXPECT_EQ(talStoreBalanceNode(bare.data.getXmlDoc(), nullptr,
                                  talMakeBalanceNode(lines, wxDateTime(1, wxDateTime::Jan, 2024), false), false),
              nullptr);
    EXPECT_EQ(log.texts(wxLOG_Error).size(), 1u);
}

class talOpeningSheetTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        // talPrecisionDecimale is a global, set here so each test starts at two decimals. The
        // balanced test raises it to four for itself.
        talPrecisionDecimale = 2;
        debit["521"] = "1500";
        credit["401"] = "1500";
        // Fills the rows from the chart's leaves in document order (401, 411, 521), taking each
        // row's cells from the two maps by number.
        sheet.parcourtPrefixe(host.plan, debit, credit);
    }
    talFakeChartHost host{wxString::FromUTF8(kChart)};
    wxStringToStringHashMap debit;
    wxStringToStringHashMap credit;
    talOpeningSheet sheet;

    wxString rowsText() const
    {
        wxArrayString rows;
        for (const talOpeningSheet::Row& r : sheet.rows())
            rows.Add(r.number + "|" + r.title + "|" + r.debit + "|" + r.credit);
        return wxJoin(rows, '/', 0);
    }
};

TEST_F(talOpeningSheetTest, OneRowPerLeafWithItsOpeningAmounts)
{
    // 411 is in neither map, so both of its cells are empty.
    EXPECT_EQ(rowsText(), wxString::FromUTF8("401|Fournisseurs, dettes||1500/411|Clients||/521|Banques|1500|"));
    EXPECT_DOUBLE_EQ(sheet.totalDebit(), 1500);
    EXPECT_DOUBLE_EQ(sheet.totalCredit(), 1500);
    EXPECT_TRUE(sheet.isEquilibre());

    // A chart element with no accounts gives no rows and no lines. Zero debit against zero credit
    // counts as balanced.
    talOpeningSheet empty;
    wxXmlNode chart(wxXML_ELEMENT_NODE, "plan_comptable");
    empty.parcourtPrefixe(&chart, debit, credit);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_TRUE(empty.isEquilibre());
    EXPECT_TRUE(empty.lines().empty());
}

// Balanced means the totals are equal as decimals, whatever the precision: no
// difference balances, however small.
TEST_F(talOpeningSheetTest, TheSheetBalancesWhenTheTotalsAreEqualAsDecimals)
{
    struct Case {
        const char* debit411;
        const char* credit521;
        bool balanced;
    } cases[] = {
        {"100", "100", true},
        {"100", "100.01", false},
        {"0.1", "0.1", true},
        {"100,0000", "100", true},
        {"100.0001", "100", false},
    };
    // At four decimals, 100.0001 against 100 differs by one ten-thousandth, which is enough to
    // unbalance the sheet. "100,0000" reads as 100.
    talPrecisionDecimale = 4;
    for (const Case& c : cases) {
        // The sheet is cleared and rebuilt with empty maps, so the fixture's 1500 on 401 and 521
        // does not count. Only the typed debit on row 1 (411) and credit on row 2 (521) remain.
        sheet.clear();
        sheet.parcourtPrefixe(host.plan, wxStringToStringHashMap(), wxStringToStringHashMap());
        wxString message;
        ASSERT_TRUE(sheet.setAmount(1, talOpeningSheet::DEBIT, c.debit411, message));
        ASSERT_TRUE(sheet.setAmount(2, talOpeningSheet::CREDIT, c.credit521, message));
        EXPECT_EQ(sheet.isEquilibre(), c.balanced) << c.debit411 << " " << c.credit521;
    }
}

TEST_F(talOpeningSheetTest, TypingIntoTheEmptySideMovesTheRowThere)
{
    // Starting an edit on a row's empty side clears its other side. Starting one on a side that
    // already holds an amount changes nothing.
    sheet.startEdit(2, talOpeningSheet::CREDIT);   // 521 holds a debit: the debit goes
    EXPECT_EQ(sheet.cell(2, talOpeningSheet::DEBIT), "");
    sheet.startEdit(0, talOpeningSheet::CREDIT);   // 401's credit is not empty: nothing moves
    EXPECT_EQ(sheet.cell(0, talOpeningSheet::CREDIT), "1500");
    sheet.startEdit(0, talOpeningSheet::DEBIT);
    EXPECT_EQ(sheet.cell(0, talOpeningSheet::CREDIT), "");
    // After both moves, neither row holds an amount, so both totals drop to zero.
    EXPECT_DOUBLE_EQ(sheet.totalDebit(), 0);
    EXPECT_DOUBLE_EQ(sheet.totalCredit(), 0);
}

TEST_F(talOpeningSheetTest, AmountsThatAreNotAmountsOrNegativeAreRefused)
{
    struct Case {
        const char* typed;
        bool accepted;
        const char* message;
    } cases[] = {
        {"250", true, ""},
        {"", true, ""},
        {"12abc", false, "This amount is not valid"},
        {"-5", false, "Negative values are not accepted. Please us Debit or Credit"},
        {"1 234.5", true, ""},
        {"1 234,567", false, "Montant « 1 234,567 » : le document tient ses montants à 2 décimales."},
        {"1e16", false, "Montant « 1e16 » trop grand (au plus 999 999 999 999 999)."},
    };
    for (const Case& c : cases) {
        wxString message;
        // A refused entry leaves the cell empty, not holding the previous accepted text. For
        // example, "1 234.5" then "1 234,567" ends with an empty cell. An accepted entry keeps the
        // text as typed, spaces included.
        EXPECT_EQ(sheet.setAmount(1, talOpeningSheet::DEBIT, c.typed, message), c.accepted) << c.typed;
        EXPECT_EQ(message, wxString::FromUTF8(c.message)) << c.typed;
        EXPECT_EQ(sheet.cell(1, talOpeningSheet::DEBIT), c.accepted ? c.typed : "") << c.typed;
    }
}

TEST_F(talOpeningSheetTest, TheLinesAreExactlyWhatTheTotalsCount)
{
    // Under a French locale, where the decimal separator is a comma, the saved values must still
    // use a dot.
    talScopedLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok());
    sheet.clear();
    sheet.parcourtPrefixe(host.plan, wxStringToStringHashMap(), wxStringToStringHashMap());
    wxString message;
    ASSERT_TRUE(sheet.setAmount(0, talOpeningSheet::DEBIT, "1 234,50", message));
    // One row may hold both sides. Each non-empty cell becomes its own line, in row order with the
    // debit before the credit, so row 0 gives two lines.
    ASSERT_TRUE(sheet.setAmount(0, talOpeningSheet::CREDIT, "200", message));   // both sides of one row
    ASSERT_TRUE(sheet.setAmount(2, talOpeningSheet::CREDIT, "1034,5", message));
    // Worked through: debit 1234.50 on 401; credit 200 on 401 plus 1034.5 on 521, which is 1234.5.
    EXPECT_DOUBLE_EQ(sheet.totalDebit(), 1234.5);
    EXPECT_DOUBLE_EQ(sheet.totalCredit(), 1234.5);
    EXPECT_TRUE(sheet.isEquilibre());

    const talMouvementObjContainer lines = sheet.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].getType(), TAL_MVT_DEBIT);
    EXPECT_EQ(lines[0].getNumber(), "401");
    EXPECT_EQ(lines[0].getValue(), "1234.5");   // as documents store amounts
    EXPECT_EQ(lines[1].getType(), TAL_MVT_CREDIT);
    EXPECT_EQ(lines[1].getValue(), "200");
    EXPECT_EQ(lines[2].getNumber(), "521");
    EXPECT_EQ(lines[2].getValue(), "1034.5");
}

// The book's balances on accounts the sheet does not list (a group account, an
// account the chart lacks) are kept: counted in the totals and saved as they
// are, so saving the sheet loses none of them.
TEST_F(talOpeningSheetTest, BalancesOnAccountsTheSheetDoesNotListAreKept)
{
    debit["5"] = "1000";      // a group account
    credit["4"] = "250,5";    // another, in French notation
    credit["999"] = "749.5";  // absent from the chart
    sheet.clear();
    sheet.parcourtPrefixe(host.plan, debit, credit);
    // Called after parcourtPrefixe with the same maps, keepUnlisted keeps the map entries whose
    // numbers have no row: group accounts 4 and 5, and 999, which the chart lacks.
    sheet.keepUnlisted(debit, credit);
    wxArrayString kept;
    for (const talOpeningSheet::Kept& k : sheet.kept())
        kept.Add(k.number + (k.debit ? " D " : " C ") + k.amount);
    // The kept balances come in number order as strings, with 250,5 rewritten as 250.5.
    EXPECT_EQ(wxJoin(kept, '|', 0), "4 C 250.5|5 D 1000|999 C 749.5");
    EXPECT_EQ(sheet.size(), 3u);   // the leaves only
    // Totals count kept balances with the rows: debit 1500 + 1000 = 2500, credit 1500 + 250.5 +
    // 749.5 = 2500.
    EXPECT_DOUBLE_EQ(sheet.totalDebit(), 2500);
    EXPECT_DOUBLE_EQ(sheet.totalCredit(), 2500);
    EXPECT_TRUE(sheet.isEquilibre());
    wxArrayString saved;
    for (const auto& l : sheet.lines())
        saved.Add(wxString(l->getType() == TAL_MVT_DEBIT ? "D " : "C ") + l->getNumber() + " " + l->getValue());
    // The saved lines are the rows' lines first, then the kept balances in the same order as
    // kept().
    EXPECT_EQ(wxJoin(saved, '|', 0), "C 401 1500|D 521 1500|C 4 250.5|D 5 1000|C 999 749.5");

    // A kept balance counts in the balanced rule: the sheet's own rows must balance it.
    wxString message;
    // Row 2 is 521. Its debit goes from 1500 to 1000, so total debit falls to 2000 against a
    // credit of 2500.
    ASSERT_TRUE(sheet.setAmount(2, talOpeningSheet::DEBIT, "1000", message));
    EXPECT_FALSE(sheet.isEquilibre());
}

// A chart holding an account twice (401001 straight under 401, and again under
// groups an older import made up): the sheet lists it once, with its balance,
// and saves that balance once.
TEST(talOpeningSheet, AnAccountTheChartHoldsTwiceIsOneRow)
{
    // 401001 appears twice: directly under 401, and as the leaf under 4010 and 40100. Those two
    // groups have children, so they are not rows. 52 has no children, so it is a leaf here.
    talFakeChartHost host{wxString::FromUTF8(R"(<talliro><exercice><plan_comptable>
  <compt num="4" nom="Tiers"><compt num="40" nom="Fournisseurs"><compt num="401" nom="Fournisseurs, dettes">
    <compt num="401001" nom="Diallo"/>
    <compt num="4010" nom="Diallo"><compt num="40100" nom="Diallo"><compt num="401001" nom="Diallo"/></compt></compt>
  </compt></compt></compt>
  <compt num="5" nom="Tresorerie"><compt num="52" nom="Banques"/></compt>
</plan_comptable></exercice></talliro>)")};
    wxStringToStringHashMap debit;
    wxStringToStringHashMap credit;
    debit["52"] = "500";
    credit["401001"] = "500";
    talOpeningSheet sheet;
    sheet.parcourtPrefixe(host.plan, debit, credit);
    // The second 401001 adds no row, so the sheet has two rows: 401001 and 52.
    ASSERT_EQ(sheet.size(), 2u);
    EXPECT_EQ(sheet.cell(0, talOpeningSheet::NUMBER), "401001");
    EXPECT_EQ(sheet.cell(1, talOpeningSheet::NUMBER), "52");
    sheet.keepUnlisted(debit, credit);
    // 401001 counts as listed, so its credit is not kept a second time and the line is saved once.
    EXPECT_TRUE(sheet.kept().empty());
    EXPECT_TRUE(sheet.isEquilibre());
    std::unique_ptr<wxXmlNode> balance(talMakeBalanceNode(sheet.lines(), wxDateTime(1, wxDateTime::Jan, 2024), false));
    EXPECT_EQ(childrenOf(balance.get()).utf8_string(), "credit 401001 500|debit 52 500");
}
