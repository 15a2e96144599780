#include "reports/ui/talReportPage.h"

#include <memory>
#include <string>

#include <wx/filename.h>
#include <wx/fs_mem.h>
#include <wx/xml/xml.h>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "page/talMemoryResources.h"
#include "page/talReportHost.h"
#include "page/talReportTemplate.h"
#include "page/ui/talPageArea.h"
#include "page/ui/talPdfExport.h"
#include "page/ui/talPrintPreview.h"
#include "page/ui/talReportResources.h"
#include "reports/talReportDataText.h"
#include "reports/ui/talReportCommands.h"

talReportPage::talReportPage(wxWindow* parent, bool forecast, const wxString& templateName, bool landscape,
                             const wxString& backend)
    : talReportBase(parent, forecast, templateName, false, backend), m_landscape(landscape), m_view(m_webView)
{
    // The pages' own scripts are registered with the others by the main window;
    // the script they share is registered by the first page.
    if (!talMemoryFileExists("report.js"))
        addMemoryRessource(talReportResourceDir(), "report.js",
                           "text/javascript");
}

talReportPage::~talReportPage()
{
    // The page map must not keep the address of a page that is gone.
    wxWebView* view = m_view.get();
    for (wxWindow* w = view ? view->GetParent() : nullptr; w; w = w->GetParent()) {
        if (auto* area = dynamic_cast<talPageArea*>(w)) {
            area->registerPageBase(view, nullptr);
            break;
        }
    }
}

void talReportPage::saveReport()
{
    talReportHost* h = host();
    std::string dataBytes;
    generateText(h ? h->getSearchText() : wxString(), dataBytes);

    // The template around each "@data", filled, joined by the data. The page's
    // content keeps the filled template without the data.
    std::string page;
    page.reserve(dataBytes.size() + 4 * m_content.length());
    const wxString content = m_content;
    m_content.clear();
    size_t from = 0;
    for (;;) {
        const size_t at = content.find("@data", from);
        wxString part = content.substr(from, at == wxString::npos ? wxString::npos : at - from);
        talFillReportPlaceholders(part, wxString());
        m_content << part;
        page += part.utf8_string();
        if (at == wxString::npos)
            break;
        page += dataBytes;
        from = at + 5;
    }
    talRemoveMemoryFile(m_templateName);
    // Without the charset WebKit reads the bytes as Latin-1.
    wxMemoryFSHandler::AddFileWithMimeType(m_templateName, page.data(), page.size(), "text/html; charset=utf-8");
}

void talReportPage::generateText(const wxString& filter, std::string& out)
{
    std::unique_ptr<wxXmlNode> data(generate(filter));
    talAppendReportData(data.get(), out);
}

void talReportPage::fillAmountFormat()
{
    replace("@decimalMark", talHtmlEscaped(talLocaleDecimalSeparator()));
    replace("@groupMark", talHtmlEscaped(talLocaleThousandsSeparator()));
    replace("@decimals", wxString::Format("%d", talPrecisionDecimale));
}

bool talReportPage::renderAllRows()
{
    return sendRemainingData() && talRenderRowsReceived(m_webView);
}

void talReportPage::print(bool toPdf)
{
    if (!m_webView)
        return;
    renderAllRows();
    if (toPdf)
        talExportWebViewToPdf(m_webView, m_landscape, talPrintLayout::inPages);
    else
        talPrintWebView(m_webView, m_landscape, talPrintLayout::inPages);
}

void talReportPage::printPreview()
{
    if (!m_webView)
        return;
    renderAllRows();
    talPreviewWebView(m_webView, m_landscape, talPrintLayout::inPages);
}

bool talReportPage::exportPdf(const wxString& path)
{
    renderAllRows();
    return talPrintWebViewToPdf(m_webView, path, m_landscape, talPrintLayout::inPages);
}
