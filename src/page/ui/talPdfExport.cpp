#include "page/ui/talPdfExport.h"

#include <gtk/gtkunixprint.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>
#include <string>

#include <sys/stat.h>

#include <wx/cmndata.h>
#include <wx/utils.h>
#include <wx/dcprint.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/gtk/print.h>
#include <wx/log.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/progdlg.h>
#include <wx/time.h>
#include <wx/weakref.h>

#include "core/talFileReaders.h"
#include "core/ui/talFileDialog.h"
#include "page/ui/talReportResources.h"

wxDEFINE_EVENT(TAL_PDF_SAVED_EVENT, wxWebViewEvent);

namespace {

// Lives until the print operation ends; the web view may be gone by then.
struct talPdfJob {
    wxWeakRef<wxWebView> webView;
    wxString path;
    bool paged = false;   // laid out in printed pages: the screen layout comes back at the end
    bool toFile = true;   // tells TAL_PDF_SAVED_EVENT, unless done is given
    bool failed = false;
    std::function<void(bool)> done;   // told instead of the event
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
    if (job->done)
        job->done(!job->failed);
    else if (wxWebView* view = job->webView.get(); view && job->toFile)
        talQueuePdfSaved(view, job->path, job->failed ? talPdfOutcome::failed : talPdfOutcome::written);
    if (wxWebView* view = job->webView.get(); view && job->paged)
        restoreLater(view);
    delete job;
    g_object_unref(operation);
}

// The engine does not read the pages' @page size: A4 in the orientation asked.
GtkPageSetup* newA4(bool landscape)
{
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size_and_default_margins(setup, a4);
    gtk_page_setup_set_orientation(setup, landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    gtk_paper_size_free(a4);
    return setup;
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

// Lays the page out in printed pages of that paper (the script takes the margins off).
long layOut(wxWebView* webView, GtkPageSetup* setup)
{
    if (!webView || printPagesScript().empty())
        return 0;
    // The paper in whole points (C notation whatever the locale).
    const int width = static_cast<int>(gtk_page_setup_get_paper_width(setup, GTK_UNIT_POINTS));
    const int height = static_cast<int>(gtk_page_setup_get_paper_height(setup, GTK_UNIT_POINTS));
    wxString result;
    if (!webView->RunScript(printPagesScript() +
                                wxString::Format("\n;talPrintPages.layout(%d, %d, \"Page\")", width, height),
                            &result))
        return 0;
    long pages = 0;
    return result.ToLong(&pages) ? pages : 0;
}

// Lays the page out for the print when asked; whether the screen layout must come back.
bool layOutForPrint(wxWebView* webView, GtkPageSetup* setup, talPrintLayout layout)
{
    return layout == talPrintLayout::inPages && layOut(webView, setup) > 0;
}

// The print dialog, preset to A4 in that orientation. On Print, the settings
// and the paper chosen (both to be unreferenced); false when cancelled.
bool askPrintSettings(GtkWidget* parent, bool landscape, GtkPrintSettings*& settings, GtkPageSetup*& setup)
{
    GtkWidget* dialog = gtk_print_unix_dialog_new(nullptr, GTK_IS_WINDOW(parent) ? GTK_WINDOW(parent) : nullptr);
    GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(dialog);
    GtkPageSetup* a4 = newA4(landscape);
    gtk_print_unix_dialog_set_page_setup(print, a4);
    g_object_unref(a4);
    gtk_print_unix_dialog_set_embed_page_setup(print, TRUE);
    gtk_print_unix_dialog_set_manual_capabilities(
        print, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                                    GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_REVERSE |
                                    GTK_PRINT_CAPABILITY_SCALE));
    const bool chosen = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(print);
    if (chosen && printer) {
        settings = gtk_print_unix_dialog_get_settings(print);
        gtk_print_settings_set_printer(settings, gtk_printer_get_name(printer));
        // The engine writes nothing on a page whose output format is not named (a
        // file printed from the dialog came out blank): PDF unless the printer takes
        // only PostScript, or the user chose another format for a file.
        if (!gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT))
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT,
                                   gtk_printer_accepts_pdf(printer) || !gtk_printer_accepts_ps(printer) ? "pdf" : "ps");
        setup = gtk_page_setup_copy(gtk_print_unix_dialog_get_page_setup(print));
    }
    gtk_widget_destroy(dialog);
    return chosen && printer;
}

}   // namespace

void talRestoreScreenLayout(wxWebView* webView)
{
    if (webView)
        webView->RunScript("typeof talPrintPages === 'object' ? talPrintPages.restore() : false");
}

bool talPrintWebViewToPdf(wxWebView* webView, const wxString& path, bool landscape, talPrintLayout layout)
{
    return talPrintWebViewToPdf(webView, path, landscape, layout, nullptr);
}

bool talPrintWebViewToPdf(wxWebView* webView, const wxString& path, bool landscape, talPrintLayout layout,
                          std::function<void(bool)> done)
{
    WebKitWebView* native = nativeView(webView);
    // The engine writes into what the name shows: a pipe would hold it, a device take the bytes.
    if (!native || !talMayWriteFileAt(path))
        return false;
    GtkPageSetup* a4 = newA4(landscape);
    const bool paged = layOutForPrint(webView, a4, layout);
    GtkPrintSettings* settings = gtk_print_settings_new();
    // The file printer is named in the user's language ("Imprimer dans un fichier").
    gtk_print_settings_set_printer(settings, g_dgettext("gtk30", "Print to File"));
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI,
                           wxFileName::FileNameToURL(wxFileName(path)).utf8_str());
    WebKitPrintOperation* operation = webkit_print_operation_new(native);
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    webkit_print_operation_set_page_setup(operation, a4);
    g_object_unref(a4);
    auto* job = new talPdfJob{webView, path, paged, true, false, std::move(done)};
    g_signal_connect(operation, "failed", G_CALLBACK(onFailed), job);
    g_signal_connect(operation, "finished", G_CALLBACK(onFinished), job);
    webkit_print_operation_print(operation);
    return true;
}

void talQueuePdfSaved(wxWindow* from, const wxString& path, talPdfOutcome outcome)
{
    auto* event = new wxWebViewEvent(TAL_PDF_SAVED_EVENT, from->GetId(),
                                     wxFileName::FileNameToURL(wxFileName(path)), wxString());
    event->SetEventObject(from);
    event->SetInt(static_cast<int>(outcome));
    wxQueueEvent(from, event);
}

talPdfProgress::talPdfProgress() : m_begun(wxGetLocalTimeMillis()) {}

talPdfProgress::~talPdfProgress() = default;

wxWindow* talPdfProgress::window() const
{
    return m_dialog.get();
}

void talPdfProgress::show(const wxString& text)
{
    m_dialog = std::make_unique<wxProgressDialog>(
        wxString::FromUTF8("Créer un PDF"), text, m_range, nullptr,
        wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
}

bool talPdfProgress::draw(int value, const wxString& text)
{
    m_drawn = wxGetLocalTimeMillis();
    // Below the end: the end itself would hide the window while work remains.
    if (!m_dialog->Update(std::min(value, m_range - 1), text))
        m_cancelled = true;
    return !m_cancelled;
}

void talPdfProgress::start(const wxString& /*title*/, const wxString& message, int range)
{
    m_range = std::max(range, 1);
    m_value = 0;
    if (m_dialog) {
        m_dialog->SetRange(m_range);
        draw(0, message);
    }
}

bool talPdfProgress::update(int value, const wxString& text)
{
    if (m_cancelled)
        return false;
    m_value = value;
    const wxLongLong now = wxGetLocalTimeMillis();
    if (!m_dialog) {
        if (now - m_begun < showAfterMs)
            return true;
        show(text);
    }
    // Drawn a few times a second: each drawing lets the window answer « Annuler ».
    if (now - m_drawn < 50)
        return true;
    return draw(value, text);
}

void talPdfProgress::finish()
{
    m_dialog.reset();
}

void talPdfProgress::showNow(const wxString& text)
{
    if (m_cancelled)
        return;
    if (!m_dialog)
        show(text);
    draw(m_value, text);
    // On the screen before the step that tells nothing.
    m_dialog->wxWindow::Update();
}

wxString talAskPdfPath(wxWindow* parent, const wxString& proposedName)
{
    // A name may hold what a file name may not (a journal « Achats/Ventes »).
    wxString name = proposedName;
    for (const wxUniChar forbidden : wxFileName::GetForbiddenChars())
        name.Replace(wxString(forbidden), "-");
    name.Replace(wxString(wxFileName::GetPathSeparator()), "-");
    if (name.Trim().Trim(false).empty())
        name = "Export";
    talFileDialog dialog(parent, "Exporter en PDF", wxString(), name + ".pdf", "Documents PDF (*.pdf)|*.pdf",
                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return dialog.getPathOfChosenType("Exporter en PDF");
}

bool talExportWebViewToPdf(wxWebView* webView, bool landscape, talPrintLayout layout)
{
    if (!webView)
        return false;
    const wxString path = talAskPdfPath(webView);
    return !path.empty() && talPrintWebViewToPdf(webView, path, landscape, layout);
}

namespace {

// A printout drawn by GTK's export to a PDF file: the printer's own device
// context on the export's print context, the printout told its pages as a
// printer tells it.
struct talPrintoutExport {
    wxPrintout& printout;
    wxPrintData data;
    std::unique_ptr<wxPrinterDC> dc;
    talPdfProgress& progress;
    int firstPage = 1;
    int pages = 0;
    bool started = false;
};

void exportBegins(GtkPrintOperation* operation, GtkPrintContext* context, gpointer data)
{
    auto* job = static_cast<talPrintoutExport*>(data);
    static_cast<wxGtkPrintNativeData*>(job->data.GetNativeData())->SetPrintContext(context);
    job->dc = std::make_unique<wxPrinterDC>(job->data);
    wxPrintout& printout = job->printout;
    const wxSize screen = wxGetDisplayPPI();
    printout.SetPPIScreen(screen.GetWidth(), screen.GetHeight());
    const int resolution = job->dc->GetResolution();
    printout.SetPPIPrinter(resolution, resolution);
    printout.SetDC(job->dc.get());
    int width = 0, height = 0;
    job->dc->GetSize(&width, &height);
    printout.SetPageSizePixels(width, height);
    printout.SetPaperRectPixels(wxRect(0, 0, width, height));
    int widthMM = 0, heightMM = 0;
    job->dc->GetSizeMM(&widthMM, &heightMM);
    printout.SetPageSizeMM(widthMM, heightMM);
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
    printout.GetPageInfo(&minPage, &maxPage, &fromPage, &toPage);
    if (fromPage < 1)
        fromPage = 1;
    if (toPage < fromPage || !job->dc->IsOk()) {
        gtk_print_operation_cancel(operation);
        return;
    }
    printout.OnBeginPrinting();
    job->started = true;
    if (!printout.OnBeginDocument(fromPage, toPage)) {
        gtk_print_operation_cancel(operation);
        return;
    }
    job->firstPage = fromPage;
    job->pages = toPage - fromPage + 1;
    gtk_print_operation_set_n_pages(operation, job->pages);
    job->progress.start(wxString(), wxString::Format(wxString::FromUTF8("Page 1 sur %d"), job->pages), job->pages);
}

void exportDrawsPage(GtkPrintOperation* operation, GtkPrintContext*, gint index, gpointer data)
{
    auto* job = static_cast<talPrintoutExport*>(data);
    const int page = job->firstPage + index;
    if (job->progress.cancelled() || !job->dc || !job->printout.HasPage(page))
        return;
    job->dc->StartPage();
    job->printout.OnPrintPage(page);
    job->dc->EndPage();
    const wxString told = wxString::Format(wxString::FromUTF8("Page %d sur %d"), index + 1, job->pages);
    if (index + 1 < job->pages && !job->progress.update(index + 1, told))
        gtk_print_operation_cancel(operation);
}

void exportEnds(GtkPrintOperation*, GtkPrintContext*, gpointer data)
{
    auto* job = static_cast<talPrintoutExport*>(data);
    if (!job->started)
        return;
    job->printout.OnEndDocument();
    job->printout.OnEndPrinting();
}

// Whether the file holds a PDF (the export says nothing of a write that failed).
bool isPdfFile(const wxString& path)
{
    wxFFile file(path, "rb");
    char head[5] = {};
    return file.IsOpened() && file.Read(head, 5) == 5 && std::string(head, 5) == "%PDF-";
}

}   // namespace

talPdfOutcome talPrintoutToPdf(wxPrintout& printout, const wxPrintData& data, const wxString& path,
                               talPdfProgress& progress)
{
    // The export writes into what the name shows: a pipe would hold it, a device take the bytes.
    if (!talMayWriteFileAt(path))
        return talPdfOutcome::failed;
    // The paper the preview draws: the one named, else A4.
    const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(data.GetPaperId());
    if (!paper)
        paper = wxThePrintPaperDatabase->FindPaperType(wxPAPER_A4);
    if (!paper)
        return talPdfOutcome::failed;
    // Written beside the file, which it replaces once whole, with the access
    // a new file of the user gets (the temporary one is made private).
    wxString partial;
    {
        const wxLogNull quiet;   // a folder that takes no file is said once, as a failure
        partial = wxFileName::CreateTempFileName(path + ".");
    }
    if (partial.empty())
        return talPdfOutcome::failed;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(partial.fn_str(), 0666 & ~mask);
    const wxSize tenthsOfMM = paper->GetSize();
    GtkPaperSize* size = gtk_paper_size_new_custom("talliro", "talliro", tenthsOfMM.GetWidth() / 10.0,
                                                   tenthsOfMM.GetHeight() / 10.0, GTK_UNIT_MM);
    GtkPageSetup* setup = gtk_page_setup_new();
    gtk_page_setup_set_paper_size_and_default_margins(setup, size);
    gtk_paper_size_free(size);
    gtk_page_setup_set_orientation(setup, data.GetOrientation() == wxLANDSCAPE ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                                              : GTK_PAGE_ORIENTATION_PORTRAIT);
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_default_page_setup(operation, setup);
    g_object_unref(setup);
    // The printout keeps its own margins, as on paper and in the preview.
    gtk_print_operation_set_use_full_page(operation, TRUE);
    gtk_print_operation_set_export_filename(operation, static_cast<const char*>(partial.fn_str()));
    // The export runs the event loop while it writes: the windows take no input
    // meanwhile (a long journal takes a while to lay out), but for its progress.
    const wxBusyCursor busy;
    const wxWindowDisabler disabled(progress.window());
    talPrintoutExport job{printout, data, nullptr, progress};
    g_signal_connect(operation, "begin-print", G_CALLBACK(exportBegins), &job);
    g_signal_connect(operation, "draw-page", G_CALLBACK(exportDrawsPage), &job);
    g_signal_connect(operation, "end-print", G_CALLBACK(exportEnds), &job);
    GError* error = nullptr;
    const GtkPrintOperationResult result =
        gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, &error);
    if (error)
        g_error_free(error);
    g_object_unref(operation);
    printout.SetDC(nullptr);
    job.dc.reset();
    // The print data's native part is shared with the data it was copied from:
    // it keeps no context of an operation gone.
    static_cast<wxGtkPrintNativeData*>(job.data.GetNativeData())->SetPrintContext(nullptr);
    progress.finish();
    const bool whole = !progress.cancelled() && result == GTK_PRINT_OPERATION_RESULT_APPLY && isPdfFile(partial);
    // A pipe or a device put at the name meanwhile is not replaced either.
    if (whole && talMayWriteFileAt(path) && wxRenameFile(partial, path, true))
        return talPdfOutcome::written;
    // Nothing half written is left behind.
    wxRemoveFile(partial);
    return progress.cancelled() ? talPdfOutcome::cancelled : talPdfOutcome::failed;
}

void talPrintWebView(wxWebView* webView, bool landscape, talPrintLayout layout)
{
    WebKitWebView* native = nativeView(webView);
    if (!native)
        return;
    // The program's own print dialog, then the engine's print without one: the
    // engine's dialog hands it settings without an output format.
    GtkPrintSettings* settings = nullptr;
    GtkPageSetup* setup = nullptr;
    if (!askPrintSettings(gtk_widget_get_toplevel(GTK_WIDGET(native)), landscape, settings, setup))
        return;
    const bool paged = layOutForPrint(webView, setup, layout);
    WebKitPrintOperation* operation = webkit_print_operation_new(native);
    webkit_print_operation_set_print_settings(operation, settings);
    webkit_print_operation_set_page_setup(operation, setup);
    g_object_unref(settings);
    g_object_unref(setup);
    // The layout comes back when the print ends.
    auto* job = new talPdfJob{webView, wxString(), paged, false, false, nullptr};
    g_signal_connect(operation, "failed", G_CALLBACK(onFailed), job);
    g_signal_connect(operation, "finished", G_CALLBACK(onFinished), job);
    webkit_print_operation_print(operation);
}
