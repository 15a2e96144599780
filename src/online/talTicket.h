// The sales-ticket text the server sends for the point of sale, and what a
// printed ticket shows, worked out before anything is drawn.
//
// The text is cut into lines at line feeds, then each line into fields at
// TABs; a backslash before a line feed or a TAB keeps it inside the line or
// the field, two backslashes stand for one, and any other backslash stays.
// Line 0 is the header (at least 30 fields to be printed), every further line
// of at least 5 fields an article.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include <wx/string.h>

std::vector<wxString> talSplitTicketLines(const wxString& text);
std::vector<wxString> talSplitTicketFields(const wxString& line);

struct talTicketRow {
    wxString designation;   // cut, with the tax group when the ticket has notes
    wxString quantity;
    wxString unitPrice;
    wxString total;
};

struct talTicketLayout {
    bool printable = false;   // a header of at least 30 fields
    // Printed without the print dialog: the header has at least 24 fields and
    // field 23 is the integer 1.
    bool printWithoutDialog = false;

    int textHeight = 9;       // h: field 21, kept within sane bounds
    int logoHeight = 40;      // L: field 29, kept within sane bounds
    bool ruleUnderEveryArticle = false;
    wxString logoPath;        // field 28: fetched from the server when not empty

    wxString heading;         // centred lines above the table
    std::vector<talTicketRow> articles;
    wxString totalQuantity;   // field 17
    wxString totalWithTax;    // field 11
    wxString notes;           // field 24, one line per ";"
    std::vector<wxString> totals;
    wxString seller;

    // Certified tickets (field 34 not empty).
    wxString qrText;
    wxString fiscalBlock;     // every line ends with a line feed
    bool fiscalBlockHasIsf = false;
};

// The ticket the text holds. When `cancel` becomes true (on another thread)
// the reading stops short and what it gives is of no use.
talTicketLayout talReadTicket(const wxString& text, const std::atomic<bool>* cancel = nullptr);

// Bounds of the ticket's own sizes: a text or logo height outside them is
// brought to the nearest one; zero or less gives the default.
constexpr int talTicketMinTextHeight = 6;
constexpr int talTicketMaxTextHeight = 40;
constexpr int talTicketMaxLogoHeight = 200;

// A ticket's logo as its header says, read before anything is decoded: a PNG
// or a JPEG picture and its size in pixels (0 when the header does not say).
enum class talLogoKind { none, png, jpeg };
struct talLogoHeader {
    talLogoKind kind = talLogoKind::none;
    long width = 0;
    long height = 0;
};
talLogoHeader talReadLogoHeader(const std::string& bytes);

// A logo is a picture of a shop, not a file of any size or kind.
constexpr std::size_t talMaxLogoBytes = 2 * 1024 * 1024;
constexpr long talMaxLogoSide = 4096;
