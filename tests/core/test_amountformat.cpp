#include <gtest/gtest.h>
#include <wx/intl.h>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "talTestEnv.h"

using talPrintDoubleTest = talTestFixture;

namespace {
struct PrintCase {
    double value;
    int decimals;
    bool omitGroups;
    const wchar_t* c;
    const wchar_t* fr;   // glibc's French locale: decimal comma, U+202F groups
};

const PrintCase kPrintCases[] = {
    {0.1 + 0.2, -1, false, L"0.3", L"0,3"},
    {1500, -1, true, L"1500", L"1500"},
    {1500, -1, false, L"1500", L"1\u202F500"},
    {-0.0000001, -1, false, L"0", L"0"},
    {-0.0, -1, false, L"0", L"0"},
    {12.50, -1, false, L"12.5", L"12,5"},
    {1234567.891, 2, false, L"1234567.89", L"1\u202F234\u202F567,89"},
    {-1234.5, -1, false, L"-1234.5", L"-1\u202F234,5"},
    {-1234.5, -1, true, L"-1234.5", L"-1234,5"},
    {999.9996, 3, false, L"1000", L"1\u202F000"},
    {100, 0, false, L"100", L"100"},
    {123456789012.25, -1, false, L"123456789012.25", L"123\u202F456\u202F789\u202F012,25"},
};
}  // namespace

TEST_F(talPrintDoubleTest, FixedDecimalsTrailingZeroesDroppedLocaleMarks)
{
    for (const char* name : {"C", "fr_FR.UTF-8"}) {
        talScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << name;
        const bool french = std::string(name) != "C";
        for (const PrintCase& c : kPrintCases)
            EXPECT_EQ(talPrintDouble(c.value, c.decimals, 'g', c.omitGroups), wxString(french ? c.fr : c.c))
                << name << " " << c.value << " decimals " << c.decimals;
    }
}

TEST_F(talPrintDoubleTest, MinusOneDecimalsFollowsTheDocumentPrecision)
{
    talScopedLocale locale("C");
    talPrecisionDecimale = 2;
    EXPECT_EQ(talPrintDouble(3.14159), "3.14");
    EXPECT_EQ(talPrintDouble(3.14159, 4), "3.1416");
    talPrecisionDecimale = 0;
    EXPECT_EQ(talPrintDouble(2.75), "3");
    EXPECT_EQ(talPrintDouble(-0.4), "0");
}

// Start-up sets the locale through wxLocale; the formatter and the readers must
// then agree with the toolkit's own view of the French conventions.
TEST_F(talPrintDoubleTest, LocaleSetUpGivesTheFrenchConventions)
{
    talScopedLocale restore("C");
    {
        wxLocale locale;
        talSetupLocale(locale);
        ASSERT_TRUE(locale.IsOk());
        EXPECT_EQ(talLocaleDecimalSeparator(), ",");
        EXPECT_EQ(talLocaleThousandsSeparator(), wxString(L"\u202F"));
        EXPECT_EQ(talPrintDouble(1234.5), wxString(L"1\u202F234,5"));
    }
    EXPECT_EQ(talPrintDouble(1234.5), "1234.5");
}
