#include "core/talAmountFormat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "core/talGlobals.h"

// wxNumberFormatter (wx 3.2) takes its separators from wxUILocale, which only a
// wxLocale changes, while it prints digits through printf under the C library's
// locale: after a bare setlocale() it mixes the two. The C library's LC_NUMERIC is
// read here instead, and digits are produced locale-free by std::to_chars.

namespace {

// Beyond 15 significant digits a double holds no more decimals of an amount.
constexpr int kMaxDecimals = 15;
constexpr int kSignificant = 15;
constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// localeconv() texts are in the codeset of LC_NUMERIC: UTF-8 for the locales we run under.
wxString fromLocaleBytes(const char* bytes)
{
    if (bytes == nullptr || *bytes == '\0')
        return wxString();
    wxString text = wxString::FromUTF8(bytes);
    if (text.empty())
        text = wxString(bytes, wxConvLibc);
    return text;
}

bool groups(const char* grouping)
{
    return grouping != nullptr && *grouping != '\0' && *grouping != CHAR_MAX && *grouping > 0;
}

int effectiveDecimals(int decimals)
{
    if (decimals == -1)
        decimals = talPrecisionDecimale;
    return std::clamp(decimals, 0, kMaxDecimals);
}

}  // namespace

wxString talLocaleDecimalSeparator()
{
    const wxString mark = fromLocaleBytes(std::localeconv()->decimal_point);
    return mark.empty() ? wxString(".") : mark;
}

wxString talLocaleThousandsSeparator()
{
    const lconv* conv = std::localeconv();
    if (!groups(conv->grouping))
        return wxString();
    return fromLocaleBytes(conv->thousands_sep);
}

talAmountFormatter::talAmountFormatter(int decimals, bool omitGroupSeparator)
    : m_decimals(effectiveDecimals(decimals)), m_mark(talLocaleDecimalSeparator().utf8_string())
{
    if (omitGroupSeparator)
        return;
    m_separator = talLocaleThousandsSeparator().utf8_string();
    if (!m_separator.empty())
        m_grouping = std::localeconv()->grouping;
}

wxString talAmountFormatter::operator()(double value) const
{
    std::string bytes;
    appendUtf8(value, bytes);
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

void talAmountFormatter::appendUtf8(double value, std::string& out) const
{
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    if (!formatScaled(value, out))
        formatDecimal(value, out);
}

// Amounts below 10^15 units of the last decimal: the value scaled to whole units
// and rounded, unless it lies too near a half for the scaled double to tell
// (formatDecimal decides those, on the decimal digits). Below 10^9 units the
// scaled double and the 15 significant digits agree to far better than 10^-4 of a
// unit; up to 10^15, to within 0.07 of a unit on the scaled double and 0.5 on the
// digits only where those digits are whole units, so a fraction a quarter away
// from the half rounds the same either way.
bool talAmountFormatter::formatScaled(double value, std::string& out) const
{
    if (m_decimals > 9)
        return false;
    const double scaled = std::fabs(value) * kScales[m_decimals];
    if (!(scaled < 1e15))
        return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < (scaled < 1e9 ? 1e-4 : 0.25))
        return false;
    const auto units = static_cast<unsigned long long>(whole) + (fraction > 0.5 ? 1 : 0);
    char digits[32];
    const int width = m_decimals + 1;   // at least one integer digit
    char* end = std::to_chars(digits, digits + sizeof digits, units).ptr;
    int count = static_cast<int>(end - digits);
    if (count < width) {
        std::memmove(digits + (width - count), digits, static_cast<std::size_t>(count));
        std::memset(digits, '0', static_cast<std::size_t>(width - count));
        count = width;
    }
    append(out, value < 0 && units != 0, digits, count - m_decimals);
    return true;
}

// The value's 15 significant digits, rounded half away from zero to the decimals.
// A value of 10^15 or more keeps every integer digit the double holds (a sum of
// amounts may reach there exactly), rounded half away from zero on its first
// decimal; its decimals are zeroes.
void talAmountFormatter::formatDecimal(double value, std::string& out) const
{
    std::string digits;
    int exponent = 0;
    auto scientific = [&](int precision) {
        char buffer[400];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                          std::chars_format::scientific, precision);
        const char* e = std::find(static_cast<const char*>(buffer), static_cast<const char*>(result.ptr), 'e');
        digits.assign(1, buffer[0]);
        if (e - buffer > 2)
            digits.append(static_cast<const char*>(buffer) + 2, e);
        const char* exponentText = e + 1 < result.ptr && e[1] == '+' ? e + 2 : e + 1;
        std::from_chars(exponentText, result.ptr, exponent);
    };
    scientific(kSignificant - 1);
    const bool beyondFifteen = exponent >= kSignificant;
    if (beyondFifteen)
        scientific(exponent + 1);   // the integer digits and the first decimal

    int integerCount = exponent + 1;
    if (integerCount <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - integerCount), '0');
        integerCount = 1;
    } else if (static_cast<int>(digits.size()) < integerCount) {
        digits.append(static_cast<std::size_t>(integerCount) - digits.size(), '0');
    }
    const std::size_t kept = static_cast<std::size_t>(integerCount + (beyondFifteen ? 0 : m_decimals));
    if (digits.size() < kept + 1)
        digits.append(kept + 1 - digits.size(), '0');
    const bool up = digits[kept] >= '5';
    digits.resize(kept);
    if (up) {
        std::size_t i = kept;
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i > 0) {
            ++digits[i - 1];
        } else {
            digits.insert(0, 1, '1');
            ++integerCount;
        }
    }
    digits.resize(static_cast<std::size_t>(integerCount + m_decimals), '0');
    std::size_t first = 0;
    while (static_cast<int>(first) + 1 < integerCount && digits[first] == '0')
        ++first;
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    append(out, value < 0 && !zero, digits.data() + first, integerCount - static_cast<int>(first));
}

// digits holds integerCount integer digits, then m_decimals decimals. The
// integer digits are grouped from the right as the locale's "grouping" says:
// each byte a group size, the last one repeated, CHAR_MAX or 0 ending it.
void talAmountFormatter::append(std::string& out, bool negative, const char* digits, int integerCount) const
{
    if (negative)
        out += '-';
    std::size_t cuts[400];   // positions from the left, in decreasing order
    std::size_t cutCount = 0;
    if (!m_grouping.empty()) {
        std::size_t left = static_cast<std::size_t>(integerCount);
        std::size_t g = 0;
        int size = m_grouping[0];
        while (left > 0 && size != CHAR_MAX && size > 0 && cutCount < std::size(cuts)) {
            const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(size), left);
            left -= length;
            if (left > 0)
                cuts[cutCount++] = left;
            if (g + 1 < m_grouping.size())
                size = m_grouping[++g];
        }
    }
    // Sized once, then written in place.
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(integerCount) + cutCount * m_separator.size()
               + (m_decimals > 0 ? m_mark.size() + static_cast<std::size_t>(m_decimals) : 0));
    char* p = &out[start];
    auto put = [&p](const char* bytes, std::size_t n) {
        std::memcpy(p, bytes, n);
        p += n;
    };
    int from = 0;
    while (cutCount > 0) {
        const int cut = static_cast<int>(cuts[--cutCount]);
        put(digits + from, static_cast<std::size_t>(cut - from));
        put(m_separator.data(), m_separator.size());
        from = cut;
    }
    put(digits + from, static_cast<std::size_t>(integerCount - from));
    if (m_decimals > 0) {
        put(m_mark.data(), m_mark.size());
        put(digits + integerCount, static_cast<std::size_t>(m_decimals));
    }
}

wxString talPrintDouble(double value, int decimals, char /*format*/, bool omitGroupSeparator)
{
    return talAmountFormatter(decimals, omitGroupSeparator)(value);
}
