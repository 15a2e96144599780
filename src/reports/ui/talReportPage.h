// What the general-ledger, trial balance and aged balance pages share on top
// of the web-view page base: the amount format their scripts print totals in,
// the shared script, printing every row (the scripts make rows on demand),
// and figures never older than the entries when the page is written out.
#pragma once

#include <cstdint>
#include <string>

#include <wx/weakref.h>

#include "page/ui/talReportBase.h"

class talGrandLivreData;

class talReportPage : public talReportBase {
public:
    // landscape: the page is printed on A4 landscape (the wide reports).
    talReportPage(wxWindow* parent, bool forecast, const wxString& templateName, bool landscape,
                  const wxString& backend = wxWebViewBackendDefault);
    // The page area forgets the page; its web view stays with the area.
    ~talReportPage() override;

    // Makes the rows not made yet, so that printing, the PDF and the text search
    // see the whole report: the page made with the current figures and loaded
    // (readyWithCurrentFigures), every part of the data sent first. False when
    // the page was not ready, its script could not be run or some data could
    // not be sent.
    bool renderAllRows();
    // The ledger the page's figures come from (the pages over a ledger set it).
    void followLedger(talGrandLivreData* ledger) { m_ledger = ledger; }
    // The page was made from the ledger before its entries or its period last
    // changed (or before it was last posted).
    bool showsOldFigures() const;
    // Showing old figures, the page is made again as the entries stand now
    // (the ledger posted first when a posting is pending); true when it was.
    bool refreshFigures();
    // The page made with the current figures and loaded in its web view; the
    // load of a page being made is waited for (the window's own events run,
    // not the user's). False, with a message, when it did not end in time.
    bool readyWithCurrentFigures();
    // Every row of the current figures first, then the print dialog (flag false) or the PDF export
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
    // renderAllRows once the page is ready.
    bool renderRowsOfReadyPage();

    bool m_landscape;
    talGrandLivreData* m_ledger = nullptr;
    // The ledger's run the page's figures were made from.
    std::uint64_t m_madeFromRun = 0;
    // The web view, known gone once the window is destroyed.
    wxWeakRef<wxWebView> m_view;
};
