// The sales-ticket text and what a printed ticket shows.
#include <gtest/gtest.h>

#include "online/talTicket.h"
#include "talPictureBytes.h"
#include "talTicketText.h"

namespace {

// A certified ticket of 35 fields.
std::vector<std::pair<size_t, wxString>> certified(const wxString& country, const wxString& isf = wxString())
{
    return {{25, country}, {27, isf}, {30, "F-CODE"}, {31, "NIM1"}, {32, "12/40"}, {33, "10:42"},
            {34, "QR-TEXT"}, {19, "Awa"}, {20, "V7"}, {12, "1"}, {13, "150"}, {14, "14850"}};
}

} // namespace

// Each text goes through two stages: the line stage splits on newlines, then the field stage
// splits each line on TABs. Each stage treats a backslash as escaping its own separator and
// itself, and leaves any other backslash pair as it stands.
TEST(talTicketTextTest, LinesAndFieldsWithTheirEscapes)
{
    struct Case {
        wxString text;
        std::vector<wxString> lines;
    };
    // Empty text gives no lines, but a text ending in a newline gives a trailing empty line. A
    // lone backslash at the end is kept as it is.
    const Case lineCases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\n", {"a", ""}},
        {"a\\\nb", {"a\nb"}},
        {"a\\\\b", {"a\\b"}},
        {"a\\\\\nb", {"a\\", "b"}},
        {"a\\xb", {"a\\xb"}},
        {"a\\", {"a\\"}},
        {"a\\\tb", {"a\\\tb"}},   // the TAB escape belongs to the field stage
    };
    for (const Case& c : lineCases)
        EXPECT_EQ(talSplitTicketLines(c.text), c.lines) << c.text;

    // A trailing TAB adds an empty last field, so a lone TAB gives two empty fields, while empty
    // text gives none.
    const Case fieldCases[] = {
        {"", {}},
        {"a\tb\t", {"a", "b", ""}},
        {"a\\\tb", {"a\tb"}},
        {"a\\\\\tb", {"a\\", "b"}},
        {"\t", {"", ""}},
    };
    for (const Case& c : fieldCases)
        EXPECT_EQ(talSplitTicketFields(c.text), c.lines) << c.text;

    // Both stages read the backslash: a backslash before a field's TAB is written four times.
    const auto lines = talSplitTicketLines("x\\\\\\\\\ty\\\nz");
    // The escaped newline keeps the text as one line. The line stage turns the four backslashes
    // into two and the backslash-newline into a newline.
    ASSERT_EQ(lines.size(), 1u);
    // The field stage reads the remaining two backslashes as one escaped backslash, then splits on
    // the bare TAB that follows them.
    EXPECT_EQ(talSplitTicketFields(lines[0]), (std::vector<wxString>{"x\\", "y\nz"}));
}

// Field 23 must exist, so the text needs at least 24 fields, and it must read as the integer 1.
TEST(talTicketTextTest, PrintWithoutDialogOnlyForTheInteger1InField23)
{
    const auto printsWithoutDialog = [](const wxString& text) { return talReadTicket(text).printWithoutDialog; };
    EXPECT_TRUE(printsWithoutDialog(talTicketTestText(24, {{23, "1"}})));
    // "01" reads as 1, but a trailing blank in "1 " makes the field fail the integer check.
    EXPECT_TRUE(printsWithoutDialog(talTicketTestText(30, {{23, "01"}})));
    EXPECT_FALSE(printsWithoutDialog(talTicketTestText(30, {{23, "1 "}})));
    EXPECT_FALSE(printsWithoutDialog(talTicketTestText(30, {{23, "2"}})));
    // With only 23 fields there is no field 23, and a 1 in field 22 does not count.
    EXPECT_FALSE(printsWithoutDialog(talTicketTestText(23, {{22, "1"}})));
    EXPECT_FALSE(printsWithoutDialog(""));
}

TEST(talTicketLayoutTest, HeaderOfFewerThan30FieldsPrintsNothing)
{
    EXPECT_FALSE(talReadTicket("").printable);
    // Even a set shop name cannot make a header of 29 fields printable, while 30 empty fields are
    // enough.
    EXPECT_FALSE(talReadTicket(talTicketTestText(29, {{0, "Boutique"}})).printable);
    EXPECT_TRUE(talReadTicket(talTicketTestText(30, {})).printable);
}

TEST(talTicketLayoutTest, HeadingTotalsAndSellerOfAPlainTicket)
{
    // Only article lines of five TAB-separated fields become articles, so "short\tline" is
    // dropped. Field 18 at 1 puts "Doit:" before the client name from field 5.
    const talTicketLayout t = talReadTicket(talTicketTestText(
        30,
        {{0, "Boutique Awa"}, {1, "Cotonou"}, {26, "Rue 12"}, {4, "97000000"}, {2, "IFU1"}, {3, "RC-42"},
         {6, "T-0042"}, {7, "01/06/2024"}, {18, "1"}, {5, "Client X"}, {8, "10000"}, {9, "0"}, {10, "1800"},
         {11, "11800"}, {12, "0"}, {15, "20000"}, {16, "8200"}, {17, "3"}, {19, "Awa"}, {20, "V7"}},
        {L"B\tRiz parfumé 25 kg\t1\t9000\t9000", "B\tSavon\t2\t500\t1000", "short\tline"}));
    ASSERT_TRUE(t.printable);
    EXPECT_EQ(t.heading, L"Boutique Awa\n\nCotonou\nRue 12\nTéléphone: 97000000\n\nIdentifiant fiscal: IFU1\n"
                         L"RCCM: RC-42\n\nTicket n° T-0042 du 01/06/2024\nDoit: Client X\n");
    ASSERT_EQ(t.articles.size(), 2u);
    EXPECT_EQ(t.articles[0].designation, L"Riz parfumé 25 kg");
    EXPECT_EQ(t.articles[1].quantity, "2");
    EXPECT_EQ(t.articles[1].unitPrice, "500");
    EXPECT_EQ(t.articles[1].total, "1000");
    EXPECT_EQ(t.totalQuantity, "3");
    EXPECT_EQ(t.totalWithTax, "11800");
    // Field 9 at 0 hides the TS line, and field 12 at 0 hides the withholding and net lines. That
    // leaves received (15) and change (16) right after the TTC total.
    EXPECT_EQ(t.totals, (std::vector<wxString>{"Total HT: 10000", "TVA: 1800", "Total TTC: 11800",
                                               L"Montant reçu: 20000", "Monnaie rendue: 8200"}));
    // Fewer than 35 fields: no fiscal block, no QR code, no seller identifier.
    EXPECT_EQ(t.seller, "Vendeur: Awa");
    EXPECT_TRUE(t.qrText.empty());
    EXPECT_TRUE(t.fiscalBlock.empty());
    EXPECT_TRUE(t.notes.empty());
    // Fields 21 and 29 are empty here, so the text and logo heights take their defaults of 9 and
    // 40.
    EXPECT_EQ(t.textHeight, 9);
    EXPECT_EQ(t.logoHeight, 40);
    EXPECT_FALSE(t.ruleUnderEveryArticle);
}

TEST(talTicketLayoutTest, OptionalLinesAndHeadingParts)
{
    struct Case {
        const char* name;
        std::vector<std::pair<size_t, wxString>> fields;
        wxString heading;
        std::vector<wxString> totals;
    };
    // Empty fields keep every optional total line, while a 0 removes them. A 0 in 9 hides TS; a 0
    // in 12 hides the withholding and net lines; a 0 in 15 hides both received and change; a 0 in
    // 16 hides only change. Field 18 picks the client prefix: 1 gives "Doit:", 2 gives "Au crédit
    // de:", other values give none.
    const Case cases[] = {
        {"EmptyFields", {}, L"Ticket n°  du \n\n", {"Total HT: ", "TS: ", "TVA: ", "Total TTC: ", " %: ", "Montant Net: "}},
        {"TsZeroHidden", {{9, "0"}, {12, "0"}}, L"Ticket n°  du \n\n", {"Total HT: ", "TVA: ", "Total TTC: "}},
        {"ReceivedZeroHidesChange", {{12, "0"}, {15, "0"}, {16, "500"}}, L"Ticket n°  du \n\n",
         {"Total HT: ", "TS: ", "TVA: ", "Total TTC: "}},
        {"ChangeZeroHidden", {{12, "0"}, {15, "1000"}, {16, "0"}}, L"Ticket n°  du \n\n",
         {"Total HT: ", "TS: ", "TVA: ", "Total TTC: ", L"Montant reçu: 1000"}},
        {"CreditPrefix", {{18, "2"}, {5, "Y"}, {12, "0"}}, L"Ticket n°  du \nAu crédit de: Y\n",
         {"Total HT: ", "TS: ", "TVA: ", "Total TTC: "}},
        {"UnknownPrefix", {{18, "3"}, {5, "Y"}, {12, "0"}}, L"Ticket n°  du \nY\n",
         {"Total HT: ", "TS: ", "TVA: ", "Total TTC: "}},
    };
    for (const Case& c : cases) {
        // With only 30 fields there is never a fiscal block, so the totals end with the payment
        // lines.
        const talTicketLayout t = talReadTicket(talTicketTestText(30, c.fields));
        EXPECT_EQ(t.heading, c.heading) << c.name;
        EXPECT_EQ(t.totals, c.totals) << c.name;
    }
}

TEST(talTicketLayoutTest, CountryVariantsOfTheFiscalBlock)
{
    struct Case {
        const char* country;
        const char* isf;
        wxString block;
        wxString withholding;
    };
    // BJ names the block MECeF and the withholding AIB, and it adds an ISF line only when field 27
    // is set. NE uses SECeF and ISB and always adds "ISF: TALLIRO". Any other country leaves the
    // name empty, as the CI case shows.
    const Case cases[] = {
        {"BJ", "", "Code MECeF/DGI\nF-CODE\nMECeF NIM: NIM1\nMECeF Compteurs: 12/40\nMECeF Heure: 10:42\n",
         "AIB 1%: 150"},
        {"BJ", "ISF-9", "Code MECeF/DGI\nF-CODE\nMECeF NIM: NIM1\nMECeF Compteurs: 12/40\nMECeF Heure: 10:42\nISF: ISF-9\n",
         "AIB 1%: 150"},
        {"NE", "", "Code SECeF/DGI\nF-CODE\nSECeF NIM: NIM1\nSECeF Compteurs: 12/40\nSECeF Heure: 10:42\nISF: TALLIRO\n",
         "ISB 1%: 150"},
        {"CI", "", "Code /DGI\nF-CODE\n NIM: NIM1\n Compteurs: 12/40\n Heure: 10:42\n", " 1%: 150"},
    };
    for (const Case& c : cases) {
        const talTicketLayout t = talReadTicket(talTicketTestText(35, certified(c.country, c.isf)));
        EXPECT_EQ(t.fiscalBlock, c.block) << c.country;
        // The flag must match whether the block carries an ISF line, which only the BJ case with
        // ISF-9 and the NE case have.
        EXPECT_EQ(t.fiscalBlockHasIsf, wxString(c.block).Contains("ISF: ")) << c.country;
        EXPECT_EQ(t.qrText, "QR-TEXT");
        EXPECT_EQ(t.seller, "Vendeur: Awa | Id: V7");
        ASSERT_GE(t.totals.size(), 6u);
        // Index 4 is the withholding from field 13 and index 5 the net amount from field 14. Both
        // appear because field 12 is 1 in certified().
        EXPECT_EQ(t.totals[4], c.withholding) << c.country;
        EXPECT_EQ(t.totals[5], "Montant Net: 14850");
    }
}

TEST(talTicketLayoutTest, DesignationsNotesAndSizes)
{
    const wxString longName = "Huile de palme raffinée bidon 20 litres";   // 39 characters
    const talTicketLayout plain = talReadTicket(talTicketTestText(30, {}, {"A\t" + longName + "\t1\t1\t1"}));
    // Without notes a designation is cut to 28 characters.
    EXPECT_EQ(plain.articles.at(0).designation, longName.Left(28));

    const talTicketLayout noted = talReadTicket(talTicketTestText(30, {{24, "Merci;A bientot"}},
                                                       {"A\t" + longName + "\t1\t1\t1", "B\tSel\t1\t1\t1"}));
    // When field 24 holds notes, each designation gets its bracketed suffix. The name is cut to 21
    // characters, so 21 plus the 7 of " (A-EX)" again gives 28. The notes themselves split on
    // semicolons into lines.
    EXPECT_EQ(noted.articles.at(0).designation, longName.Left(21) + " (A-EX)");
    EXPECT_EQ(noted.articles.at(1).designation, "Sel (B)");
    EXPECT_EQ(noted.notes, "Merci\nA bientot");

    struct Size {
        const char* text;
        const char* logo;
        int textHeight;
        int logoHeight;
    };
    // Leading digits are read, as in "12abc" or "60px", and a leading blank or plus sign is
    // accepted. Non-numbers, empty text, zero and negatives fall back to 9 and 40. Text height is
    // raised to at least 6 and capped at 40, while logo height is capped at 200 and kept at 5.
    const Size sizes[] = {
        {"12abc", "60px", 12, 60}, {"abc", "x", 9, 40}, {"", "", 9, 40},  {"0", "0", 9, 40},
        {"-5", "-1", 9, 40},       {"2", "5", 6, 5},    {"500", "100000", 40, 200}, {" 14", "+30", 14, 30},
    };
    for (const Size& s : sizes) {
        const talTicketLayout t = talReadTicket(talTicketTestText(30, {{21, s.text}, {29, s.logo}}));
        EXPECT_EQ(t.textHeight, s.textHeight) << s.text;
        EXPECT_EQ(t.logoHeight, s.logoHeight) << s.logo;
    }
    EXPECT_TRUE(talReadTicket(talTicketTestText(30, {{22, "1"}})).ruleUnderEveryArticle);
    // Only "1" in field 22 draws the rule, and other text such as "yes" does not.
    EXPECT_FALSE(talReadTicket(talTicketTestText(30, {{22, "yes"}})).ruleUnderEveryArticle);
    EXPECT_EQ(talReadTicket(talTicketTestText(30, {{28, "logos/shop.png"}})).logoPath, "logos/shop.png");
}

// Kind and size come from the header bytes alone. A PNG claiming 25000 by 25000 reports that size,
// and a header cut short or a broken segment still gives the kind but a size of 0.
TEST(talTicketLogoTest, TheHeaderGivesKindAndSizeBeforeAnyDecoding)
{
    // A JPEG: start of image, an APP0 segment, then a baseline or progressive frame header.
    const std::string app0 = std::string("\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    const std::string frame = std::string("\x00\x11\x08\x00\x78\x01\x40\x03", 8);   // 120 x 320
    struct Case {
        const char* name;
        std::string bytes;
        talLogoKind kind;
        long width, height;
    };
    const Case cases[] = {
        {"png", talPngBytes(64, 40, 40), talLogoKind::png, 64, 40},
        {"png claiming 25000 x 25000", talPngBytes(25000, 25000, 1), talLogoKind::png, 25000, 25000},
        {"png cut in its header", talPngBytes(64, 40, 40).substr(0, 20), talLogoKind::png, 0, 0},
        {"jpeg", "\xff\xd8" + app0 + "\xff\xc0" + frame, talLogoKind::jpeg, 320, 120},
        {"progressive jpeg", "\xff\xd8" + app0 + "\xff\xff\xc2" + frame, talLogoKind::jpeg, 320, 120},
        {"jpeg without frame header", "\xff\xd8" + app0, talLogoKind::jpeg, 0, 0},
        {"jpeg with a broken segment", std::string("\xff\xd8\xff\xe0\x00\x01", 6) + "\xff\xc0" + frame,
         talLogoKind::jpeg, 0, 0},
        {"html", "<html>not a picture</html>", talLogoKind::none, 0, 0},
        {"empty", "", talLogoKind::none, 0, 0},
    };
    for (const Case& c : cases) {
        // Every case checks the kind, the width and the height together. Unrecognised or empty
        // bytes give kind none and a size of 0 by 0.
        const talLogoHeader header = talReadLogoHeader(c.bytes);
        EXPECT_EQ(header.kind, c.kind) << c.name;
        EXPECT_EQ(header.width, c.width) << c.name;
        EXPECT_EQ(header.height, c.height) << c.name;
    }
}
