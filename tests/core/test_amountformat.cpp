#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    // Exactly the decimals asked for: trailing zeroes kept, none at 0.
    {19404.6, 2, false, L"19404.60", L"19\u202F404,60"},
    {19404.6, 0, false, L"19405", L"19\u202F405"},
    {19404.6, 3, true, L"19404.600", L"19404,600"},
    {39559.88, 2, false, L"39559.88", L"39\u202F559,88"},
    {0.1 + 0.2, 2, false, L"0.30", L"0,30"},
    {100, 0, false, L"100", L"100"},
    {0, 2, false, L"0.00", L"0,00"},
    {1500, 0, true, L"1500", L"1500"},
    {1500, 0, false, L"1500", L"1\u202F500"},
    // Negative values; a remainder that rounds away is no "-0".
    {-1234.5, 2, false, L"-1234.50", L"-1\u202F234,50"},
    {-1234.5, 3, true, L"-1234.500", L"-1234,500"},
    {-0.0000001, 2, false, L"0.00", L"0,00"},
    {-0.004, 2, false, L"0.00", L"0,00"},
    {-0.0, 0, false, L"0", L"0"},
    // Halves go away from zero, on the digits the amount was typed with
    // (2.675 and 1.005 are held just below their half as doubles).
    {2.5, 0, false, L"3", L"3"},
    {-2.5, 0, false, L"-3", L"-3"},
    {0.125, 2, false, L"0.13", L"0,13"},
    {2.675, 2, false, L"2.68", L"2,68"},
    {1.005, 2, false, L"1.01", L"1,01"},
    {-1.0005, 3, false, L"-1.001", L"-1,001"},
    {2.6749, 2, false, L"2.67", L"2,67"},
    {999.9996, 3, false, L"1000.000", L"1\u202F000,000"},
    {0.5, 0, false, L"1", L"1"},
    // Large values, grouped by three; beyond the fast range as well.
    {1234567.891, 2, false, L"1234567.89", L"1\u202F234\u202F567,89"},
    {123456789012.25, 2, false, L"123456789012.25", L"123\u202F456\u202F789\u202F012,25"},
    {123456789012.5, 0, false, L"123456789013", L"123\u202F456\u202F789\u202F013"},
    {-98765432109876.5, 0, false, L"-98765432109877", L"-98\u202F765\u202F432\u202F109\u202F877"},
    {1e20, 2, false, L"100000000000000000000.00",
     L"100\u202F000\u202F000\u202F000\u202F000\u202F000\u202F000,00"},
    // Balances of 10^15 and more: every integer digit, no exponent, the first
    // decimal rounded half away from zero, the decimals zeroes.
    {999999999999999, 0, false, L"999999999999999", L"999\u202F999\u202F999\u202F999\u202F999"},
    {-1000000080000000, 0, true, L"-1000000080000000", L"-1000000080000000"},
    {2000000079999999, 0, false, L"2000000079999999", L"2\u202F000\u202F000\u202F079\u202F999\u202F999"},
    {-2000000079999999, 2, true, L"-2000000079999999.00", L"-2000000079999999,00"},
    {1000000000000001, 2, true, L"1000000000000001.00", L"1000000000000001,00"},
    {-1000000000000000.5, 0, true, L"-1000000000000001", L"-1000000000000001"},
    {1000000000000000.25, 2, true, L"1000000000000000.00", L"1000000000000000,00"},
    {999999999999999.9, 0, true, L"1000000000000000", L"1000000000000000"},
    {9007199254740993.0, 0, true, L"9007199254740992", L"9007199254740992"},
    {0.000123456, 3, false, L"0.000", L"0,000"},
    {0.0125, 3, false, L"0.013", L"0,013"},
};
}  // namespace

TEST_F(talPrintDoubleTest, ExactlyTheDecimalsAskedRoundedHalfAwayFromZeroInTheLocalesMarks)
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

// The rule on its own terms: the value's 15 significant digits as printf gives
// them, rounded half away from zero to the decimals asked for.
std::string roundedOnFifteenDigits(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits(1, buffer[0]);
    digits += std::string(buffer + 2, buffer + 16);
    const int exponent = std::atoi(buffer + 17);
    // digits[i] has the weight 10^(exponent - i); keep those down to 10^-decimals.
    int integerCount = exponent + 1;
    if (integerCount < 1) {
        digits.insert(0, static_cast<std::size_t>(1 - integerCount), '0');
        integerCount = 1;
    }
    const std::size_t kept = static_cast<std::size_t>(integerCount + decimals);
    digits.resize(std::max(digits.size(), kept + 1), '0');
    const bool up = digits[kept] >= '5';
    digits.resize(kept);
    for (std::size_t i = kept; up; --i) {
        if (i == 0) {
            digits.insert(0, 1, '1');
            ++integerCount;
            break;
        }
        if (digits[i - 1] != '9') {
            ++digits[i - 1];
            break;
        }
        digits[i - 1] = '0';
    }
    while (integerCount > 1 && digits[0] == '0') {
        digits.erase(0, 1);
        --integerCount;
    }
    std::string text = value < 0 && digits.find_first_not_of('0') != std::string::npos ? "-" : "";
    text += digits.substr(0, static_cast<std::size_t>(integerCount));
    if (decimals > 0)
        text += "." + digits.substr(static_cast<std::size_t>(integerCount));
    return text;
}

// Amounts of every size up to a thousand billion, with as many decimals as the
// precision allows and halves on the last digit: the formatter's quick route for
// amounts that fit in a double's whole numbers gives what the rule gives.
TEST_F(talPrintDoubleTest, LargeAmountsRoundAsTheirFifteenDigitsDo)
{
    talScopedLocale locale("C");
    unsigned long long state = 2024;
    auto next = [&state](unsigned long long below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % below;
    };
    for (int i = 0; i < 20000; ++i) {
        const int decimals = static_cast<int>(next(10));
        const double whole = static_cast<double>(next(1000000000000ULL) >> next(40));
        const double cents = static_cast<double>(next(100000));
        double value = whole + cents / 100000.0;
        if (next(4) == 0)
            value = whole + (static_cast<double>(next(20)) + 0.5) / 20.0;   // halves and near-halves
        if (next(2) == 0)
            value = -value;
        EXPECT_EQ(talPrintDouble(value, decimals, 'g', true).utf8_string(), roundedOnFifteenDigits(value, decimals))
            << std::to_string(value) << " with " << decimals << " decimals";
    }
}

TEST_F(talPrintDoubleTest, MinusOneDecimalsFollowsTheDocumentPrecision)
{
    talScopedLocale locale("C");
    talPrecisionDecimale = 2;
    EXPECT_EQ(talPrintDouble(3.14159), "3.14");
    EXPECT_EQ(talPrintDouble(3.1), "3.10");
    EXPECT_EQ(talPrintDouble(3.14159, 4), "3.1416");
    talPrecisionDecimale = 0;
    EXPECT_EQ(talPrintDouble(2.75), "3");
    EXPECT_EQ(talPrintDouble(-0.4), "0");
    // A precision read from a damaged document is kept within what a double holds.
    talPrecisionDecimale = 100000000;
    EXPECT_EQ(talPrintDouble(1.5), "1.500000000000000");
    talPrecisionDecimale = -3;
    EXPECT_EQ(talPrintDouble(1.5), "2");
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
        EXPECT_EQ(talPrintDouble(1234.5, 2), wxString(L"1\u202F234,50"));
    }
    EXPECT_EQ(talPrintDouble(1234.5, 2), "1234.50");
}
