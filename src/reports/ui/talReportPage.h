// What the general-ledger, trial balance and aged balance pages share on top
// of the web-view page base: the amount format their scripts print totals in,
// the shared script, and printing every row (the scripts make rows on demand).
#pragma once

#include <string>

#include <wx/weakref.h>

#include "page/ui/talReportBase.h"

class talReportPage : public talReportBase {
public:
    // landscape: the page is printed on A4 landscape (the wide reports).
    talReportPage(wxWindow* parent, bool forecast, const wxString& templateName, bool landscape,
                  const wxString& backend = wxWebViewBackendDefault);
    // The page area forgets the page; its web view stays with the area.
    ~talReportPage() override;

    // Makes the rows not made yet, so that printing, the PDF and the text search
    // see the whole report: every part of the data sent first. False when the
    // page's script could not be run or some data could not be sent.
    bool renderAllRows();
    // Every row first, then the print dialog (flag false) or the PDF export
    // with its file dialog (true), on A4 in the page's orientation, laid out
    // in pages that repeat the column heads and are numbered at their foot.
    void print(bool toPdf) override;
    // Every row first, then the preview of the pages as printed.
    void printPreview() override;
    // Fills the template and publishes it with the page's data: the data as
    // UTF-8 bytes written once (a ledger's is tens of megabytes), and the
    // placeholders filled in the template only, so that a text of the document
    // that looks like one ("@length") is shown as written.
    void saveReport() override;
    // Every row, then the PDF at that path; the outcome comes as TAL_PDF_SAVED_EVENT.
    bool exportPdf(const wxString& path);
    bool isLandscape() const { return m_landscape; }

protected:
    // The page's data as text for the filter: by default generate's tree written
    // out; a page with much data writes it straight.
    virtual void generateText(const wxString& filter, std::string& out);
    // Fills the template's amount format ("@decimalMark", "@groupMark",
    // "@decimals"): the scripts print totals as the program prints amounts.
    // The pages call it from generate, before the base fills the rest.
    void fillAmountFormat();
    // Sends the page the data it has not received yet (a page whose data comes
    // in parts); false when that failed.
    virtual bool sendRemainingData() { return true; }
    // The web view while it lives; null once the window is destroyed.
    wxWebView* liveWebView() const { return m_view.get(); }

private:
    bool m_landscape;
    // The web view, known gone once the window is destroyed.
    wxWeakRef<wxWebView> m_view;
};
