#include "chart/talChartFile.h"

#include <string>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "chart/talChartHost.h"
#include "core/talCsvText.h"
#include "core/talFileReaders.h"
#include "document/talChartOfAccounts.h"
#include "document/talContainers.h"

const char talSeparatorChars[] = ";\t -,";

wxArrayString talSeparatorLabels()
{
    wxArrayString labels;
    labels.Add("Point virgule (;)");
    labels.Add("Tabulation (\t)");
    labels.Add("Espace ( )");
    labels.Add("Tiret (-)");
    labels.Add("Virgule (,)");
    return labels;
}

char talSeparatorAt(int position)
{
    if (position < 0 || position >= static_cast<int>(sizeof talSeparatorChars) - 1)
        return ';';
    return talSeparatorChars[position];
}

talChartFileContent talParseChartText(const wxString& text, char separator)
{
    talChartFileContent content;
    for (const wxString& line : talSplitLines(text)) {
        wxString number;
        wxString title;
        const std::size_t rest = talReadCsvField(line, 0, separator, talBackslash::plain, number);
        // The title is the rest of the line: one field, quoted as a spreadsheet
        // quotes a title holding the separator, or else the text as it stands.
        if (rest != wxString::npos) {
            const wxString after = line.Mid(rest);
            if (talReadCsvField(after, 0, separator, talBackslash::plain, title) != wxString::npos)
                title = after;
        }
        number.Trim(true).Trim(false);
        title.Trim(true).Trim(false);
        if (number.empty()) {
            if (!title.empty())
                ++content.skipped;
            continue;
        }
        if (number[0] < '0' || number[0] > '9') {
            ++content.skipped;
            continue;
        }
        content.accounts.push_back({number, title});
    }
    return content;
}

wxString talChartExportText(const wxXmlNode* chart)
{
    wxArrayString numbers;
    wxArrayString titles;
    talChartOfAccounts::parcourtPrefixe(chart, numbers, titles);
    wxString text;
    for (size_t i = 0; i < numbers.size(); ++i)
        text << talCsvQuoted(numbers[i]) << ';' << talCsvQuoted(titles[i]) << '\n';
    return text;
}

bool talWriteChartFile(const wxXmlNode* chart, const wxString& path)
{
    const std::string bytes = talChartExportText(chart).utf8_string();
    bool written = false;
    {
        wxLogNull quiet;
        written = talWriteFileAtomically(path, bytes.data(), bytes.size());
    }
    if (!written)
        wxLogError("%s", "Impossible d'exporter le plan comptable.");
    return written;
}

std::size_t talAddAccountByNumber(wxXmlNode* chart, const wxString& number, const wxString& title,
                                  talChartHost* host)
{
    if (!chart || number.empty() || talChartOfAccounts::retrieveNode(chart, number, 1))
        return 0;
    const wxString parentNumber = number.Left(number.length() - 1);
    std::size_t made = 0;
    wxXmlNode* parent = parentNumber.empty() ? chart : talChartOfAccounts::retrieveNode(chart, parentNumber, 1);
    if (!parent) {
        made = talAddAccountByNumber(chart, parentNumber, title, host);
        parent = talChartOfAccounts::retrieveNode(chart, parentNumber, 1);
        if (!parent)
            return made;
    }
    auto* account = new wxXmlNode(wxXML_ELEMENT_NODE, "compt");
    account->AddAttribute("num", number);
    account->AddAttribute("nom", title);
    parent->AddChild(account);
    if (host)
        host->onAddAccount(number, title, parentNumber);
    return made + 1;
}
