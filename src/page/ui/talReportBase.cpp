#include "page/ui/talReportBase.h"

#include <webkit2/webkit2.h>

#include <wx/utils.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/webviewarchivehandler.h>
#include <wx/webviewfshandler.h>

#include "core/talGlobals.h"
#include "core/ui/talWebViewRepaint.h"
#include "page/talMemoryResources.h"
#include "page/talReportHost.h"
#include "page/talReportTemplate.h"
#include "page/ui/talPageArea.h"
#include "page/ui/talPdfExport.h"
#include "page/ui/talPrintPreview.h"
#include "page/ui/talReportResources.h"

namespace {

// The hidden window of the process's first web view. It never keeps the program
// running: when the last main window goes, it goes too.
class talWebViewKeeper : public wxFrame {
public:
    talWebViewKeeper() : wxFrame(nullptr, wxID_ANY, "web") {}
    bool ShouldPreventAppExit() const override { return false; }
};

void registerHandlers(wxWebView* view)
{
    view->RegisterHandler(wxSharedPtr<wxWebViewHandler>(new wxWebViewArchiveHandler("wxfs")));
    view->RegisterHandler(wxSharedPtr<wxWebViewHandler>(new wxWebViewFSHandler("memory")));
}

// WebKit keeps the first handler registered for a scheme, with the web view that
// registered it, and serves every later view through it (registering a scheme
// again is refused with a critical message). Report pages go with their
// document (the recent-files menu, Open), so the schemes are registered once,
// on a web view of the process's own that lives as long as the program.
void keepFirstWebView(const wxString& backend)
{
    static bool made = false;
    if (made)
        return;
    made = true;
    auto* keeper = new talWebViewKeeper;
    wxWebView* view = wxWebView::New(backend);
    if (!view)
        return;
    view->Create(keeper, wxID_ANY, "about:blank", wxDefaultPosition, wxDefaultSize, 0, "wxWebView");
    registerHandlers(view);
}

}   // namespace

talReportBase::talReportBase(wxWindow* parent, bool, const wxString& templateName, bool, const wxString& backend)
    : m_backend(backend)
    , m_templateName(templateName)
{
    keepFirstWebView(backend);
    talRepaintWebViewsAfterDialogs();
    m_webView = wxWebView::New(backend);
    if (!m_webView)
        return;
    m_webView->Create(parent, wxID_ANY, "about:blank", wxDefaultPosition, wxDefaultSize, 0, "wxWebView");
    m_webView->AddScriptMessageHandler("wx_msg");
    // The window shown in the page area is the web view: the page area finds the page through it.
    for (wxWindow* w = parent; w; w = w->GetParent()) {
        if (auto* area = dynamic_cast<talPageArea*>(w)) {
            area->registerPageBase(m_webView, this);
            break;
        }
    }
}

talReportBase::~talReportBase() = default;

talReportHost* talReportBase::host() const
{
    wxWindow* top = m_webView ? wxGetTopLevelParent(m_webView) : nullptr;
    if (auto* h = dynamic_cast<talReportHost*>(top))
        return h;
    return wxTheApp ? dynamic_cast<talReportHost*>(wxTheApp->GetTopWindow()) : nullptr;
}

wxXmlNode* talReportBase::generate(wxString)
{
    return nullptr;
}

void talReportBase::refresh(const wxString& url)
{
    if (m_webView)
        m_webView->LoadURL(url);
}

bool talReportBase::isLoading() const
{
    auto* native = m_webView ? static_cast<WebKitWebView*>(m_webView->GetNativeBackend()) : nullptr;
    return native && webkit_web_view_is_loading(native);
}

bool talReportBase::loadTemplate()
{
    if (m_templateName.empty()) {
        wxLogError("%s", L"Fichier template non défini");
        return false;
    }
    const wxString path = talReportResourceDir() + wxFileName::GetPathSeparator() + m_templateName;
    wxString content;
    if (!talReadTemplateFile(path, content)) {
        wxLogMessage("%s", "Impossible de charger le rapport!!! Le template: " + talCurrentSystem.getTemplateDir() +
                               m_templateName + " est inacessible!");
        return false;
    }
    m_content = content;
    talTranslateMarkers(m_content);
    saveReport();
    refresh("memory:" + m_templateName);
    return true;
}

void talReportBase::saveReport()
{
    talReportHost* h = host();
    const wxString filter = h ? h->getSearchText() : wxString();
    talFillReportPlaceholders(m_content, talReportDataText(generate(filter)));
    // The page is stored as UTF-8 bytes; without the charset WebKit reads them as Latin-1.
    talAddMemoryText(m_templateName, m_content, "text/html; charset=utf-8");
}

wxString talReportBase::getContent()
{
    wxString result;
    const auto sheets = talCurrentSystem.getReportingSheets();
    const wxString sep = wxFileName::GetPathSeparator();
    for (const int index : m_selections) {
        // The statements dialog only offers the system's sheets; anything else is skipped.
        if (index < 0 || static_cast<size_t>(index) >= sheets.size())
            continue;
        const wxString path = talReportResourceDir() + sep + talCurrentSystem.getTemplateDir() + "reports" + sep +
                              sheets[index].getCode() + ".html.twig";
        wxString sheet;
        if (!talReadTemplateFile(path, sheet))
            continue;
        talFillSheetPlaceholders(sheet, sheets[index].getName(), m_displayLargeTitle);
        result << sheet;
    }
    return result;
}

void talReportBase::replace(const wxString& key, const wxString& value)
{
    talReplaceReportKey(m_content, key, value);
}

void talReportBase::reloadMemoryRessource(const wxString& dir, const wxString& name, const wxString& mimeType)
{
    talRemoveMemoryFile(name);
    addMemoryRessource(dir, name, mimeType);
}

namespace {

// What a web page scrolls by for a line: an arrow key's step in a browser.
constexpr int kScrollLine = 40;

// Scrolls the page by those pixels; a page of the screen is its height less a line.
void scrollBy(wxWebView* view, const wxString& x, const wxString& y)
{
    if (view)
        view->RunScript("window.scrollBy(" + x + ", " + y + "); 0");
}

wxString pixels(int n)
{
    return wxString::Format("%d", n);
}

}   // namespace

void talReportBase::mooveLeft()
{
    scrollBy(m_webView, pixels(-kScrollLine), "0");
}

void talReportBase::mooveRight()
{
    scrollBy(m_webView, pixels(kScrollLine), "0");
}

void talReportBase::go(bool up)
{
    scrollBy(m_webView, "0", pixels(up ? -kScrollLine : kScrollLine));
}

void talReportBase::goPS(const wxString& direction)
{
    // A screen less a line, so the line last seen stays in sight.
    const wxString screen = "(window.innerHeight - " + pixels(kScrollLine) + ")";
    if (direction == "prec")
        scrollBy(m_webView, "0", "-" + screen);
    else if (direction == "suiv")
        scrollBy(m_webView, "0", screen);
}

void talReportBase::zoom(bool in)
{
    if (m_webView)
        m_webView->SetZoomFactor(static_cast<float>(talNextZoom(m_webView->GetZoomFactor(), in)));
}

void talReportBase::print(bool toPdf)
{
    if (!m_webView)
        return;
    if (toPdf)
        talExportWebViewToPdf(m_webView);
    else
        talPrintWebView(m_webView, false);
}

void talReportBase::printPreview()
{
    talPreviewWebView(m_webView, false);
}

void talReportBase::onDelete()
{
    if (m_webView)
        m_webView->DeleteSelection();
}

void talReportBase::onCut()
{
    if (m_webView && m_webView->CanCut())
        m_webView->Cut();
}

void talReportBase::onCopy()
{
    if (m_webView && m_webView->CanCopy())
        m_webView->Copy();
}

void talReportBase::onPaste()
{
    if (m_webView && m_webView->CanPaste())
        m_webView->Paste();
}

void talReportBase::onSource()
{
    if (!m_webView)
        return;
    wxLogMessage("%s", m_webView->GetCurrentURL());
    wxLogMessage("%s", m_webView->GetPageSource());
}

void talReportBase::repostAndReload()
{
    {
        // A large book takes seconds to post (its progress shows once it lasts).
        const wxBusyCursor busy;
        if (talReportHost* h = host())
            h->postAllJournals();
    }
    loadTemplate();
}

void talReportBase::onDateChanged()
{
    repostAndReload();
}

void talReportBase::onStartDateChanged()
{
    repostAndReload();
}
