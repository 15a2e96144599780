// Saving a web view as a PDF file through the web engine's own print-to-file.
// The outcome arrives later as a TAL_PDF_SAVED_EVENT raised from the web view
// (a command event: it rises to the main window): its URL is the file's
// address and its int is 1 when the file was written, 0 when it failed.
#pragma once

#include <functional>
#include <memory>

#include <wx/longlong.h>
#include <wx/string.h>
#include <wx/webview.h>

#include "core/talStoppableProgress.h"

class wxPrintData;
class wxPrintout;
class wxProgressDialog;

wxDECLARE_EVENT(TAL_PDF_SAVED_EVENT, wxWebViewEvent);

// What became of a PDF file asked for; the event's int: 0, 1 or 2.
enum class talPdfOutcome { failed = 0, written = 1, cancelled = 2 };

// The progress of a PDF the program makes, « Créer un PDF » with « Annuler »:
// shown once the work has lasted showAfterMs, or at once when asked (before a
// step that tells nothing until it ends). Each stage of the work starts it
// again over its own steps; once « Annuler » is pressed, every update says to stop.
class talPdfProgress : public talStoppableProgress {
public:
    talPdfProgress();
    ~talPdfProgress() override;

    void start(const wxString& title, const wxString& message, int range) override;
    bool update(int value, const wxString& text) override;
    void finish() override;
    // Shows the progress now with that text, drawn before the caller goes on.
    void showNow(const wxString& text);
    bool cancelled() const { return m_cancelled; }
    // The progress window, or null while it is not shown.
    wxWindow* window() const;

    // How long work runs before its progress shows.
    static constexpr int showAfterMs = 300;

private:
    void show(const wxString& text);
    // Draws the value and text; false once « Annuler » was pressed.
    bool draw(int value, const wxString& text);

    std::unique_ptr<wxProgressDialog> m_dialog;
    wxLongLong m_begun;
    wxLongLong m_drawn;
    int m_range = 1;
    int m_value = 0;
    bool m_cancelled = false;
};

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

// Raises TAL_PDF_SAVED_EVENT from that window, later: the file written, not
// written, or the work cancelled.
void talQueuePdfSaved(wxWindow* from, const wxString& path, talPdfOutcome outcome);

// Asks for the PDF file with the "Exporter en PDF" dialog, proposing that name
// (a file name of the text, ".pdf" added); empty when cancelled.
wxString talAskPdfPath(wxWindow* parent, const wxString& proposedName = "Export");

// Writes the printout's pages to the PDF file as the printer draws them, on the
// paper and in the orientation of that print data (A4 when it names none),
// without a print dialog, the pages drawn told to the progress. The file takes
// its place only once written whole: « Annuler » or a failure leaves no file,
// and a file of that name the user had stays as it was.
talPdfOutcome talPrintoutToPdf(wxPrintout& printout, const wxPrintData& data, const wxString& path,
                               talPdfProgress& progress);

// Asks for the file with the "Exporter en PDF" dialog and starts the export;
// false when cancelled.
bool talExportWebViewToPdf(wxWebView* webView, bool landscape = false,
                           talPrintLayout layout = talPrintLayout::asShown);

// The print dialog for the page shown, preset to A4 in that orientation.
void talPrintWebView(wxWebView* webView, bool landscape, talPrintLayout layout = talPrintLayout::asShown);

// Gives the page its screen layout back.
void talRestoreScreenLayout(wxWebView* webView);
