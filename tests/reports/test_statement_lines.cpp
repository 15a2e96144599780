// Printed forms of the statement lines and of the annex lines: signs by side,
// thousands, empty cells, percentages and grouping.
#include <functional>

#include <gtest/gtest.h>

#include "core/talGlobals.h"
#include "reports/talAnnexeLines.h"
#include "reports/talReference.h"
#include "talTestEnv.h"

namespace {

// Short names for the two sides, so each case below reads as a side, a gross and a depreciation.
const talReferenceType kDebit = TAL_REFERENCE_DEBIT;
const talReferenceType kCredit = TAL_REFERENCE_CREDIT;

// A line over two years; uses, sources and ratio as given.
talReference line(talReferenceType side, std::vector<double> brut, std::vector<double> amort,
                  std::vector<double> emplois = {0, 0}, std::vector<double> ressources = {0, 0},
                  std::vector<double> ratio = {0, 0})
{
    // Every line is named "L"; each vector holds one figure per year, index 0 the year shown and
    // index 1 the year before. The cases below read index 1 as the previous year. The defaults
    // give two zero years of uses, sources and ratio, so a case states only the figures it tests.
    return talReference("L", side, std::move(brut), std::move(amort), std::move(emplois), std::move(ressources),
                        std::move(ratio));
}

// Turns string literals into the option list that the print methods take as their second argument.
wxArrayString options(std::initializer_list<const char*> items)
{
    wxArrayString list;
    for (const char* item : items)
        list.Add(item);
    return list;
}

class talStatementLinesTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        // At two decimals every expected amount ends in ".00" or its cents. A zero or a remainder
        // of 1e-9 falls below that precision and prints as an empty cell.
        talPrecisionDecimale = 2;
    }
};

}  // namespace

TEST_F(talStatementLinesTest, PrintedFormsTurnSignsBySideAndLeaveZeroEmpty)
{
    // An empty option list, so no case asks for a printing option.
    const wxArrayString none;
    using Print = std::function<wxString(const talReference&)>;
    // Each case pairs a line with the single print call it checks and the exact text expected, so
    // that one table covers every column.
    struct Case {
        const char* name;
        talReference line;
        Print print;
        const char* expected;
    };
    // Worked figures: a credit gross of -1500 prints 1500.00, or 1.50 in thousands. A debit line
    // of gross 1000 and depreciation -400 prints 400.00 and a net of 600.00, and the credit side
    // flips both. Variation (300 - 200) / 200 gives 50.00, and (100 - 300) / 300 gives -66.67. A
    // ratio of 0.125 prints 12.50 %, and against 0.1 its variation is 2.50 points. The previous
    // year's flow is 100 + (-400) = -300. Index 1 has no following year to vary from, and indexes
    // 2 or -1 print empty.
    const Case cases[] = {
        {"credit gross prints positive", line(kCredit, {-1500, 0}, {0, 0}),
         [&](const talReference& l) { return l.printVal(0, none, false); }, "1500.00"},
        {"credit gross in thousands", line(kCredit, {-1500, 0}, {0, 0}),
         [&](const talReference& l) { return l.printVal(0, none, true); }, "1.50"},
        {"debit negative gross stays negative", line(kDebit, {-1500, 0}, {0, 0}),
         [&](const talReference& l) { return l.printVal(0, none, false); }, "-1500.00"},
        {"asset depreciation", line(kDebit, {1000, 0}, {-400, 0}),
         [&](const talReference& l) { return l.printAmort(0, none, false); }, "400.00"},
        {"asset net", line(kDebit, {1000, 0}, {-400, 0}),
         [&](const talReference& l) { return l.printNet(0, none, false); }, "600.00"},
        {"asset net opposite", line(kDebit, {1000, 0}, {-400, 0}),
         [&](const talReference& l) { return l.printNetOpposite(0, none, false); }, "-600.00"},
        {"credit line depreciation", line(kCredit, {1000, 0}, {-400, 0}),
         [&](const talReference& l) { return l.printAmort(0, none, false); }, "-400.00"},
        {"credit line net", line(kCredit, {1000, 0}, {-400, 0}),
         [&](const talReference& l) { return l.printNet(0, none, false); }, "-600.00"},
        {"credit line net opposite", line(kCredit, {1000, 0}, {-400, 0}),
         [&](const talReference& l) { return l.printNetOpposite(0, none, false); }, "600.00"},
        {"zero is empty", line(kDebit, {0, 5}, {0, 0}),
         [&](const talReference& l) { return l.printNet(0, none, false); }, ""},
        {"a remainder below the precision is zero", line(kDebit, {1e-9, 0}, {0, 0}),
         [&](const talReference& l) { return l.printVal(0, none, false); }, ""},
        {"a cent is not zero", line(kDebit, {0.01, 0}, {0, 0}),
         [&](const talReference& l) { return l.printVal(0, none, false); }, "0.01"},
        {"var1 of a positive net", line(kDebit, {300, 0}, {0, 0}),
         [&](const talReference& l) { return l.printVar1(0, none, false); }, "300.00"},
        {"var2 of a positive net", line(kDebit, {300, 0}, {0, 0}),
         [&](const talReference& l) { return l.printVar2(0, none, false); }, ""},
        {"var1 of a negative net", line(kCredit, {-300, 0}, {0, 0}),
         [&](const talReference& l) { return l.printVar1(0, none, false); }, ""},
        {"var2 of a negative net", line(kCredit, {-300, 0}, {0, 0}),
         [&](const talReference& l) { return l.printVar2(0, none, false); }, "300.00"},
        {"uses whatever the side", line(kCredit, {0, 0}, {0, 0}, {250, 0}, {0, 0}),
         [&](const talReference& l) { return l.printEmplois(0, none, false); }, "250.00"},
        {"sources print positive", line(kDebit, {0, 0}, {0, 0}, {0, 0}, {-250, 0}),
         [&](const talReference& l) { return l.printRessources(0, none, false); }, "250.00"},
        {"net flow", line(kDebit, {0, 0}, {0, 0}, {400, 0}, {-250, 0}),
         [&](const talReference& l) { return l.printFluxNet(0, none, false); }, "150.00"},
        {"previous year's flow", line(kDebit, {0, 0}, {0, 0}, {0, 100}, {0, -400}),
         [&](const talReference& l) { return l.printTafire(1, none, false); }, "-300.00"},
        {"net flow as a resource", line(kDebit, {0, 0}, {0, 0}, {400, 0}, {-250, 0}),
         [&](const talReference& l) { return l.printFluxNetAsResource(0, none, false); }, "-150.00"},
        {"previous year's flow as a resource", line(kDebit, {0, 0}, {0, 0}, {0, 100}, {0, -400}),
         [&](const talReference& l) { return l.printTafireAsResource(1, none, true); }, "0.30"},
        {"absolute variation of a credit line", line(kCredit, {-300, -200}, {0, 0}),
         [&](const talReference& l) { return l.printVariationAbsolue(0, none, false); }, "100.00"},
        {"variation from 200 to 300", line(kDebit, {300, 200}, {0, 0}),
         [&](const talReference& l) { return l.printVariation(0, none); }, "50.00"},
        {"a credit line growing in amount varies positively", line(kCredit, {-300, -200}, {0, 0}),
         [&](const talReference& l) { return l.printVariation(0, none); }, "50.00"},
        {"variation keeps two decimals", line(kDebit, {100, 300}, {0, 0}),
         [&](const talReference& l) { return l.printVariation(0, none); }, "-66.67"},
        {"variation from nothing is empty", line(kDebit, {300, 0}, {0, 0}),
         [&](const talReference& l) { return l.printVariation(0, none); }, ""},
        {"variation from a remainder is empty", line(kDebit, {300, 1e-9}, {0, 0}),
         [&](const talReference& l) { return l.printVariation(0, none); }, ""},
        {"flow variation", line(kDebit, {0, 0}, {0, 0}, {300, 250}, {0, -50}),
         [&](const talReference& l) { return l.printVariationFlux(0, none); }, "50.00"},
        {"ratio as a percentage", line(kDebit, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0.125, 0}),
         [&](const talReference& l) { return l.printRatio(0, none); }, "12.50 %"},
        {"no ratio is empty", line(kDebit, {0, 0}, {0, 0}),
         [&](const talReference& l) { return l.printRatio(0, none); }, ""},
        {"ratio variation in points", line(kDebit, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0.125, 0.1}),
         [&](const talReference& l) { return l.printVariationRatio(0, none); }, "2.50"},
        {"the last year has no variation", line(kDebit, {300, 200}, {0, 0}),
         [&](const talReference& l) { return l.printVariationAbsolue(1, none, false); }, ""},
        {"nor a percentage", line(kDebit, {300, 200}, {0, 0}),
         [&](const talReference& l) { return l.printVariation(1, none); }, ""},
        {"past the years", line(kDebit, {300, 200}, {0, 0}),
         [&](const talReference& l) { return l.printNet(2, none, false); }, ""},
        {"a negative year", line(kDebit, {300, 200}, {0, 0}),
         [&](const talReference& l) { return l.printVariation(-1, none); }, ""},
    };
    // Each case's name goes with its failure, so a failing cell in the table is reported by what
    // it tests.
    for (const Case& c : cases)
        EXPECT_EQ(c.print(c.line), wxString::FromUTF8(c.expected)) << c.name;

    // Every vector here has two years with non-zero figures. The checks below show that an index
    // outside 0 and 1 reads as 0 rather than any stored figure.
    const talReference past = line(kDebit, {300, 200}, {-1, -1}, {5, 5}, {-5, -5}, {1, 1});
    EXPECT_DOUBLE_EQ(past.getBrut(2), 0);
    EXPECT_DOUBLE_EQ(past.getAmort(-1), 0);
    // Index 1 is inside the two years, so the stored 5 comes back.
    EXPECT_DOUBLE_EQ(past.getEmplois(1), 5);
    EXPECT_DOUBLE_EQ(past.getRessources(7), 0);
}

TEST_F(talStatementLinesTest, GroupingFollowsTheLocaleUnlessOmitted)
{
    // Grouping follows the process locale. The test stops if the French locale cannot be set,
    // since without it the separators below would not appear.
    talScopedLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok());
    const talReference big = line(kDebit, {1234567.5, 0}, {0, 0});
    // The group separator expected under this locale is the narrow no-break space U+202F, and the
    // decimal mark is a comma.
    const wxString nnbsp = wxString::FromUTF8("\u202f");
    EXPECT_EQ(big.printVal(0, wxArrayString(), false), "1" + nnbsp + "234" + nnbsp + "567,50");
    // The option works wherever it stands in the list, here after an unrelated "autre".
    EXPECT_EQ(big.printVal(0, options({"autre", "omit_group_sep"}), false), "1234567,50");
    // With a trailing space the option does not match, so grouping stays.
    EXPECT_EQ(big.printVal(0, options({"omit_group_sep "}), false), "1" + nnbsp + "234" + nnbsp + "567,50");

    // An annex line of fixed assets with only its opening gross set. The same grouping rules apply
    // to it as to statement lines.
    const talAnnexeImmoLine immo("I", 1234567.5, 0, 0, 0, 0, 0);
    EXPECT_EQ(immo.printBrutOuverture(wxArrayString()), "1" + nnbsp + "234" + nnbsp + "567,50");
    EXPECT_EQ(immo.printBrutOuverture(options({"omit_group_sep"})), "1234567,50");
    // A zero augmentation still prints empty when grouping is omitted.
    EXPECT_EQ(immo.printAugmentation1(options({"omit_group_sep"})), "");
}

// Annex lines derive their closing figures from their constructor arguments instead of taking them
// as given.
TEST_F(talStatementLinesTest, AnnexLinesComputeTheirClosingFigures)
{
    const wxArrayString none;
    // The closing 14400.00 is derived from the opening 15000 and the movements that follow it. The
    // second diminution prints as 1000.00.
    const talAnnexeImmoLine immo("I", 15000, 800, 1000, 600, 2000, 1000);
    EXPECT_EQ(immo.printBrutCloture(none), "14400.00");
    EXPECT_EQ(immo.printDiminution2(none), "1000.00");

    // The closing is 1000 + 300 - 100 = 1200.
    const talAnnexeAmortLine amort("A", 1000, 300, 100);
    EXPECT_EQ(amort.printCloture(none), "1200.00");

    // The closing is 550 + 200 - 150 = 600. The zero end-of-year provision prints empty.
    const talAnnexeProvLine prov("P", 550, 200, 0, 0, 150, 0, 0);
    EXPECT_EQ(prov.printCloture(none), "600.00");
    EXPECT_EQ(prov.printDotationFin(none), "");

    // Each disposal pairs a price with the expected net book value (1000 - 600 = 400) and the
    // gain, which is the price less 400. A price of 500 gives 100.00, a price of 300 gives
    // -100.00, and a price of 400 gives zero, an empty cell.
    struct Disposal {
        double price;
        const char* vnc;
        const char* gain;
    };
    for (const Disposal& d : {Disposal{500, "400.00", "100.00"}, Disposal{300, "400.00", "-100.00"}, Disposal{400, "400.00", ""}}) {
        const talAnnexePMVCLine pmvc("C", 1000, 600, d.price);
        EXPECT_EQ(pmvc.printVNC(none), d.vnc) << d.price;
        EXPECT_EQ(pmvc.printPMValue(none), d.gain) << d.price;
    }
    // Nothing rounds away a real gain of one cent.
    EXPECT_EQ(talAnnexePMVCLine("C", 1000, 600, 400.01).printPMValue(none), "0.01");
}
