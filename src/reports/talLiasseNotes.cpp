#include "reports/talLiasseNotes.h"

#include "core/talScriptText.h"
#include "document/talAccounting.h"
#include "page/talReportTemplate.h"

wxString talInstanceXmlText(wxXmlNode* instance)
{
    return talReportDataText(instance);
}

wxString talInstanceScriptLiteral(const wxString& text)
{
    wxString literal = talJsStringLiteral(talAccounting::getInstanceTextEncoded(text));
    literal.Replace("@", "\\u0040");
    return literal;
}
