#include "page/ui/talPdfExport.h"

#include <webkit2/webkit2.h>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/weakref.h>

wxDEFINE_EVENT(TAL_PDF_SAVED_EVENT, wxWebViewEvent);

namespace {

// Lives until the print operation ends; the web view may be gone by then.
struct talPdfJob {
    wxWeakRef<wxWebView> webView;
    wxString url;
    bool failed = false;
};

void onFailed(WebKitPrintOperation*, GError*, gpointer data)
{
    static_cast<talPdfJob*>(data)->failed = true;
}

void onFinished(WebKitPrintOperation* operation, gpointer data)
{
    auto* job = static_cast<talPdfJob*>(data);
    if (wxWebView* view = job->webView.get()) {
        auto* event = new wxWebViewEvent(TAL_PDF_SAVED_EVENT, view->GetId(), job->url, wxString());
        event->SetEventObject(view);
        event->SetInt(job->failed ? 0 : 1);
        wxQueueEvent(view, event);
    }
    delete job;
    g_object_unref(operation);
}

// The engine does not read the pages' @page size: A4 in the orientation asked.
void setA4(WebKitPrintOperation* operation, bool landscape)
{
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size(setup, a4);
    gtk_page_setup_set_orientation(setup, landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    webkit_print_operation_set_page_setup(operation, setup);
    gtk_paper_size_free(a4);
    g_object_unref(setup);
}

WebKitWebView* nativeView(wxWebView* webView)
{
    auto* native = webView ? static_cast<WebKitWebView*>(webView->GetNativeBackend()) : nullptr;
    return native && WEBKIT_IS_WEB_VIEW(native) ? native : nullptr;
}

}   // namespace

bool talPrintWebViewToPdf(wxWebView* webView, const wxString& path, bool landscape)
{
    WebKitWebView* native = nativeView(webView);
    if (!native)
        return false;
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
    auto* job = new talPdfJob{webView, url};
    g_signal_connect(operation, "failed", G_CALLBACK(onFailed), job);
    g_signal_connect(operation, "finished", G_CALLBACK(onFinished), job);
    webkit_print_operation_print(operation);
    return true;
}

bool talExportWebViewToPdf(wxWebView* webView, bool landscape)
{
    if (!webView)
        return false;
    wxFileDialog dialog(webView, "Exporter en PDF", wxString(), "Export.pdf", "Documents PDF (*.pdf)|*.pdf",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    return talPrintWebViewToPdf(webView, dialog.GetPath(), landscape);
}

void talPrintWebView(wxWebView* webView, bool landscape)
{
    WebKitWebView* native = nativeView(webView);
    if (!native)
        return;
    WebKitPrintOperation* operation = webkit_print_operation_new(native);
    setA4(operation, landscape);
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(native));
    webkit_print_operation_run_dialog(operation, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
    g_object_unref(operation);
}
