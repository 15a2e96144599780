// Saving a web view as a PDF file through the web engine's own print-to-file.
// The outcome arrives later as a TAL_PDF_SAVED_EVENT raised from the web view
// (a command event: it rises to the main window): its URL is the file's
// address and its int is 1 when the file was written, 0 when it failed.
#pragma once

#include <functional>

#include <wx/string.h>
#include <wx/webview.h>

class wxPrintData;
class wxPrintout;

wxDECLARE_EVENT(TAL_PDF_SAVED_EVENT, wxWebViewEvent);

// How a page is printed: as the engine cuts it, or laid out first in printed
// pages that repeat the tables' column heads and say "Page i / n" at their
// foot (the report pages; share/davove-res/print-pages.js). The screen layout
// comes back once the print has ended.
enum class talPrintLayout { asShown, inPages };

// Starts printing the page shown to the file, on A4 (landscape for the wide
// report pages). False when no print could be started (no web view or no
// engine); then no event follows.
bool talPrintWebViewToPdf(wxWebView* webView, const wxString& path, bool landscape = false,
                          talPrintLayout layout = talPrintLayout::asShown);

// The same without the event: done is called from the event loop once the
// engine has ended, with whether the file was written.
bool talPrintWebViewToPdf(wxWebView* webView, const wxString& path, bool landscape, talPrintLayout layout,
                          std::function<void(bool)> done);

// Raises TAL_PDF_SAVED_EVENT from that window, later: the file written (or not).
void talQueuePdfSaved(wxWindow* from, const wxString& path, bool written);

// Asks for the PDF file with the "Exporter en PDF" dialog, proposing that name
// (a file name of the text, ".pdf" added); empty when cancelled.
wxString talAskPdfPath(wxWindow* parent, const wxString& proposedName = "Export");

// Writes the printout's pages to the PDF file as the printer draws them, on the
// paper and in the orientation of that print data (A4 when it names none),
// without a print dialog; once the work lasts, the pages drawn show with
// « Annuler », which stops it and leaves no file. True when the file was written.
bool talPrintoutToPdf(wxPrintout& printout, const wxPrintData& data, const wxString& path);

// Asks for the file with the "Exporter en PDF" dialog and starts the export;
// false when cancelled.
bool talExportWebViewToPdf(wxWebView* webView, bool landscape = false,
                           talPrintLayout layout = talPrintLayout::asShown);

// The print dialog for the page shown, preset to A4 in that orientation.
void talPrintWebView(wxWebView* webView, bool landscape, talPrintLayout layout = talPrintLayout::asShown);

// Gives the page its screen layout back.
void talRestoreScreenLayout(wxWebView* webView);
