#include "document/talEntryImport.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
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
enum PerfectoColumn { pDate, pAccount, pDebit, pCredit, pReference, pLabel, pPiece, pJournal };

// "ccmx": the field of each import row field 0 to 7 (amount and side from 7 and 8).
const std::size_t ccmxFields = 9;

// The program's own file as its export writes it: the fields after the tenth,
// which give each entry back whole.
enum : std::size_t {
    kEntryField = 10,
    kRecordDateField,
    kEntryLettrageField,
    kLineReferenceField,
    kLineLettrageField,
    kDueDateField,
    kFirstTagField,
};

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
    const bool sides[2] = {isZero(credit) || !isZero(debit), !isZero(credit)};
    std::size_t count = 0;
    for (const bool debitSide : {true, false}) {
        if (!sides[debitSide ? 0 : 1])
            continue;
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
    const wxString text = untrimmed.Strip(wxString::both);
    std::size_t at = 0;
    for (int number = 0; number < 2; ++number) {
        const std::size_t from = at;
        while (at < text.length() && at - from < 3 && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == from || at - from > 2)
            return false;
        if (number == 0 && (at >= text.length() || (text[at] != '/' && text[at] != '-' && text[at] != '.')))
            return false;
        at += number == 0 ? 1 : 0;
    }
    return at == text.length();
}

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
    if (field.empty() || talJournalPage::reservedJournalOf(field) != talJournalPage::Reserved::none)
        return talImportJournal;
    return field;
}

wxString talImportRows::startMessage() const
{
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
    if (layout == talImportLayout::perfecto)
        separator = '\t';
    else if (layout == talImportLayout::ccmx)
        separator = ',';
    int columns[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::size_t needed = 0;   // fields a "perfecto" line must have to hold every column
    bool header = layout == talImportLayout::perfecto;
    std::size_t number = 0;
    const wchar_t* const chars = text.wc_str();
    const std::size_t length = text.length();
    std::size_t start = 0;
    while (length > 0 && start <= length) {
        std::size_t end = start;
        while (end < length && chars[end] != '\r' && chars[end] != '\n')
            ++end;
        ++number;
        const wxString line(chars + start, end - start);
        start = end + (end + 1 < length && chars[end] == '\r' && chars[end + 1] == '\n' ? 2 : 1);
        if (line.empty())
            continue;
        bool openCell = false;
        wxArrayString fields = talSplitCsvLine(line, separator, talBackslash::escapesSeparator, &openCell);
        wxArrayString rows[2];
        std::size_t count = 1;
        switch (layout) {
        case talImportLayout::talliro:
            for (wxString& field : fields)
                if (!field.empty() && field[0] == '\'')
                    field = talCsvUnguarded(field);
            // The export writes the line's label ninth and leaves the fifth field empty.
            if (fields.size() > 9 && fields[4].empty())
                fields[4] = fields[8];
            rows[0].swap(fields);
            break;
        case talImportLayout::perfecto:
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
                if (!read.missingColumns.empty())
                    return;
                continue;
            }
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
            count = rowsFrom(fields[1], fields[3], fields[7], fields[8], fields[4], fields[5], fields[6], fields[2],
                             rows);
            break;
        }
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

bool talDecodeImportDate(const wxString& text, wxDateTime& date, talDateOrder order)
{
    return talReadDate(text,
                       order == talDateOrder::dayFirst ? talNumericDateOrder::dayMonthYear
                                                       : talNumericDateOrder::monthDayYear,
                       date);
}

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
                            talExactSum& solde)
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
    if (balancing)
        line.addSignedAmountTo(solde);
    else
        solde = getExactSolde();
    getAutoBalance(solde);
    return true;
}

struct talImportGrouper::State {
    std::unordered_map<std::string, std::size_t> byKey;
    // A year of rows holds a few hundred dates: each text is decoded once.
    std::unordered_map<std::wstring, wxDateTime> dates;
    std::vector<std::size_t> entryOfRow;   // by position from 1 (index 0 unused); none: not grouped
    std::vector<bool> entryRefused;
    // The signed sum of each entry's lines, so that balancing an entry on its
    // counterpart costs the same for its thousandth row as for its first.
    std::vector<talExactSum> soldes;
    wxDateTime today = talToday();
    talDateOrder order = talDateOrder::dayFirst;
    const talImportBook* book = nullptr;
};

namespace {

const std::size_t noEntry = static_cast<std::size_t>(-1);

// Why the book cannot take a row: an account the voucher form refuses (a group
// of the chart, or a number that is not one of its leaf accounts); empty when
// it can. (A journal it lacks is made when the entries are stored.)
wxString bookRefusal(const talImportBook& book, const wxString& account, const wxString& counterpart)
{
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

// The line an entry balanced on its counterpart was given is the sum of its
// other lines: refused like a row when it is more than an amount holds.
wxString balancingLineRefusal(const talArticle& entry)
{
    if (!entry.getAutoBalance())
        return wxString();
    for (const auto& line : entry.getMouvements()) {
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
    const std::size_t position = state.entryOfRow.size();
    state.entryOfRow.push_back(noEntry);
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

    const std::string key = numbered ? entryKey(row[kEntryField], journal) : groupKey(piece, journal, day);
    auto found = state.byKey.find(key);
    std::size_t index = 0;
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
    if (!reason.empty()) {
        m_build.refused.push_back({position, reason});
        state.entryRefused[index] = true;
        return;
    }
    m_build.entries[index].proceedMvt(row, amount, due, state.soldes[index]);
}

namespace {

// Takes out of the build each entry given a reason: every row of it not listed
// yet is listed with that reason, and each row's entry is numbered again among
// the entries kept.
void dropEntries(talImportBuild& build, const std::vector<wxString>& reasons)
{
    std::vector<bool> listed(build.entryOfRow.size(), false);
    for (const talImportRefusal& refusal : build.refused)
        listed[refusal.row] = true;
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
    build.entries.removeIf([&](const talArticle&) { return !reasons[e++].empty(); });
    build.refusedEntries += before - build.entries.size();
    std::sort(build.refused.begin(), build.refused.end(),
              [](const talImportRefusal& a, const talImportRefusal& b) { return a.row < b.row; });
}

}  // namespace

void talImportGrouper::finish()
{
    State& state = *m_state;
    if (m_build.cancelled) {
        m_build.entries.clear();
        return;
    }
    // An entry with a refused row, or whose lines do not balance, goes as a whole.
    std::vector<wxString> dropped(m_build.entries.size());
    bool anyDropped = false;
    for (std::size_t e = 0; e < m_build.entries.size(); ++e) {
        const talArticle& entry = m_build.entries[e];
        if (state.entryRefused[e])
            dropped[e] = wxString::FromUTF8("écriture refusée avec une autre de ses lignes");
        else if (!entry.hasMouvement())
            dropped[e] = wxString::FromUTF8("écriture sans ligne : ses lignes s'annulent");
        else if (!entry.isBalanced())
            dropped[e] = wxString::FromUTF8("écriture déséquilibrée (écart de ") + entry.getExactSolde().text()
                         + ")";
        else
            dropped[e] = balancingLineRefusal(entry);
        anyDropped = anyDropped || !dropped[e].empty();
    }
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
        build.beforeFirstDay += before ? 1 : 0;
    }
    dropEntries(build, outside);
}

namespace {

// Shows row position of count on the progress now and then; false once the user stopped.
bool showProgress(talStoppableProgress* progress, const wxArrayString& row, std::size_t position, std::size_t count)
{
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
    std::size_t count = 1;
    for (const wxUniChar c : text)
        count += c == '\n';
    // The rows are grouped day first while their dates tell the file's order; a
    // file that turns out to be written month first is grouped again.
    talDateOrder order = talDateOrder::dayFirst;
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

namespace {

// What makes an entry the same as another: its piece, description, day (unless
// anyDay) and lines, each its side, account and amount, in any order.
std::string heldKey(const talArticle& entry, bool anyDay)
{
    std::vector<std::string> lines;
    lines.reserve(entry.getMouvements().size());
    for (const auto& line : entry.getMouvements()) {
        char amount[64];
        std::snprintf(amount, sizeof amount, "%.6f", line->getValueAsDouble());
        lines.push_back(std::string(line->getType() == TAL_MVT_DEBIT ? "d" : "c") + '\x1e'
                        + std::string(line->getNumber().utf8_str()) + '\x1e' + amount);
    }
    std::sort(lines.begin(), lines.end());
    std::string key(entry.storedReference().utf8_str());
    key += '\x1f';
    key += entry.getDescription().utf8_str();
    key += '\x1f';
    const wxDateTime& day = entry.getValueDate();
    if (!anyDay && day.IsValid())
        key += std::to_string(day.GetYear() * 10000 + (day.GetMonth() + 1) * 100 + day.GetDay());
    for (const std::string& line : lines)
        key += '\x1f' + line;
    return key;
}

}   // namespace

talHeldEntries talFindHeldEntries(const talArticleObjContainer& entries,
                                  const std::vector<const talJrnData*>& journals, bool anyDay)
{
    talHeldEntries result;
    result.held.assign(entries.size(), false);
    // The file's entries by key, each key's positions in file order and how many the book holds.
    struct Wanted {
        std::vector<std::size_t> at;
        std::size_t matched = 0;
    };
    std::unordered_map<std::string, Wanted> wanted;
    std::unordered_set<wxString> pieces;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        wanted[heldKey(entries[e], anyDay)].at.push_back(e);
        pieces.insert(entries[e].storedReference());
    }
    if (wanted.empty())
        return result;
    for (const talJrnData* journal : journals) {
        if (!journal)
            continue;
        for (const auto& entry : journal->getArticles()) {
            // Only an entry with one of the file's pieces is worth its key.
            if (!talJrnData::isWritten(*entry) || pieces.count(entry->storedReference()) == 0)
                continue;
            const auto found = wanted.find(heldKey(*entry, anyDay));
            if (found == wanted.end() || found->second.matched == found->second.at.size())
                continue;
            result.held[found->second.at[found->second.matched++]] = true;
            ++result.count;
        }
    }
    return result;
}

wxString talHeldEntriesQuestion(const talHeldEntries& held, const wxString& fileName)
{
    return wxString::Format(wxString::FromUTF8("%zu écriture(s) sur %zu de « %s » sont déjà dans le document (même "
                                               "date, même pièce, même libellé et mêmes montants sur les mêmes "
                                               "comptes, dans l'un de ses journaux) ; %zu n'y sont pas.\n\n"
                                               "Voulez-vous importer les %zu écriture(s) qui n'y sont pas ?\n"
                                               "(Oui : seules celles-ci sont importées. Non : rien n'est importé de "
                                               "ce fichier.)"),
                            held.count, held.held.size(), wxFileName(fileName).GetFullName(), held.fresh(),
                            held.fresh());
}

void talLeaveOutHeldEntries(talImportBuild& build, const talHeldEntries& held)
{
    std::vector<wxString> reasons(build.entries.size());
    for (std::size_t e = 0; e < reasons.size() && e < held.held.size(); ++e)
        if (held.held[e])
            reasons[e] = wxString::FromUTF8("écriture déjà dans le document");
    const std::size_t refusedBefore = build.refusedEntries;
    dropEntries(build, reasons);
    build.held += build.refusedEntries - refusedBefore;
    build.refusedEntries = refusedBefore;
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
    if (build.held > 0)
        text << wxString::Format(wxString::FromUTF8("%zu écriture(s) déjà dans le document, non importée(s) à "
                                                    "nouveau."),
                                 build.held)
             << "\n";
    if (build.closings > 0)
        text << wxString::Format(wxString::FromUTF8("%zu écriture(s) de clôture du journal des soldes significatifs de "
                                                    "gestion laissée(s) de côté : «\u00A0Écrire les SIG\u00A0» les "
                                                    "écrit à partir de vos écritures."),
                                 build.closings)
             << "\n";
    if (build.refusedEntries > 0)
        text << wxString::Format(wxString::FromUTF8("%zu écriture(s) refusée(s)."), build.refusedEntries) << "\n";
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
