// What the general-ledger, trial balance and aged balance pages share on top
// of the web-view page base: the amount format their scripts print totals in,
// the shared script, and printing every row (the scripts make rows on demand).
#pragma once

#include "frame/ui/talReportBase.h"

class talReportPage : public talReportBase {
public:
    // landscape: the page is printed on A4 landscape (the wide reports).
    talReportPage(wxWindow* parent, bool forecast, const wxString& templateName, bool landscape,
                  const wxString& backend = wxWebViewBackendDefault);

    // Makes the rows not made yet, so that printing, the PDF and the text search
    // see the whole report. False when the page's script could not be run.
    bool renderAllRows();
    // Every row first, then the print dialog (flag false) or the PDF export
    // with its file dialog (true), on A4 in the page's orientation.
    void print(bool toPdf) override;
    // Every row, then the PDF at that path; the outcome comes as TAL_PDF_SAVED_EVENT.
    bool exportPdf(const wxString& path);
    bool isLandscape() const { return m_landscape; }

protected:
    // Fills the template's amount format ("@decimalMark", "@groupMark",
    // "@decimals"): the scripts print totals as the program prints amounts.
    // The pages call it from generate, before the base fills the rest.
    void fillAmountFormat();

private:
    bool m_landscape;
};
