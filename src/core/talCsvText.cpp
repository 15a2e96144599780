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

wxString talCsvField(const wxString& text)
{
    const wxString guarded = talCsvGuarded(text);
    if (guarded.find_first_of(";\"\r\n") == wxString::npos)
        return guarded;
    wxString quoted(guarded);
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}
