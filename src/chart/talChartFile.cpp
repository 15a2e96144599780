/*
 * Reads and writes the chart text file and grows a chart from account numbers. talParseChartText
 * turns text into accounts, skip counts and refusals without touching a chart.
 * talAddAccountByNumber files each number into an indexed XML chart, making missing parents on the
 * way. talChartExportText turns a chart back into text, and talWriteChartFile stores that text.
 */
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
    // sizeof counts the terminating null, so the bound is 5: positions 0 to 4 give a separator,
    // while 5, -1 or any other position gives ';' rather than the null.
    if (position < 0 || position >= static_cast<int>(sizeof talSeparatorChars) - 1)
        return ';';
    return talSeparatorChars[position];
}

talChartFileContent talParseChartText(const wxString& text, char separator)
{
    talChartFileContent content;
    std::size_t lineNumber = 0;
    for (const wxString& line : talSplitLines(text)) {
        ++lineNumber;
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
        // A line with neither field is blank and is not counted; a title without a number counts
        // as skipped.
        if (number.empty()) {
            if (!title.empty())
                ++content.skipped;
            continue;
        }
        if (number[0] < '0' || number[0] > '9') {
            ++content.skipped;
            continue;
        }
        // The line number counts blank lines too, so each refusal names the line's place in the
        // file.
        const wxString refusal = talAccountNumberRefusal(number);
        if (!refusal.empty()) {
            content.refused.push_back(wxString::Format(wxString::FromUTF8("ligne %zu : "), lineNumber) + refusal);
            continue;
        }
        content.accounts.push_back({number, talCsvUnguarded(title)});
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
        text << talCsvField(numbers[i]) << ';' << talCsvField(titles[i]) << '\n';
    return text;
}

bool talWriteChartFile(const wxXmlNode* chart, const wxString& path)
{
    const std::string bytes = talChartExportText(chart).utf8_string();
    // The reason, when it is not written, is told with it.
    const bool written = talWriteFileAtomically(path, bytes.data(), bytes.size());
    if (!written)
        wxLogError("%s", "Impossible d'exporter le plan comptable.");
    return written;
}

namespace {

// The attribute names, made once: a name given as a C text is converted at every call.
const wxString& numName()
{
    static const wxString name = wxS("num");
    return name;
}

const wxString& nomName()
{
    static const wxString name = wxS("nom");
    return name;
}

}  // namespace

std::size_t talAddAccountByNumber(talChartIndex& chart, const wxString& number, const wxString& title,
                                  talChartHost* host)
{
    // Nothing is made for a missing chart, an empty or refused number, or a number the index
    // already holds, so a repeated call gives 0.
    if (!chart.chart() || number.empty() || !talAccountNumberRefusal(number).empty() || chart.find(number))
        return 0;
    // The longest beginning the chart has, then each missing account under it, parents first.
    wxXmlNode* parent = chart.findAncestor(number);
    // length is the size of the first prefix to create, one past the parent's number. With 40 in
    // the chart, 4011 makes 401 under 40, then 4011 under 401, and the call gives 2.
    std::size_t length = 1;
    if (parent) {
        length = parent->GetAttribute(numName(), wxString()).length() + 1;
        // A parent that files longer numbers straight below it takes this one so too.
        for (const wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext()) {
            wxString sibling;
            // With 401 holding 401001, adding 401002 finds a sibling of length 6, which lies
            // between 4 and 6. length jumps to 6, so only 401002 is made, straight under 401.
            if (child->GetName() == "compt" && child->GetAttribute(numName(), &sibling) && sibling.length() > length
                && sibling.length() <= number.length()) {
                length = number.length();
                break;
            }
        }
    } else {
        // With no prefix in the chart, the chain starts at the root with length 1, so 4011 makes
        // 4, 40, 401 and 4011.
        parent = chart.chart();
    }
    wxString parentNumber = parent == chart.chart() ? wxString() : parent->GetAttribute(numName(), wxString());
    std::size_t made = 0;
    for (; length <= number.length(); ++length) {
        const wxString accountNumber = number.Left(length);
        static const wxString compt = wxS("compt");
        auto* account = new wxXmlNode(wxXML_ELEMENT_NODE, compt);
        account->AddAttribute(numName(), accountNumber);
        account->AddAttribute(nomName(), title);
        parent->AddChild(account);
        chart.add(accountNumber, account);
        ++made;
        if (host)
            host->onAddAccount(accountNumber, title, parentNumber);
        parent = account;
        parentNumber = accountNumber;
    }
    return made;
}
