/*
 * Saves the page of a WebKitGTK-backed wxWebView as a PDF file without a print dialog, and reports
 * the outcome later as a TAL_PDF_SAVED_EVENT queued to the view. talPrintWebViewToPdf starts a
 * WebKit print operation aimed at GTK's file printer and hands it a heap job. The operation's
 * failed signal marks the job, and its finished signal delivers the result and then frees the job
 * and the operation. talExportWebViewToPdf asks the user for the path first.
 */
#include "frame/ui/talPdfExport.h"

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
        // Int 1 means saved and 0 means the operation signalled a failure; the event's string
        // carries the output file URL.
        event->SetInt(job->failed ? 0 : 1);
        wxQueueEvent(view, event);
    }
    // The job is freed whether or not the view survived, along with the reference taken by
    // webkit_print_operation_new.
    delete job;
    g_object_unref(operation);
}

}   // namespace

bool talPrintWebViewToPdf(wxWebView* webView, const wxString& path)
{
    if (!webView)
        return false;
    auto* native = static_cast<WebKitWebView*>(webView->GetNativeBackend());
    if (!native || !WEBKIT_IS_WEB_VIEW(native))
        return false;
    const wxString url = wxFileName::FileNameToURL(wxFileName(path));
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, url.utf8_str());
    WebKitPrintOperation* operation = webkit_print_operation_new(native);
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    auto* job = new talPdfJob{webView, url};
    g_signal_connect(operation, "failed", G_CALLBACK(onFailed), job);
    g_signal_connect(operation, "finished", G_CALLBACK(onFinished), job);
    webkit_print_operation_print(operation);
    // True means only that printing started; the outcome comes with the event.
    return true;
}

bool talExportWebViewToPdf(wxWebView* webView)
{
    if (!webView)
        return false;
    wxFileDialog dialog(webView, "Exporter en PDF", wxString(), "Export.pdf", "Documents PDF (*.pdf)|*.pdf",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    return talPrintWebViewToPdf(webView, dialog.GetPath());
}
