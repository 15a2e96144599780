#include "page/ui/talPdfExport.h"

#include <webkit2/webkit2.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/weakref.h>

#include "core/ui/talFileDialog.h"
#include "page/ui/talReportResources.h"

wxDEFINE_EVENT(TAL_PDF_SAVED_EVENT, wxWebViewEvent);

namespace {

// Lives until the print operation ends; the web view may be gone by then.
struct talPdfJob {
    wxWeakRef<wxWebView> webView;
    wxString url;
    bool paged = false;   // laid out in printed pages: the screen layout comes back at the end
    bool toFile = true;   // tells TAL_PDF_SAVED_EVENT
    bool failed = false;
};

void onFailed(WebKitPrintOperation*, GError*, gpointer data)
{
    static_cast<talPdfJob*>(data)->failed = true;
}

// The screen layout once the engine has drawn the pages (later, from the event loop).
void restoreLater(wxWebView* view)
{
    wxWeakRef<wxWebView> weak(view);
    view->CallAfter([weak] {
        if (wxWebView* alive = weak.get())
            talRestoreScreenLayout(alive);
    });
}

void onFinished(WebKitPrintOperation* operation, gpointer data)
{
    auto* job = static_cast<talPdfJob*>(data);
    if (wxWebView* view = job->webView.get()) {
        if (job->paged)
            restoreLater(view);
        if (job->toFile) {
            auto* event = new wxWebViewEvent(TAL_PDF_SAVED_EVENT, view->GetId(), job->url, wxString());
            event->SetEventObject(view);
            event->SetInt(job->failed ? 0 : 1);
            wxQueueEvent(view, event);
        }
    }
    delete job;
    g_object_unref(operation);
}

GtkPageSetup* newA4(bool landscape)
{
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size_and_default_margins(setup, a4);
    gtk_page_setup_set_orientation(setup, landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    gtk_paper_size_free(a4);
    return setup;
}

// The engine does not read the pages' @page size: A4 in the orientation asked.
void setA4(WebKitPrintOperation* operation, bool landscape)
{
    GtkPageSetup* setup = newA4(landscape);
    webkit_print_operation_set_page_setup(operation, setup);
    g_object_unref(setup);
}

WebKitWebView* nativeView(wxWebView* webView)
{
    auto* native = webView ? static_cast<WebKitWebView*>(webView->GetNativeBackend()) : nullptr;
    return native && WEBKIT_IS_WEB_VIEW(native) ? native : nullptr;
}

// The layout script, read once from the resources.
const wxString& printPagesScript()
{
    static wxString script;
    if (script.empty()) {
        const wxString path = talReportResourceDir() + wxFileName::GetPathSeparator() + "print-pages.js";
        wxFFile file(path, "rb");
        if (!file.IsOpened() || !file.ReadAll(&script, wxConvUTF8) || script.empty())
            wxLogError("Impossible de lire %s : la page est imprimée sans en-têtes répétés ni numéros de page.", path);
    }
    return script;
}

// Lays the page out for the print when asked; whether the screen layout must come back.
bool layOutForPrint(wxWebView* webView, bool landscape, talPrintLayout layout)
{
    return layout == talPrintLayout::inPages && talLayOutPrintedPages(webView, landscape) > 0;
}

}   // namespace

long talLayOutPrintedPages(wxWebView* webView, bool landscape)
{
    if (!webView || printPagesScript().empty())
        return 0;
    // The paper in whole points (C notation whatever the locale); the script takes the margins off.
    GtkPageSetup* setup = newA4(landscape);
    const int width = static_cast<int>(gtk_page_setup_get_paper_width(setup, GTK_UNIT_POINTS));
    const int height = static_cast<int>(gtk_page_setup_get_paper_height(setup, GTK_UNIT_POINTS));
    g_object_unref(setup);
    wxString result;
    if (!webView->RunScript(printPagesScript() +
                                wxString::Format("\n;talPrintPages.layout(%d, %d, \"Page\")", width, height),
                            &result))
        return 0;
    long pages = 0;
    return result.ToLong(&pages) ? pages : 0;
}

void talRestoreScreenLayout(wxWebView* webView)
{
    if (webView)
        webView->RunScript("typeof talPrintPages === 'object' ? talPrintPages.restore() : false");
}

bool talPrintWebViewToPdf(wxWebView* webView, const wxString& path, bool landscape, talPrintLayout layout)
{
    WebKitWebView* native = nativeView(webView);
    if (!native)
        return false;
    const bool paged = layOutForPrint(webView, landscape, layout);
    const wxString url = wxFileName::FileNameToURL(wxFileName(path));
    GtkPrintSettings* settings = gtk_print_settings_new();
    // The file printer is named in the user's language ("Imprimer dans un fichier").
    gtk_print_settings_set_printer(settings, g_dgettext("gtk30", "Print to File"));
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, url.utf8_str());
    WebKitPrintOperation* operation = webkit_print_operation_new(native);
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    setA4(operation, landscape);
    auto* job = new talPdfJob{webView, url, paged};
    g_signal_connect(operation, "failed", G_CALLBACK(onFailed), job);
    g_signal_connect(operation, "finished", G_CALLBACK(onFinished), job);
    webkit_print_operation_print(operation);
    return true;
}

bool talExportWebViewToPdf(wxWebView* webView, bool landscape, talPrintLayout layout)
{
    if (!webView)
        return false;
    talFileDialog dialog(webView, "Exporter en PDF", wxString(), "Export.pdf", "Documents PDF (*.pdf)|*.pdf",
                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK || dialog.getPath().empty())
        return false;
    return talPrintWebViewToPdf(webView, dialog.getPath(), landscape, layout);
}

void talPrintWebView(wxWebView* webView, bool landscape, talPrintLayout layout)
{
    WebKitWebView* native = nativeView(webView);
    if (!native)
        return;
    const bool paged = layOutForPrint(webView, landscape, layout);
    WebKitPrintOperation* operation = webkit_print_operation_new(native);
    setA4(operation, landscape);
    // The layout comes back when the print ends, or at once when the dialog is cancelled.
    auto* job = new talPdfJob{webView, wxString(), paged, false};
    g_signal_connect(operation, "failed", G_CALLBACK(onFailed), job);
    g_signal_connect(operation, "finished", G_CALLBACK(onFinished), job);
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(native));
    // The operation stays alive until it has finished (onFinished drops it).
    const WebKitPrintOperationResponse response =
        webkit_print_operation_run_dialog(operation, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
    if (response == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
        if (paged)
            talRestoreScreenLayout(webView);
        g_signal_handlers_disconnect_by_data(operation, job);
        delete job;
        g_object_unref(operation);
    }
}
