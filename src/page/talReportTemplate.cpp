/*
 * Turns report templates into page text. talTranslateMarkers swaps each ~key~ for its translation,
 * and the two fill functions replace "@name" and "{{ name }}" placeholders with the enterprise's
 * escaped texts and the period's dates. talReportDataText turns an XML element into text without
 * the document's declaration. talReadTemplateFile reads a template file line by line.
 */
#include "page/talReportTemplate.h"

#include <cmath>
#include <set>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/textfile.h>
#include <wx/xml/xml.h>

#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talWorkingPeriod.h"

namespace {

// The key of the first marker of the content; false when there is none to
// translate (no tilde, a tilde without partner, or two adjacent tildes).
bool firstMarkerKey(const wxString& content, wxString& key)
{
    // For "a ~Total~ b", open is 2, close is 8 and key is "Total"; for "~~" the key is empty and
    // false stops the loop.
    const size_t open = content.find('~');
    if (open == wxString::npos)
        return false;
    const size_t close = content.find('~', open + 1);
    if (close == wxString::npos)
        return false;
    key = content.substr(open + 1, close - open - 1);
    return !key.empty();
}

wxString applicationName()
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    // Without an application object, the program's constant name is used.
    return app ? app->GetAppName() : talAppName;
}

void replaceBothForms(wxString& content, const wxString& name, const wxString& value)
{
    // Templates write the key both with and without inner spaces, so both spellings are replaced.
    content.Replace("{{" + name + "}}", value);
    content.Replace("{{ " + name + " }}", value);
}

}   // namespace

void talTranslateMarkers(wxString& content)
{
    std::set<wxString> done;
    wxString key;
    while (firstMarkerKey(content, key)) {
        // A key that comes back can only come from a translation: stop rather than loop.
        if (!done.insert(key).second)
            break;
        // Each pass takes the first marker and Replace changes every copy of it, so the next pass
        // finds a different key.
        wxString replacement = talXTranslate(key);
        // A key with no translation is shown as its own text, with its tildes removed.
        if (replacement.empty())
            replacement = key;
        content.Replace("~" + key + "~", replacement);
    }
}

wxString talHtmlEscaped(const wxString& text)
{
    wxString escaped = text;
    escapeXml(escaped);
    return escaped;
}

void talFillReportPlaceholders(wxString& content, const wxString& data)
{
    content.Replace("@data", data);
    content.Replace("@appName", applicationName());
    content.Replace("@talTheEnterpriseName", talHtmlEscaped(talTheEnterpriseName));
    content.Replace("@talTheEnterpriseAddress", talHtmlEscaped(talTheEnterpriseAddress));
    content.Replace("@talTheEnterpriseID", talHtmlEscaped(talTheEnterpriseID));
    content.Replace("@talUserStartDate", talUserStartDate.Format("%x"));
    content.Replace("@talUserLimitDate", talUserLimitDate.Format("%x"));
    // The span is counted in days and is not inclusive: 1 January to 31 December gives 364.
    content.Replace("@length", (talUserLimitDate - talUserStartDate).Format("%D"));
}

wxString talReportDataText(wxXmlNode* element)
{
    if (!element)
        return wxString();
    wxXmlDocument doc;
    // The document takes the element as its root and frees it when it goes out of scope, so the
    // caller's element is consumed.
    doc.SetRoot(element);
    wxStringOutputStream out(nullptr, wxConvUTF8);
    doc.Save(out, 2);
    const wxString text = out.GetString();
    // Everything up to the first '>' is the "<?xml ... ?>" declaration, which is cut off.
    const size_t end = text.find('>');
    return end == wxString::npos ? text : text.substr(end + 1);
}

void talFillSheetPlaceholders(wxString& content, const wxString& sheetName, bool largeTitle)
{
    if (largeTitle) {
        wxString title = sheetName.Upper();
        // Only the first " - " changes: "bilan - actif" gives "BILAN : ACTIF". Without largeTitle,
        // @PageTitle stays in the text.
        title.Replace(" - ", " : ", false);
        content.Replace("@PageTitle", title);
    }
    replaceBothForms(content, "controller.entreprise.adresse", talHtmlEscaped(talTheEnterpriseAddress));
    replaceBothForms(content, "controller.entreprise.identifiantFiscal", talHtmlEscaped(talTheEnterpriseID));
    replaceBothForms(content, "controller.entreprise.raisonSociale", talHtmlEscaped(talTheEnterpriseName));
    // The statements cover the current fiscal year from its first day (the
    // opening balance's in the book's first year) to the end of the period
    // shown, whatever the period's start: a half-year's are six months long.
    const wxDateTime first =
        !talExoFirstDays.empty() && talExoFirstDays[0].IsValid() ? talExoFirstDays[0] : talUserStartDate;
    const double months = talMonthsCovered(first, talUserLimitDate);
    replaceBothForms(content, "controller.exercice.duree",
                     months == std::floor(months) ? wxString::Format("%.0f", months)
                                                  : talPrintDouble(months, 1, 'f', true));
    // The key spells out the template's own Format("d/m/Y") text, but the date is written in the
    // locale's %x form.
    replaceBothForms(content, "controller.exercice.debut.Format(\"d/m/Y\")", first.Format("%x"));
    replaceBothForms(content, "controller.exercice.fin.Format(\"d/m/Y\")", talUserLimitDate.Format("%x"));
}

void talReplaceReportKey(wxString& content, const wxString& key, const wxString& value)
{
    // A key equal to one of these bare suffixes replaces nothing, while a longer key that contains
    // one is still replaced.
    static const char* const kept[] = {".net", ".old", ".brut", ".amort", ".emplois", ".ressources"};
    for (const char* k : kept) {
        if (key == k)
            return;
    }
    content.Replace(key, value);
}

bool talReadTemplateFile(const wxString& path, wxString& content)
{
    wxTextFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path))
        return false;
    // Content is cleared only after the file opens, so on false it keeps what it held.
    content.clear();
    for (size_t i = 0; i < file.GetLineCount(); ++i)
        content << file[i] << "\n";
    return true;
}
