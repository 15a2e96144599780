// The print preview of a web page: the page is printed to a PDF file as it
// prints on paper (talPdfExport), and the preview window shows that file's
// pages. Its Print button prints the page itself through the print dialog.
#pragma once

#include <wx/webview.h>

#include "page/ui/talPdfExport.h"

// Starts the preview; the window "Aperçu avant impression" opens once the
// pages are made. False when the page cannot be printed (no web view or no
// engine); then nothing opens.
bool talPreviewWebView(wxWebView* webView, bool landscape, talPrintLayout layout = talPrintLayout::asShown);
