#include "document/talModelRules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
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

namespace {

using Units = __int128;

// 10^n for n from 0 to 38, the powers an __int128 holds.
Units powerOfTen(int n)
{
    static const auto powers = [] {
        std::array<Units, 39> table{};
        table[0] = 1;
        for (std::size_t i = 1; i < table.size(); ++i)
            table[i] = table[i - 1] * 10;
        return table;
    }();
    return powers[static_cast<std::size_t>(n)];
}

// units * 10^n, false when it does not fit.
bool scaleUp(Units& units, int n)
{
    if (units == 0)
        return true;
    if (n > 38)
        return false;
    // The amounts of a book: within 64 bits, where a product costs nothing.
    constexpr long long kSmall = 1000000000LL;   // times 10^9 still fits in 64 bits
    if (n <= 9 && units < kSmall && units > -kSmall) {
        units = static_cast<long long>(units) * static_cast<long long>(powerOfTen(n));
        return true;
    }
    Units result = 0;
    if (__builtin_mul_overflow(units, powerOfTen(n), &result))
        return false;
    units = result;
    return true;
}

// The decimal a finite amount was written as: a = units / 10^scale. Amounts of
// at most 15 significant digits below 10^15 (all a book holds) are found by
// scaling: the first scale at which the rounded whole number divides back to the
// same double is the text's own number (two decimals of at most 15 digits never
// read as the same double). Others take the shortest digits that read back.
bool decimalOf(double a, Units& units, int& scale)
{
    const bool negative = a < 0;
    const double magnitude = negative ? -a : a;
    bool found = false;
    if (magnitude < 1e15) {
        for (int k = 0; k <= 15; ++k) {
            const double scaled = magnitude * kPowersOfTen[k];
            if (scaled >= 1e15)
                break;
            const double whole = std::nearbyint(scaled);
            if (whole / kPowersOfTen[k] == magnitude) {
                units = static_cast<Units>(static_cast<long long>(whole));
                scale = k;
                found = true;
                break;
            }
        }
    }
    if (!found) {
        char buffer[40];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
        if (result.ec != std::errc())
            return false;
        const char* e = std::find(static_cast<const char*>(buffer), static_cast<const char*>(result.ptr), 'e');
        long long digits = 0;
        int count = 0;
        for (const char* p = buffer; p < e; ++p) {
            if (*p >= '0' && *p <= '9') {
                digits = digits * 10 + (*p - '0');
                ++count;
            }
        }
        int exponent = 0;
        const char* exponentText = e + 1 < result.ptr && e[1] == '+' ? e + 2 : e + 1;
        std::from_chars(exponentText, result.ptr, exponent);
        const int power = exponent - (count - 1);
        if (power > 20 || power < -40)
            return false;
        units = digits;
        scale = 0;
        if (power >= 0) {
            if (!scaleUp(units, power))
                return false;
        } else {
            scale = -power;
        }
    }
    if (negative)
        units = -units;
    return true;
}

wxString unitsText(Units units, int scale, bool withSign)
{
    const bool negative = units < 0;
    if (negative)
        units = -units;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(units % 10)));
        units /= 10;
    } while (units != 0);
    if (scale > 0) {
        if (static_cast<int>(digits.size()) <= scale)
            digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(scale), 1, '.');
        while (digits.back() == '0')
            digits.pop_back();
        if (digits.back() == '.')
            digits.pop_back();
    }
    if (negative && withSign && digits != "0")
        digits.insert(digits.begin(), '-');
    return wxString::FromAscii(digits.c_str());
}

}  // namespace

void talExactSum::add(double amount)
{
    if (!m_exact) {
        m_double += amount;
        return;
    }
    // The usual amount of a book without decimals, at no cost.
    if (m_scale == 0 && amount == std::trunc(amount) && std::fabs(amount) < 1e15) {
        m_units += static_cast<long long>(amount);
        return;
    }
    Units units = 0;
    int scale = 0;
    if (!std::isfinite(amount) || !decimalOf(amount, units, scale)) {
        leaveDecimals(amount);
        return;
    }
    addUnits(units, scale, amount);
}

void talExactSum::leaveDecimals(double amount)
{
    m_double = value() + amount;
    m_exact = false;
}

void talExactSum::addUnits(Units units, int scale, double amount)
{
    Units sum = 0;
    if (scale > m_scale) {
        Units scaled = m_units;
        if (!scaleUp(scaled, scale - m_scale) || __builtin_add_overflow(scaled, units, &sum)) {
            leaveDecimals(amount);
            return;
        }
        m_scale = scale;
    } else if ((scale < m_scale && !scaleUp(units, m_scale - scale)) || __builtin_add_overflow(m_units, units, &sum)) {
        leaveDecimals(amount);
        return;
    }
    m_units = sum;
}

void talExactSum::combine(const talExactSum& other, bool negate)
{
    const double amount = negate ? -other.value() : other.value();
    if (!m_exact) {
        m_double += amount;
        return;
    }
    // Negating the least 128-bit number would overflow: such a sum leaves the decimals.
    constexpr Units kLeast = -static_cast<Units>(~static_cast<unsigned __int128>(0) >> 1) - 1;
    if (!other.m_exact || (negate && other.m_units == kLeast)) {
        leaveDecimals(amount);
        return;
    }
    addUnits(negate ? -other.m_units : other.m_units, other.m_scale, amount);
}

void talExactSum::add(std::string_view text, double amount, bool negate)
{
    // -?digits[.digits], at most 18 digits: the number the text writes, exactly.
    const char* p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    bool negative = n > 0 && p[0] == '-';
    if (negative)
        ++i;
    long long units = 0;
    int digits = 0;
    int scale = 0;
    bool point = false;
    bool plain = m_exact && i < n;
    for (; plain && i < n; ++i) {
        const char ch = p[i];
        if (ch >= '0' && ch <= '9') {
            plain = ++digits <= 18;
            if (!plain)
                break;
            units = units * 10 + (ch - '0');
            scale += point ? 1 : 0;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            plain = false;
        }
    }
    if (!plain || digits == 0) {
        add(negate ? -amount : amount);
        return;
    }
    if (negate)
        negative = !negative;
    addUnits(negative ? -static_cast<Units>(units) : static_cast<Units>(units), scale, negate ? -amount : amount);
}

bool talExactSum::isZero() const
{
    return m_exact ? m_units == 0 : m_double == 0.0;
}

int talExactSum::sign() const
{
    if (m_exact)
        return m_units < 0 ? -1 : (m_units > 0 ? 1 : 0);
    return m_double < 0 ? -1 : (m_double > 0 ? 1 : 0);
}

wxString talExactSum::text() const
{
    return m_exact ? unitsText(m_units, m_scale, true) : talDoubleToString(m_double);
}

double talExactSum::value() const
{
    if (!m_exact)
        return m_double;
    // Both exact doubles: their one correctly rounded quotient is the nearest double.
    constexpr Units kExactWhole = Units(1) << 53;
    if (m_scale <= 15 && m_units < kExactWhole && m_units > -kExactWhole)
        return static_cast<double>(static_cast<long long>(m_units)) / kPowersOfTen[m_scale];
    const std::string digits = unitsText(m_units, m_scale, true).utf8_string();
    double nearest = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), nearest);
    return nearest;
}

wxString talExactSum::magnitudeText() const
{
    return m_exact ? unitsText(m_units, m_scale, false) : talDoubleToString(std::fabs(m_double));
}

namespace {

double tenToThe(int decimals)
{
    return kPowersOfTen[std::clamp(decimals, 0, talMostDecimals)];
}

}  // namespace

int talHeldDecimals()
{
    return talPostedDecimals < 0 ? talMostDecimals : talPostedDecimals;
}

void talStartHeldDecimals()
{
    talPostedDecimals = 0;
}

void talMeetHeldDecimals(int decimals)
{
    talPostedDecimals = std::max(talPostedDecimals, std::min(decimals, talMostDecimals));
}

void talForgetHeldDecimals()
{
    talPostedDecimals = -1;
}

int talUnitDecimals()
{
    return std::min(std::clamp(talPrecisionDecimale, 0, talMostDecimals), talHeldDecimals());
}

bool talIsNilAtPrecision(double amount)
{
    if (std::isnan(amount))
        return false;
    const int decimals = talUnitDecimals();
    // Asked once or twice per figure, for one precision: the bound is kept.
    static int boundDecimals = -1;
    static double bound = 0.0;
    if (decimals != boundDecimals) {
        bound = 0.5 / tenToThe(decimals);
        boundDecimals = decimals;
    }
    return std::fabs(amount) < bound;
}

namespace {

double roundedAt(double amount, int decimals)
{
    const double scale = tenToThe(decimals);
    const double scaled = amount * scale;
    // Beyond 2^53 a double has no fraction left to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0)
        return amount;
    return std::round(scaled) / scale;
}

}  // namespace

double talRoundAtPrecision(double amount)
{
    return roundedAt(amount, talUnitDecimals());
}

double talBookSum(double sum)
{
    return roundedAt(sum, talHeldDecimals());
}

// ---------------------------------------------------------------- typed amounts

namespace {

// The largest amount stored and printed exactly: 15 digits of whole units.
constexpr int kLargestWholeDigits = 15;
constexpr int kSignificantDigits = 15;

wxString quotedAmount(const wxString& typed)
{
    return wxString::FromUTF8("montant « ") + typed + wxString::FromUTF8(" »");
}

wxString decimalsText(int decimals)
{
    return wxString::Format(decimals > 1 ? wxString::FromUTF8("%d décimales") : wxString::FromUTF8("%d décimale"),
                            decimals);
}

// What "%.15g" prints for the number 0.D x 10^whole, D its significant digits
// (at most 15, no leading or trailing zero), when it is not written with an
// exponent (-3 <= whole <= 15).
std::string fifteenDigitsText(bool negative, const std::string& digits, long long whole)
{
    std::string text = negative ? "-" : "";
    const auto count = static_cast<long long>(digits.size());
    if (whole <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-whole), '0');
        text += digits;
    } else if (whole >= count) {
        text += digits;
        text.append(static_cast<std::size_t>(whole - count), '0');
    } else {
        text.append(digits, 0, static_cast<std::size_t>(whole));
        text += '.';
        text.append(digits, static_cast<std::size_t>(whole), std::string::npos);
    }
    return text;
}

}  // namespace

wxString talEnteredAmount::message() const
{
    if (refusal.empty())
        return refusal;
    return refusal.Left(1).Upper() + refusal.Mid(1) + ".";
}

talEnteredAmount talReadEnteredAmount(const wxString& typed, int decimals)
{
    if (decimals < 0)
        decimals = talPrecisionDecimale < 0 ? 0 : talPrecisionDecimale;
    talEnteredAmount read;
    const std::string c = talCurrentToCLocale(typed).utf8_string();
    if (c.empty())
        return read;

    auto refuse = [&](talEnteredAmount::Refusal why, const wxString& text) {
        read.kind = talEnteredAmount::Kind::refused;
        read.why = why;
        read.refusal = quotedAmount(typed) + text;
        return read;
    };
    using Refusal = talEnteredAmount::Refusal;
    const wchar_t* const unreadable = L" illisible";

    // [+-] digits [. digits] [(e|E) [+-] digits], a digit before or after the point.
    std::size_t i = 0;
    const std::size_t n = c.size();
    bool negative = false;
    if (c[i] == '-' || c[i] == '+')
        negative = c[i++] == '-';
    std::string digits;
    long long pointAt = -1;
    for (; i < n; ++i) {
        if (c[i] >= '0' && c[i] <= '9')
            digits += c[i];
        else if (c[i] == '.' && pointAt < 0)
            pointAt = static_cast<long long>(digits.size());
        else
            break;
    }
    if (digits.empty())
        return refuse(Refusal::unreadable, unreadable);
    long long exponent = 0;
    if (i < n && (c[i] == 'e' || c[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (c[i] == '-' || c[i] == '+'))
            negativeExponent = c[i++] == '-';
        std::size_t exponentDigits = 0;
        for (; i < n && c[i] >= '0' && c[i] <= '9'; ++i, ++exponentDigits)
            exponent = std::min(exponent * 10 + (c[i] - '0'), 100000LL);
        if (exponentDigits == 0)
            return refuse(Refusal::unreadable, unreadable);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return refuse(Refusal::unreadable, unreadable);

    // "1.000" or "12,500": thousands for some, decimals for others. A book of
    // three decimals or more writes its amounts so; in any other it is refused.
    const bool hasExponent = c.find_first_of("eE") != std::string::npos;
    if (!hasExponent && decimals < 3 && pointAt >= 1 && pointAt <= 3 && digits.size() == static_cast<std::size_t>(pointAt) + 3
        && digits[0] != '0') {
        const std::string whole = digits.substr(0, static_cast<std::size_t>(pointAt));
        std::string fraction = digits.substr(static_cast<std::size_t>(pointAt));
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
        const std::string asDecimals = fraction.empty() ? whole : whole + "," + fraction;
        return refuse(Refusal::ambiguous,
                      wxString::FromUTF8(" ambigu (") + wxString::FromUTF8(whole + "\u202F" + digits.substr(whole.size()))
                          + wxString::FromUTF8(" ou ") + wxString::FromUTF8(asDecimals)
                          + wxString::FromUTF8(" ?) : écrivez-le sans séparateur de milliers"));
    }

    // The number is 0.D x 10^whole once the digits D lose their leading and
    // trailing zeros: whole is the count of digits before the point.
    long long whole = (pointAt < 0 ? static_cast<long long>(digits.size()) : pointAt) + exponent;
    std::size_t first = 0;
    while (first < digits.size() && digits[first] == '0') {
        ++first;
        --whole;
    }
    std::size_t last = digits.size();
    while (last > first && digits[last - 1] == '0')
        --last;
    const long long significant = static_cast<long long>(last - first);
    if (significant > 0) {
        if (whole > kLargestWholeDigits)
            return refuse(Refusal::outOfBounds, wxString::FromUTF8(" trop grand (au plus 999 999 999 999 999)"));
        if (significant > kSignificantDigits)
            return refuse(Refusal::outOfBounds, wxString::FromUTF8(" de plus de 15 chiffres significatifs"));
        if (significant - whole > decimals)
            return refuse(Refusal::finerThanDocument, wxString::FromUTF8(" : le document tient ses montants à ") + decimalsText(decimals));
    }

    read.kind = talEnteredAmount::Kind::number;
    if (significant > 0) {
        // The digits as a C-notation text; at most 15 of them read back exactly.
        const std::string kept = digits.substr(first, last - first);
        std::string text = "0." + kept + "e" + std::to_string(whole);
        std::from_chars(text.data(), text.data() + text.size(), read.value);
        if (negative)
            read.value = -read.value;
        // Printed with 15 significant digits the value gives these digits back:
        // written here as printf would, but for the exponent form of the tiny ones.
        if (whole >= -3 && talDoubleFormat == wxS("%.15g")) {
            const std::string fixed = fifteenDigitsText(negative, kept, whole);
            read.text = wxString::FromAscii(fixed.data(), fixed.size());
            return read;
        }
    }
    read.text = talDoubleToString(read.value);
    return read;
}
