#include "reports/ui/talReportPage.h"

#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/fs_mem.h>
#include <wx/log.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "document/talGrandLivreData.h"
#include "page/talMemoryResources.h"
#include "page/talReportHost.h"
#include "page/talReportTemplate.h"
#include "page/ui/talPageArea.h"
#include "page/ui/talPdfExport.h"
#include "page/ui/talPrintPreview.h"
#include "page/ui/talReportResources.h"
#include "reports/talReportDataText.h"
#include "reports/ui/talReportCommands.h"

namespace {

// How long writing a page out waits for the page being made to load.
constexpr long kLoadWaitMs = 60000;

// Lets the window's own events run for a moment; the user's input waits.
void runWindowEvents()
{
    const long events = wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(events);
    else if (wxTheApp) {
        const std::unique_ptr<wxEventLoopBase> loop(wxTheApp->GetTraits()->CreateEventLoop());
        loop->YieldFor(events);
    }
    wxMilliSleep(2);
}

}  // namespace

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
    // Read after the data: reading a ledger not up to date posts it.
    if (m_ledger)
        m_madeFromRun = m_ledger->runs();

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

bool talReportPage::showsOldFigures() const
{
    return m_ledger && (!m_ledger->isUpToDate() || m_ledger->runs() != m_madeFromRun);
}

bool talReportPage::refreshFigures()
{
    if (!showsOldFigures())
        return false;
    m_ledger->bringUpToDate();
    loadTemplate();
    return true;
}

bool talReportPage::readyWithCurrentFigures()
{
    refreshFigures();
    wxStopWatch waited;
    while (liveWebView() && isLoading() && waited.Time() < kLoadWaitMs)
        runWindowEvents();
    if (!liveWebView())
        return false;
    if (isLoading()) {
        wxLogError("%s", wxString::FromUTF8("La page n'a pas fini de se charger : rien n'a été écrit. "
                                            "Réessayez dans un instant."));
        return false;
    }
    return true;
}

bool talReportPage::renderAllRows()
{
    return readyWithCurrentFigures() && renderRowsOfReadyPage();
}

bool talReportPage::renderRowsOfReadyPage()
{
    return sendRemainingData() && talRenderRowsReceived(m_webView);
}

void talReportPage::print(bool toPdf)
{
    if (!m_webView || !readyWithCurrentFigures())
        return;
    renderRowsOfReadyPage();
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

