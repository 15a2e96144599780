/*
 * Turns the tab-separated ticket text into a talTicketLayout, and reads a logo's pixel size from
 * its PNG or JPEG header. Lines and fields are cut by splitEscaped. The first line is the header,
 * whose numbered fields fill the heading, the fiscal block and the totals. Each later line with at
 * least five fields is one article. Missing header fields read as empty text.
 */
#include "online/talTicket.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Cuts at `separator`; "\\" + separator keeps it, "\\\\" gives one backslash.
// Runs of plain characters are copied whole: a ticket of tens of thousands
// of rows is cut at once.
std::vector<wxString> splitEscaped(const wxString& text, wchar_t separator)
{
    std::vector<wxString> parts;
    // An empty text gives no parts; otherwise there is one more part than unescaped separators, so
    // "x\n" gives "x" and an empty last part.
    if (text.empty())
        return parts;
    const wchar_t* const chars = text.wc_str();
    const std::size_t length = text.length();
    std::wstring current;
    std::size_t run = 0;   // where the characters not yet copied begin
    for (std::size_t i = 0; i < length; ++i) {
        // A backslash before any other character, or at the very end, is kept as it is.
        if (chars[i] == L'\\' && i + 1 < length && (chars[i + 1] == separator || chars[i + 1] == L'\\')) {
            current.append(chars + run, i - run);
            current += chars[i + 1];
            run = ++i + 1;
        } else if (chars[i] == separator) {
            current.append(chars + run, i - run);
            parts.emplace_back(current);
            current.clear();
            run = i + 1;
        }
    }
    current.append(chars + run, length - run);
    parts.emplace_back(current);
    return parts;
}

// The number the field begins with, as the C library's strtol reads it; the
// default when it begins with none.
long leadingInteger(const wxString& field, long otherwise)
{
    // strtol skips leading blanks and takes a sign: "12pt" gives 12, and "pt" gives the default.
    const wxScopedCharBuffer bytes = field.utf8_str();
    const char* start = bytes.data();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    return end == start ? otherwise : value;
}

bool isOne(const wxString& field)
{
    long value = 0;
    // The whole field must be a number: "1" is true, while "1x" and "" are false.
    return field.ToLong(&value) && value == 1;
}

int bounded(long value, int otherwise, int low, int high)
{
    // Zero or below takes the default, and anything else is clamped: with the range 1 to 40, 0
    // gives the default, 500 gives 40 and 12 stays 12.
    if (value <= 0)
        return otherwise;
    return static_cast<int>(std::clamp<long>(value, low, high));
}

} // namespace

std::vector<wxString> talSplitTicketLines(const wxString& text)
{
    return splitEscaped(text, L'\n');
}

std::vector<wxString> talSplitTicketFields(const wxString& line)
{
    return splitEscaped(line, '\t');
}

talTicketLayout talReadTicket(const wxString& text, const std::atomic<bool>* cancel)
{
    talTicketLayout ticket;
    const std::vector<wxString> lines = talSplitTicketLines(text);
    if (lines.empty())
        return ticket;
    const std::vector<wxString> header = talSplitTicketFields(lines.front());
    // Read before the length check, so a header of 24 to 29 fields still sets it on a ticket that
    // is not printable.
    ticket.printWithoutDialog = header.size() >= 24 && isOne(header[23]);
    if (header.size() < 30)
        return ticket;
    ticket.printable = true;
    auto field = [&](size_t index) {
        // The fiscal fields 30 to 34 count only when the header has all of them; a header of 30 to
        // 34 fields leaves them all empty.
        if (index >= 30 && header.size() < 35)
            return wxString();
        return index < header.size() ? header[index] : wxString();
    };

    wxString device, taxLabel;
    // Any other country code leaves the device and the tax label empty in the texts that use them.
    if (field(25) == "BJ") {
        device = "MECeF";
        taxLabel = "AIB";
    } else if (field(25) == "NE") {
        device = "SECeF";
        taxLabel = "ISB";
    }
    if (!field(21).empty())
        ticket.textHeight = bounded(leadingInteger(field(21), 9), 9, talTicketMinTextHeight, talTicketMaxTextHeight);
    if (!field(29).empty())
        ticket.logoHeight = bounded(leadingInteger(field(29), 40), 40, 1, talTicketMaxLogoHeight);
    ticket.ruleUnderEveryArticle = isOne(field(22));
    ticket.logoPath = field(28);

    ticket.qrText = field(34);
    if (!ticket.qrText.empty()) {
        wxString isf = field(27);
        // For "NE" an empty ISF field takes a fixed value; for other codes an empty one leaves the
        // ISF line out.
        if (isf.empty() && field(25) == "NE")
            isf = "TALLIRO";
        ticket.fiscalBlock = "Code " + device + "/DGI\n" + field(30) + "\n" + device + " NIM: " + field(31) + "\n" +
                             device + " Compteurs: " + field(32) + "\n" + device + " Heure: " + field(33) + "\n";
        if (!isf.empty()) {
            ticket.fiscalBlock += "ISF: " + isf + "\n";
            ticket.fiscalBlockHasIsf = true;
        }
    }

    auto addIf = [&](const wxString& value, const wxString& before, const wxString& after) {
        if (!value.empty())
            ticket.heading += before + value + after;
    };
    addIf(field(0), "", "\n\n");
    addIf(field(1), "", "\n");
    addIf(field(26), "", "\n");
    addIf(field(4), L"Téléphone: ", "\n\n");
    addIf(field(2), "Identifiant fiscal: ", "\n");
    addIf(field(3), "RCCM: ", "\n\n");
    ticket.heading += L"Ticket n° " + field(6) + " du " + field(7) + "\n";
    wxString prefix;
    if (field(18) == "1")
        prefix = "Doit: ";
    else if (field(18) == "2")
        prefix = L"Au crédit de: ";
    ticket.heading += prefix + field(5) + "\n";

    const bool withNotes = !field(24).empty();
    for (size_t i = 1; i < lines.size(); ++i) {
        // Cancellation is checked once every 1024 lines. A cancelled read keeps the articles read
        // so far and still fills the totals.
        if (cancel && i % 1024 == 0 && *cancel)
            break;
        const std::vector<wxString> article = talSplitTicketFields(lines[i]);
        if (article.size() < 5)
            continue;
        wxString designation;
        if (withNotes)
            designation = article[1].Left(21) + " (" + (article[0] == "A" ? wxString("A-EX") : article[0]) + ")";
        else
            designation = article[1].Left(28);
        ticket.articles.push_back({designation, article[2], article[3], article[4]});
    }
    ticket.totalQuantity = field(17);
    ticket.totalWithTax = field(11);
    if (withNotes) {
        ticket.notes = field(24);
        ticket.notes.Replace(";", "\n");
    }

    ticket.totals.push_back("Total HT: " + field(8));
    // TS is left out only for exactly "0": an empty field still gives "TS: ".
    if (field(9) != "0")
        ticket.totals.push_back("TS: " + field(9));
    ticket.totals.push_back("TVA: " + field(10));
    ticket.totals.push_back("Total TTC: " + field(11));
    // A value other than "0" in field 12 adds the tax line, with its rate and amount, and the net
    // amount.
    if (field(12) != "0") {
        ticket.totals.push_back(taxLabel + " " + field(12) + "%: " + field(13));
        ticket.totals.push_back("Montant Net: " + field(14));
    }
    if (field(15) != "0" && !field(15).empty()) {
        ticket.totals.push_back(L"Montant reçu: " + field(15));
        if (field(16) != "0" && !field(16).empty())
            ticket.totals.push_back("Monnaie rendue: " + field(16));
    }
    ticket.seller = "Vendeur: " + field(19);
    if (!ticket.qrText.empty())
        ticket.seller += " | Id: " + field(20);
    return ticket;
}

namespace {

long bigEndian(const std::string& bytes, size_t at, size_t count)
{
    long value = 0;
    // Most significant byte first: 0x01 then 0x2C give 300. The caller keeps at + count within the
    // bytes.
    for (size_t i = 0; i < count; ++i)
        value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The frame header of a JPEG (a start-of-frame marker other than the
// Huffman, arithmetic and extension markers that share its range).
bool isStartOfFrame(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

talLogoHeader talReadLogoHeader(const std::string& bytes)
{
    talLogoHeader header;
    // PNG: the signature, then the IHDR chunk with width and height.
    if (bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        header.kind = talLogoKind::png;
        // Width and height are read only when the IHDR chunk stands where expected; otherwise only
        // the kind is set.
        if (bytes.size() >= 24 && bytes.compare(12, 4, "IHDR") == 0) {
            header.width = bigEndian(bytes, 16, 4);
            header.height = bigEndian(bytes, 20, 4);
        }
        return header;
    }
    if (bytes.size() < 3 || bytes.compare(0, 3, "\xff\xd8\xff") != 0)
        return header;
    // JPEG: the segments up to the frame header, which holds height then width.
    header.kind = talLogoKind::jpeg;
    // Starts after the start-of-image marker; each turn needs four bytes for a marker and its
    // length.
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF)
            return header;
        const unsigned char marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {   // fill byte
            ++at;
            continue;
        }
        const long length = bigEndian(bytes, at + 2, 2);
        if (isStartOfFrame(marker)) {
            // The frame header holds a length and a precision byte before height then width, hence
            // the offsets 5 and 7.
            if (at + 9 <= bytes.size()) {
                header.height = bigEndian(bytes, at + 5, 2);
                header.width = bigEndian(bytes, at + 7, 2);
            }
            return header;
        }
        // A segment length counts its own two bytes, so a length under 2 would not advance; the
        // scan stops with no size.
        if (length < 2)
            return header;
        at += 2 + static_cast<size_t>(length);
    }
    return header;
}
