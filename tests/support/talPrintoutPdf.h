// A printout printed into a PDF file on A4, with the toolkit's printer device
// context on GTK's print machinery, as "Print to File" in the print dialog
// does it; GTK's export needs no printer, so tests print without one.
#pragma once

#include <gtk/gtk.h>

#include <wx/dcprint.h>
#include <wx/gtk/print.h>
#include <wx/print.h>

namespace talPrintoutPdfDetail {

struct Job {
    wxPrintout* printout;
    int pages = 0;
};

// The printout on the context's page, as the toolkit's printer sets it up.
inline void prepare(wxPrintout* printout, wxPrinterDC& dc)
{
    printout->SetDC(&dc);
    int w = 0, h = 0;
    dc.GetSize(&w, &h);
    printout->SetPageSizePixels(w, h);
    printout->SetPaperRectPixels(dc.GetPaperRect());
    dc.GetSizeMM(&w, &h);
    printout->SetPageSizeMM(w, h);
    printout->SetPPIScreen(96, 96);
    printout->SetPPIPrinter(dc.GetResolution(), dc.GetResolution());
}

inline wxPrintData dataFor(GtkPrintContext* context)
{
    wxPrintData data;
    static_cast<wxGtkPrintNativeData*>(data.GetNativeData())->SetPrintContext(context);
    return data;
}

inline void beginPrint(GtkPrintOperation* operation, GtkPrintContext* context, gpointer user)
{
    auto* job = static_cast<Job*>(user);
    wxPrinterDC dc(dataFor(context));
    prepare(job->printout, dc);
    job->printout->OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    job->printout->GetPageInfo(&minPage, &maxPage, &from, &to);
    job->pages = maxPage;
    gtk_print_operation_set_n_pages(operation, maxPage > 0 ? maxPage : 1);
    job->printout->SetDC(nullptr);
}

inline void drawPage(GtkPrintOperation*, GtkPrintContext* context, gint page, gpointer user)
{
    auto* job = static_cast<Job*>(user);
    wxPrinterDC dc(dataFor(context));
    // The device context counts in dots of its resolution; the page in points.
    cairo_t* cairo = gtk_print_context_get_cairo_context(context);
    const double toPage = gtk_print_context_get_dpi_x(context) / dc.GetResolution();
    cairo_scale(cairo, toPage, toPage);
    prepare(job->printout, dc);
    job->printout->OnPrintPage(page + 1);
    job->printout->SetDC(nullptr);
}

} // namespace talPrintoutPdfDetail

// The pages the printout asked for; 0 when no file could be written.
inline int talPrintToPdf(wxPrintout& printout, const wxString& path)
{
    using namespace talPrintoutPdfDetail;
    Job job{&printout};
    GtkPrintOperation* operation = gtk_print_operation_new();
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size_and_default_margins(setup, a4);
    gtk_paper_size_free(a4);
    gtk_print_operation_set_default_page_setup(operation, setup);
    g_object_unref(setup);
    // The whole sheet is the printout's page, as the toolkit's printer has it.
    gtk_print_operation_set_use_full_page(operation, TRUE);
    gtk_print_operation_set_export_filename(operation, path.utf8_str());
    g_signal_connect(operation, "begin-print", G_CALLBACK(beginPrint), &job);
    g_signal_connect(operation, "draw-page", G_CALLBACK(drawPage), &job);
    const GtkPrintOperationResult result =
        gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, nullptr);
    g_object_unref(operation);
    return result == GTK_PRINT_OPERATION_RESULT_APPLY ? job.pages : 0;
}
