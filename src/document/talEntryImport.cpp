/*
 * Reads import text in three layouts ("talliro", "perfecto", "ccmx") into rows of at least eight
 * fields, groups those rows into entries and checks them, compares them with the book's lines, and
 * words the questions and the summary the user sees. talImportText drives the reading:
 * talReadImportRows passes each row to a callback that adds its date to a talDateEvidence and
 * gives the row to talImportGrouper::add. When the evidence shows month-first dates, the whole
 * text is read again in that order, and finish then drops refused or unbalanced entries. Rows are
 * numbered from 1 in the order they are read, read.lines maps them to file lines, and
 * build.entryOfRow maps them to entries; each pass that drops entries renumbers entryOfRow through
 * dropEntries or in the same way.
 */
#include "document/talEntryImport.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <wx/filename.h>
#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talCsvText.h"
#include "core/talFileReaders.h"
#include "core/talGlobals.h"
#include "core/talStoppableProgress.h"
#include "core/talTranslate.h"
#include "document/talChartOfAccounts.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"
#include "document/talModelRules.h"

const char* const talImportJournal = "Journal des imports";

namespace {

// The eight columns of a "perfecto" header, in the order of the import row.
const char* const perfectoColumns[8] = {"Date", "Compte", "Débit", "Crédit", "Référence", "Libellé", "Pièce", "Journal"};
// These index the columns array, in the same order as perfectoColumns.
enum PerfectoColumn { pDate, pAccount, pDebit, pCredit, pReference, pLabel, pPiece, pJournal };

// "ccmx": the field of each import row field 0 to 7 (amount and side from 7 and 8).
const std::size_t ccmxFields = 9;

// The program's own file as its export writes it: the fields after the tenth,
// which give each entry back whole.
enum : std::size_t {
    // Indices into a row of the program's own file; every field from kFirstTagField on is a tag of
    // the line.
    kEntryField = 10,
    kRecordDateField,
    kEntryLettrageField,
    kLineReferenceField,
    kLineLettrageField,
    kDueDateField,
    kFirstTagField,
};

// An empty cell, or one that cannot be read as a number, is not zero, so rowsFrom treats it as an
// amount to write.
bool isZero(const wxString& amount)
{
    double value = 0.0;
    return !amount.empty() && talReadPlainAmount(talCurrentToCLocale(amount), value) && value == 0.0;
}

bool isBlank(const wxString& cell)
{
    for (const wxUniChar c : cell)
        if (!wxIsspace(c))
            return false;
    return true;
}

// The rows of a line with a debit and a credit column, eight fields each: a blank
// cell is zero; the debit when the credit is zero, the credit when the debit is
// zero, and both, debit first, when neither is. Both cells blank: one debit row
// without amount, which the import refuses (a line of no amount is no zero).
std::size_t rowsFrom(const wxString& date, const wxString& account, const wxString& debitCell,
                     const wxString& creditCell, const wxString& reference, const wxString& label,
                     const wxString& piece, const wxString& journal, wxArrayString rows[2])
{
    const bool bothBlank = isBlank(debitCell) && isBlank(creditCell);
    const wxString debit = bothBlank ? wxString() : isBlank(debitCell) ? wxString("0") : debitCell;
    const wxString credit = isBlank(creditCell) ? wxString("0") : creditCell;
    // Debit "10" and credit blank give one debit row. Debit "0" and credit "5" give one credit
    // row. 10 and 5 give both rows, and "0" and "0" give a single debit row of "0". Both cells
    // blank give a debit row with an empty amount.
    const bool sides[2] = {isZero(credit) || !isZero(debit), !isZero(credit)};
    std::size_t count = 0;
    for (const bool debitSide : {true, false}) {
        if (!sides[debitSide ? 0 : 1])
            continue;
        // At most two rows are made, which is what the array of two holds.
        wxArrayString& row = rows[count++];
        row.clear();
        row.reserve(8);
        row.Add(date);
        row.Add(account);
        row.Add(debitSide ? debit : credit);
        row.Add(debitSide ? "D" : "C");
        row.Add(reference);
        row.Add(label);
        row.Add(piece);
        row.Add(journal);
    }
    return count;
}

wxString numberList(const std::vector<std::size_t>& numbers)
{
    wxString list;
    for (std::size_t n : numbers)
        list << n << ' ';
    return list;
}

// A day and a month without a year (05/03, 5-3): the book's year cannot be guessed.
bool withoutYear(const wxString& untrimmed)
{
    // "05/03" reads two digits, a separator, then two digits, and ends: true. "5-3-24" has text
    // left after the second number: false.
    const wxString text = untrimmed.Strip(wxString::both);
    std::size_t at = 0;
    for (int number = 0; number < 2; ++number) {
        const std::size_t from = at;
        // Up to three digits are read so that a run of three is seen and refused by the next test.
        while (at < text.length() && at - from < 3 && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == from || at - from > 2)
            return false;
        if (number == 0 && (at >= text.length() || (text[at] != '/' && text[at] != '-' && text[at] != '.')))
            return false;
        // The separator is skipped only after the first number.
        at += number == 0 ? 1 : 0;
    }
    return at == text.length();
}

// Fields are joined by the unit separator 0x1f so that one field's text cannot run into the next.
// The day is written as yyyymmdd, month counted from 1: 5 March 2024 gives 20240305.
std::string groupKey(const wxString& piece, const wxString& journal, const wxDateTime& day)
{
    std::string key(piece.utf8_str());
    key += '\x1f';
    key += journal.utf8_str();
    key += '\x1f';
    key += std::to_string(day.GetYear() * 10000 + (day.GetMonth() + 1) * 100 + day.GetDay());
    return key;
}

wxString rowText(const wxArrayString& row, std::size_t field)
{
    return field < row.size() ? row[field] : wxString();
}

}   // namespace

// For an unknown source name, the answer is false and layout is left as it was.
bool talImportLayoutOf(const wxString& source, talImportLayout& layout)
{
    if (source == "talliro")
        layout = talImportLayout::talliro;
    else if (source == "perfecto")
        layout = talImportLayout::perfecto;
    else if (source == "ccmx")
        layout = talImportLayout::ccmx;
    else
        return false;
    return true;
}

wxString talImportJournalName(const wxString& field)
{
    // An empty field, or the name of a reserved journal, sends the entries to the import journal.
    if (field.empty() || talJournalPage::reservedJournalOf(field) != talJournalPage::Reserved::none)
        return talImportJournal;
    return field;
}

wxString talImportRows::startMessage() const
{
    // Missing columns are reported ahead of incomplete lines, because with them no line was read.
    if (!missingColumns.empty()) {
        wxString message = wxString::FromUTF8(
            "L'importation ne peut démarrer. Les colonnes suivantes sont manquantes. Colonnes:");
        for (const wxString& name : missingColumns)
            message << name << ' ';
        return message;
    }
    if (!incompleteLines.empty())
        return wxString::FromUTF8(
                   "L'importation ne peut démarrer. Les lignes suivantes ont des informations manquantes. Lignes:")
               + numberList(incompleteLines);
    return wxString();
}

void talReadImportRows(const wxString& text, talImportLayout layout, wxChar separator, talImportRows& read,
                       const std::function<bool(wxArrayString& row)>& take)
{
    // The "perfecto" and "ccmx" layouts have fixed separators; the separator given is used only
    // for "talliro".
    if (layout == talImportLayout::perfecto)
        separator = '\t';
    else if (layout == talImportLayout::ccmx)
        separator = ',';
    int columns[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::size_t needed = 0;   // fields a "perfecto" line must have to hold every column
    bool header = layout == talImportLayout::perfecto;
    std::size_t number = 0;
    // Lines are split by hand on CR, LF or CRLF. number counts every line, empty ones included, so
    // the numbers reported are the file's own line numbers; empty text gives no row at all.
    const wchar_t* const chars = text.wc_str();
    const std::size_t length = text.length();
    std::size_t start = 0;
    while (length > 0 && start <= length) {
        std::size_t end = start;
        while (end < length && chars[end] != '\r' && chars[end] != '\n')
            ++end;
        ++number;
        const wxString line(chars + start, end - start);
        // CRLF moves on by two characters and a lone CR or LF by one: in "a\r\nb", end is 1 and
        // the next line starts at 3.
        start = end + (end + 1 < length && chars[end] == '\r' && chars[end + 1] == '\n' ? 2 : 1);
        if (line.empty())
            continue;
        bool openCell = false;
        // openCell reports a quoted cell that does not close on its line. The row is still passed
        // on, listed in openCellRows, and the grouper refuses it with a reason.
        wxArrayString fields = talSplitCsvLine(line, separator, talBackslash::escapesSeparator, &openCell);
        wxArrayString rows[2];
        std::size_t count = 1;
        switch (layout) {
        case talImportLayout::talliro:
            // A field guarded by a leading apostrophe is given back through talCsvUnguarded.
            for (wxString& field : fields)
                if (!field.empty() && field[0] == '\'')
                    field = talCsvUnguarded(field);
            // The export writes the line's label ninth and leaves the fifth field empty.
            if (fields.size() > 9 && fields[4].empty())
                fields[4] = fields[8];
            // A "talliro" row keeps all of its fields, including the whole-entry fields after the
            // tenth.
            rows[0].swap(fields);
            break;
        case talImportLayout::perfecto:
            // The first non-empty line is the header, and column names must match exactly. needed
            // becomes the highest column index plus one, so each later line is checked once for
            // length.
            if (header) {
                header = false;
                for (std::size_t f = 0; f < fields.size(); ++f)
                    for (int c = 0; c < 8; ++c)
                        if (fields[f] == wxString::FromUTF8(perfectoColumns[c]))
                            columns[c] = static_cast<int>(f);
                for (int c = 0; c < 8; ++c) {
                    if (columns[c] < 0)
                        read.missingColumns.Add(wxString::FromUTF8(perfectoColumns[c]));
                    else if (static_cast<std::size_t>(columns[c]) + 1 > needed)
                        needed = static_cast<std::size_t>(columns[c]) + 1;
                }
                // With any column missing, reading stops at once and startMessage reports the
                // missing names.
                if (!read.missingColumns.empty())
                    return;
                continue;
            }
            // A line too short to hold every column is listed by its file line and skipped.
            if (fields.size() < needed) {
                read.incompleteLines.push_back(number);
                continue;
            }
            count = rowsFrom(fields[columns[pDate]], fields[columns[pAccount]], fields[columns[pDebit]],
                             fields[columns[pCredit]], fields[columns[pReference]], fields[columns[pLabel]],
                             fields[columns[pPiece]], fields[columns[pJournal]], rows);
            break;
        case talImportLayout::ccmx:
            if (fields.size() < ccmxFields) {
                read.incompleteLines.push_back(number);
                continue;
            }
            // The "ccmx" fields: 1 date, 2 journal, 3 account, 4 reference, 5 label, 6 piece, 7
            // debit and 8 credit.
            count = rowsFrom(fields[1], fields[3], fields[7], fields[8], fields[4], fields[5], fields[6], fields[2],
                             rows);
            break;
        }
        // Each row records its file line, so row r, counted from 1, is read.lines[r - 1].
        // openCellRows stores the row's number in that same count. A false from take, as on a
        // cancel, stops the reading.
        for (std::size_t r = 0; r < count; ++r) {
            read.lines.push_back(number);
            if (openCell)
                read.openCellRows.push_back(read.lines.size());
            if (!take(rows[r]))
                return;
        }
    }
}

namespace {

// The lines of a kind kept to name them: a box shows a few.
const std::size_t kDateLinesKept = 5;

// Names the lines kept and counts the others: lines {3, 7} out of a count of 4 give "3, 7 et 2
// autre(s)".
wxString linesText(const std::vector<std::size_t>& lines, std::size_t count)
{
    wxString text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text << (i == 0 ? "" : ", ") << lines[i];
    if (count > lines.size())
        text << wxString::Format(wxString::FromUTF8(" et %zu autre(s)"), count - lines.size());
    return text;
}

}   // namespace

void talDateEvidence::add(const wxString& date, std::size_t line)
{
    // Any date read as numbers counts in numeric, but only a date readable in just one order
    // counts as evidence for that order. The first such date is kept as the example, and at most
    // kDateLinesKept lines are kept per order.
    const talDateReadings readings = talNumericDateReadings(date);
    if (readings != talDateReadings::notNumbers)
        ++numeric;
    switch (readings) {
    case talDateReadings::dayFirstOnly:
        if (dayFirst++ == 0) {
            dayFirstExample = date;
            dayFirstLine = line;
        }
        if (dayFirstLines.size() < kDateLinesKept)
            dayFirstLines.push_back(line);
        break;
    case talDateReadings::monthFirstOnly:
        if (monthFirst++ == 0) {
            monthFirstExample = date;
            monthFirstLine = line;
        }
        if (monthFirstLines.size() < kDateLinesKept)
            monthFirstLines.push_back(line);
        break;
    default:
        break;
    }
}

wxString talMixedDatesText(const talDateEvidence& evidence)
{
    return wxString::Format(wxString::FromUTF8("Les dates sont écrites dans les deux ordres : %zu ligne(s) ne se "
                                               "lisent que jour/mois/année (par exemple « %s », lignes %s), %zu ne "
                                               "se lisent que mois/jour/année (par exemple « %s », lignes %s)."),
                            evidence.dayFirst, evidence.dayFirstExample,
                            linesText(evidence.dayFirstLines, evidence.dayFirst), evidence.monthFirst,
                            evidence.monthFirstExample, linesText(evidence.monthFirstLines, evidence.monthFirst));
}

// Maps the import's date order onto the numeric order that talReadDate takes.
bool talDecodeImportDate(const wxString& text, wxDateTime& date, talDateOrder order)
{
    return talReadDate(text,
                       order == talDateOrder::dayFirst ? talNumericDateOrder::dayMonthYear
                                                       : talNumericDateOrder::monthDayYear,
                       date);
}

// "C" or "D", in either case, gives the side alone. "CE:" or "DE:" also gives a counterpart
// account, taken from the text after the first three characters as written; an empty counterpart
// is refused, though type is set already.
bool talImportSide(const wxString& text, talMouvementType& type, wxString& counterpart)
{
    const wxString lower = text.Lower();
    counterpart.clear();
    if (lower == wxS("c") || lower == wxS("d")) {
        type = lower == wxS("c") ? TAL_MVT_CREDIT : TAL_MVT_DEBIT;
        return true;
    }
    if (lower.StartsWith(wxS("ce:")) || lower.StartsWith(wxS("de:"))) {
        type = lower[0] == 'c' ? TAL_MVT_CREDIT : TAL_MVT_DEBIT;
        counterpart = text.Mid(3);
        return !counterpart.empty();
    }
    return false;
}

bool talArticle::proceedMvt(const wxArrayString& row, const talEnteredAmount& amount, const wxDateTime& dueDate,
                            talExactSum& solde, std::size_t* steps)
{
    if (row.size() < 7)
        return false;
    if (row[1].empty()) {
        wxLogError("%s", wxString::FromUTF8("Numéro de compte non spécifié. La ligne sera ignorée"));
        return false;
    }
    talMouvementType type = TAL_MVT_DEBIT;
    wxString counterpart;
    // (The import refuses such a row before it comes here.)
    if (!talImportSide(row[3], type, counterpart)) {
        wxLogError("%s", wxString::FromUTF8("Type de mouvement non reconnu: D / C / DE:num / CE:num attendu. La "
                                            "valeur reçue est: ")
                             + row[3] + wxString::FromUTF8(" . Le type débit est présumé"));
        type = TAL_MVT_DEBIT;
        counterpart.clear();
    }
    // balancing records whether the entry already balanced on a counterpart before this row. The
    // first counterpart row turns balancing on, and the sum is then taken over all lines so far;
    // each later row adds only its own line, so every row costs the same.
    const bool balancing = m_autoBalance;
    if (!counterpart.empty()) {
        setAutoBalance(true);
        setCounterpartAccount(counterpart);
    }
    // A row of the program's own file numbered as its entry brings the line's
    // reference, lettering and tags; any other row gives the description as the
    // line's reference.
    const bool whole = row.size() > kEntryField && !row[kEntryField].empty();
    wxArrayString tags;
    for (std::size_t f = kFirstTagField; whole && f < row.size(); ++f)
        if (!row[f].empty())
            tags.Add(row[f]);
    // The amount as documents store it (C notation), not as the file wrote it.
    talMouvement& line = add(talMouvement(-1, type, row[1], amount.isNumber() ? amount.text : row[2], row[4],
                                          whole ? rowText(row, kLineReferenceField) : row[5],
                                          whole ? rowText(row, kLineLettrageField) : wxString(), tags, dueDate));
    // A row describing its line otherwise than the entry's first row keeps its own description.
    if (row[5] != getDescription())
        line.setDescription(row[5]);
    if (!m_autoBalance)
        return true;
    // The sum is kept from the first counterpart row on: an entry without one costs nothing more.
    if (balancing) {
        line.addSignedAmountTo(solde);
    } else {
        solde = getExactSolde();
        if (steps)
            *steps += m_mouvements.size();
    }
    // The balancing is then given the running sum.
    getAutoBalance(solde);
    return true;
}

struct talImportGrouper::State {
    std::unordered_map<std::string, std::size_t> byKey;
    // A year of rows holds a few hundred dates: each text is decoded once.
    std::unordered_map<std::wstring, wxDateTime> dates;
    // Slot 0 is filled by the constructor, so a row's position equals its number counted from 1.
    std::vector<std::size_t> entryOfRow;   // by position from 1 (index 0 unused); none: not grouped
    std::vector<bool> entryRefused;
    // The signed sum of each entry's lines, so that balancing an entry on its
    // counterpart costs the same for its thousandth row as for its first.
    std::vector<talExactSum> soldes;
    wxDateTime today = talToday();
    talDateOrder order = talDateOrder::dayFirst;
    const talImportBook* book = nullptr;
    // The keys of the entries some of whose rows were left out as the book holds them.
    std::unordered_set<std::string> partial;
};

namespace {

// Marks a row that belongs to no entry.
const std::size_t noEntry = static_cast<std::size_t>(-1);

// Why the book cannot take a row: an account the voucher form refuses (a group
// of the chart, or a number that is not one of its leaf accounts); empty when
// it can. (A journal it lacks is made when the entries are stored.)
wxString bookRefusal(const talImportBook& book, const wxString& account, const wxString& counterpart)
{
    // The account and the counterpart are both checked, an empty counterpart skipped; a chart
    // group's own refusal text comes before the general one.
    for (const wxString& number : {account, counterpart}) {
        if (number.empty() || book.accounts.isUsable(number))
            continue;
        const wxString group = book.accounts.groupRefusal(number);
        if (!group.empty())
            return group;
        return wxString::FromUTF8("Le compte ") + number + wxString::FromUTF8(" ne peut être mouvementé.");
    }
    return wxString();
}

// The signed sum of an entry's lines, counting them in steps.
talExactSum soldeOf(const talArticle& entry, std::size_t& steps)
{
    steps += entry.getMouvements().size();
    return entry.getExactSolde();
}

// The line an entry balanced on its counterpart was given is the sum of its
// other lines: refused like a row when it is more than an amount holds.
wxString balancingLineRefusal(const talArticle& entry, std::size_t& steps)
{
    // Only an entry balanced on its counterpart has a computed line. Every line's value is read
    // with no limit on decimals, so the only refusal left is an amount that cannot be held.
    if (!entry.getAutoBalance())
        return wxString();
    for (const auto& line : entry.getMouvements()) {
        ++steps;
        const talEnteredAmount amount = talReadEnteredAmount(line->getValue(), std::numeric_limits<int>::max());
        if (amount.isRefused())
            return wxString::FromUTF8("ligne d'équilibre : ") + amount.refusal;
    }
    return wxString();
}

}   // namespace

talImportGrouper::talImportGrouper(talImportBuild& build, talDateOrder order, const talImportBook* book)
    : m_build(build), m_state(std::make_unique<State>())
{
    m_state->entryOfRow.push_back(noEntry);
    m_state->order = order;
    m_state->book = book;
}

talImportGrouper::~talImportGrouper() = default;

namespace {

wxString openCellReason()
{
    return wxString::FromUTF8("cellule entre guillemets non fermée sur sa ligne (un saut de ligne dans une cellule) : "
                              "la ligne ne peut être lue");
}

std::string entryKey(const wxString& number, const wxString& journal)
{
    std::string key("#");
    key += number.utf8_str();
    key += '\x1f';
    key += journal.utf8_str();
    return key;
}

}   // namespace

// Failed decodings are cached as well, as an invalid date, so a date text is decoded only once
// whether it reads or not.
bool talImportGrouper::date(const wxString& text, wxDateTime& day)
{
    State& state = *m_state;
    const std::wstring key = text.ToStdWstring();
    auto known = state.dates.find(key);
    if (known != state.dates.end()) {
        day = known->second;
    } else {
        if (!talDecodeImportDate(text, day, state.order))
            day = wxDateTime();
        state.dates.emplace(key, day);
    }
    return day.IsValid();
}

void talImportGrouper::add(const wxArrayString& row, bool openCell)
{
    State& state = *m_state;
    // Every call takes the next position, short rows included, so positions keep step with
    // read.lines and with the open-cell numbering in talReadImportRows.
    const std::size_t position = state.entryOfRow.size();
    state.entryOfRow.push_back(noEntry);
    ++m_build.steps;
    // A short row joins no entry. When it has an open cell, that cell is the reason given;
    // otherwise it is listed among the short rows.
    if (row.size() < 7) {
        if (openCell)
            m_build.refused.push_back({position, openCellReason()});
        else
            m_build.shortRows.push_back(position);
        return;
    }
    wxDateTime day;
    if (!date(row[0], day)) {
        // A date the other order reads: the file is read in one order only.
        const talDateReadings readings = talNumericDateReadings(row[0]);
        if (readings == talDateReadings::dayFirstOnly || readings == talDateReadings::monthFirstOnly) {
            const bool dayFirst = readings == talDateReadings::dayFirstOnly;
            m_build.refused.push_back(
                {position, wxString::FromUTF8("date « ") + row[0]
                               + wxString::FromUTF8(dayFirst ? " » écrite jour/mois, le fichier est lu mois/jour"
                                                             : " » écrite mois/jour, le fichier est lu jour/mois")});
        } else if (withoutYear(row[0])) {
            m_build.refused.push_back({position, wxString::FromUTF8("date « ") + row[0]
                                                     + wxString::FromUTF8(" » sans année : écrivez jour/mois/année")});
        } else {
            m_build.undecodableRows.push_back(position);
        }
        return;
    }
    const wxString& piece = row[6];
    const wxString journal = row.size() > 7 ? row[7] : wxString();
    // A row of the program's own file carries its entry's number.
    const bool numbered = row.size() > kEntryField && !row[kEntryField].empty();

    wxString reason;
    talMouvementType type = TAL_MVT_DEBIT;
    wxString counterpart;
    const talEnteredAmount amount = talReadEnteredAmount(row[2]);
    wxDateTime recorded = state.today;
    wxDateTime due;
    const wxString recordText = numbered ? rowText(row, kRecordDateField) : wxString();
    const wxString dueText = numbered ? rowText(row, kDueDateField) : wxString();
    // The tests run in order and the first reason found is kept; the checks on account numbers run
    // only while there is no reason yet.
    if (openCell)
        reason = openCellReason();
    else if (row[1].empty())
        reason = wxString::FromUTF8("numéro de compte non spécifié");
    else if (!talImportSide(row[3], type, counterpart))
        reason = wxString::FromUTF8("sens « ") + row[3]
                 + wxString::FromUTF8(" » non reconnu (D, C, DE:compte ou CE:compte attendu)");
    else if (amount.isBlank())
        reason = wxString::FromUTF8("montant vide");
    else if (amount.isRefused())
        reason = amount.refusal;
    else if (!recordText.empty() && !date(recordText, recorded))
        reason = wxString::FromUTF8("date d'enregistrement « ") + recordText + wxString::FromUTF8(" » illisible");
    else if (!dueText.empty() && !date(dueText, due))
        reason = wxString::FromUTF8("échéance « ") + dueText + wxString::FromUTF8(" » illisible");
    for (const wxString& number : {row[1], counterpart})
        if (reason.empty())
            reason = talAccountNumberRefusal(number);
    if (reason.empty() && state.book)
        reason = bookRefusal(*state.book, row[1], counterpart);

    // A row from the program's own file is grouped by entry number and journal; any other row is
    // grouped by piece, journal and day.
    const std::string key = numbered ? entryKey(row[kEntryField], journal) : groupKey(piece, journal, day);
    // A row the user chose to leave out, because the book holds it as it is or changed, is counted
    // and not grouped. Its entry's key is kept so that finish can explain an imbalance the missing
    // row leaves.
    if (state.book && position < state.book->leaveOut.size() && state.book->leaveOut[position] != 0) {
        ++(state.book->leaveOut[position] == static_cast<unsigned char>(talRowStatus::changed) ? m_build.changedRows
                                                                                                 : m_build.heldRows);
        state.partial.insert(key);
        return;
    }
    auto found = state.byKey.find(key);
    std::size_t index = 0;
    // The first row of a key makes the entry: its value date, description and reference come from
    // that row, and the record date is the row's own or today. entryRefused and soldes grow in
    // step, at the same index as the entry.
    if (found == state.byKey.end()) {
        index = m_build.entries.size();
        talArticle& entry = m_build.entries.adopt(std::make_unique<talArticle>(-1, journal, wxString(), wxString()));
        entry.setValueDate(day);
        entry.setRecordDate(recorded.IsValid() ? recorded : state.today);
        entry.setDescription(row[5]);
        entry.setReference(row[6]);
        if (numbered && !rowText(row, kEntryLettrageField).empty())
            entry.setAttribute("lettrage", row[kEntryLettrageField]);
        state.byKey.emplace(key, index);
        state.entryRefused.push_back(false);
        state.soldes.emplace_back();
    } else {
        index = found->second;
    }
    state.entryOfRow[position] = index;
    // A refused row is still tied to its entry, so that finish drops the whole entry.
    if (!reason.empty()) {
        m_build.refused.push_back({position, reason});
        state.entryRefused[index] = true;
        return;
    }
    m_build.entries[index].proceedMvt(row, amount, due, state.soldes[index], &m_build.steps);
    // With a book, each row gets the key talFindHeldRows compares: day, lowered piece, account,
    // side, canonical amount and description, joined by 0x1f. For example 20240305, rel1, 631, d,
    // 5, Frais. The piece as written is kept only when lowering changed it, for display.
    if (state.book) {
        if (m_build.rowKeys.size() <= position)
            m_build.rowKeys.resize(position + 1);
        talImportRowKey& rowKey = m_build.rowKeys[position];
        const std::string written = talHeldText(std::string_view(piece.utf8_str()));
        const std::string lower = talHeldPiece(written);
        rowKey.key = std::to_string(day.GetYear() * 10000L + (day.GetMonth() + 1) * 100L + day.GetDay());
        rowKey.key += '\x1f';
        rowKey.key += lower;
        rowKey.key += '\x1f';
        rowKey.key += talHeldText(std::string_view(row[1].utf8_str()));
        rowKey.key += type == TAL_MVT_DEBIT ? "\x1f" "d\x1f" : "\x1f" "c\x1f";
        rowKey.key += talHeldAmount(std::string_view(amount.text.utf8_str()));
        rowKey.key += '\x1f';
        rowKey.key += talHeldText(std::string_view(row[5].utf8_str()));
        if (lower != written)
            rowKey.piece = written;
    }
}

namespace {

// Takes out of the build each entry given a reason: every row of it not listed
// yet is listed with that reason, and each row's entry is numbered again among
// the entries kept.
void dropEntries(talImportBuild& build, const std::vector<wxString>& reasons)
{
    // Rows refused already are marked, so each row is listed once, with its first reason.
    std::vector<bool> listed(build.entryOfRow.size(), false);
    for (const talImportRefusal& refusal : build.refused)
        listed[refusal.row] = true;
    // kept maps each old entry index to its index among the entries kept: reasons {"", "x", ""}
    // give {0, noEntry, 1}.
    std::vector<std::size_t> kept(reasons.size(), noEntry);
    for (std::size_t d = 0, k = 0; d < reasons.size(); ++d)
        if (reasons[d].empty())
            kept[d] = k++;
    for (std::size_t r = 1; r < build.entryOfRow.size(); ++r) {
        std::size_t& e = build.entryOfRow[r];
        if (e == noEntry)
            continue;
        if (!reasons[e].empty() && !listed[r])
            build.refused.push_back({r, reasons[e]});
        e = kept[e];
    }
    std::size_t e = 0;
    const std::size_t before = build.entries.size();
    // The predicate reads reasons through a counter it advances on each call.
    build.entries.removeIf([&](const talArticle&) { return !reasons[e++].empty(); });
    build.refusedEntries += before - build.entries.size();
    std::sort(build.refused.begin(), build.refused.end(),
              [](const talImportRefusal& a, const talImportRefusal& b) { return a.row < b.row; });
}

}  // namespace

void talImportGrouper::finish()
{
    State& state = *m_state;
    // A cancelled build keeps no entry.
    if (m_build.cancelled) {
        m_build.entries.clear();
        return;
    }
    // An entry with a refused row, or whose lines do not balance, goes as a whole.
    std::vector<wxString> dropped(m_build.entries.size());
    std::vector<bool> balanced(m_build.entries.size(), false);
    bool anyDropped = false;
    for (std::size_t e = 0; e < m_build.entries.size(); ++e) {
        const talArticle& entry = m_build.entries[e];
        if (state.entryRefused[e]) {
            dropped[e] = wxString::FromUTF8("écriture refusée avec une autre de ses lignes");
        } else if (!entry.hasMouvement()) {
            dropped[e] = wxString::FromUTF8("écriture sans ligne : ses lignes s'annulent");
        } else {
            const talExactSum solde = soldeOf(entry, m_build.steps);
            balanced[e] = solde.isZero();
            if (balanced[e])
                continue;
            dropped[e] = wxString::FromUTF8("écriture déséquilibrée (écart de ") + solde.text() + ")";
        }
        anyDropped = true;
    }
    // An entry whose other rows the book holds: said so, the user may import them too.
    for (const std::string& key : state.partial) {
        const auto found = state.byKey.find(key);
        if (found != state.byKey.end() && found->second < dropped.size() && !dropped[found->second].empty()
            && !state.entryRefused[found->second] && m_build.entries[found->second].hasMouvement())
            dropped[found->second] = wxString::FromUTF8("lignes nouvelles déséquilibrées sans celles de leur écriture "
                                                        "déjà dans le document (écart de ")
                                     + soldeOf(m_build.entries[found->second], m_build.steps).text() + ")";
    }
    // Balanced entries are checked last, for a balancing line too large to be an amount.
    for (std::size_t e = 0; e < m_build.entries.size(); ++e) {
        if (!dropped[e].empty() || !balanced[e])
            continue;
        dropped[e] = balancingLineRefusal(m_build.entries[e], m_build.steps);
        anyDropped = anyDropped || !dropped[e].empty();
    }
    // entryOfRow is copied only once every row has been added.
    m_build.entryOfRow = state.entryOfRow;
    if (anyDropped)
        dropEntries(m_build, dropped);
}

std::size_t talEntriesOutside(const talImportBuild& build, const talFiscalYearsSpan& years)
{
    std::size_t outside = 0;
    for (const auto& entry : build.entries)
        outside += years.contains(entry->getValueDate()) ? 0 : 1;
    return outside;
}

wxDateTime talLatestEntryOf(const talImportBuild& build)
{
    wxDateTime latest;
    for (const auto& entry : build.entries) {
        const wxDateTime& date = entry->getValueDate();
        if (date.IsValid() && (!latest.IsValid() || talCompareDates(latest, date) < 0))
            latest = date;
    }
    return latest;
}

void talLeaveOutEntriesOutside(talImportBuild& build, const talFiscalYearsSpan& years, bool beforeOnly)
{
    // beforeOnly drops only the entries that fall before the first day, or that have no valid
    // date; without it, every entry outside the fiscal years is dropped.
    const wxString reason =
        beforeOnly ? wxString::FromUTF8("date antérieure au premier jour du document (") + talShownDate(years.first) + ")"
                   : wxString::FromUTF8("date hors des exercices du document (") + years.describe() + ")";
    std::vector<wxString> outside(build.entries.size());
    for (std::size_t e = 0; e < build.entries.size(); ++e) {
        const wxDateTime& date = build.entries[e].getValueDate();
        if (years.contains(date))
            continue;
        const bool before = !date.IsValid() || talCompareDates(date, years.first) < 0;
        if (!beforeOnly || before)
            outside[e] = reason;
        // Every entry before the first day is counted, dropped or not, so that the summary can
        // suggest the remedy.
        build.beforeFirstDay += before ? 1 : 0;
    }
    dropEntries(build, outside);
}

namespace {

// Shows row position of count on the progress now and then; false once the user stopped.
bool showProgress(talStoppableProgress* progress, const wxArrayString& row, std::size_t position, std::size_t count)
{
    // Updates come about 200 times in all: with 10000 rows, every 50th row and the last. The text
    // shown is field 8 when the row has it, otherwise field 4.
    const std::size_t step = count > 200 ? count / 200 : 1;
    if (!progress || (position % step != 0 && position != count))
        return true;
    const wxString text = (row.size() >= 9 ? row[8] : rowText(row, 4)).Strip(wxString::both);
    return progress->update(static_cast<int>(std::min(position, count)),
                            talXTranslate("Current journal entry:") + " " + text);
}

void startProgress(talStoppableProgress* progress, std::size_t count)
{
    if (progress)
        progress->start(talXTranslate("Generating journal entries"), talXTranslate("Please wait!"),
                        static_cast<int>(count));
}

}   // namespace

talImportBuild talImportText(const wxString& text, talImportLayout layout, wxChar separator,
                             talStoppableProgress* progress, talImportRows& read, const talImportBook* book)
{
    // The number of line breaks plus one: an upper bound on the rows, used as the progress range.
    std::size_t count = 1;
    for (const wxUniChar c : text)
        count += c == '\n';
    // The rows are grouped day first while their dates tell the file's order; a
    // file that turns out to be written month first is grouped again.
    talDateOrder order = talDateOrder::dayFirst;
    // The first pass groups rows day first. When its evidence asks for month first, the text is
    // read and grouped once more in that order; the second pass skips the check.
    for (bool first = true;; first = false) {
        talImportBuild build;
        talDateEvidence evidence;
        read = talImportRows();
        talImportGrouper grouper(build, order, book);
        startProgress(progress, count);
        talReadImportRows(text, layout, separator, read, [&](wxArrayString& row) {
            if (!showProgress(progress, row, read.lines.size(), count)) {
                build.cancelled = true;
                return false;
            }
            if (!row.empty())
                evidence.add(row[0], read.lines.back());
            grouper.add(row, !read.openCellRows.empty() && read.openCellRows.back() == read.lines.size());
            return true;
        });
        if (progress)
            progress->finish();
        // When the file's columns or lines keep the import from starting, no entries are given
        // back and read holds the reasons.
        if (!read.startMessage().empty()) {
            build.entries.clear();
            return build;
        }
        if (first && !build.cancelled) {
            talDateOrder wanted = evidence.order();
            // A mixed file is read in the order the user chooses, or not at all.
            if (evidence.mixed() && !(book && book->chooseDateOrder && book->chooseDateOrder(evidence, wanted))) {
                talImportBuild none;
                none.cancelled = true;
                none.refusal = talMixedDatesText(evidence);
                return none;
            }
            if (wanted != order) {
                order = wanted;
                continue;
            }
        }
        grouper.finish();
        build.dateOrder = order;
        build.numericDates = evidence.numeric > 0;
        return build;
    }
}

// Gives amounts one text so that file and book compare alike: "12,50" gives "12.5", "007" gives
// "7", "5." gives "5" and "-0.00" gives "0". Text that is not a plain decimal is taken through
// talExactSum first.
std::string talHeldAmount(std::string_view text)
{
    // A plain decimal, the common case: its trailing zeros dropped.
    std::string plain(text);
    std::size_t digits = 0;
    bool point = false;
    // Empty text is not plain and goes through talExactSum.
    bool plainText = !plain.empty();
    for (std::size_t i = 0; i < plain.size() && plainText; ++i) {
        char& c = plain[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if ((c == '.' || c == ',') && !point)
            point = true, c = '.';
        else if (!(c == '-' && i == 0))
            plainText = false;
    }
    if (!plainText || digits == 0) {
        talExactSum sum;
        const wxString cText = talCurrentToCLocale(wxString::FromUTF8(text.data(), text.size()));
        sum.add(std::string_view(cText.utf8_str()), talReadAmount(cText), false);
        plain = sum.text().utf8_string();
        point = plain.find('.') != std::string::npos;
    }
    if (point) {
        while (!plain.empty() && plain.back() == '0')
            plain.pop_back();
        if (!plain.empty() && plain.back() == '.')
            plain.pop_back();
    }
    // Leading zeros and a minus on zero say nothing.
    const bool negative = !plain.empty() && plain[0] == '-';
    std::size_t start = negative ? 1 : 0;
    // A zero just before the point is kept: "0.5" stays "0.5".
    while (start + 1 < plain.size() && plain[start] == '0' && plain[start + 1] != '.')
        ++start;
    std::string result = (negative ? "-" : "") + plain.substr(start);
    if (result == "-0" || result == "-" || result.empty())
        result = "0";
    return result;
}

wxString talCanonicalAmount(const wxString& cText)
{
    return wxString::FromUTF8(talHeldAmount(std::string_view(cText.utf8_str())));
}

// Trims ASCII white space only, at both ends.
std::string talHeldText(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// ASCII letters are lowered in place; at the first non-ASCII byte, the whole text is lowered
// through wxString instead.
std::string talHeldPiece(std::string_view trimmed)
{
    std::string lower(trimmed);
    for (char& c : lower) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return wxString::FromUTF8(trimmed.data(), trimmed.size()).Lower().utf8_string();
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

namespace {

const std::size_t kNamedRows = 20;

// "05/03/2024, pièce REL1, 631 débit 5, « Frais »" from a key's fields (talImportRowKey).
wxString rowWords(const std::string& key, const std::string& piece)
{
    // The key's fields are split on 0x1f and padded to six. Day 20240305 gives 5 March 2024, the
    // month index counted from 0. The amount's point is shown as a comma.
    std::vector<std::string> f;
    std::size_t start = 0;
    for (std::size_t at; (at = key.find('\x1f', start)) != std::string::npos; start = at + 1)
        f.push_back(key.substr(start, at - start));
    f.push_back(key.substr(start));
    f.resize(6);
    const long day = std::atol(f[0].c_str());
    const wxDateTime date(static_cast<wxDateTime::wxDateTime_t>(day % 100),
                          static_cast<wxDateTime::Month>(day / 100 % 100 - 1), static_cast<int>(day / 10000));
    const wxString shownPiece = wxString::FromUTF8(piece.empty() ? f[1] : piece);
    wxString amount = wxString::FromUTF8(f[4]);
    amount.Replace(".", ",");
    wxString text = talShownDate(date);
    text << (shownPiece.empty() ? wxString::FromUTF8(", sans pièce") : wxString::FromUTF8(", pièce ") + shownPiece)
         << ", " << wxString::FromUTF8(f[2])
         << (f[3] == "d" ? wxString::FromUTF8(" débit ") : wxString::FromUTF8(" crédit ")) << amount;
    if (!f[5].empty())
        text << wxString::FromUTF8(", « ") << wxString::FromUTF8(f[5]) << wxString::FromUTF8(" »");
    return text;
}

// The key of a row without its account, side and description: day, piece and amount.
std::string nearKey(const std::string& key)
{
    // Keeps the day, piece and amount fields: the key for 20240305, rel1, 631, d, 5, Frais becomes
    // 20240305, rel1, 5, the same form as the resembling keys.
    const std::size_t dayEnd = key.find('\x1f');
    const std::size_t pieceEnd = key.find('\x1f', dayEnd + 1);
    const std::size_t accountEnd = key.find('\x1f', pieceEnd + 1);
    const std::size_t sideEnd = key.find('\x1f', accountEnd + 1);
    const std::size_t amountEnd = key.find('\x1f', sideEnd + 1);
    return key.substr(0, pieceEnd + 1) + key.substr(sideEnd + 1, amountEnd - sideEnd - 1);
}

// A line of the book as the held rule found it.
struct BookLine {
    const talArticle* entry;
    const talMouvement* line;
    const talJrnData* journal;
    std::string key;
};

// Book lines by key, each bucket taken from its front: every line answers for
// one row. Most keys have one line: it is held in place, the others after it.
struct Buckets {
    // The first line of a key is held inline; more is filled only when the key repeats, and next
    // is the first index not yet passed.
    struct Bucket {
        std::size_t first;
        std::vector<std::size_t> more;
        std::size_t next = 0;
    };
    std::unordered_map<std::string, Bucket> lines;
    std::size_t steps = 0;   // the lines passed over
    void add(std::string&& key, std::size_t line)
    {
        auto [at, added] = lines.try_emplace(std::move(key), Bucket{line, {}, 0});
        if (!added)
            at->second.more.push_back(line);
    }
    // The first line of the key not taken yet, taken; npos when none.
    std::size_t take(const std::string& key, std::vector<bool>& taken)
    {
        const auto found = lines.find(key);
        if (found == lines.end())
            return std::string::npos;
        Bucket& bucket = found->second;
        const std::size_t size = 1 + bucket.more.size();
        auto lineAt = [&](std::size_t i) { return i == 0 ? bucket.first : bucket.more[i - 1]; };
        // Lines already taken, possibly through the other Buckets, which share the same taken
        // vector, are passed over and counted in steps.
        while (bucket.next < size && taken[lineAt(bucket.next)]) {
            ++bucket.next;
            ++steps;
        }
        if (bucket.next == size)
            return std::string::npos;
        const std::size_t line = lineAt(bucket.next++);
        taken[line] = true;
        return line;
    }
};

}   // namespace

talHeldRows talFindHeldRows(const talImportBuild& build, const talImportRows& read,
                            const std::vector<const talJrnData*>& journals)
{
    talHeldRows result;
    const std::size_t rows = build.entryOfRow.size();
    result.status.assign(rows, talRowStatus::none);
    auto compared = [&](std::size_t r) {
        return r < build.rowKeys.size() && build.entryOfRow[r] != noEntry && !build.rowKeys[r].key.empty();
    };
    // The book's lines of the file's days only, read once.
    std::unordered_set<long> days;
    for (std::size_t r = 1; r < rows; ++r)
        if (compared(r))
            days.insert(std::atol(build.rowKeys[r].key.c_str()));
    std::vector<BookLine> book;
    Buckets exact;       // day, piece, account, side, amount and a description
    Buckets resembling;  // day, piece and amount
    // Account texts are keyed by the address of the line's number, so each distinct number is
    // converted only once.
    std::unordered_map<const wxString*, std::string> accounts;   // the interned numbers in UTF-8
    {
        std::size_t lines = 0;
        for (const talJrnData* journal : journals)
            for (std::size_t e = 0; journal && !days.empty() && e < journal->getArticles().size(); ++e)
                lines += journal->getArticles()[e].getMouvements().size();
        book.reserve(lines);
        exact.lines.reserve(lines);
        resembling.lines.reserve(lines);
    }
    for (const talJrnData* journal : journals) {
        if (!journal || days.empty())
            continue;
        for (const auto& entry : journal->getArticles()) {
            if (!talJrnData::isWritten(*entry) || !entry->getValueDate().IsValid())
                continue;
            const wxDateTime& date = entry->getValueDate();
            const long day = date.GetYear() * 10000L + (date.GetMonth() + 1) * 100L + date.GetDay();
            if (days.count(day) == 0)
                continue;
            std::string dayPiece = std::to_string(day);
            dayPiece += '\x1f';
            dayPiece += talHeldPiece(talHeldText(entry->compactReference().view()));
            dayPiece += '\x1f';
            const std::string description = talHeldText(entry->compactDescription().view());
            for (const auto& line : entry->getMouvements()) {
                auto [known, added] = accounts.emplace(&line->number(), std::string());
                if (added)
                    known->second = talHeldText(std::string_view(line->number().utf8_str()));
                const std::string amount = talHeldAmount(line->compactValue().view());
                std::string key = dayPiece + known->second
                                  + (line->getType() == TAL_MVT_DEBIT ? "\x1f" "d\x1f" : "\x1f" "c\x1f") + amount
                                  + '\x1f';
                const std::size_t at = book.size();
                // A line with its own reference, other than the entry's description, gets a second
                // exact key, so a row matches whichever of the two its description carries.
                const std::string own = talHeldText(line->compactReference().view());
                if (!own.empty() && own != description)
                    exact.add(key + own, at);
                resembling.add(dayPiece + amount, at);
                key += description;
                exact.add(std::string(key), at);
                book.push_back({entry.get(), line.get(), journal, std::move(key)});
                ++result.steps;
            }
        }
    }
    std::vector<bool> taken(book.size(), false);
    // Each row costs two steps, one per pass.
    result.steps += 2 * rows;
    // Maps a row number to its file line; a number past the rows read is given back as it is.
    auto lineOf = [&](std::size_t r) { return r >= 1 && r <= read.lines.size() ? read.lines[r - 1] : r; };
    auto named = [&](std::size_t r) {
        return wxString::Format(wxString::FromUTF8("ligne %zu : "), lineOf(r))
               + rowWords(build.rowKeys[r].key, build.rowKeys[r].piece);
    };
    // The rows the book holds as they are first, then those it holds changed.
    for (std::size_t r = 1; r < rows; ++r) {
        if (!compared(r) || book.empty() || exact.take(build.rowKeys[r].key, taken) == std::string::npos)
            continue;
        result.status[r] = talRowStatus::held;
        if (++result.held <= kNamedRows)
            result.heldNames.push_back(named(r));
    }
    for (std::size_t r = 1; r < rows; ++r) {
        if (!compared(r) || result.status[r] == talRowStatus::held)
            continue;
        const std::size_t line = book.empty() ? std::string::npos : resembling.take(nearKey(build.rowKeys[r].key), taken);
        if (line == std::string::npos) {
            result.status[r] = talRowStatus::fresh;
            if (++result.fresh <= kNamedRows)
                result.freshNames.push_back(named(r));
            continue;
        }
        result.status[r] = talRowStatus::changed;
        if (++result.changed <= kNamedRows) {
            const BookLine& b = book[line];
            result.changedNames.push_back(
                named(r) + wxString::FromUTF8("\n      dans le document (journal « ") + b.journal->getName()
                + wxString::FromUTF8(" ») : ")
                + rowWords(b.key, talHeldText(b.entry->compactReference().view())));
        }
    }
    result.steps += exact.steps + resembling.steps;
    return result;
}

// Gives false, with the build unchanged, when any entry has some of its rows marked and others
// not. Otherwise it drops the entries whose rows are all marked, counts those rows as changed or
// held, and renumbers the others.
bool talLeaveOutWholeEntries(talImportBuild& build, const std::vector<unsigned char>& leaveOut)
{
    // By entry: 0 no row marked yet, 1 every row so far, 2 some only.
    std::vector<unsigned char> marked(build.entries.size(), 0);
    std::vector<bool> seen(build.entries.size(), false);
    for (std::size_t r = 1; r < build.entryOfRow.size(); ++r) {
        const std::size_t e = build.entryOfRow[r];
        if (e == noEntry || e >= marked.size())
            continue;
        const bool out = r < leaveOut.size() && leaveOut[r] != 0;
        if (!seen[e])
            marked[e] = out ? 1 : 0;
        else if ((marked[e] == 1) != out)
            marked[e] = 2;
        seen[e] = true;
    }
    for (const unsigned char m : marked)
        if (m == 2)
            return false;
    std::vector<std::size_t> kept(marked.size(), noEntry);
    for (std::size_t e = 0, k = 0; e < marked.size(); ++e)
        if (marked[e] == 0)
            kept[e] = k++;
    for (std::size_t r = 1; r < build.entryOfRow.size(); ++r) {
        std::size_t& e = build.entryOfRow[r];
        if (e == noEntry || e >= marked.size())
            continue;
        if (marked[e] == 1)
            ++(leaveOut[r] == static_cast<unsigned char>(talRowStatus::changed) ? build.changedRows : build.heldRows);
        e = kept[e];
    }
    std::size_t e = 0;
    build.entries.removeIf([&](const talArticle&) { return marked[e++] == 1; });
    return true;
}

wxString talNamedRows(const std::vector<wxString>& names, std::size_t count)
{
    wxString text;
    for (std::size_t i = 0; i < names.size() && i < kNamedRows; ++i)
        text << "  " << names[i] << "\n";
    // With 25 names and a count of 25, it writes 20 lines and then "… et 5 autre(s)".
    if (count > names.size() || count > kNamedRows)
        text << wxString::Format(wxString::FromUTF8("  … et %zu autre(s).\n"),
                                 count - std::min(names.size(), kNamedRows));
    return text;
}

wxString talFreshRowsQuestion(const talHeldRows& rows, const wxString& fileName)
{
    return wxString::Format(wxString::FromUTF8("%zu ligne(s) sur %zu de « %s » sont déjà dans le document (même date, "
                                               "même pièce, même compte, même sens, même montant, même libellé, dans "
                                               "l'un de ses journaux)%s ; %zu n'y sont pas :\n"),
                            rows.held + rows.changed, rows.held + rows.changed + rows.fresh,
                            wxFileName(fileName).GetFullName(),
                            rows.changed > 0 ? wxString::Format(wxString::FromUTF8(", dont %zu modifiée(s) depuis "
                                                                                   "leur importation"),
                                                                rows.changed)
                                             : wxString(),
                            rows.fresh)
           + talNamedRows(rows.freshNames, rows.fresh)
           + wxString::Format(wxString::FromUTF8("\nVoulez-vous importer ces %zu ligne(s), dans les écritures qu'elles "
                                                 "forment ?\n(Oui : seules celles-ci sont importées ; la question "
                                                 "suivante propose les autres. Non : rien n'est importé de ce "
                                                 "fichier.)"),
                              rows.fresh);
}

wxString talChangedRowsQuestion(const talHeldRows& rows, const wxString& fileName)
{
    return wxString::Format(wxString::FromUTF8("%zu ligne(s) de « %s » correspondent à une écriture du document par la "
                                               "date, la pièce et le montant, mais pas par le compte ou le libellé : "
                                               "l'écriture a sans doute été modifiée depuis son importation.\n"),
                            rows.changed, wxFileName(fileName).GetFullName())
           + talNamedRows(rows.changedNames, rows.changed)
           + wxString::FromUTF8("\nVoulez-vous importer aussi ces lignes, telles que le fichier les écrit ?\n(Non : "
                                "elles ne sont pas importées, l'écriture modifiée reste telle quelle.)");
}

wxString talHeldRowsQuestion(const talHeldRows& rows, const wxString& fileName)
{
    return wxString::Format(wxString::FromUTF8("%zu ligne(s) de « %s » sont déjà dans le document (même date, même "
                                               "pièce, même compte, même sens, même montant, même libellé) :\n"),
                            rows.held, wxFileName(fileName).GetFullName())
           + talNamedRows(rows.heldNames, rows.held)
           + wxString::FromUTF8("\nS'agit-il d'opérations répétées, à importer une seconde fois ?\n(Oui : elles sont "
                                "importées aussi. Non : elles ne sont pas importées à nouveau.)");
}

void talLeaveOutClosingEntries(talImportBuild& build, const std::vector<talSIGDefinitionArticle>& definition)
{
    std::vector<wxString> reasons(build.entries.size());
    bool any = false;
    for (std::size_t e = 0; e < reasons.size(); ++e) {
        const talArticle& entry = build.entries[e];
        if (talJournalPage::reservedJournalOf(entry.getTargetJournal()) == talJournalPage::Reserved::closing
            && talIsProgramClosing(entry, definition)) {
            reasons[e] = wxString::FromUTF8("écriture de clôture du journal des soldes significatifs de gestion : "
                                            "«\u00A0Écrire les SIG\u00A0» l'écrit à partir de vos écritures");
            any = true;
        }
    }
    if (!any)
        return;
    // dropEntries adds the dropped closing entries to refusedEntries; that amount is moved to
    // closings, and refusedEntries gets back its value from before.
    const std::size_t refusedBefore = build.refusedEntries;
    dropEntries(build, reasons);
    build.closings += build.refusedEntries - refusedBefore;
    build.refusedEntries = refusedBefore;
}

wxString talJournalNamesText(const wxArrayString& names)
{
    // A box shows a few names, and counts the others: a file can name thousands.
    const std::size_t shown = 5;
    wxString text;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i)
        text << (i > 0 ? ", " : "") << wxString::FromUTF8("« ") << names[i] << wxString::FromUTF8(" »");
    if (names.size() > shown)
        text << wxString::Format(wxString::FromUTF8(" et %zu autre(s)"), names.size() - shown);
    return text << ".";
}

wxString talMissingJournalsQuestion(const wxString& fileName, const wxArrayString& missing)
{
    return wxString::Format(wxString::FromUTF8("Le fichier « %s » range ses écritures dans %zu journal(aux) que le "
                                               "document n'a pas : "),
                            wxFileName(fileName).GetFullName(), missing.size())
           + talJournalNamesText(missing)
           + wxString::FromUTF8("\n\nVoulez-vous créer ces journaux ?\n\nOui : chaque journal est créé pour ses "
                                "écritures.\nNon : leurs écritures vont dans le « ")
           + talImportJournal
           + wxString::FromUTF8(" ».\nAnnuler : rien n'est importé de ce fichier.");
}

wxString talImportSummary(const wxString& fileName, const talImportRows& read, const talImportBuild& build,
                          std::size_t imported, const wxArrayString& journalsMade)
{
    wxString text = wxString::FromUTF8("Fichier : ") + wxFileName(fileName).GetFullName() + "\n";
    text << wxString::Format(wxString::FromUTF8("%zu écriture(s) importée(s)."), imported) << "\n";
    if (!journalsMade.empty())
        text << wxString::Format(wxString::FromUTF8("%zu journal(aux) créé(s) pour ses écritures : "),
                                 journalsMade.size())
             << talJournalNamesText(journalsMade) << "\n";
    if (build.numericDates)
        text << wxString::FromUTF8(build.dateOrder == talDateOrder::dayFirst ? "Dates lues jour/mois/année."
                                                                           : "Dates lues mois/jour/année.")
             << "\n";
    if (build.heldRows > 0)
        text << wxString::Format(wxString::FromUTF8("%zu ligne(s) déjà dans le document, non importée(s) à nouveau."),
                                 build.heldRows)
             << "\n";
    if (build.changedRows > 0)
        text << wxString::Format(wxString::FromUTF8("%zu ligne(s) d'écritures modifiées depuis leur importation, non "
                                                    "importée(s) à nouveau."),
                                 build.changedRows)
             << "\n";
    if (build.closings > 0)
        text << wxString::Format(wxString::FromUTF8("%zu écriture(s) de clôture du journal des soldes significatifs de "
                                                    "gestion laissée(s) de côté : «\u00A0Écrire les SIG\u00A0» les "
                                                    "écrit à partir de vos écritures."),
                                 build.closings)
             << "\n";
    if (build.refusedEntries > 0)
        text << wxString::Format(wxString::FromUTF8("%zu écriture(s) refusée(s)."), build.refusedEntries) << "\n";
    // Short rows, undecodable rows and refusals are merged and sorted by file line, and the first
    // 40 are shown.
    auto lineOf = [&](std::size_t row) { return row >= 1 && row <= read.lines.size() ? read.lines[row - 1] : row; };
    struct Item {
        std::size_t line;
        wxString reason;
    };
    std::vector<Item> items;
    for (std::size_t r : build.shortRows)
        items.push_back({lineOf(r), wxString::FromUTF8("pas assez de champs")});
    for (std::size_t r : build.undecodableRows)
        items.push_back({lineOf(r), wxString::FromUTF8("date illisible")});
    for (const talImportRefusal& refusal : build.refused)
        items.push_back({lineOf(refusal.row), refusal.reason});
    if (items.empty())
        return text;
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.line < b.line; });
    text << wxString::Format(wxString::FromUTF8("%zu ligne(s) non importée(s) :"), items.size()) << "\n";
    // A message box holds a screenful; the rest is counted.
    const std::size_t shown = 40;
    for (std::size_t i = 0; i < items.size() && i < shown; ++i)
        text << wxString::Format(wxString::FromUTF8("  ligne %zu : "), items[i].line) << items[i].reason << "\n";
    if (items.size() > shown)
        text << wxString::Format(wxString::FromUTF8("  … et %zu autre(s)."), items.size() - shown) << "\n";
    if (build.beforeFirstDay > 0)
        text << wxString::FromUTF8("Pour importer les écritures antérieures au premier jour du document, ")
             << talEarlierOpeningBalanceRemedy() << wxString::FromUTF8(", puis importez à nouveau le fichier.\n");
    return text;
}
