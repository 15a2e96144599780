#include "online/ui/TicketPrintout.h"

#include <qrcodegen/qrcodegen.hpp>

#include <vector>

#include <wx/dc.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "core/talGlobals.h"
#include "core/talHttp.h"
#include "online/talServer.h"
#include "online/talTicket.h"

namespace {

constexpr int u = 43;          // column unit: the ticket is 6u wide
constexpr int pageWidth = 259;
constexpr int g = 2;           // extra height of rows and totals
constexpr int module = 3;      // side of one QR module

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

TicketPrintout::TicketPrintout(const wxString& text)
    : wxPrintout(talAppName)
    , m_text(text)
    , m_printWithoutDialog(talTicketPrintsWithoutDialog(text))
{
}

TicketPrintout::~TicketPrintout() = default;

void TicketPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

const wxImage& TicketPrintout::logo(const wxString& path)
{
    if (m_logoFetched)
        return m_logo;
    m_logoFetched = true;
    const talHttpResponse response =
        talHttpGet(talGetFullServerAdress(wxString()) + "/" + path, talHttpLimits{5, 10, talMaxLogoBytes});
    if (response.failed || response.status != 200)
        return m_logo;
    // The size the header gives is checked before a single pixel is decoded.
    const talLogoHeader header = talReadLogoHeader(response.body);
    if (header.kind == talLogoKind::none || header.width <= 0 || header.height <= 0 ||
        header.width > talMaxLogoSide || header.height > talMaxLogoSide)
        return m_logo;
    wxMemoryInputStream bytes(response.body.data(), response.body.size());
    wxImage image;
    {
        wxLogNull quiet;   // a ticket without its logo is still a ticket
        if (!image.LoadFile(bytes, header.kind == talLogoKind::png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG))
            return m_logo;
    }
    if (image.GetWidth() == header.width && image.GetHeight() == header.height)
        m_logo = image;
    return m_logo;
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

bool TicketPrintout::OnPrintPage(int /*page*/)
{
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    FitThisSizeToPage(wxSize(pageWidth, 0));
    const talTicketLayout ticket = talReadTicket(m_text);
    if (!ticket.printable)
        return false;
    const int h = ticket.textHeight;
    int y = 0;

    if (!ticket.logoPath.empty()) {
        const wxImage& picture = logo(ticket.logoPath);
        if (picture.IsOk()) {
            const int height = ticket.logoHeight;
            const int width = std::max(1, picture.GetWidth() * height / picture.GetHeight());
            const wxBitmap scaled(picture.Scale(width, height, wxIMAGE_QUALITY_HIGH));
            dc->DrawBitmap(scaled, (pageWidth - width) / 2, y, true);
            y += height;
        }
    }

    dc->SetFont(wxFont(wxFontInfo(wxSize(0, h)).Family(wxFONTFAMILY_DEFAULT)));
    wxCoord headingWidth = 0, headingHeight = 0;
    dc->GetMultiLineTextExtent(ticket.heading, &headingWidth, &headingHeight);
    dc->DrawLabel(ticket.heading, wxRect(0, y, 6 * u, headingHeight), wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
    y += headingHeight;
    rule(*dc, y);

    dc->DrawLabel("Articles", wxRect(0, y, 3 * u, h + g), wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
    numberColumns(*dc, y, h + g, L"Qté", "P.U.", "Total");
    columnRules(*dc, y, h + g);
    y += h + g;
    rule(*dc, y);

    for (const talTicketRow& article : ticket.articles) {
        columnRules(*dc, y, h + g);
        dc->DrawLabel(article.designation, wxRect(0, y, 3 * u, h), 0);
        numberColumns(*dc, y, h + g, article.quantity, article.unitPrice, article.total);
        y += h + g;
        if (ticket.ruleUnderEveryArticle)
            rule(*dc, y);
    }
    if (!ticket.ruleUnderEveryArticle)
        rule(*dc, y);

    columnRules(*dc, y, h + g);
    dc->DrawLabel("Total", wxRect(0, y, 3 * u, h), 0);
    numberColumns(*dc, y, h + g, ticket.totalQuantity, wxString(), ticket.totalWithTax);
    y += h + g;
    rule(*dc, y);

    if (!ticket.notes.empty()) {
        wxCoord width = 0, height = 0;
        dc->GetMultiLineTextExtent(ticket.notes, &width, &height);
        dc->DrawLabel(ticket.notes, wxRect(0, y, 6 * u, height), 0);
        y += height;
    }

    y += h;
    for (const wxString& line : ticket.totals) {
        dc->DrawLine(3 * u, y, 6 * u, y);
        dc->DrawLabel(line, wxRect(0, y, 6 * u, h), wxALIGN_RIGHT);
        y += h + g;
    }
    y += h + g;
    dc->DrawLabel(ticket.seller, wxRect(0, y, 6 * u, h), wxALIGN_RIGHT);

    if (!ticket.qrText.empty()) {
        y += h;
        wxCoord width = 0, height = 0;
        dc->GetMultiLineTextExtent(ticket.fiscalBlock, &width, &height);
        dc->DrawLabel(ticket.fiscalBlock, wxRect(0, y, 6 * u, height), 0);
        y += (ticket.fiscalBlockHasIsf ? 7 : 6) * h;
        try {
            const qrcodegen::QrCode qr =
                qrcodegen::QrCode::encodeText(ticket.qrText.utf8_str().data(), qrcodegen::QrCode::Ecc::LOW);
            printQr(qr, wxPoint(0, y), module);
        } catch (const std::exception&) {
            wxLogWarning(L"Le texte du code QR est trop long : le ticket est imprimé sans code QR.");
        }
    }
    return true;
}
