// The entry table's rows: which rows an entry gets and in which order, what each
// cell shows, the totals, the balance test and the red rows.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "journal/talArticleRows.h"
#include "talJournalTestKit.h"

namespace {

// Fixture whose helpers append an entry to the page's model and read one column of an entry's
// rows. The two flags are passed to every append. appendItem writes balanced back, as the totals
// test shows. Tests reset both to true before an append, so a false value can only come from that
// append.
class talJournalRowsTest : public talJournalFixture {
protected:
    // The returned row is what the tests treat as the entry's date row, the top of its group in
    // the model.
    talArticleID* append(talArticle& entry)
    {
        return page->getModel().appendItem(entry, balanced, commented);
    }
    // Reads column col of each child of parent, in the order getChildren returns them. A whole
    // vector can then be compared with the expected display order.
    std::vector<wxString> column(talArticleModelBase* parent, unsigned col)
    {
        std::vector<wxString> values;
        for (const auto& row : page->getModel().getChildren(parent))
            values.push_back(page->getModel().getValue(row.get(), col));
        return values;
    }

    bool balanced = true;
    bool commented = true;
};

// An entry with no lines still gets a date row that is a container, and one reference
// (description) row under it. Both total cells are empty rather than "0.00". It is not red, and no
// imbalance message is logged, so an empty entry counts as balanced.
TEST_F(talJournalRowsTest, AnEntryWithoutLinesHasADateRowAndADescriptionRow)
{
    talArticle& entry = add(talEntry(day(2, wxDateTime::Mar), "Vide", {}));
    talArticleID* date = append(entry);
    talArticleRows& rows = page->getModel();
    ASSERT_EQ(rows.getDateItems().size(), 1u);
    EXPECT_TRUE(date->isDateLine());
    EXPECT_TRUE(date->IsContainer());
    EXPECT_FALSE(date->childrenBuilt());   // made when asked for

    // Asking for the children is what brings the date row's rows into being; the only one here is
    // the description row.
    const auto& children = rows.getChildren(date);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_TRUE(children[0]->isReferenceLine());
    EXPECT_FALSE(children[0]->IsContainer());
    EXPECT_EQ(rows.getValue(date, 4), "");
    EXPECT_EQ(rows.getValue(date, 5), "");
    EXPECT_FALSE(rows.isRed(date));
    EXPECT_TRUE(balanced);
    EXPECT_TRUE(commented);
    EXPECT_FALSE(log().contains(wxString::FromUTF8("Déséquilibre")));
}

// Each case puts its debit lines on 601 and its credit lines on 521. It then checks the formatted
// totals in columns 4 and 5, the balanced flag, the red rows and the log. An empty side shows ""
// and not "0.00". Amounts left empty total nothing, and such an entry stays balanced.
TEST_F(talJournalRowsTest, TotalsAndTheBalanceTestOfAnEntry)
{
    struct Case {
        const char* name;
        std::vector<std::pair<talMouvementType, const char*>> lines;
        const char* debit;
        const char* credit;
        bool balanced;
    } cases[] = {
        {"one debit, two credits", {{TAL_MVT_DEBIT, "100"}, {TAL_MVT_CREDIT, "60"}, {TAL_MVT_CREDIT, "40"}}, "100.00", "100.00", true},
        // A rounding residue of the doubles is no imbalance.
        {"residue", {{TAL_MVT_DEBIT, "0.1"}, {TAL_MVT_DEBIT, "0.2"}, {TAL_MVT_CREDIT, "0.3"}}, "0.30", "0.30", true},
        {"short credit", {{TAL_MVT_DEBIT, "100"}, {TAL_MVT_CREDIT, "90"}}, "100.00", "90.00", false},
        {"debit only", {{TAL_MVT_DEBIT, "12.5"}}, "12.50", "", false},
        {"amounts left empty", {{TAL_MVT_DEBIT, ""}, {TAL_MVT_CREDIT, ""}}, "", "", true},
    };
    for (const Case& c : cases) {
        // The log and both flags are reset for each case, so one case's message or false flag
        // cannot leak into the next.
        log().clear();
        balanced = commented = true;
        talArticle entry = talEntry(day(15, wxDateTime::Mar), c.name, {});
        for (const auto& line : c.lines)
            entry.add(talLine(line.first, line.first == TAL_MVT_DEBIT ? "601" : "521", line.second));
        talArticle& stored = add(entry);
        talArticleID* date = append(stored);
        talArticleRows& rows = page->getModel();
        EXPECT_EQ(rows.getValue(date, 4), c.debit) << c.name;
        EXPECT_EQ(rows.getValue(date, 5), c.credit) << c.name;
        EXPECT_EQ(balanced, c.balanced) << c.name;
        // Every row of an unbalanced entry is red.
        EXPECT_EQ(rows.isRed(date), !c.balanced) << c.name;
        for (const auto& child : rows.getChildren(date))
            EXPECT_EQ(rows.isRed(child.get()), !c.balanced) << c.name;
        // Dates are written day/month/year in the message, so day(15, Mar) appears here as
        // 15/03/2024. The description follows " - ".
        const wxString message = wxString::FromUTF8("Déséquilibre au 15/03/2024")
                                 + " - " + wxString::FromUTF8(c.name);
        // The message must appear at message level exactly when the case is unbalanced; balanced
        // cases must log nothing that matches.
        EXPECT_EQ(log().has(message, wxLOG_Message), !c.balanced) << c.name;
    }
    // The root row is never red, even after unbalanced entries were appended under it.
    EXPECT_FALSE(page->getModel().isRed(page->getModel().getRootId()));
}

// An entry's totals read as the amount formatter writes their sums, whatever the
// locale's marks and grouping and the document's decimals, for amounts of every
// magnitude and number of decimals.
TEST_F(talJournalRowsTest, TotalsReadAsTheAmountFormatterWritesThem)
{
    // Fixed texts are added to the random ones. They cover halves that round, negative zero,
    // exponent form, a 20-digit integer, a comma-and-space typed amount and a long double tail.
    const char* const amounts[] = {"0",           "0.004",      "0.005",     "-0.001",       "0.1",
                                   "12.3456",     "100",        "1000",      "1234567.891",  "-1234567.5",
                                   "999999.995",  "1e21",       "-0",        "98765432109876543210", "1 234,5",
                                   "0.30000000000000004"};
    std::vector<std::string> many(amounts, amounts + sizeof amounts / sizeof *amounts);
    // Fixed seed and a 64-bit linear congruential step. Unsigned overflow wraps modulo 2^64, so
    // the same 600 amounts are made on every run.
    unsigned long long state = 12345;
    for (int i = 0; i < 600; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // units is below 1e11 in size, with its sign taken from bit 5. point picks 0 to 6
        // decimals. For example units 123456 with point 3 prints "123.456".
        const long long units = static_cast<long long>((state >> 20) % 100000000000ULL) * ((state >> 5) % 2 ? 1 : -1);
        const int point = static_cast<int>((state >> 12) % 7);
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", point, static_cast<double>(units) / std::pow(10.0, point));
        many.push_back(text);
    }
    talArticleRows& rows = page->getModel();
    // Every amount is run under both locales and under 0, 2 and 3 document decimals. rows.clear()
    // empties the model before each pass.
    for (const char* locale : {"C", "fr_FR.UTF-8"}) {
        talScopedLocale scoped(locale);
        ASSERT_TRUE(scoped.ok()) << locale;
        for (int decimals : {0, 2, 3}) {
            talPrecisionDecimale = decimals;
            rows.clear();
            for (const std::string& text : many) {
                const wxString debit = wxString::FromUTF8(text);
                // Debit X, credits 7.25 and X: the debit total is X and the credit total is 7.25 +
                // X. The entry is unbalanced, which does not change what the totals must read.
                talArticle& entry = add(talEntry(day(1, wxDateTime::Jun), "Totaux",
                                                 {talLine(TAL_MVT_DEBIT, "601", debit), talLine(TAL_MVT_CREDIT, "521", "7.25"),
                                                  talLine(TAL_MVT_CREDIT, "521", debit)}));
                talArticleID* date = append(entry);
                // The expected cells come from the same C-locale reading and the same formatter.
                // Columns 4 and 5 must therefore be talPrintDouble of the summed doubles, whatever
                // the locale or decimals.
                const double amount = talDoubleFromCLocale(debit);
                EXPECT_EQ(rows.getValue(date, 4), talPrintDouble(amount)) << locale << " " << decimals << " " << text;
                EXPECT_EQ(rows.getValue(date, 5), talPrintDouble(7.25 + amount))
                    << locale << " " << decimals << " " << text;
            }
        }
    }
}

// Rows list debit lines first, then credit lines, then the description row last. Within a side,
// accounts compare as text, so "4011" < "60" < "601". The two "60" lines keep their input order
// ("first" before "second"). Column 2 shows every line's account, column 0 only debit accounts and
// column 1 only credit accounts.
TEST_F(talJournalRowsTest, DebitLinesThenCreditLinesEachInAccountTextOrder)
{
    talArticle& entry = add(talEntry(day(3, wxDateTime::Apr), "Ordre",
                                     {talLine(TAL_MVT_CREDIT, "411", "10", "c"), talLine(TAL_MVT_DEBIT, "60", "1", "first"),
                                      talLine(TAL_MVT_DEBIT, "601", "2"), talLine(TAL_MVT_DEBIT, "4011", "3"),
                                      talLine(TAL_MVT_DEBIT, "60", "4", "second")}));
    talArticleID* date = append(entry);
    EXPECT_EQ(column(date, 2), (std::vector<wxString>{"4011", "60", "60", "601", "411", ""}));
    EXPECT_EQ(column(date, 0), (std::vector<wxString>{"4011", "60", "60", "601", "", ""}));
    EXPECT_EQ(column(date, 1), (std::vector<wxString>{"", "", "", "", "411", ""}));
    const auto labels = column(date, 3);
    EXPECT_EQ(labels[1], "first");
    EXPECT_EQ(labels[2], "second");
    // sortList is called directly on the entry's stored lines; its index sequence is pinned
    // exactly.
    EXPECT_EQ(talArticleRows::sortList(entry.getMouvements()), (std::vector<std::size_t>{3, 0, 1, 4, 2}));
}

// Column layout across rows: 0 debit account, 1 credit account, 2 account, 3 text, 4 debit amount,
// 5 credit amount. Amounts show two decimals, so "1500.5" shows as "1500.50" and "0" as "0.00".
TEST_F(talJournalRowsTest, CellsOfEveryKindOfRow)
{
    talArticle& entry = add(talEntry(day(20, wxDateTime::May), "Facture",
                                     {talLine(TAL_MVT_DEBIT, "601", "1500.5"), talLine(TAL_MVT_CREDIT, "4019", "1500.5"),
                                      talLine(TAL_MVT_CREDIT, "412", "0", "Libre")}));
    talArticleID* date = append(entry);
    talArticleRows& rows = page->getModel();
    const auto& children = rows.getChildren(date);
    ASSERT_EQ(children.size(), 4u);
    talArticleModelBase* debit = children[0].get();
    talArticleModelBase* credit = children[1].get();   // "4019" sorts before "412"
    // The description row is fourth because it comes after the three line rows.
    talArticleModelBase* description = children[3].get();

    // The expanded date row puts 96 dashes on each side of the formatted date.
    const wxString dashes(wxT('-'), 96);
    struct Case {
        talArticleModelBase* row;
        std::vector<wxString> cells;
    };
    // Both the entry's flag and the row are collapsed, so the collapsed form of the date cell is
    // the one read.
    entry.setExpanded(false);
    date->collapse();
    // Each row kind gets all six cells checked. A line's own label ("Libre") replaces the chart
    // title; a zero amount still shows "0.00".
    std::vector<Case> cases = {
        {rows.getRootId(), {"", "", "", "", "", ""}},
        // Collapsed: the date before the description, so the entry can be placed.
        {date, {"", "", "", day(20, wxDateTime::May).Format("%x") + "   Facture", "1500.50", "1500.50"}},
        {description, {"", "", "", "Facture", "", ""}},
        // No label: the chart's title, or that of the longest existing prefix.
        {debit, {"601", "", "601", "Achats de marchandises", "1500.50", ""}},
        {credit, {"", "4019", "4019", "Fournisseurs, dettes en compte", "", "1500.50"}},
        {children[2].get(), {"", "412", "412", "Libre", "", "0.00"}},
    };
    for (const Case& c : cases)
        for (unsigned col = 0; col < 6; ++col)
            EXPECT_EQ(rows.getValue(c.row, col), c.cells[col]) << "column " << col;

    // Expanded: the dashed date, no totals; the label follows the entry's flag.
    date->expand();
    // Expanding the row also sets the entry's expanded flag.
    EXPECT_TRUE(entry.getIsExpanded());
    EXPECT_EQ(rows.getValue(date, 3), dashes + day(20, wxDateTime::May).Format("%x") + dashes);
    EXPECT_EQ(rows.getValue(date, 4), "");
    wxString untouched = "kept";
    // Asking for a column past the six leaves the out-parameter unchanged.
    rows.getValue(untouched, date, 6);
    EXPECT_EQ(untouched, "kept");
}

// Only the entry named by talCurrentArticle has its rows built at append. The selection goes to
// the row of talCurrentMvt, here the entry's second line, whose credit account "521" shows in
// column 1.
TEST_F(talJournalRowsTest, OnlyTheCurrentEntrysRowsAreMadeAtOnceAndSelected)
{
    talArticle& other = add(talEntry(day(1, wxDateTime::Jun), "Autre", {talLine(TAL_MVT_DEBIT, "601", "5")}));
    talArticle& current = add(talEntry(day(2, wxDateTime::Jun), "Courante",
                                       {talLine(TAL_MVT_DEBIT, "601", "5"), talLine(TAL_MVT_CREDIT, "521", "5")}));
    talCurrentArticle = &current;
    talCurrentMvt = &current.getMouvements()[1];
    talArticleID* otherRow = append(other);
    talArticleID* currentRow = append(current);
    EXPECT_FALSE(otherRow->childrenBuilt());
    EXPECT_TRUE(currentRow->childrenBuilt());
    ASSERT_NE(page->getSelectedRow(), nullptr);
    EXPECT_TRUE(page->getSelectedRow()->isMouvementLine());
    EXPECT_EQ(page->getModel().getValue(page->getSelectedRow(), 1), "521");

    // The current entry without current line: its description row.
    talCurrentMvt = nullptr;
    // The model is cleared and the entry appended again, so the selection is set afresh with no
    // current line. It falls on the description row.
    page->getModel().clear();
    append(current);
    ASSERT_NE(page->getSelectedRow(), nullptr);
    EXPECT_TRUE(page->getSelectedRow()->isReferenceLine());
}

}  // namespace
