#include "core/talConversions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"

namespace {

// Every blank a typed or pasted amount may hold: space, no-break space, and the
// narrow no-break space glibc's French locale groups thousands with, then the
// punctuation, thin and hair spaces.
const wchar_t kBlanks[] = {L'\u0020', L'\u00A0', L'\u202F', L'\u2008', L'\u2009', L'\u200A'};

// Blanks out, and the locale's thousands separator out, unless that separator is
// "." or ",": those are the decimal marks of the two notations every reader accepts,
// and dropping one would turn a stored "1234.5" into 12345.
// (Read for every amount of an import: one pass, literals compared as wide texts.)
wxString stripBlanksAndGrouping(const wxString& text)
{
    const wxString grouping = talLocaleThousandsSeparator();
    const bool dropGrouping = !grouping.empty() && grouping != wxS(".") && grouping != wxS(",");
    wxString copy;
    copy.reserve(text.length());
    for (const wxUniChar ch : text) {
        if (std::find(std::begin(kBlanks), std::end(kBlanks), static_cast<wchar_t>(ch.GetValue())) == std::end(kBlanks))
            copy += ch;
    }
    if (dropGrouping)
        copy.Replace(grouping, wxString());
    return copy;
}

enum class Parse { Whole, Leading, Nothing };

// The amount parse: C and French notation alike, whatever the locale.
Parse parseAmount(const wxString& text, double& value)
{
    wxString copy = stripBlanksAndGrouping(text);
    const wxString decimal = talLocaleDecimalSeparator();
    if (decimal != wxS(".") && decimal != wxS(","))
        copy.Replace(decimal, wxS("."), false);
    copy.Replace(wxS(","), wxS("."), false);

    const std::string bytes = copy.utf8_string();
    const char* first = bytes.c_str();
    const char* last = first + bytes.size();
    // Digits, an optional minus sign, fraction and exponent: no "inf" nor "nan".
    const char* digit = (first != last && *first == '-') ? first + 1 : first;
    if (digit == last || !(std::isdigit(static_cast<unsigned char>(*digit)) || *digit == '.'))
        return Parse::Nothing;
    double parsed = 0;
    const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    if (result.ec != std::errc())
        return Parse::Nothing;
    value = parsed;
    return result.ptr == last ? Parse::Whole : Parse::Leading;
}

// printf under the C locale, so a document's numbers never take the machine's decimal mark.
wxString formatC(const wxString& format, double value)
{
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(cLocale);
    char buffer[64];
    const std::string fmt = format.utf8_string();
    const int n = std::snprintf(buffer, sizeof buffer, fmt.c_str(), value);
    std::string out;
    if (n >= 0 && static_cast<size_t>(n) < sizeof buffer) {
        out.assign(buffer, static_cast<size_t>(n));
    } else if (n >= 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::snprintf(&out[0], out.size(), fmt.c_str(), value);
        out.resize(static_cast<size_t>(n));
    }
    uselocale(previous);
    return wxString::FromUTF8(out.c_str());
}

}  // namespace

wxString talDoubleToString(double value)
{
    // From 10^15 to the bound of exact sums (10^20), the shortest plain digits
    // that read back as the value: "%.15g" would write 1.00000008e+15 for
    // 1000000080000001, an exponent and a lost digit.
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e15 && magnitude < 1e20) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        return wxString::FromAscii(buffer, static_cast<size_t>(result.ptr - buffer));
    }
    return formatC(talDoubleFormat, value);
}

double talDoubleFromCurrentLocale(const wxString& text)
{
    double value = 0;
    if (parseAmount(text, value) != Parse::Whole && !text.empty())
        wxLogError("%s", "E27I Cannot convert this amount: " + text);
    return value;
}

double talDoubleFromCLocale(const wxString& text)
{
    return talDoubleFromCurrentLocale(text);
}

bool talIsCurrentLocalDouble(const wxString& text, double& value)
{
    if (text.empty())
        return true;
    return parseAmount(text, value) == Parse::Whole;
}

wxString talCurrentToCLocale(const wxString& text)
{
    wxString copy = stripBlanksAndGrouping(text);
    copy.Replace(wxS(","), wxS("."));
    return copy;
}

wxString talCToCurrentLocale(const wxString& text)
{
    const wxString c = talCurrentToCLocale(text);
    double value = 0;
    const bool ok = talIsCurrentLocalDouble(c, value);
    if (!c.empty() && !ok)
        // An informational notice: message level (wxLogInfo would be verbose-only).
        wxLogMessage("%s", c + " " + talXTranslate("is not a valid amount."));
    return talPrintDouble(value, -1, 'g', false);
}

void talRemoveWhite(wxString& /*text*/)
{
    // Integers are read as written: blanks are not removed.
}

long talStringToLong(const wxString& text)
{
    wxString copy = text;
    talRemoveWhite(copy);
    const std::string bytes = copy.utf8_string();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(bytes.c_str(), &end, 10);
    const bool whole = !bytes.empty() && end == bytes.c_str() + bytes.size();
    if (!whole || errno == ERANGE)
        wxLogError("%s", "E727b Impossible de convertir en long " + copy);
    return value;
}

bool talStringToBool(const wxString& text)
{
    const wxString lower = text.Lower();
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    wxLogError("%s", wxString(L"E282 Impossible de convertir en booléen: ") + text);
    return false;
}

wxString talDateToString(const wxDateTime& date)
{
    // The toolkit asserts on formatting an invalid date; a line without due date has one.
    if (!date.IsValid())
        return wxString();
    return date.Format(talDateFormat);
}

wxDateTime talStringToDate(const wxString& text)
{
    wxDateTime date;
    wxString::const_iterator end;
    if (!date.ParseFormat(text, talDateFormat, &end)) {
        wxLogError("%s", "E272 Impossible de convertir une date: \"" + text + "\" avec le format "
                             + talDateFormat);
        return wxDateTime();
    }
    return date;
}

wxString talShownDate(const wxDateTime& date)
{
    return date.IsValid() ? date.Format("%d/%m/%Y") : wxString();
}

long talFullYear(long year, std::size_t digits)
{
    return digits == 2 ? 2000 + year : year;
}

namespace {

bool isDigit(const wxString& text, std::size_t at)
{
    return at < text.length() && text[at] >= '0' && text[at] <= '9';
}

// The digits at "at", at most max of them (a longer run is refused); their count.
std::size_t readNumber(const wxString& text, std::size_t& at, std::size_t max, long& value)
{
    std::size_t count = 0;
    value = 0;
    while (isDigit(text, at)) {
        if (++count > max)
            return 0;
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    return count;
}

bool isBlank(const wxString& text, std::size_t at)
{
    return at < text.length() && (text[at] == ' ' || text[at] == '\t');
}

bool isMark(const wxString& text, std::size_t at)
{
    return at < text.length() && (text[at] == '/' || text[at] == '-' || text[at] == '.' || isBlank(text, at));
}

// ":" and two digits of at most limit at "at", which moves past them.
bool colonAndTwoDigits(const wxString& text, std::size_t& at, long limit)
{
    if (at >= text.length() || text[at] != ':')
        return false;
    const std::size_t from = ++at;
    long value = 0;
    return readNumber(text, at, 2, value) == 2 && at - from == 2 && value <= limit;
}

// Nothing but a time from "at" to the end: "10:30", "10:30:15", "00:00:00:000"
// (the program's own stamp) or "08:30:00.5"; false for anything else.
bool isTimeToEnd(const wxString& text, std::size_t at)
{
    long hours = 0;
    if (readNumber(text, at, 2, hours) == 0 || hours > 23 || !colonAndTwoDigits(text, at, 59))
        return false;
    if (at < text.length() && text[at] == ':' && !colonAndTwoDigits(text, at, 59))
        return false;
    if (at < text.length() && (text[at] == ':' || text[at] == '.')) {
        long fraction = 0;
        if (readNumber(text, ++at, 9, fraction) == 0)
            return false;
    }
    if (at < text.length() && text[at] == 'Z')
        ++at;
    return at == text.length();
}

// After a date: the end, or a time after blanks or ISO's "T".
bool onlyTimeAfter(const wxString& text, std::size_t at)
{
    if (at == text.length())
        return true;
    if (text[at] == 'T')
        return isTimeToEnd(text, at + 1);
    if (!isBlank(text, at))
        return false;
    while (isBlank(text, at))
        ++at;
    return isTimeToEnd(text, at);
}

// The month a name or its abbreviation gives, in French or English, any letter
// case, accents optional (0: none).
int monthOfName(wxString name)
{
    static const char* const names[12][8] = {
        {"jan", "janv", "january", "janvier"},
        {"feb", "fev", "fév", "fevr", "févr", "february", "fevrier", "février"},
        {"mar", "mars", "march"},
        {"apr", "avr", "april", "avril"},
        {"may", "mai"},
        {"jun", "juin", "june"},
        {"jul", "juil", "july", "juillet"},
        {"aug", "aou", "aoû", "aout", "août", "august"},
        {"sep", "sept", "september", "septembre"},
        {"oct", "october", "octobre"},
        {"nov", "november", "novembre"},
        {"dec", "déc", "december", "décembre"},
    };
    // Lowered by hand: the C library lowers accented capitals only under some locales.
    for (wxString::iterator c = name.begin(); c != name.end(); ++c) {
        const wxUniChar u = *c;
        if ((u >= 'A' && u <= 'Z') || u == 0xC9 || u == 0xDB)
            *c = wxUniChar(u.GetValue() + 0x20);
    }
    for (int month = 0; month < 12; ++month)
        for (const char* known : names[month])
            if (known && name == wxString::FromUTF8(known))
                return month + 1;
    return 0;
}

bool isLetter(const wxString& text, std::size_t at)
{
    if (at >= text.length())
        return false;
    const wxUniChar c = text[at];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c.GetValue() >= 0xC0 && c.GetValue() <= 0xFF);
}

// A date text taken apart, before any order is given to its numbers.
struct DateParts {
    enum Kind { none, numbers, yearFirst, monthName, digitsOnly } kind = none;
    long first = 0;   // numbers: the three numbers, in the text's order
    long second = 0;
    long third = 0;
    long day = 0;     // the other kinds: the date
    long month = 0;
    long year = 0;
    std::size_t firstDigits = 0;
    std::size_t yearDigits = 0;
    bool whole = false;   // nothing but a time after the date
};

DateParts dateParts(const wxString& untrimmed)
{
    wxString text(untrimmed);
    text.Trim(true).Trim(false);
    DateParts parts;
    std::size_t at = 0;
    if (!isDigit(text, 0))
        return parts;
    long first = 0;
    const std::size_t firstDigits = readNumber(text, at, 8, first);
    if (firstDigits == 6 || firstDigits == 8) {
        // ddmmyy, ddmmyyyy
        parts.kind = DateParts::digitsOnly;
        const long scale = firstDigits == 6 ? 100 : 10000;
        parts.day = first / (scale * 100);
        parts.month = first / scale % 100;
        parts.year = talFullYear(first % scale, firstDigits - 4);
        parts.whole = onlyTimeAfter(text, at);
        return parts;
    }
    if (firstDigits == 0 || firstDigits == 3 || firstDigits > 4 || !isMark(text, at))
        return parts;
    ++at;
    if (firstDigits <= 2 && isLetter(text, at)) {
        // 05-Mar-26, 5 mars 2026, 05-févr.-2026
        const std::size_t from = at;
        while (isLetter(text, at))
            ++at;
        parts.month = monthOfName(text.Mid(from, at - from));
        if (at < text.length() && text[at] == '.')
            ++at;
        if (parts.month == 0 || !isMark(text, at))
            return parts;
        ++at;
        parts.yearDigits = readNumber(text, at, 4, parts.year);
        if (parts.yearDigits != 2 && parts.yearDigits != 4)
            return parts;
        parts.kind = DateParts::monthName;
        parts.day = first;
        parts.year = talFullYear(parts.year, parts.yearDigits);
        parts.whole = onlyTimeAfter(text, at);
        return parts;
    }
    long second = 0;
    if (readNumber(text, at, 2, second) == 0 || !isMark(text, at))
        return parts;
    ++at;
    long third = 0;
    const std::size_t thirdDigits = readNumber(text, at, 4, third);
    if (firstDigits == 4) {
        // yyyy-mm-dd
        if (thirdDigits == 0 || thirdDigits > 2)
            return parts;
        parts.kind = DateParts::yearFirst;
        parts.year = first;
        parts.month = second;
        parts.day = third;
    } else {
        if (thirdDigits != 2 && thirdDigits != 4)
            return parts;
        parts.kind = DateParts::numbers;
        parts.first = first;
        parts.second = second;
        parts.firstDigits = firstDigits;
        parts.third = third;
        parts.year = talFullYear(third, thirdDigits);
        parts.yearDigits = thirdDigits;
    }
    parts.whole = onlyTimeAfter(text, at);
    return parts;
}

bool isCalendarDate(long day, long month, long year)
{
    return month >= 1 && month <= 12 && year >= 1900 && year <= 2199 && day >= 1
           && day <= wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), static_cast<int>(year));
}

bool makeDate(long day, long month, long year, wxDateTime& date)
{
    if (!isCalendarDate(day, month, year))
        return false;
    date = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1),
                      static_cast<int>(year));
    return true;
}

}  // namespace

bool talReadDate(const wxString& text, talNumericDateOrder order, wxDateTime& date)
{
    const DateParts parts = dateParts(text);
    if (!parts.whole)
        return false;
    switch (parts.kind) {
    case DateParts::none:
        return false;
    case DateParts::digitsOnly:
        // ddmmyy(yy), or mmddyy(yy) where the numbers are read month first.
        return order == talNumericDateOrder::monthDayYear ? makeDate(parts.month, parts.day, parts.year, date)
                                                          : makeDate(parts.day, parts.month, parts.year, date);
    case DateParts::numbers:
        if (order == talNumericDateOrder::yearMonthDay) {
            // yy-mm-dd, for a field that writes its dates year first.
            return parts.firstDigits == 2 && parts.yearDigits == 2
                   && makeDate(parts.third, parts.second, talFullYear(parts.first, 2), date);
        }
        return order == talNumericDateOrder::dayMonthYear ? makeDate(parts.first, parts.second, parts.year, date)
                                                          : makeDate(parts.second, parts.first, parts.year, date);
    case DateParts::yearFirst:
    case DateParts::monthName:
        return makeDate(parts.day, parts.month, parts.year, date);
    }
    return false;
}

talDateReadings talNumericDateReadings(const wxString& text)
{
    const DateParts parts = dateParts(text);
    // Written without marks, the first two digits are the first number.
    const bool digits = parts.kind == DateParts::digitsOnly;
    if (parts.kind != DateParts::numbers && !digits)
        return talDateReadings::notNumbers;
    const long first = digits ? parts.day : parts.first;
    const long second = digits ? parts.month : parts.second;
    const bool dayFirst = parts.whole && isCalendarDate(first, second, parts.year);
    const bool monthFirst = parts.whole && isCalendarDate(second, first, parts.year);
    if (dayFirst && monthFirst)
        return talDateReadings::both;
    if (dayFirst)
        return talDateReadings::dayFirstOnly;
    return monthFirst ? talDateReadings::monthFirstOnly : talDateReadings::none;
}

void escapeXml(wxString& text)
{
    // The ampersand first, so the entities inserted below are not escaped again.
    text.Replace("&", "&amp;");
    text.Replace("\"", "&quot;");
    text.Replace("'", "&apos;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
}

void talFastGetString(const wxXmlNode* node, const wxString& name, wxString& value, const wxString& context)
{
    wxString read;
    if (node != nullptr && node->GetAttribute(name, &read))
        value = read;
    else
        wxLogError("%s", context + " E257c L'attribut " + name + " est introuvable");
}

void talFastGetBool(const wxXmlNode* node, const wxString& name, bool& value, const wxString& context)
{
    wxString read;
    if (node == nullptr || !node->GetAttribute(name, &read)) {
        wxLogError("%s", context + " E257a L'attribut " + name + " est introuvable");
        return;
    }
    const wxString lower = read.Lower();
    if (lower == "true")
        value = true;
    else if (lower == "false")
        value = false;
    else
        wxLogError("%s", context + "E256a L'attribut " + name + " ayant pour valeur " + read
                             + L" n'est pas un booléen");
}

void talFastGetFreeDate(const wxXmlNode* node, const wxString& name, wxDateTime& value, const wxString& context)
{
    wxString read;
    if (node == nullptr || !node->GetAttribute(name, &read)) {
        wxLogError("%s", context + " E257c L'attribut " + name + " est introuvable");
        return;
    }
    // The free-form parser reads the leading date; the time our own format adds is left over.
    wxDateTime parsed;
    wxString::const_iterator end;
    if (parsed.ParseDate(read, &end))
        value = parsed;
    else
        wxLogError("%s", context + "E256c L'attribut " + name + " ayant pour valeur " + read
                             + " n'est pas une date");
}
