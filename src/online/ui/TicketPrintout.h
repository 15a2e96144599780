// A sales ticket laid out for a narrow roll: logo, heading, articles,
// totals, seller, and for certified tickets the fiscal block and the QR code.
// On a page shorter than the ticket (A4) the blocks go on as many pages as
// they need: a block that does not fit starts the next page (the article
// table with its column heads again), and the fiscal block keeps its QR code
// whole beside it.
#pragma once

#include <memory>

#include <wx/image.h>
#include <wx/print.h>

#include "online/talTicket.h"

namespace qrcodegen {
class QrCode;
}

class TicketPrintout : public wxPrintout {
public:
    // `ticket`: the ticket as read from its text (talReadTicket), which a
    // preview's two printouts share; `logo`: its logo (talFetchTicketLogo),
    // none when invalid.
    explicit TicketPrintout(std::shared_ptr<const talTicketLayout> ticket, const wxImage& logo = wxImage());
    ~TicketPrintout() override;

    // Draws the blocks of that page; false when the text has no header of at
    // least 30 fields (nothing is drawn).
    bool OnPrintPage(int page) override;
    // Lays the ticket out on the page the printer gives, for the page count.
    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    // Header field 23 asks to print without the print dialog.
    bool printWithoutDialog() const { return m_ticket->printWithoutDialog; }

    // Each dark module as a filled square of `size` units from `origin`.
    void printQr(const qrcodegen::QrCode& qr, wxPoint origin, int size);

private:
    // The code of the text, made once per printout; null when it is too long.
    const qrcodegen::QrCode* qrCode(const wxString& text);
    // Whether a module of that side prints readably on this page.
    bool readableModule(int side);
    // Places every block and draws those of `pageToDraw` (none for 0); the
    // number of pages, 0 when the ticket prints nothing.
    int layOut(int pageToDraw);

    std::shared_ptr<const talTicketLayout> m_ticket;
    wxImage m_logo;
    bool m_qrTried = false;
    bool m_qrChecked = false;   // whether the code prints readably was said
    std::unique_ptr<qrcodegen::QrCode> m_qr;
    int m_pages = 0;
};

// The logo the ticket names (header field 28), fetched from the server on a
// thread of its own while the wait window (over `parent`) offers "Annuler":
// a PNG or JPEG of at most talMaxLogoBytes and talMaxLogoSide pixels a side.
// An invalid image when there is none, or none came.
wxImage talFetchTicketLogo(wxWindow* parent, const talTicketLayout& ticket);

// Whether the desktop has a printer to print on without asking (the file
// printer of the print dialog does not count). Asked of the print system for
// at most two seconds.
bool talPrinterInstalled();
