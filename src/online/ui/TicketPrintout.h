// A sales ticket laid out for a narrow roll: logo, heading, articles,
// totals, seller, and for certified tickets the fiscal block and the QR code.
#pragma once

#include <wx/image.h>
#include <wx/print.h>

namespace qrcodegen {
class QrCode;
}

class TicketPrintout : public wxPrintout {
public:
    explicit TicketPrintout(const wxString& text);
    ~TicketPrintout() override;

    // Draws the whole ticket on the page; false when the text has no header
    // of at least 30 fields (nothing is drawn).
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    // Header field 23 asks to print without the print dialog.
    bool printWithoutDialog() const { return m_printWithoutDialog; }

    // Each dark module as a filled square of `size` units from `origin`.
    void printQr(const qrcodegen::QrCode& qr, wxPoint origin, int size);

private:
    // The logo, fetched once per printout; an invalid image when there is none.
    const wxImage& logo(const wxString& path);

    wxString m_text;
    bool m_printWithoutDialog = false;
    bool m_logoFetched = false;
    wxImage m_logo;
};
