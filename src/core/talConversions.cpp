#include "core/talConversions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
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

double talStringToDouble(const wxString& text)
{
    return talDoubleFromCLocale(text);
}

bool talIsCurrentLocalDouble(const wxString& text, double& value)
{
    if (text.empty())
        return true;
    return parseAmount(text, value) == Parse::Whole;
}

bool talIsCurrentLocalDouble(const wxString& text)
{
    double ignored = 0;
    return talIsCurrentLocalDouble(text, ignored);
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

wxString talBoolToString(bool value)
{
    return value ? "true" : "false";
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

talNumericDateOrder talNumericDateOrderOf(const wxString& format)
{
    const int day = format.Find("%d");
    const int month = format.Find("%m");
    int year = format.Find("%Y");
    if (year == wxNOT_FOUND)
        year = format.Find("%y");
    if (year != wxNOT_FOUND && (day == wxNOT_FOUND || year < day) && (month == wxNOT_FOUND || year < month))
        return talNumericDateOrder::yearMonthDay;
    if (month != wxNOT_FOUND && day != wxNOT_FOUND && month < day)
        return talNumericDateOrder::monthDayYear;
    return talNumericDateOrder::dayMonthYear;
}

bool talReadTypedDate(const wxString& text, talNumericDateOrder order, wxDateTime& date)
{
    long numbers[3] = {0, 0, 0};
    std::size_t digits[3] = {0, 0, 0};
    std::size_t at = 0;
    const std::size_t length = text.length();
    const auto isBlank = [&](std::size_t i) { return text[i] == ' ' || text[i] == '\t'; };
    while (at < length && isBlank(at))
        ++at;
    for (int n = 0; n < 3; ++n) {
        if (n > 0) {
            if (at >= length || (text[at] != '/' && text[at] != '-' && text[at] != '.' && !isBlank(at)))
                return false;
            ++at;
        }
        while (at < length && text[at] >= '0' && text[at] <= '9' && digits[n] < 5) {
            numbers[n] = numbers[n] * 10 + (text[at] - '0');
            ++digits[n];
            ++at;
        }
        if (digits[n] == 0)
            return false;
    }
    while (at < length && isBlank(at))
        ++at;
    if (at != length)
        return false;
    const int yearAt = order == talNumericDateOrder::yearMonthDay ? 0 : 2;
    const int dayAt = order == talNumericDateOrder::dayMonthYear ? 0 : order == talNumericDateOrder::monthDayYear ? 1 : 2;
    const int monthAt = order == talNumericDateOrder::monthDayYear ? 0 : 1;
    if ((digits[yearAt] != 2 && digits[yearAt] != 4) || digits[dayAt] > 2 || digits[monthAt] > 2)
        return false;
    const long year = talFullYear(numbers[yearAt], digits[yearAt]);
    const long month = numbers[monthAt];
    const long day = numbers[dayAt];
    if (year < 1 || month < 1 || month > 12 || day < 1
        || day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), static_cast<int>(year)))
        return false;
    date = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1),
                      static_cast<int>(year));
    return true;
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
