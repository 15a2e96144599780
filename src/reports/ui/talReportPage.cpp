#include "reports/ui/talReportPage.h"

#include <wx/filename.h>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "frame/talMemoryResources.h"
#include "frame/talReportTemplate.h"
#include "frame/ui/talPdfExport.h"
#include "reports/ui/talReportCommands.h"

talReportPage::talReportPage(wxWindow* parent, bool forecast, const wxString& templateName, bool landscape,
                             const wxString& backend)
    : talReportBase(parent, forecast, templateName, false, backend), m_landscape(landscape)
{
    // The pages' own scripts are registered with the others by the main window;
    // the script they share is registered by the first page.
    if (!talMemoryFileExists("report.js"))
        addMemoryRessource(talResourceDir() + wxFileName::GetPathSeparator() + "davove-res", "report.js",
                           "text/javascript");
}

void talReportPage::fillAmountFormat()
{
    replace("@decimalMark", talHtmlEscaped(talLocaleDecimalSeparator()));
    replace("@groupMark", talHtmlEscaped(talLocaleThousandsSeparator()));
    replace("@decimals", wxString::Format("%d", talPrecisionDecimale));
}

bool talReportPage::renderAllRows()
{
    return talRenderAllRows(m_webView);
}

void talReportPage::print(bool toPdf)
{
    if (!m_webView)
        return;
    renderAllRows();
    if (toPdf)
        talExportWebViewToPdf(m_webView, m_landscape);
    else
        talPrintWebView(m_webView, m_landscape);
}

bool talReportPage::exportPdf(const wxString& path)
{
    renderAllRows();
    return talPrintWebViewToPdf(m_webView, path, m_landscape);
}
