#include "document/talModelRules.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/talConversions.h"
#include "core/talGlobals.h"

namespace {

// True for -?digits[.digits][(e|E)[+-]digits] with at least one digit before the
// exponent: the texts the general reader reads the same way under every locale.
template <typename Char>
bool isPlainCNumber(const Char* p, std::size_t n)
{
    std::size_t i = 0;
    if (i < n && p[i] == '-')
        ++i;
    std::size_t digits = 0;
    while (i < n && p[i] >= '0' && p[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < n && p[i] == '.') {
        ++i;
        while (i < n && p[i] >= '0' && p[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        ++i;
        if (i < n && (p[i] == '+' || p[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < n && p[i] >= '0' && p[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == n;
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// -?digits[.digits] of at most 15 digits: the digits as a whole number and the
// power of ten are both exact doubles, so their one correctly rounded quotient is
// the nearest double to the text, as from_chars reads it.
bool shortDecimal(const char* p, std::size_t n, double& value)
{
    std::size_t i = 0;
    const bool negative = n > 0 && p[0] == '-';
    if (negative)
        ++i;
    std::uint64_t whole = 0;
    std::size_t digits = 0;
    std::size_t decimals = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9') {
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 15)
        return false;
    const double magnitude = static_cast<double>(whole) / kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

bool fastParse(const char* p, std::size_t n, double& value)
{
    if (n == 0 || n > 64)
        return false;
    if (shortDecimal(p, n, value))
        return true;
    if (!isPlainCNumber(p, n))
        return false;
    const auto result = std::from_chars(p, p + n, value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == p + n;
}

}  // namespace

bool talReadPlainAmount(const char* text, std::size_t length, double& value)
{
    if (length == 0) {
        value = 0.0;
        return true;
    }
    return fastParse(text, length, value);
}

bool talReadPlainAmount(const wxString& text, double& value)
{
    const std::size_t n = text.length();
    if (n == 0) {
        value = 0.0;
        return true;
    }
    if (n > 64)
        return false;
    char buffer[64];
    const wxStringCharType* wide = text.wx_str();
    for (std::size_t i = 0; i < n; ++i) {
        if (static_cast<unsigned long>(wide[i]) > 0x7F)
            return false;
        buffer[i] = static_cast<char>(wide[i]);
    }
    return fastParse(buffer, n, value);
}

double talReadAmount(const wxString& text)
{
    double value = 0.0;
    if (talReadPlainAmount(text, value))
        return value;
    return talDoubleFromCLocale(text);
}

double talReadAmount(const char* text, std::size_t length)
{
    if (length == 0)
        return 0.0;
    double value = 0.0;
    if (fastParse(text, length, value))
        return value;
    return talDoubleFromCLocale(wxString::FromUTF8(text, length));
}

bool talIsBalancedSum(double sum)
{
    if (std::isnan(sum))
        return false;
    const int decimals = talPrecisionDecimale < 0 ? 0 : talPrecisionDecimale;
    // Asked once or twice per entry, for one precision: the bound is kept.
    static int boundDecimals = -1;
    static double bound = 0.0;
    if (decimals != boundDecimals) {
        bound = 0.5 * std::pow(10.0, -decimals);
        boundDecimals = decimals;
    }
    return std::fabs(sum) < bound;
}
