/*
 * Turns the chart of accounts into HTML and hands it to wxWidgets' HTML printing, either in a
 * preview window or on a printer. Both paths build their printouts with one helper, which differs
 * only by the table of font sizes: small points for the preview, larger ones for paper. Only a
 * successful print writes the printer's settings back to the caller.
 */
#include "reports/ui/talChartPrinting.h"

#include <memory>

#include <wx/app.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/print.h>

#include "core/talGlobals.h"
#include "reports/talChartPrintout.h"

namespace {

// Points of the seven HTML font sizes.
const int kPreviewSizes[7] = {4, 6, 8, 10, 12, 14, 16};
const int kPrintSizes[7] = {14, 16, 18, 20, 22, 24, 26};

// Returns a new printout that the caller owns; the head shows the running application's name, or
// talAppName when no application object exists.
wxHtmlPrintout* newPrintout(const int* sizes, const wxString& html)
{
    auto* printout = new wxHtmlPrintout(wxGetTranslation("Le plan des comptes"));
    printout->SetFonts("Calibri", "Courier New", sizes);
    printout->SetHtmlText(html);
    const wxString appName = wxTheApp ? wxTheApp->GetAppName() : talAppName;
    printout->SetHeader("<html><body>" + appName + " - @TITLE@</body></html>", wxPAGE_ALL);
    printout->SetFooter(wxString::FromUTF8("<html><body align=\"right\">Imprimé le @DATE@ à @TIME@ - Page @PAGENUM@ sur "
                                           "@PAGESCNT@</body></html>"),
                        wxPAGE_ALL);
    return printout;
}

}  // namespace

void talPreviewChart(wxWindow* parent, const wxXmlNode* chart, const wxPrintData& settings)
{
    if (!chart)
        return;
    const wxString html = talChartHtml(chart);
    wxPrintDialogData data(settings);
    // The preview takes two printouts, one to show and one for printing from the preview window.
    auto preview = std::make_unique<wxPrintPreview>(newPrintout(kPreviewSizes, html), newPrintout(kPreviewSizes, html),
                                                    &data);
    if (!preview->IsOk())
        return;
    // The frame takes over the preview; the unique pointer frees it only when IsOk fails.
    auto* frame = new wxPreviewFrame(preview.release(), parent, wxString::FromUTF8("Aperçu avant impression"),
                                     wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    frame->Centre(wxBOTH);
    frame->Initialize();
    frame->Show(true);
}

bool talPrintChart(wxWindow* parent, const wxXmlNode* chart, wxPrintData& settings)
{
    std::unique_ptr<wxHtmlPrintout> printout(newPrintout(kPrintSizes, talChartHtml(chart)));
    wxPrintDialogData data(settings);
    wxPrinter printer(&data);
    if (!printer.Print(parent, printout.get(), true))
        return false;
    // A cancelled or failed print leaves the caller's settings as they were.
    settings = printer.GetPrintDialogData().GetPrintData();
    return true;
}
