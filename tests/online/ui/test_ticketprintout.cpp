// The sales ticket drawn on a page: its QR code read back by a scanner
// program, its logo fetched from the server, and tickets that draw nothing.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "core/talGlobals.h"
#include "online/ui/TicketPrintout.h"
#include "talAllocatedBytes.h"
#include "talPdfText.h"
#include "talPictureBytes.h"
#include "talPrintoutPdf.h"
#include "talScreenCapture.h"
#include "talStandInServer.h"
#include "talTestEnv.h"
#include "talTicketText.h"

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 1500;

// The ticket as the window reads it before printing it.
std::shared_ptr<const talTicketLayout> readTicket(const wxString& text)
{
    return std::make_shared<const talTicketLayout>(talReadTicket(text));
}

// A ticket with these header fields (35 unless said) and two articles.
wxString ticketText(const std::vector<std::pair<size_t, wxString>>& set, size_t count = 35)
{
    return talTicketTestText(count, set, {"B\tRiz 25 kg\t1\t9000\t9000", "B\tSavon\t2\t500\t1000"});
}

struct talDrawn {
    bool printed = false;
    wxImage image;
};

// The ticket drawn on a white page of kWidth x kHeight pixels.
talDrawn draw(TicketPrintout& ticket)
{
    wxBitmap page(kWidth, kHeight, 24);
    talDrawn drawn;
    {
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        ticket.SetDC(&dc);
        ticket.SetPageSizePixels(kWidth, kHeight);
        ticket.SetPaperRectPixels(wxRect(0, 0, kWidth, kHeight));
        ticket.SetPPIScreen(96, 96);
        ticket.SetPPIPrinter(96, 96);
        drawn.printed = ticket.OnPrintPage(1);
        ticket.SetDC(nullptr);
    }
    drawn.image = page.ConvertToImage();
    return drawn;
}

int darkPixels(const wxImage& image, int top, int bottom)
{
    int dark = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            dark += image.GetRed(x, y) < 128 ? 1 : 0;
    return dark;
}

class talTicketPrintoutTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        wxInitAllImageHandlers();
        talServerAddress = server.address();
    }
    talStandInServer server;
};

// The texts of the QR codes a scanner program reads in a picture file.
std::vector<wxString> scannedCodes(const wxString& file)
{
    wxArrayString output, errors;
    wxExecute("/usr/bin/zbarimg --raw -q \"" + file + "\"", output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
    std::vector<wxString> codes;
    for (const wxString& line : output) {
        // The scanner writes the code's bytes; they are read one character per byte.
        const std::string bytes(line.mb_str(wxConvISO8859_1));
        codes.push_back(wxString::FromUTF8(bytes.c_str()));
    }
    return codes;
}

bool haveScanner()
{
    return wxFileName::IsFileExecutable("/usr/bin/zbarimg") && wxFileName::IsFileExecutable("/usr/bin/pdftoppm");
}

// The header of a ticket as a shop prints it every day: logo, heading,
// totals, seller and the fiscal block of a certified device.
std::vector<std::pair<size_t, wxString>> standardTicket(const wxString& qr)
{
    return {{0, "Boutique Awa"}, {1, "Quartier Ganhi"}, {26, "Cotonou"}, {4, "+229 21 00 00 00"},
            {2, "3201910452"},   {3, "RB/COT/19 B 1234"}, {5, "Client comptant"}, {6, "F-000142"},
            {7, "01/06/2024 10:42"}, {8, "10000"}, {9, "0"}, {10, "1800"}, {11, "11800"}, {12, "1"},
            {13, "118"}, {14, "11682"}, {15, "12000"}, {16, "318"}, {17, "3"}, {19, "Awa"}, {20, "V7"},
            {25, "BJ"}, {28, "logos/shop.png"}, {30, "F-CODE-7QX2-ABCD-EFGH"}, {31, "ED04000123"},
            {32, "142/142 FV"}, {33, "01/06/2024 10:42:17"}, {34, qr}};
}

} // namespace

TEST_F(talTicketPrintoutTest, AStandardTicketPrintedOnA4KeepsItsQrCodeWhole)
{
    if (!haveScanner())
        GTEST_SKIP() << "zbarimg (zbar-tools) or pdftoppm (poppler-utils) is missing: the code is not read back";
    server.answer("/logos/shop.png", {200, "image/png", talPngBytes(120, 60, 60)});
    const wxString qr = L"F;TS01000123;TEST-QR-7QX2ABCDEFGH2345;3201910452;20240601104217";
    const wxString text = ticketText(standardTicket(qr));
    const auto readBack = readTicket(text);
    TicketPrintout ticket(readBack, talFetchTicketLogo(nullptr, *readBack));
    const wxString pdf = tempDir() + "/ticket.pdf";
    const int pages = talPrintToPdf(ticket, pdf);
    ASSERT_GE(pages, 1);
    ASSERT_EQ(talPdfPageCount(pdf), pages);

    std::vector<wxString> codes;
    for (int page = 1; page <= pages; ++page) {
        const wxString picture = talKeepPdfPage(pdf, page, wxString::Format("ticket-a4-%d", page));
        for (const wxString& code : scannedCodes(picture))
            codes.push_back(code);
    }
    EXPECT_EQ(codes, std::vector<wxString>{qr});
    EXPECT_TRUE(talPdfText(pdf).Contains("Boutique Awa"));
    EXPECT_TRUE(talPdfText(pdf).Contains("MECeF NIM: ED04000123"));
}

// Codes of every length a fiscal device sends: each reads back from the PDF,
// drawn within the ticket's width with its quiet zone.
TEST_F(talTicketPrintoutTest, LongQrTextsPrintOnA4AndReadBack)
{
    if (!haveScanner())
        GTEST_SKIP() << "zbarimg (zbar-tools) or pdftoppm (poppler-utils) is missing: the code is not read back";
    for (size_t length : {600u, 1200u}) {
        wxString qr = "F;TS01000123;";
        for (size_t i = 0; qr.length() < length; ++i)
            qr += wxString::Format("%c", static_cast<char>('A' + (i * 7) % 26));
        const wxString text = ticketText(standardTicket(qr));
        TicketPrintout ticket(readTicket(text));
        const wxString pdf = tempDir() + wxString::Format("/ticket-%zu.pdf", length);
        const int pages = talPrintToPdf(ticket, pdf);
        ASSERT_GE(pages, 1);
        std::vector<wxString> codes;
        for (int page = 1; page <= pages; ++page) {
            const wxString picture = talKeepPdfPage(pdf, page, wxString::Format("ticket-qr-%zu-%d", length, page));
            for (const wxString& code : scannedCodes(picture))
                codes.push_back(code);
        }
        EXPECT_EQ(codes, std::vector<wxString>{qr}) << length;
    }
    EXPECT_TRUE(log().texts(wxLOG_Warning).empty());
}

// On a narrow roll, a code too long for its width is printed with a word
// that it may not read back.
TEST_F(talTicketPrintoutTest, ACodeTooDenseForThePaperIsSaidSo)
{
    TicketPrintout ticket(readTicket(ticketText({{6, "42"}, {25, "BJ"}, {30, "F"}, {34, wxString('7', 7000)}})));
    wxBitmap page(200, 4000, 24);
    wxMemoryDC dc(page);
    ticket.SetDC(&dc);
    ticket.SetPageSizePixels(200, 4000);
    ticket.SetPaperRectPixels(wxRect(0, 0, 200, 4000));
    ticket.SetPageSizeMM(50, 1000);
    ticket.SetPPIScreen(96, 96);
    ticket.SetPPIPrinter(96, 96);
    EXPECT_TRUE(ticket.OnPrintPage(1));
    ticket.SetDC(nullptr);
    EXPECT_TRUE(log().has(L"Le texte du code QR est trop long pour ce papier : le code imprimé risque de ne pas "
                          L"pouvoir être lu.",
                          wxLOG_Warning));
}

TEST_F(talTicketPrintoutTest, TheQrCodeReadsBackAsField34)
{
    const wxString scanner = "/usr/bin/zbarimg";
    if (!wxFileName::IsFileExecutable(scanner))
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed: the QR code is not read back";

    const wxString qr = L"MECeF;TS01-42;IFU 3201910452;Total 11800;né à Cotonou";
    TicketPrintout ticket(readTicket(ticketText({{0, "Boutique Awa"}, {6, "42"}, {11, "11800"}, {25, "BJ"}, {30, "F-CODE"},
                                      {34, qr}})));
    const talDrawn drawn = draw(ticket);
    ASSERT_TRUE(drawn.printed);
    // A quiet zone around the code, as a printed roll has paper around it.
    wxImage framed(kWidth + 80, kHeight + 80);
    framed.SetRGB(wxRect(0, 0, kWidth + 80, kHeight + 80), 255, 255, 255);
    framed.Paste(drawn.image, 40, 40);
    const wxString file = talScreenshotPath("ticket.png");
    ASSERT_TRUE(framed.SaveFile(file, wxBITMAP_TYPE_PNG));

    wxArrayString output, errors;
    const long status = wxExecute(scanner + " --raw -q \"" + file + "\"", output, errors, wxEXEC_SYNC);
    ASSERT_EQ(status, 0) << (errors.empty() ? wxString() : errors[0]);
    ASSERT_EQ(output.size(), 1u);
    // The scanner writes the code's bytes; the test reads them one character per byte.
    const std::string bytes(output[0].mb_str(wxConvISO8859_1));
    EXPECT_EQ(wxString::FromUTF8(bytes.c_str()), qr);
}

TEST_F(talTicketPrintoutTest, AHeaderOfFewerThan30FieldsDrawsNothing)
{
    TicketPrintout empty(readTicket(""));
    EXPECT_FALSE(draw(empty).printed);
    TicketPrintout shortHeader(readTicket(ticketText({{0, "Boutique"}, {6, "42"}}, 29)));
    const talDrawn drawn = draw(shortHeader);
    EXPECT_FALSE(drawn.printed);
    EXPECT_EQ(darkPixels(drawn.image, 0, kHeight), 0);

    // 30 fields: heading, table, totals and seller, no QR code.
    TicketPrintout plain(readTicket(ticketText({{0, "Boutique"}, {6, "42"}, {19, "Awa"}}, 30)));
    const talDrawn printed = draw(plain);
    EXPECT_TRUE(printed.printed);
    EXPECT_GT(darkPixels(printed.image, 0, kHeight), 1000);
    EXPECT_FALSE(plain.printWithoutDialog());
    TicketPrintout direct(readTicket(ticketText({{23, "1"}}, 30)));
    EXPECT_TRUE(direct.printWithoutDialog());
}

TEST_F(talTicketPrintoutTest, TheLogoIsFetchedOncePerTicketAndOnlyAsAPicture)
{
    wxFFile png(talResourceDir() + "/img/a.png", "rb");
    wxString bytes;
    ASSERT_TRUE(png.ReadAll(&bytes, wxConvISO8859_1));
    server.answer("/logos/shop.png", {200, "image/png", std::string(bytes.To8BitData().data(), bytes.length())});
    server.answer("/logos/page.png", {200, "text/html", "<html>not a picture</html>"});

    // Logo height 60 pixels of the ticket: the top of the page.
    const int logoBottom = 60 * kWidth / 259;
    const wxString text = ticketText({{28, "logos/shop.png"}, {29, "60"}, {6, "42"}});
    const auto withLogoTicket = readTicket(text);
    TicketPrintout withLogo(withLogoTicket, talFetchTicketLogo(nullptr, *withLogoTicket));
    const talDrawn first = draw(withLogo);
    const talDrawn second = draw(withLogo);   // a preview draws its page again
    EXPECT_GT(darkPixels(first.image, 0, logoBottom - 2) + darkPixels(first.image, 0, logoBottom - 2), 0);
    EXPECT_EQ(darkPixels(second.image, 0, kHeight), darkPixels(first.image, 0, kHeight));
    const auto paths = server.requestedPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/logos/shop.png"), 1);

    const wxString page = ticketText({{28, "logos/page.png"}, {29, "60"}, {6, "42"}});
    const auto notAPictureTicket = readTicket(page);
    TicketPrintout notAPicture(notAPictureTicket, talFetchTicketLogo(nullptr, *notAPictureTicket));
    TicketPrintout none(readTicket(ticketText({{6, "42"}})));
    // No logo: the ticket starts at the top as if none was named.
    EXPECT_EQ(draw(notAPicture).image.GetData()[0], draw(none).image.GetData()[0]);
    EXPECT_EQ(darkPixels(draw(notAPicture).image, 0, kHeight), darkPixels(draw(none).image, 0, kHeight));
}

TEST_F(talTicketPrintoutTest, ATextTooLongForAQrCodePrintsWithoutIt)
{
    TicketPrintout ticket(readTicket(ticketText({{6, "42"}, {34, wxString('x', 5000)}})));
    const talDrawn drawn = draw(ticket);
    EXPECT_TRUE(drawn.printed);
    EXPECT_TRUE(log().has(L"Le texte du code QR est trop long : le ticket est imprimé sans code QR.", wxLOG_Warning));
}

// A logo that never ends, or whose header claims a huge picture: the ticket
// prints at once without it, and nothing is sized from what the server claims.
struct talHostileLogoCase {
    const char* name;
    talStandInServer::Answer logo;
};

void PrintTo(const talHostileLogoCase& c, std::ostream* out)
{
    *out << c.name;
}


class talHostileLogoTest : public talTicketPrintoutTest, public ::testing::WithParamInterface<talHostileLogoCase> {};

TEST_P(talHostileLogoTest, TheTicketPrintsAtOnceWithoutIt)
{
    server.answer("/logos/shop.png", GetParam().logo);
    const wxString text = ticketText({{28, "logos/shop.png"}, {29, "60"}, {6, "42"}});
    TicketPrintout none(readTicket(ticketText({{6, "42"}})));
    const talAllocatedBytes allocated;
    const auto withLogoTicket = readTicket(text);
    TicketPrintout withLogo(withLogoTicket, talFetchTicketLogo(nullptr, *withLogoTicket));
    const talDrawn drawn = draw(withLogo);
    if (allocated.available()) {
        EXPECT_LT(allocated.bytes(), 64u * 1024 * 1024);
    }
    EXPECT_TRUE(drawn.printed);
    EXPECT_EQ(darkPixels(drawn.image, 0, kHeight), darkPixels(draw(none).image, 0, kHeight));
    EXPECT_LT(server.endlessBytesSent(), 16 * 1024 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Logos, talHostileLogoTest,
    ::testing::Values(talHostileLogoCase{"Endless", {200, "image/png", talPngBytes(8, 8, 8), false, "", "\x89PNG...."}},
                      talHostileLogoCase{"HugeHeader", {200, "image/png", talPngBytes(25000, 25000, 2)}}),
    [](const ::testing::TestParamInfo<talHostileLogoCase>& info) { return std::string(info.param.name); });
