#include "online/ui/TicketPrintout.h"

#include <gtk/gtkunixprint.h>
#include <qrcodegen/qrcodegen.hpp>

#include <vector>

#include <wx/dc.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stopwatch.h>

#include "core/talGlobals.h"
#include "core/talHttp.h"
#include "online/talServer.h"
#include "online/talTicket.h"
#include "online/ui/talHttpWait.h"

namespace {

constexpr int u = 43;          // column unit: the ticket is 6u wide
constexpr int pageWidth = 259;
constexpr int g = 2;           // extra height of rows and totals
constexpr int module = 3;      // side of one QR module, at most
constexpr int talQrQuietModules = 4;   // light modules around the code, as scanners need

void columnRules(wxDC& dc, int y, int height)
{
    for (int x : {0, 3 * u, 4 * u, 5 * u, 6 * u})
        dc.DrawLine(x, y, x, y + height);
}

void rule(wxDC& dc, int y)
{
    dc.DrawLine(0, y, 6 * u, y);
}

// Quantity, unit price and total, right-aligned in their columns.
void numberColumns(wxDC& dc, int y, int height, const wxString& quantity, const wxString& unitPrice,
                   const wxString& total)
{
    dc.DrawLabel(quantity, wxRect(3 * u, y, u, height), wxALIGN_RIGHT);
    dc.DrawLabel(unitPrice, wxRect(4 * u, y, u, height), wxALIGN_RIGHT);
    dc.DrawLabel(total, wxRect(5 * u, y, u, height), wxALIGN_RIGHT);
}

} // namespace

TicketPrintout::TicketPrintout(std::shared_ptr<const talTicketLayout> ticket, const wxImage& logo)
    : wxPrintout(talAppName)
    , m_ticket(std::move(ticket))
    , m_logo(logo)
{
}

TicketPrintout::~TicketPrintout() = default;

void TicketPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = std::max(1, m_pages);
}

wxImage talFetchTicketLogo(wxWindow* parent, const talTicketLayout& ticket)
{
    const wxString& path = ticket.logoPath;
    if (path.empty())
        return wxImage();
    // Off the window's thread: a server that does not answer freezes nothing,
    // and the user may give up on it.
    const talHttpResponse response =
        talHttpGetWithWait(parent, talGetFullServerAdress(wxString()) + "/" + path, talHttpLimits{5, 10, talMaxLogoBytes},
                           wxString::FromUTF8("Chargement du logo du ticket…"));
    if (response.failed || response.status != 200)
        return wxImage();
    // The size the header gives is checked before a single pixel is decoded.
    const talLogoHeader header = talReadLogoHeader(response.body);
    if (header.kind == talLogoKind::none || header.width <= 0 || header.height <= 0 ||
        header.width > talMaxLogoSide || header.height > talMaxLogoSide)
        return wxImage();
    wxMemoryInputStream bytes(response.body.data(), response.body.size());
    wxImage image;
    {
        wxLogNull quiet;   // a ticket without its logo is still a ticket
        if (!image.LoadFile(bytes, header.kind == talLogoKind::png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG))
            return wxImage();
    }
    if (image.GetWidth() != header.width || image.GetHeight() != header.height)
        return wxImage();
    return image;
}

void TicketPrintout::printQr(const qrcodegen::QrCode& qr, wxPoint origin, int size)
{
    wxDC* dc = GetDC();
    // Module edges in device pixels, shared by neighbouring modules: a scaled
    // page would otherwise leave hairline gaps that scanners trip over.
    const int count = qr.getSize();
    std::vector<wxCoord> xs(count + 1), ys(count + 1);
    for (int i = 0; i <= count; ++i) {
        xs[i] = dc->LogicalToDeviceX(origin.x + i * size);
        ys[i] = dc->LogicalToDeviceY(origin.y + i * size);
    }
    double scaleX = 1, scaleY = 1;
    dc->GetUserScale(&scaleX, &scaleY);
    const wxPoint logicalOrigin = dc->GetLogicalOrigin();
    dc->SetUserScale(1, 1);
    dc->SetLogicalOrigin(0, 0);
    const wxPen pen = dc->GetPen();
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(*wxBLACK_BRUSH);
    for (int y = 0; y < count; ++y) {
        for (int x = 0; x < count; ++x) {
            if (qr.getModule(x, y))
                dc->DrawRectangle(dc->DeviceToLogicalX(xs[x]), dc->DeviceToLogicalY(ys[y]), xs[x + 1] - xs[x],
                                  ys[y + 1] - ys[y]);
        }
    }
    dc->SetPen(pen);
    dc->SetLogicalOrigin(logicalOrigin.x, logicalOrigin.y);
    dc->SetUserScale(scaleX, scaleY);
}

namespace {

// Places the blocks of a ticket one under the other, page after page: a
// block that does not fit in what is left of a page starts the next one.
class talTicketPager {
public:
    talTicketPager(int pageHeight, int pageToDraw)
        : m_pageHeight(pageHeight)
        , m_pageToDraw(pageToDraw)
    {
    }
    bool fits(int height) const { return m_y == 0 || m_y + height <= m_pageHeight; }
    void newPage()
    {
        ++m_page;
        m_y = 0;
    }
    // The top of a block of that height.
    int place(int height)
    {
        if (!fits(height))
            newPage();
        const int top = m_y;
        m_y += height;
        return top;
    }
    // Space under the last block; none at the top of a page.
    void gap(int height)
    {
        if (m_y > 0)
            m_y += height;
    }
    bool drawing() const { return m_page == m_pageToDraw; }
    int pages() const { return m_page; }
    int pageHeight() const { return m_pageHeight; }

private:
    const int m_pageHeight;
    const int m_pageToDraw;
    int m_page = 1;
    int m_y = 0;
};

} // namespace

bool TicketPrintout::readableModule(int side)
{
    // A module of at least two dots of the printer and a quarter of a millimetre.
    wxDC* dc = GetDC();
    if (dc->LogicalToDeviceXRel(side) < 2)
        return false;
    int widthMM = 0, heightMM = 0;
    GetPageSizeMM(&widthMM, &heightMM);
    const int logicalWidth = GetLogicalPageRect().width;
    return widthMM <= 0 || logicalWidth <= 0 || side * static_cast<double>(widthMM) / logicalWidth >= 0.25;
}

const qrcodegen::QrCode* TicketPrintout::qrCode(const wxString& text)
{
    if (!m_qrTried) {
        m_qrTried = true;
        try {
            m_qr = std::make_unique<qrcodegen::QrCode>(
                qrcodegen::QrCode::encodeText(text.utf8_str().data(), qrcodegen::QrCode::Ecc::LOW));
        } catch (const std::exception&) {
            wxLogWarning(L"Le texte du code QR est trop long : le ticket est imprimé sans code QR.");
        }
    }
    return m_qr.get();
}

int TicketPrintout::layOut(int pageToDraw)
{
    wxDC* dc = GetDC();
    FitThisSizeToPage(wxSize(pageWidth, 0));
    const talTicketLayout& ticket = *m_ticket;
    if (!ticket.printable)
        return 0;
    const int h = ticket.textHeight;
    talTicketPager pager(std::max(1, GetLogicalPageRect().height), pageToDraw);

    if (!ticket.logoPath.empty()) {
        const wxImage& picture = m_logo;
        if (picture.IsOk()) {
            const int height = ticket.logoHeight;
            const int width = std::max(1, picture.GetWidth() * height / picture.GetHeight());
            const int y = pager.place(height);
            if (pager.drawing())
                dc->DrawBitmap(wxBitmap(picture.Scale(width, height, wxIMAGE_QUALITY_HIGH)), (pageWidth - width) / 2,
                               y, true);
        }
    }

    dc->SetFont(wxFont(wxFontInfo(wxSize(0, h)).Family(wxFONTFAMILY_DEFAULT)));
    wxCoord headingWidth = 0, headingHeight = 0;
    dc->GetMultiLineTextExtent(ticket.heading, &headingWidth, &headingHeight);
    int y = pager.place(headingHeight);
    if (pager.drawing()) {
        dc->DrawLabel(ticket.heading, wxRect(0, y, 6 * u, headingHeight),
                      wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
        rule(*dc, y + headingHeight);
    }

    auto columnHeads = [&] {
        const int top = pager.place(h + g);
        if (!pager.drawing())
            return;
        dc->DrawLabel("Articles", wxRect(0, top, 3 * u, h + g), wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
        numberColumns(*dc, top, h + g, L"Qté", "P.U.", "Total");
        columnRules(*dc, top, h + g);
        rule(*dc, top);
        rule(*dc, top + h + g);
    };
    // A row of the table; the column heads come again on each page it runs over.
    auto tableRow = [&] {
        if (!pager.fits(h + g)) {
            pager.newPage();
            columnHeads();
        }
        return pager.place(h + g);
    };
    columnHeads();
    for (const talTicketRow& article : ticket.articles) {
        const int top = tableRow();
        if (!pager.drawing())
            continue;
        columnRules(*dc, top, h + g);
        dc->DrawLabel(article.designation, wxRect(0, top, 3 * u, h), 0);
        numberColumns(*dc, top, h + g, article.quantity, article.unitPrice, article.total);
        if (ticket.ruleUnderEveryArticle)
            rule(*dc, top + h + g);
    }
    y = tableRow();
    if (pager.drawing()) {
        if (!ticket.ruleUnderEveryArticle)
            rule(*dc, y);
        columnRules(*dc, y, h + g);
        dc->DrawLabel("Total", wxRect(0, y, 3 * u, h), 0);
        numberColumns(*dc, y, h + g, ticket.totalQuantity, wxString(), ticket.totalWithTax);
        rule(*dc, y + h + g);
    }

    if (!ticket.notes.empty()) {
        wxCoord width = 0, height = 0;
        dc->GetMultiLineTextExtent(ticket.notes, &width, &height);
        y = pager.place(height);
        if (pager.drawing())
            dc->DrawLabel(ticket.notes, wxRect(0, y, 6 * u, height), 0);
    }

    pager.gap(h);
    for (const wxString& line : ticket.totals) {
        y = pager.place(h + g);
        if (pager.drawing()) {
            dc->DrawLine(3 * u, y, 6 * u, y);
            dc->DrawLabel(line, wxRect(0, y, 6 * u, h), wxALIGN_RIGHT);
        }
    }
    pager.gap(h + g);
    y = pager.place(h);
    if (pager.drawing())
        dc->DrawLabel(ticket.seller, wxRect(0, y, 6 * u, h), wxALIGN_RIGHT);

    if (!ticket.qrText.empty()) {
        // The fiscal block and its code stay together, on the next page when
        // they do not fit. The code with its quiet zone of four modules each
        // side is as wide as the ticket allows, centred; its modules get
        // smaller when the text is long or no page is high enough.
        const int blockHeight = (ticket.fiscalBlockHasIsf ? 7 : 6) * h;
        const qrcodegen::QrCode* qr = qrCode(ticket.qrText);
        int side = module;
        if (qr) {
            const int across = qr->getSize() + 2 * talQrQuietModules;
            side = std::min(side, 6 * u / across);
            if (blockHeight + across * side > pager.pageHeight())
                side = (pager.pageHeight() - blockHeight) / across;
            side = std::max(1, side);
            if (!m_qrChecked) {
                m_qrChecked = true;
                if (!readableModule(side))
                    wxLogWarning(L"Le texte du code QR est trop long pour ce papier : le code imprimé risque de ne pas "
                                 L"pouvoir être lu.");
            }
        }
        const int codeHeight = qr ? (qr->getSize() + 2 * talQrQuietModules) * side : 0;
        y = pager.place(blockHeight + codeHeight);
        if (pager.drawing()) {
            wxCoord width = 0, height = 0;
            dc->GetMultiLineTextExtent(ticket.fiscalBlock, &width, &height);
            dc->DrawLabel(ticket.fiscalBlock, wxRect(0, y, 6 * u, height), 0);
            if (qr)
                printQr(*qr, wxPoint((6 * u - qr->getSize() * side) / 2, y + blockHeight + talQrQuietModules * side),
                        side);
        }
    }
    return pager.pages();
}

void TicketPrintout::OnPreparePrinting()
{
    if (GetDC())
        m_pages = layOut(0);
}

bool TicketPrintout::HasPage(int page)
{
    return page >= 1 && page <= std::max(1, m_pages);
}

bool TicketPrintout::OnPrintPage(int page)
{
    if (!GetDC())
        return false;
    if (m_pages == 0)
        m_pages = layOut(0);
    return layOut(page) > 0;
}

namespace {

struct talPrinterSearch {
    bool found = false;
    bool done = false;
};

gboolean onPrinter(GtkPrinter* printer, gpointer data)
{
    auto* search = static_cast<talPrinterSearch*>(data);
    if (!gtk_printer_is_virtual(printer))
        search->found = true;
    return search->found;   // true stops the search
}

void onSearched(gpointer data)
{
    static_cast<talPrinterSearch*>(data)->done = true;
}

} // namespace

bool talPrinterInstalled()
{
    // The search outlives this call when the print system is slow to answer.
    static talPrinterSearch* search = nullptr;
    if (!search || search->done) {
        delete search;
        search = new talPrinterSearch;
        gtk_enumerate_printers(onPrinter, search, onSearched, FALSE);
    }
    const wxStopWatch waited;
    while (!search->found && !search->done && waited.Time() < 2000) {
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(5000);
    }
    return search->found;
}
