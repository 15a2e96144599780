// Entries brought in from delimited text: the program's own ";" file (or any
// separator the user picks), and the exports of two other accounting programs,
// "perfecto" (tab-separated, with a header) and "ccmx" (comma-separated, fixed
// positions). Each line becomes one import row:
//
//   0 date  1 account  2 amount  3 side  4 line label  5 description
//   6 piece  7 journal (optional)  8 progress text (optional)
//
// and, in the program's own file as its export writes it (talEntryText.h):
//
//   9 reference  10 entry number  11 record date  12 entry lettering
//   13 line reference  14 line lettering  15 due date  16... the line's tags
//
// Rows are grouped into entries by their entry number and journal when they
// carry one, else by piece, journal and day. Everything here works on text
// already read, without windows; the controller asks for the files and shows
// the progress and the summary.
//
// What is refused, and listed with its reason instead of being imported: a row
// too short to read, a date that cannot be read (or written in the order the file
// does not follow), a cell between double quotes that the line does not close
// (a spreadsheet cell holding a line break), an empty account or one longer
// than a chart takes (talAccountNumberRefusal), an amount that is empty or not a
// number, a side that is none of d, c, de:ACCOUNT, ce:ACCOUNT, a record or due
// date that cannot be read, and every entry that has a refused row or whose
// lines do not balance. Imported into a book, a row must also name leaf
// accounts of its chart (as the voucher form asks); a journal the book lacks is
// made when the entries are stored (none, or the SIG journal: "Journal des
// imports"). An entry is never stored half.
//
// Dates written as three numbers (13/02/2024, 02-13-2024, 1.2.2024, 13/02/24) are
// read in one order for the whole file, told in the summary, decided by the rows
// that read one way only: month first when only month-first rows are met (its
// dates both orders read are then read month first too), else day first. A file
// with rows of both kinds is mixed: it is read only in the order the user
// chooses, else refused whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "core/talConversions.h"
#include "document/talArticle.h"
#include "document/talFiscalYears.h"
#include "document/talSIGDefinition.h"
#include "document/talVoucherAccounts.h"

class talStoppableProgress;

enum class talImportLayout { talliro, perfecto, ccmx };
// The layout a source name ("talliro", "perfecto", "ccmx") stands for; false for another.
bool talImportLayoutOf(const wxString& source, talImportLayout& layout);

// The name an import row's journal field gives: "Journal des imports" when empty
// or when it names a journal the program keeps, as the journal dialogs compare
// names (talJournalPage::reservedJournalOf: "sig", " SIG", "journal des  imports"):
// the closing journal takes none of the user's entries.
wxString talImportJournalName(const wxString& field);
extern const char* const talImportJournal;

// What reading a file's lines tells beside its rows.
struct talImportRows {
    std::vector<std::size_t> lines;             // the file's line number of each row, from 1
    // Rows (positions from 1) of a line on which a field opens a double quote
    // the line does not close: what a spreadsheet writes for a cell holding a
    // line break, which a file read line by line cannot take.
    std::vector<std::size_t> openCellRows;
    wxArrayString missingColumns;               // "perfecto": header columns not found, in their order
    std::vector<std::size_t> incompleteLines;   // lines without the fields their layout needs
    // The message that stops the import of the file, or empty when it can start.
    wxString startMessage() const;
};

// The rows of a file's text in a layout (separator: the user's choice for
// "talliro"; the others have their own), each line's fields read by
// talSplitCsvLine, "\" escaping the separator. The program's own file: one
// apostrophe less before a text its export guarded from spreadsheets, and, in a
// row of the export's shape (more than nine fields) without a line label, the
// ninth field as the label. The layouts with a debit and a credit column: a
// blank cell is zero, but a line with both cells blank gives a row without
// amount (refused), and a line with both amounts gives two rows, a debit and a
// credit, with the same line number. Each row is handed to take as it is read
// (take may keep it by swapping it out; false stops the reading); read gets
// each row's line number and what stops the file.
void talReadImportRows(const wxString& text, talImportLayout layout, wxChar separator, talImportRows& read,
                       const std::function<bool(wxArrayString& row)>& take);

enum class talDateOrder { dayFirst, monthFirst };
// The date of an import row, read by talReadDate, a date of three numbers in
// the given order.
bool talDecodeImportDate(const wxString& text, wxDateTime& date, talDateOrder order = talDateOrder::dayFirst);

// What a file's dates of three numbers tell of their order: the rows that read
// only day first (13/02/2024), the rows that read only month first
// (02/13/2024), an example of each and the first lines of each kind. A date
// both orders read (02/01/2024) tells nothing.
struct talDateEvidence {
    std::size_t numeric = 0;
    std::size_t dayFirst = 0;
    std::size_t monthFirst = 0;
    wxString dayFirstExample;
    wxString monthFirstExample;
    std::size_t dayFirstLine = 0;     // line of the example in the file
    std::size_t monthFirstLine = 0;
    std::vector<std::size_t> dayFirstLines;     // the first few lines of each kind
    std::vector<std::size_t> monthFirstLines;
    void add(const wxString& date, std::size_t line);
    // Rows of both kinds: the file is mixed, and read in one order only if the user chooses it.
    bool mixed() const { return dayFirst > 0 && monthFirst > 0; }
    // Month first when only month-first rows are met, else day first.
    talDateOrder order() const { return monthFirst > 0 && dayFirst == 0 ? talDateOrder::monthFirst : talDateOrder::dayFirst; }
};

// Why a mixed file is not read as it is: how many rows read only day first and
// only month first, and which lines (the first few of each kind).
wxString talMixedDatesText(const talDateEvidence& evidence);

// The side of a row: "d", "c", "de:ACCOUNT" or "ce:ACCOUNT" in any letter case.
// False for any other text; counterpart is the account after ":" (empty for d or c).
bool talImportSide(const wxString& text, talMouvementType& type, wxString& counterpart);

struct talImportRefusal {
    std::size_t row;   // position in the rows, from 1
    wxString reason;
};

// An amount in C notation as the held rules compare it: exact, without
// trailing zeros ("100.50" and "100.5", "100.00" and "100" are one).
wxString talCanonicalAmount(const wxString& cText);
// The same over UTF-8: an amount in C notation (or with a decimal comma), a
// text trimmed of blanks, a piece trimmed and in lower case.
std::string talHeldAmount(std::string_view text);
std::string talHeldText(std::string_view text);
std::string talHeldPiece(std::string_view trimmed);

// What the held rule compares of a row, as one UTF-8 text: its day (yyyymmdd),
// piece (blanks trimmed, in lower case), account, side ("d" or "c"), amount
// (talCanonicalAmount) and description (blanks trimmed), separated by 0x1f;
// empty for a row not compared. piece: the piece as written, trimmed, when it
// differs from the key's.
struct talImportRowKey {
    std::string key;
    std::string piece;
};

struct talImportBuild {
    talArticleObjContainer entries;
    std::vector<std::size_t> shortRows;         // positions from 1
    std::vector<std::size_t> undecodableRows;   // positions from 1
    std::vector<talImportRefusal> refused;      // rows refused for what they hold, and refused entries' rows
    std::size_t refusedEntries = 0;
    bool cancelled = false;                     // the user stopped: nothing is to be imported
    // The order in which the file's dates of three numbers were read (numericDates: it has some).
    talDateOrder dateOrder = talDateOrder::dayFirst;
    bool numericDates = false;
    // By row position from 1: the index in entries of the entry holding the row,
    // or -1 (a row refused, or of an entry left out).
    std::vector<std::size_t> entryOfRow;
    // Why nothing of the file is imported when it is not the user's stop (a
    // file whose dates are written in both orders, no order chosen); empty else.
    wxString refusal;
    // Entries left out for a date before the book's first day (the summary says how to take them).
    std::size_t beforeFirstDay = 0;
    // By row position from 1 (index 0 unused): what the held rule compares of
    // each row grouped into an entry (empty account: a row not grouped).
    std::vector<talImportRowKey> rowKeys;
    // Rows left out as the book holds them (talImportBook::leaveOut), and rows
    // left out as entries of the book changed since their import.
    std::size_t heldRows = 0;
    std::size_t changedRows = 0;
    // The program's closings left out (talLeaveOutClosingEntries), not counted as refused.
    std::size_t closings = 0;
    // The work grouping and balancing the rows did: one a row, and one for each
    // line of an entry gone over to sum, balance or check it.
    std::size_t steps = 0;
};

// The book a file is imported into: what its rows are checked against, and who
// chooses the order of a file whose dates are written in both orders.
struct talImportBook {
    talVoucherAccounts accounts;   // the chart's leaf accounts
    // Asked for a mixed file (talDateEvidence::mixed): true with the order
    // chosen (the rows written the other way are refused and listed), false
    // imports nothing of it. Without it such a file is refused.
    std::function<bool(const talDateEvidence& evidence, talDateOrder& order)> chooseDateOrder;
    // By row position from 1: rows the import leaves out (talRowStatus::held
    // or changed); the others are grouped into entries as usual.
    std::vector<unsigned char> leaveOut;
};

// Builds the entries row by row: the first entry with the same entry number and
// journal (rows that carry one), else the same piece, journal and day, takes a
// row; each row costs the same however many the entry has. finish() then drops
// the entries that cannot be kept. With a book, accounts are checked against it.
class talImportGrouper {
public:
    talImportGrouper(talImportBuild& build, talDateOrder order, const talImportBook* book = nullptr);
    ~talImportGrouper();
    talImportGrouper(const talImportGrouper&) = delete;
    talImportGrouper& operator=(const talImportGrouper&) = delete;
    // openCell: the row's line left a cell between double quotes open (refused).
    void add(const wxArrayString& row, bool openCell = false);
    void finish();

private:
    // A date text read in the file's order, each text decoded once; false when it does not read.
    bool date(const wxString& text, wxDateTime& day);

    struct State;
    talImportBuild& m_build;
    std::unique_ptr<State> m_state;
};

// A file's text read and grouped at once, without keeping its rows (read gets
// the line numbers and what stops the file; a stopped or refused file gives no
// entry). The rows are grouped day first, then again month first when the
// file's order is month first; with a book, the rows are checked against it.
talImportBuild talImportText(const wxString& text, talImportLayout layout, wxChar separator,
                             talStoppableProgress* progress, talImportRows& read,
                             const talImportBook* book = nullptr);

// The entries dated outside the document's fiscal years: how many there are, and
// leaving them out (each of their rows listed as refused, with the years); with
// beforeOnly, only those dated before the first day, which no page could show.
std::size_t talEntriesOutside(const talImportBuild& build, const talFiscalYearsSpan& years);
void talLeaveOutEntriesOutside(talImportBuild& build, const talFiscalYearsSpan& years, bool beforeOnly = false);
// The latest value date of the build's entries (unset without any).
wxDateTime talLatestEntryOf(const talImportBuild& build);

class talJrnData;
// The rows a book already holds, row by row. A row is held when a line of the
// book has its day, piece (blanks trimmed, without case), account, side and
// amount, and its entry's description or its own (blanks trimmed), in any
// journal, each line of the book answering for one row. A row that is not
// held but meets a line of the book not answering for another row on its day,
// piece and amount is an entry changed since its import (another account or
// description). The others are new. Only the rows grouped into entries are
// compared; the book's lines are read once, those of the file's days only.
enum class talRowStatus : unsigned char { none = 0, held = 1, changed = 2, fresh = 3 };
struct talHeldRows {
    std::vector<talRowStatus> status;   // by row position from 1 (index 0 unused)
    std::size_t held = 0;
    std::size_t changed = 0;
    std::size_t fresh = 0;
    // The first rows of each kind named, one a line ("ligne 12 : 05/03/2024,
    // pièce REL1, 631 débit 5, « Frais »"), then how many more.
    std::vector<wxString> heldNames, changedNames, freshNames;
    // The work done: the book's lines read, the rows compared twice and the lines passed over.
    std::size_t steps = 0;
};
talHeldRows talFindHeldRows(const talImportBuild& build, const talImportRows& read,
                            const std::vector<const talJrnData*>& journals);
// Leaves out the rows marked in leaveOut (talRowStatus::held or changed) when
// each entry has all its rows marked or none: those entries go, their rows
// counted as held or changed. False, the build unchanged, when an entry has
// only some of its rows marked: its other rows make another entry, and the
// file is to be grouped again without the rows left out (talImportBook::leaveOut).
bool talLeaveOutWholeEntries(talImportBuild& build, const std::vector<unsigned char>& leaveOut);
// The names given, one a line (the first twenty, then how many more there are of count).
wxString talNamedRows(const std::vector<wxString>& names, std::size_t count);
// The questions asked before a file whose rows the book holds, in part or whole:
// the new rows (« Oui » imports them, « Non » nothing of the file), the rows of
// entries changed since their import and the rows held (each « Oui » imports
// them too); « Non » is the default of each.
wxString talFreshRowsQuestion(const talHeldRows& rows, const wxString& fileName);
wxString talChangedRowsQuestion(const talHeldRows& rows, const wxString& fileName);
wxString talHeldRowsQuestion(const talHeldRows& rows, const wxString& fileName);

// Leaves out the closings of the program's closing journal that a file brings
// (the program's own export): an entry whose journal is the closing journal
// (talJournalPage::reservedJournalOf) made as the closing writer makes it
// (talIsProgramClosing). « Écrire les SIG » writes them again from the book's
// own entries. Each of their rows is listed; any other entry of such a journal
// is the user's and goes to the imports journal (talImportJournalName).
void talLeaveOutClosingEntries(talImportBuild& build, const std::vector<talSIGDefinitionArticle>& definition);

// The summary the user reads at the end of a file's import: what was imported,
// the journals made for it, then each row left out with its reason and its line
// in the file.
// The first few of the names, quoted, and how many others there are.
wxString talJournalNamesText(const wxArrayString& names);
// The one question asked before the journals a file names and the book lacks are
// made: how many, the first few, and what Yes, No and Cancel do.
wxString talMissingJournalsQuestion(const wxString& fileName, const wxArrayString& missing);
wxString talImportSummary(const wxString& fileName, const talImportRows& read, const talImportBuild& build,
                          std::size_t imported, const wxArrayString& journalsMade = wxArrayString());
