#include "core/talCsvText.h"

namespace {

bool startsAFormula(wxUniChar c)
{
    return c == '=' || c == '+' || c == '-' || c == '@';
}

// A sign, then digits with points and commas: what a spreadsheet reads as a number.
bool isPlainNumber(const wxString& text)
{
    bool digit = false;
    for (std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != ',')
            return false;
    }
    return digit;
}

// Where the text's leading apostrophes end, when a formula character follows them; npos otherwise.
std::size_t formulaAfterApostrophes(const wxString& text)
{
    std::size_t i = 0;
    while (i < text.length() && text[i] == '\'')
        ++i;
    return i < text.length() && startsAFormula(text[i]) ? i : wxString::npos;
}

}   // namespace

wxString talCsvGuarded(const wxString& text)
{
    // A tab would split the cell where a spreadsheet also splits on tabs, and what
    // follows it would be a cell of its own, unguarded: it is written as a blank.
    if (text.find('\t') != wxString::npos) {
        wxString plain(text);
        plain.Replace("\t", " ");
        return talCsvGuarded(plain);
    }
    const std::size_t at = formulaAfterApostrophes(text);
    if (at == wxString::npos || (at == 0 && isPlainNumber(text)))
        return text;
    return "'" + text;
}

wxString talCsvUnguarded(const wxString& text)
{
    const std::size_t at = formulaAfterApostrophes(text);
    if (at == wxString::npos || at == 0)
        return text;
    return text.Mid(1);
}

wxString talCsvQuoted(const wxString& text)
{
    // Wide texts: a narrow one would be converted at every field of a large export.
    if (text.find_first_of(L";\"\r\n") == wxString::npos && (text.empty() || text.Last() != '\\'))
        return text;
    wxString quoted(text);
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

wxString talCsvField(const wxString& text)
{
    return talCsvQuoted(talCsvGuarded(text));
}

namespace {

// The end of a quoted field that begins at start (its opening quote), its text
// in field; npos when the quote is not closed before the line's end.
std::size_t readQuoted(const wchar_t* text, std::size_t length, std::size_t start, wxString& field)
{
    field.clear();
    for (std::size_t i = start + 1; i < length; ++i) {
        if (text[i] != '"') {
            field << text[i];
            continue;
        }
        if (i + 1 < length && text[i + 1] == '"') {
            field << '"';
            ++i;
            continue;
        }
        return i + 1;
    }
    return wxString::npos;
}

}   // namespace

std::size_t talReadCsvField(const wxString& line, std::size_t start, wxChar separator, talBackslash backslash,
                            wxString& field, bool* unclosed)
{
    const wchar_t* const text = line.wc_str();
    const std::size_t length = line.length();
    const bool opens = start < length && text[start] == '"';
    std::size_t i = opens ? readQuoted(text, length, start, field) : wxString::npos;
    if (opens && i == wxString::npos && unclosed)
        *unclosed = true;
    if (i != wxString::npos) {
        // What follows the closing quote, up to the separator, as it stands.
        for (; i < length && text[i] != separator; ++i)
            field << text[i];
    } else {
        const bool escapes = backslash == talBackslash::escapesSeparator;
        // "\" right before a separator makes the separator part of the field.
        bool escaped = false;
        for (i = start; i < length && text[i] != separator; ++i)
            if (escapes && text[i] == '\\' && i + 1 < length && text[i + 1] == separator) {
                escaped = true;
                ++i;
            }
        if (!escaped) {
            field.assign(text + start, i - start);
        } else {
            field.clear();
            for (std::size_t k = start; k < i; ++k)
                if (text[k] != '\\' || k + 1 >= i || text[k + 1] != separator)
                    field << text[k];
        }
    }
    return i >= length ? wxString::npos : i + 1;
}

wxArrayString talSplitCsvLine(const wxString& line, wxChar separator, talBackslash backslash, bool* unclosed)
{
    wxArrayString fields;
    fields.Alloc(12);
    std::size_t start = 0;
    do {
        wxString field;
        start = talReadCsvField(line, start, separator, backslash, field, unclosed);
        fields.Add(field);
    } while (start != wxString::npos);
    return fields;
}
