/*
 * Tests for the text conversions of amounts, dates, booleans and integers, for XML escaping, and
 * for the attribute readers of XML nodes. The parameterised tests run once under "C" and once
 * under "fr_FR.UTF-8": a talScopedLocale is held for the whole test, so every expected value must
 * hold under both. The helpers report problems through the log the fixture captures, so tests
 * compare the exact message texts and levels, or check that the log is empty. The attribute reader
 * tests build one in-memory wxXmlNode with a fixed set of attributes. They check whether the
 * caller's variable is overwritten or keeps its starting value.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "talTestEnv.h"

namespace {

// Every conversion is checked under the C locale and under the French one the
// program runs with: the results must not depend on it.
class talConversionsTest : public talTestFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The locale is switched after the base SetUp and released in TearDown before the base
    // TearDown, so it is restored before the fixture's own cleanup runs. A missing locale stops
    // the test here rather than failing every case.
    void SetUp() override
    {
        talTestFixture::SetUp();
        m_locale = std::make_unique<talScopedLocale>(GetParam());
        ASSERT_TRUE(m_locale->ok()) << "locale " << GetParam() << " is not installed";
    }
    void TearDown() override
    {
        m_locale.reset();
        talTestFixture::TearDown();
    }
    // Any parameter other than "C" is the French locale, whose decimal comma and narrow no-break
    // space groups change the expected output.
    bool french() const { return std::string(GetParam()) != "C"; }

private:
    std::unique_ptr<talScopedLocale> m_locale;
};

const wxString kNarrowNbsp(L"\u202F");

// value is what the readers return, including the leading number of a partly read text: "12abc"
// gives 12, and "1,2,3" gives 1.2, its first comma read as the decimal mark.
struct AmountCase {
    const wchar_t* text;
    double value;
    // A text that is not read entirely still yields its value, but talDoubleFromCLocale logs E27I
    // and talIsCurrentLocalDouble returns false.
    bool whole;   // read entirely: no message, talIsCurrentLocalDouble true
};

// Blank kinds: space, no-break, narrow no-break, punctuation, thin, hair.
const AmountCase kAmounts[] = {
    {L"1234.56", 1234.56, true},
    {L"1234,56", 1234.56, true},
    {L"1 234,56", 1234.56, true},
    {L"1\u00A0234,56", 1234.56, true},
    {L"1\u202F234,56", 1234.56, true},
    {L"1\u2008234.56", 1234.56, true},
    {L"1\u2009234,56", 1234.56, true},
    {L"1\u200A234.56", 1234.56, true},
    {L" 1\u202F234\u00A0567,5 ", 1234567.5, true},
    {L"-12.5", -12.5, true},
    {L"-0,25", -0.25, true},
    {L"1e3", 1000, true},
    {L".5", 0.5, true},
    {L"12abc", 12, false},
    {L"1,2,3", 1.2, false},
    {L"abc", 0, false},
    {L"inf", 0, false},
    {L"nan", 0, false},
    {L"-", 0, false},
};

}  // namespace

// Each TEST_P below runs once per locale listed here.
INSTANTIATE_TEST_SUITE_P(Locales, talConversionsTest, ::testing::Values("C", "fr_FR.UTF-8"));

TEST_P(talConversionsTest, AmountReadersAcceptCAndFrenchNotationWithEveryBlankKind)
{
    for (const AmountCase& c : kAmounts) {
        const wxString text(c.text);
        SCOPED_TRACE(text.utf8_string());
        log().clear();
        // The blank kinds in the table are all accepted as group marks, and a dot or a comma as
        // the decimal mark, under both locales.
        EXPECT_DOUBLE_EQ(talDoubleFromCLocale(text), c.value);
        if (c.whole)
            EXPECT_TRUE(log().empty());
        else
            EXPECT_EQ(log().texts(wxLOG_Error), std::vector<wxString>{"E27I Cannot convert this amount: " + text});

        // The alias is the same reader.
        EXPECT_DOUBLE_EQ(talDoubleFromCurrentLocale(text), c.value);

        log().clear();
        double out = -99;
        // This reader logs nothing and returns whether the whole text was read.
        EXPECT_EQ(talIsCurrentLocalDouble(text, out), c.whole);
        // Something parsed (a leading part included) is written out; nothing leaves it.
        EXPECT_DOUBLE_EQ(out, (c.whole || c.value != 0) ? c.value : -99);
        EXPECT_TRUE(log().empty());
    }
}

TEST_P(talConversionsTest, EmptyAndBlankTexts)
{
    EXPECT_EQ(talDoubleFromCLocale(""), 0);
    EXPECT_TRUE(log().empty());

    double out = 7;
    // The empty text counts as read, yet out keeps 7: nothing is written to it.
    EXPECT_TRUE(talIsCurrentLocalDouble("", out));
    EXPECT_EQ(out, 7);
    EXPECT_FALSE(talIsCurrentLocalDouble(" ", out));
    EXPECT_EQ(out, 7);
    EXPECT_TRUE(log().empty());

    // A blank alone is not empty: it is reported as it was passed.
    EXPECT_EQ(talDoubleFromCLocale(" "), 0);
    // The message ends with two spaces: one after the colon and the blank text itself.
    EXPECT_TRUE(log().has("E27I Cannot convert this amount:  ", wxLOG_Error));
}

TEST_P(talConversionsTest, DocumentNumbersAreWrittenInCNotation)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1234.5, "1234.5"}, {0.1 + 0.2, "0.3"}, {-0.25, "-0.25"}, {1e20, "1e+20"},
        {123456789012.345, "123456789012.345"}, {0, "0"}, {1.0 / 3, "0.333333333333333"},
        // Sums of 10^15 and more: every digit, no exponent.
        {1e15, "1000000000000000"}, {-1000000080000001, "-1000000080000001"},
        {2000000079999999, "2000000079999999"}, {-1000000000000000.5, "-1000000000000000.5"},
        {99999999999999984000.0, "99999999999999983616"},
    };
    for (const auto& c : cases) {
        // The text keeps 15 significant digits, so 1.0/3 gives fifteen threes. From 10^15 up,
        // every integer digit is written without an exponent, as in 99999999999999983616, while
        // 1e20 is written as "1e+20".
        EXPECT_EQ(talDoubleToString(c.value), c.text);
        // Read back in either locale to the 15 significant digits written.
        EXPECT_NEAR(talDoubleFromCLocale(talDoubleToString(c.value)), c.value, std::fabs(c.value) * 1e-14);
    }
    EXPECT_TRUE(log().empty());
}

TEST_P(talConversionsTest, TypedAmountBecomesCText)
{
    const struct {
        const wchar_t* typed;
        const wchar_t* stored;
    } cases[] = {
        {L"1 234,5", L"1234.5"},
        {L"1\u00A0234\u202F567,25", L"1234567.25"},
        {L"1\u2008234\u2009567\u200A8,5", L"12345678.5"},
        {L"1,2,3", L"1.2.3"},
        {L"-12.5", L"-12.5"},
        {L"", L""},
        {L"abc", L"abc"},
    };
    // Blanks of every kind are removed and commas become dots. The text is not checked: "1,2,3"
    // becomes "1.2.3" and "abc" passes through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(talCurrentToCLocale(c.typed), wxString(c.stored)) << wxString(c.typed).utf8_string();
    EXPECT_TRUE(log().empty());
}

TEST_P(talConversionsTest, StoredAmountShownInTheLocale)
{
    talPrecisionDecimale = 2;   // the document's decimals, every one shown
    const wxString big = french() ? L"1\u202F234\u202F567,50" : L"1234567.50";
    // Either notation is read back and shown with talPrecisionDecimale decimals and the locale's
    // marks, so 1234567.5 shows as 1234567.50 under C.
    EXPECT_EQ(talCToCurrentLocale("1234567.5"), big);
    EXPECT_EQ(talCToCurrentLocale(L"1\u202F234\u202F567,5"), big);
    EXPECT_EQ(talCToCurrentLocale("-0.1"), french() ? "-0,10" : "-0.10");
    // An empty text is shown as zero with the document's decimals.
    EXPECT_EQ(talCToCurrentLocale(""), french() ? "0,00" : "0.00");
    EXPECT_TRUE(log().empty());

    talPrecisionDecimale = 0;
    EXPECT_EQ(talCToCurrentLocale("12abc"), "12");
    // A partly readable text shows its leading number and logs one Message-level record, not an
    // error.
    EXPECT_TRUE(log().has("12abc is not a valid amount.", wxLOG_Message));
    EXPECT_EQ(log().records().size(), 1u);

    // The tail of the message goes through talTranslationMap, so setting the entry here changes
    // the logged text.
    talTranslationMap["is not a valid amount."] = "n'est pas un montant valide.";
    log().clear();
    EXPECT_EQ(talCToCurrentLocale("x, y"), "0");
    // The text is reported after it is turned into C notation: "x, y" loses its blank and its
    // comma becomes a dot, giving "x.y".
    EXPECT_TRUE(log().has("x.y n'est pas un montant valide.", wxLOG_Message));
}

TEST_P(talConversionsTest, DatesRoundTripToTheMillisecond)
{
    const wxDateTime dates[] = {
        wxDateTime(31, wxDateTime::Jan, 2024, 13, 5, 7, 123),
        wxDateTime(1, wxDateTime::Jan, 2000, 0, 0, 0, 0),
        wxDateTime(29, wxDateTime::Feb, 2024, 23, 59, 59, 999),
        wxDateTime(15, wxDateTime::Jun, 2024, 8, 30, 0, 7),
    };
    // The stored format is "%Y-%m-%d %H:%M:%S:%l", with milliseconds padded to three digits, so 7
    // ms is written as "007".
    EXPECT_EQ(talDateToString(dates[0]), "2024-01-31 13:05:07:123");
    EXPECT_EQ(talDateToString(dates[3]), "2024-06-15 08:30:00:007");
    for (const wxDateTime& d : dates) {
        const wxDateTime back = talStringToDate(talDateToString(d));
        ASSERT_TRUE(back.IsValid()) << talDateToString(d).utf8_string();
        // GetValue counts milliseconds, so the round trip must keep the millisecond part as well
        // as the day and time.
        EXPECT_EQ(back.GetValue(), d.GetValue()) << talDateToString(d).utf8_string();
    }
    // Text after the full format is ignored.
    EXPECT_EQ(talStringToDate("2024-01-31 13:05:07:123 trailing").GetValue(), dates[0].GetValue());
    EXPECT_TRUE(log().empty());
}

TEST_P(talConversionsTest, DateThatDoesNotMatchTheFormatIsInvalidAndReported)
{
    for (const char* text : {"2024-01-31", "31/01/2024 10:00:00:000", ""}) {
        log().clear();
        EXPECT_FALSE(talStringToDate(text).IsValid()) << text;
        // Each refusal logs a single error that quotes the text and the expected format.
        EXPECT_EQ(log().texts(wxLOG_Error),
                  std::vector<wxString>{wxString("E272 Impossible de convertir une date: \"") + text
                                        + "\" avec le format %Y-%m-%d %H:%M:%S:%l"});
    }
    // An invalid date is written as the empty string.
    EXPECT_EQ(talDateToString(wxDateTime()), "");
}

// The one reader of typed and imported dates: the same answers under every locale.
TEST_P(talConversionsTest, DatesAreReadDayFirstWithTheirYearOrRefused)
{
    const auto dm = talNumericDateOrder::dayMonthYear;
    const auto md = talNumericDateOrder::monthDayYear;
    const auto ym = talNumericDateOrder::yearMonthDay;
    const struct {
        const char* text;
        talNumericDateOrder order;
        const char* day;   // "%Y-%m-%d", or empty: refused
    } cases[] = {
        // dd/mm/yyyy and dd/mm/yy, any mark, blanks around, a time after.
        {"05/03/2026", dm, "2026-03-05"},   {"5/3/2026", dm, "2026-03-05"},     {" 05-03-2026 ", dm, "2026-03-05"},
        {"05.03.2026", dm, "2026-03-05"},   {"05 03 2026", dm, "2026-03-05"},   {"05/03/26", dm, "2026-03-05"},
        {"12/03/26", dm, "2026-03-12"},     {"31/12/99", dm, "2099-12-31"},     {"05/03/2026 10:30", dm, "2026-03-05"},
        {"05/03/2026 10:30:15", dm, "2026-03-05"}, {"05/03/2026 25:00", dm, ""}, {"05/03/2026 x", dm, ""},
        {"05/03/026", dm, ""},              {"005/03/2026", dm, ""},            {"05/03/20261", dm, ""},
        // The same numbers month first when the order says so.
        {"05/03/2026", md, "2026-05-03"},   {"12/13/2024", md, "2024-12-13"},   {"12/13/2024", dm, ""},
        {"13/12/2024", md, ""},
        // ddmmyy and ddmmyyyy, mmddyy and mmddyyyy month first: the numbers in the
        // order the dates with marks follow.
        {"050326", dm, "2026-03-05"},       {"050326", md, "2026-05-03"},       {"310130", dm, "2030-01-31"},
        {"05032026", dm, "2026-03-05"},     {"03042025", md, "2025-03-04"},     {"12312024", md, "2024-12-31"},
        {"12312024", dm, ""},               {"31122024", md, ""},               {"050326", ym, "2026-03-05"},
        {"31042026", dm, ""},               {"311323", dm, ""},
        {"0503262", dm, ""},                {"31a123", dm, ""},
        // yyyy-mm-dd, with the program's own stamp or ISO's time.
        {"2026-03-05", dm, "2026-03-05"},   {"2026-03-05", md, "2026-03-05"},   {"2026-3-5", dm, "2026-03-05"},
        {"2026-03-05 00:00:00:000", dm, "2026-03-05"}, {"2026-03-05T08:30:00", dm, "2026-03-05"},
        {"2026-03-05T08:30:00Z", dm, "2026-03-05"}, {"2025-02-30", dm, ""},     {"26-03-05", ym, "2026-03-05"},
        // dd-Mon-yy and dd-Mon-yyyy, in English or French.
        {"05-Mar-26", dm, "2026-03-05"},    {"05-Mar-2026", dm, "2026-03-05"},  {"05-mar-2026", md, "2026-03-05"},
        {"5 mars 2026", dm, "2026-03-05"},  {"05-févr.-2026", dm, "2026-02-05"}, {"05 FÉVRIER 26", dm, "2026-02-05"},
        {"1 août 2026", dm, "2026-08-01"},  {"1-Aug-26", dm, "2026-08-01"},     {"05-Dec-2026", dm, "2026-12-05"},
        {"31-Apr-2026", dm, ""},            {"05-Mrz-2026", dm, ""},            {"05-Mar", dm, ""},
        // Without a year, words, nothing: the book's year cannot be guessed.
        {"05/03", dm, ""},                  {"5-3", dm, ""},                    {"today", dm, ""},
        {"March 5", dm, ""},                {"5 mars", dm, ""},                 {"demain", dm, ""},
        {"", dm, ""},                       {"   ", dm, ""},                    {"Thu, 05 Mar 2026", dm, ""},
        // Impossible days, and 29 February on leap and other years.
        {"31/04/2026", dm, ""},             {"30/02/2024", dm, ""},             {"00/01/2026", dm, ""},
        {"01/13/2026", dm, ""},             {"29/02/2024", dm, "2024-02-29"},   {"29/02/2026", dm, ""},
        {"29/02/2000", dm, "2000-02-29"},   {"29/02/2100", dm, ""},             {"29/02/24", dm, "2024-02-29"},
        {"290224", dm, "2024-02-29"},       {"290226", dm, ""},                 {"2024-02-29", dm, "2024-02-29"},
        {"29-Feb-26", dm, ""},
        // Years a book can have.
        {"01/01/0026", dm, ""},             {"01/01/1899", dm, ""},             {"01/01/2200", dm, ""},
        {"01/01/1900", dm, "1900-01-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::FromUTF8(c.text).utf8_string() + (c.order == md ? " (mm/dd)" : ""));
        // A preset date lets the test see that a refused text leaves the variable untouched.
        wxDateTime date(1, wxDateTime::Jan, 2001);
        const bool read = talReadDate(wxString::FromUTF8(c.text), c.order, date);
        // A non-empty expected day means the text must be accepted. Two-digit years become 20yy
        // (99 gives 2099), and only years 1900 to 2199 pass.
        EXPECT_EQ(read, *c.day != 0);
        // ISO yyyy-mm-dd is read the same way whatever the order. Under yearMonthDay, "050326" is
        // still read day first, while "26-03-05" is read year first.
        EXPECT_EQ(date.Format("%Y-%m-%d"), *c.day ? c.day : "2001-01-01");
    }
    EXPECT_TRUE(log().empty());
}

TEST_P(talConversionsTest, ADateOfThreeNumbersTellsWhichOrdersReadIt)
{
    const struct {
        const char* text;
        talDateReadings readings;
    } cases[] = {
        {"13/02/2024", talDateReadings::dayFirstOnly}, {"02/13/2024", talDateReadings::monthFirstOnly},
        {"02/01/2024", talDateReadings::both},         {"5.5.24", talDateReadings::both},
        {"31/31/2024", talDateReadings::none},         {"13/02/2024 x", talDateReadings::none},
        {"2024-02-01", talDateReadings::notNumbers},   {"310123", talDateReadings::dayFirstOnly},
        {"12312024", talDateReadings::monthFirstOnly}, {"03042025", talDateReadings::both},
        {"311324", talDateReadings::none},
        {"05-Mar-26", talDateReadings::notNumbers},    {"05/03", talDateReadings::notNumbers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The classification looks only at texts of three numbers, with or without separators.
        // "02/01/2024" fits both orders, "31/31/2024" fits neither, and a text that is not three
        // numbers, such as "05/03" or "2024-02-01", is notNumbers.
        EXPECT_EQ(talNumericDateReadings(c.text), c.readings);
    }
}

TEST_P(talConversionsTest, BooleansAndIntegers)
{
    const struct {
        const char* text;
        bool value;
        bool reported;
    } bools[] = {{"true", true, false}, {"TRUE", true, false}, {"False", false, false},
                 {"false", false, false}, {"1", false, true}, {"yes", false, true}, {"", false, true}};
    for (const auto& c : bools) {
        log().clear();
        // Only "true" and "false" are accepted, in any case. Anything else returns false and logs
        // E282, the empty text included.
        EXPECT_EQ(talStringToBool(c.text), c.value) << c.text;
        EXPECT_EQ(log().has(wxString(L"E282 Impossible de convertir en booléen: ") + c.text, wxLOG_Error),
                  c.reported)
            << c.text;
    }

    const struct {
        const char* text;
        long value;
        bool reported;
    } longs[] = {{"12", 12, false}, {"-7", -7, false}, {"12 ", 12, true}, {"1 000", 1, true},
                 {"abc", 0, true}, {"", 0, true}, {"99999999999999999999", LONG_MAX, true}};
    for (const auto& c : longs) {
        log().clear();
        // The whole text must be the number: "12 " and "1 000" keep their leading value but log
        // the error. An overflowing number gives LONG_MAX.
        EXPECT_EQ(talStringToLong(c.text), c.value) << c.text;
        EXPECT_EQ(log().has(wxString("E727b Impossible de convertir en long ") + c.text, wxLOG_Error), c.reported)
            << c.text;
        // Exactly one record for each refused text, none for an accepted one.
        EXPECT_EQ(log().records().size(), c.reported ? 1u : 0u) << c.text;
    }
}

TEST(talEscapeXmlTest, AmpersandFirstThenQuotesAndBrackets)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a<b & c", "a&lt;b &amp; c"},
        {"&amp;", "&amp;amp;"},
        {"\"l'x\" > y", "&quot;l&apos;x&quot; &gt; y"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        wxString text = c.in;
        // Ampersands are replaced first, so the entities made for the other characters are not
        // escaped again. Text that is already escaped is escaped once more: "&amp;" becomes
        // "&amp;amp;".
        escapeXml(text);
        EXPECT_EQ(text, c.out);
    }
}

// Attribute readers: the variable keeps the caller's default unless the attribute reads.
class talAttributeReadersTest : public talTestFixture {
protected:
    // The attributes cover a valid boolean in capitals, an invalid one, an empty value, a value
    // holding "%s", a full date stamp, a day-only date and a text that is not a date.
    void SetUp() override
    {
        talTestFixture::SetUp();
        // The node is owned by the fixture and freed with it.
        m_node = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "article");
        m_node->AddAttribute("validated", "TRUE");
        m_node->AddAttribute("deleted", "yes");
        m_node->AddAttribute("label", "");
        m_node->AddAttribute("ref", "F-12%s");
        m_node->AddAttribute("date", "2024-01-31 10:11:12:013");
        m_node->AddAttribute("day", "2023-12-01");
        m_node->AddAttribute("bad", "pas une date");
    }
    wxXmlNode* node() { return m_node.get(); }

private:
    std::unique_ptr<wxXmlNode> m_node;
};

TEST_F(talAttributeReadersTest, StringReader)
{
    const struct {
        const char* name;
        const char* context;
        const char* expected;
        const char* message;   // null: nothing logged
    } cases[] = {
        {"ref", "", "F-12%s", nullptr},
        {"label", "", "", nullptr},
        {"missing", "", "default", " E257c L'attribut missing est introuvable"},
        {"missing", "ctx", "default", "ctx E257c L'attribut missing est introuvable"},
        {"Ref", "", "default", " E257c L'attribut Ref est introuvable"},
    };
    for (const auto& c : cases) {
        log().clear();
        wxString value = "default";
        talFastGetString(node(), c.name, value, c.context);
        // Attribute names are matched with case: "Ref" is not "ref". An empty attribute is read as
        // empty rather than left at the default.
        EXPECT_EQ(value, c.expected) << c.name;
        // A missing attribute logs E257c, prefixed with the context and a space. With no context,
        // the message starts with the space.
        if (c.message)
            EXPECT_EQ(log().texts(wxLOG_Error), std::vector<wxString>{c.message});
        else
            EXPECT_TRUE(log().empty()) << c.name;
    }
}

TEST_F(talAttributeReadersTest, BoolReader)
{
    const struct {
        const char* name;
        bool initial;
        bool expected;
        const wchar_t* message;
    } cases[] = {
        {"validated", false, true, nullptr},
        {"deleted", true, true, L"E256a L'attribut deleted ayant pour valeur yes n'est pas un booléen"},
        {"deleted", false, false, L"E256a L'attribut deleted ayant pour valeur yes n'est pas un booléen"},
        {"label", true, true, L"E256a L'attribut label ayant pour valeur  n'est pas un booléen"},
        {"expanded", true, true, L" E257a L'attribut expanded est introuvable"},
    };
    for (const auto& c : cases) {
        log().clear();
        bool value = c.initial;
        talFastGetBool(node(), c.name, value, "");
        // A value that is not a boolean leaves the starting value as it was, whether true or
        // false, and logs E256a. A missing attribute also keeps it and logs E257a.
        EXPECT_EQ(value, c.expected) << c.name;
        if (c.message)
            EXPECT_EQ(log().texts(wxLOG_Error), std::vector<wxString>{c.message});
        else
            EXPECT_TRUE(log().empty()) << c.name;
    }
}

TEST_F(talAttributeReadersTest, FreeDateReader)
{
    const wxDateTime preset(1, wxDateTime::Mar, 2020);
    wxDateTime value = preset;
    talFastGetFreeDate(node(), "date", value, "");
    // The full stamp is accepted; IsSameDate compares only the day, so its time does not matter
    // here.
    EXPECT_TRUE(value.IsSameDate(wxDateTime(31, wxDateTime::Jan, 2024)));
    value = preset;
    talFastGetFreeDate(node(), "day", value, "");
    EXPECT_TRUE(value.IsSameDate(wxDateTime(1, wxDateTime::Dec, 2023)));
    EXPECT_TRUE(log().empty());

    value = preset;
    talFastGetFreeDate(node(), "bad", value, "");
    // A value that cannot be read leaves the preset untouched and logs E256c with the attribute's
    // name and value.
    EXPECT_EQ(value, preset);
    EXPECT_EQ(log().texts(wxLOG_Error),
              std::vector<wxString>{"E256c L'attribut bad ayant pour valeur pas une date n'est pas une date"});

    log().clear();
    talFastGetFreeDate(node(), "absent", value, "");
    EXPECT_EQ(value, preset);
    // A missing attribute keeps the preset and logs the same "not found" error as the string
    // reader, with an empty context prefix.
    EXPECT_EQ(log().texts(wxLOG_Error), std::vector<wxString>{" E257c L'attribut absent est introuvable"});
}
