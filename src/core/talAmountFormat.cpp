#include "core/talAmountFormat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <string>
#include <vector>

#include "core/talGlobals.h"

// wxNumberFormatter (wx 3.2) takes its separators from wxUILocale, which only a
// wxLocale changes, while it prints digits through printf under the C library's
// locale: after a bare setlocale() it mixes the two. The C library's LC_NUMERIC is
// read here instead, and digits are produced locale-free by std::to_chars.

namespace {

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

// Groups the integer digits as the locale's "grouping" string says: each byte is a
// group size from the right, 0 repeats the last size, CHAR_MAX ends grouping.
wxString groupDigits(const std::string& digits, const char* grouping, const wxString& separator)
{
    if (separator.empty() || grouping == nullptr || *grouping == '\0' || *grouping == CHAR_MAX
        || *grouping <= 0)
        return wxString::FromAscii(digits.c_str());
    std::vector<std::string> groups;
    size_t end = digits.size();
    const char* g = grouping;
    int size = *g;
    while (end > 0) {
        if (size == CHAR_MAX || size <= 0) {
            groups.push_back(digits.substr(0, end));
            break;
        }
        const size_t len = std::min<size_t>(static_cast<size_t>(size), end);
        groups.push_back(digits.substr(end - len, len));
        end -= len;
        if (g[1] != '\0') {
            ++g;
            size = *g;
        }
    }
    wxString out;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if (!out.empty())
            out += separator;
        out += wxString::FromAscii(it->c_str());
    }
    return out;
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
    const char* grouping = conv->grouping;
    if (grouping == nullptr || *grouping == '\0' || *grouping == CHAR_MAX || *grouping <= 0)
        return wxString();
    return fromLocaleBytes(conv->thousands_sep);
}

wxString talPrintDouble(double value, int decimals, char /*format*/, bool omitGroupSeparator)
{
    if (decimals == -1)
        decimals = talPrecisionDecimale;
    if (decimals < 0)
        decimals = 0;

    // Fixed notation of the largest double takes 309 integer digits.
    std::vector<char> buffer(330 + static_cast<size_t>(decimals));
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    std::string text(buffer.data(), result.ptr);

    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.erase(0, 1);
    }
    if (text.find_first_not_of("0123456789.") != std::string::npos)   // inf, nan
        return wxString::FromAscii((negative ? "-" + text : text).c_str());

    std::string integer = text;
    std::string fraction;
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        integer = text.substr(0, point);
        fraction = text.substr(point + 1);
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    }
    // A remainder that rounds away must not print as "-0".
    if (negative && fraction.empty() && integer.find_first_not_of('0') == std::string::npos)
        negative = false;

    const lconv* conv = std::localeconv();
    wxString out = negative ? "-" : "";
    out += omitGroupSeparator ? wxString::FromAscii(integer.c_str())
                              : groupDigits(integer, conv->grouping, talLocaleThousandsSeparator());
    if (!fraction.empty())
        out += talLocaleDecimalSeparator() + wxString::FromAscii(fraction.c_str());
    return out;
}
