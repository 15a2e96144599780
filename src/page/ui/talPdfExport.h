// Saving a web view as a PDF file through the web engine's own print-to-file.
// The outcome arrives later as a TAL_PDF_SAVED_EVENT raised from the web view
// (a command event: it rises to the main window): its URL is the file's
// address and its int is 1 when the file was written, 0 when it failed.
#pragma once

#include <wx/string.h>
#include <wx/webview.h>

wxDECLARE_EVENT(TAL_PDF_SAVED_EVENT, wxWebViewEvent);

// Starts printing the page shown to the file, on A4 (landscape for the wide
// report pages). False when no print could be started (no web view or no
// engine); then no event follows.
bool talPrintWebViewToPdf(wxWebView* webView, const wxString& path, bool landscape = false);

// Asks for the file with the "Exporter en PDF" dialog and starts the export;
// false when cancelled.
bool talExportWebViewToPdf(wxWebView* webView, bool landscape = false);

// The print dialog for the page shown, preset to A4 in that orientation.
void talPrintWebView(wxWebView* webView, bool landscape);
