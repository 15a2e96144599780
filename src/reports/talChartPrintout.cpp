/*
 * Builds the chart-of-accounts page as one HTML string. talChartHtml starts from the head, appends
 * the rows found by a recursive walk of the XML chart, then adds the closing tags. The head reads
 * the enterprise and fiscal-year globals at the moment it is called, so they must be set before it
 * runs. The walk keeps no state beyond the string it appends to.
 */
#include "reports/talChartPrintout.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "page/talReportTemplate.h"

namespace {

wxString applicationName()
{
    // When no application object exists, the name falls back to talAppName.
    wxAppConsole* app = wxAppConsole::GetInstance();
    return app ? app->GetAppName() : talAppName;
}

bool hasChildElement(const wxXmlNode* node)
{
    // Only element children count. Text or comment nodes under an account do not make it a parent,
    // so that account still gets its own row.
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE)
            return true;
    return false;
}

}  // namespace

wxString talChartHtmlHead()
{
    wxString html;
    html << "<html><body><font SIZE=6><strong>" << talHtmlEscaped(applicationName())
         << "<br/>Le plan des comptes</strong></br></font><br/><br/><table><tr/>";
    html << wxString::FromUTF8("<td>Désignation de l'entreprise<br/>") << talHtmlEscaped(talTheEnterpriseName)
         << "</td><tr><tr/><td>Adresse<br/>" << talHtmlEscaped(talTheEnterpriseAddress) << "</td><tr>";
    // With no fiscal year known, the closing year is left blank instead of indexing an empty
    // array.
    html << wxString::FromUTF8("<td WIDTH=60%>Numéro d'Identification<br/>") << talHtmlEscaped(talTheEnterpriseID)
         << "</td><td WIDTH=20%>Exercice clos le 31-12-" << (talExoYears.empty() ? wxString() : talExoYears[0])
         << "</td>";
    // An invalid limit date prints nothing before " (inclu)".
    html << wxString::FromUTF8("<td WIDTH=20%>Durée (en mois): ") << wxString::Format(talDoubleFormat, talTheExerciceLength)
         << "</td></tr></table><br/><br/><table><tr><td>Le plan des comptes au "
         << (talUserLimitDate.IsValid() ? talUserLimitDate.Format("%x") : wxString()) << " (inclu)</td></tr></table><table>";
    return html;
}

void talAppendChartRows(wxString& html, const wxXmlNode* node, int depth)
{
    // A null node logs and appends nothing, so a null chart still yields the head and the tail
    // around an empty table.
    if (node == nullptr) {
        wxLogError("%s", wxString::FromUTF8("Erreur n° 49: Noeud XML non valide."));
        return;
    }
    // Parents add no row of their own, only leaves are printed, each one level deeper than its
    // parent. The chart passed at depth 0 prints its direct leaves at depth 1, with eight blanks.
    // A negative depth gets no blanks.
    if (hasChildElement(node)) {
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
            if (child->GetType() == wxXML_ELEMENT_NODE)
                talAppendChartRows(html, child, depth + 1);
        return;
    }
    // Non-breaking blanks: ordinary ones would collapse into one in HTML.
    html << "<tr><UL>" << wxString(wxUniChar(0x00A0), 8 * static_cast<size_t>(depth > 0 ? depth : 0))
         << talHtmlEscaped(node->GetAttribute("num")) << " - " << talHtmlEscaped(node->GetAttribute("nom"))
         << "</UL></tr>";
}

wxString talChartHtmlTail()
{
    return "</table></body></html>";
}

wxString talChartHtml(const wxXmlNode* chart)
{
    wxString html = talChartHtmlHead();
    talAppendChartRows(html, chart, 0);
    html << talChartHtmlTail();
    return html;
}
