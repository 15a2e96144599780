/*
 * Turns entries into text for other programs: the program's own ";" CSV rows, which the import
 * reads back, and FEC audit rows. Fields that belong to the whole entry are computed once and then
 * repeated on each of its line rows. CSV texts go through talEntryCsvField and FEC texts through
 * talFecText, each of which blanks line breaks first. The journal page methods walk the page's
 * articles, skip the unwritten ones, and append UTF-8 to a buffer the caller shares across pages.
 * talFecBytes then turns that buffer into the bytes of the chosen FEC variant.
 */
#include "document/talEntryText.h"

#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talCsvText.h"
#include "core/talGlobals.h"
#include "core/talWindows1252.h"
#include "document/talArticle.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"
#include "document/talModelRules.h"

namespace {

// "%d/%m/%Y" or "%Y%m%d" without the toolkit's formatter (hundreds of thousands
// of calls on a large book); an unset date gives the empty text.
wxString dayText(const wxDateTime& date, bool fec)
{
    // An invalid date gives an empty field rather than text the import could misread.
    if (!date.IsValid())
        return wxString();
    // tm.mon counts from 0, hence the +1: March has mon 2 and prints as 03.
    const wxDateTime::Tm tm = date.GetTm();
    if (fec)
        return wxString::Format("%04d%02d%02d", tm.year, tm.mon + 1, tm.mday);
    return wxString::Format("%02d/%02d/%04d", tm.mday, tm.mon + 1, tm.year);
}

void appendFields(wxString& out, const wxString* fields, std::size_t count, wxChar separator)
{
    // A separator goes only between fields and a line feed after the last, so these rows have no
    // trailing separator, unlike the CSV rows built in exporter().
    for (std::size_t f = 0; f < count; ++f) {
        if (f > 0)
            out << separator;
        out << fields[f];
    }
    out << '\n';
}

const char* const fecColumns[18] = {"CodeJournal", "LibJournal",  "NumEcriture",  "DateEcriture", "NumCompte",
                                    "LibCompte",   "NumCompteAux", "LibCompteAux", "RefPiece",     "DatePiece",
                                    "LibEcriture", "Montant",     "Sens",         "LetEcriture",  "DateLetEcriture",
                                    "DateValid",   "MontDevise",  "CodeDevise"};

}   // namespace

namespace {

// The text with each carriage return and line feed, and the separator when given, as a blank.
wxString blanked(const wxString& text, wxChar separator)
{
    // With a zero separator, the array's terminator comes right after LF, so the search looks only
    // for CR and LF.
    const wchar_t special[] = {L'\r', L'\n', separator, 0};
    // Most texts hold none of these characters and are returned without a copy.
    if (text.find_first_of(special) == wxString::npos)
        return text;
    wxString out(text);
    for (auto it = out.begin(); it != out.end(); ++it) {
        const wxUniChar c = *it;
        if (c == '\r' || c == '\n' || (separator != 0 && c == separator))
            *it = ' ';
    }
    return out;
}

}   // namespace

wxString talEntryCsvField(const wxString& text)
{
    // Separator 0 blanks only line breaks; the ";" in a text is left for talCsvField to quote.
    return talCsvField(blanked(text, 0));
}

wxString talFecText(const wxString& text, wxChar separator)
{
    return talCsvGuarded(blanked(text, separator));
}

wxString talFecAmount(const wxString& stored)
{
    wxString amount = talCurrentToCLocale(stored);
    amount.Replace(".", ",");
    return amount;
}

wxString talFecHeader(wxChar separator)
{
    wxString fields[18];
    for (int i = 0; i < 18; ++i)
        fields[i] = fecColumns[i];
    wxString header;
    appendFields(header, fields, 18, separator);
    return header;
}

bool talFecIsCsvPath(const wxString& path)
{
    // EndsWith compares case by case, so a path ending in "CSV" gets the tab-separated
    // Windows-1252 variant.
    return path.EndsWith("csv");
}

void talAppendUtf8(std::string& out, const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    out.append(utf8.data(), utf8.length());
}

std::string talFecBytes(const std::string& utf8, bool csv, std::size_t& replaced)
{
    replaced = 0;
    // The UTF-8 text is kept as is, with only the byte-order mark in front.
    if (csv)
        return "\xEF\xBB\xBF" + utf8;
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // ASCII bytes are the same in Windows-1252 and are copied through.
        if (lead < 0x80) {
            bytes.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        // The text comes from the program's own strings: well-formed UTF-8.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        unsigned long code = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        // The bound on i + k stops the loop at the end of the buffer, even if a sequence there is
        // cut short.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        const int b = talWindows1252Byte(wxUniChar(static_cast<wxUint32>(code)));
        // A character with no Windows-1252 byte becomes "?", and replaced counts it so the caller
        // can report it.
        if (b < 0) {
            bytes.push_back('?');
            ++replaced;
        } else {
            bytes.push_back(static_cast<char>(b));
        }
    }
    return bytes;
}

wxString talArticle::exporter(const wxString& journal, std::size_t number) const
{
    const wxChar sep = ';';
    const wxString date = dayText(getValueDate(), false);
    const wxString description = talEntryCsvField(getDescription());
    const wxString reference = talEntryCsvField(storedReference());
    const wxString journalField = talEntryCsvField(journal);
    // What the import needs to give the entry back whole.
    const wxString entryFields = wxString::Format("%zu", number) + sep + dayText(getRecordDate(), false) + sep
                                 + talEntryCsvField(getLettrage()) + sep;
    wxString rows;
    for (const auto& line : getMouvements()) {
        // The field after "c"/"d" is always empty; a line with its own description writes that
        // instead of the entry's.
        rows << date << sep << talEntryCsvField(line->getNumber()) << sep
             << talEntryCsvField(talCurrentToCLocale(line->getValue())) << sep
             << (line->getType() == TAL_MVT_CREDIT ? wxS('c') : wxS('d')) << sep << sep
             << (line->hasDescription() ? talEntryCsvField(line->description()) : description) << sep << reference << sep
             << journalField << sep << talEntryCsvField(line->getLabel()) << sep << reference << sep << entryFields
             << talEntryCsvField(line->storedReference()) << sep << talEntryCsvField(line->getLettrage()) << sep
             << dayText(line->echeance(), false) << sep;
        // Each tag is followed by the separator like every other field, so the row's length varies
        // with the line's tag count.
        if (line->hasAttributes())
            for (const wxString& tag : line->attributes())
                rows << talEntryCsvField(tag) << sep;
        rows << '\n';
    }
    return rows;
}

wxString talArticle::exporterFEC(const wxString& journal, std::size_t& counter, wxChar separator) const
{
    const wxString journalField = talFecText(journal, separator);
    const wxString valueDay = dayText(getValueDate(), true);
    const wxString recordDay = dayText(getRecordDate(), true);
    const wxString description = talFecText(getDescription(), separator);
    // An entry without a reference uses its FEC-ready description as the RefPiece.
    const wxString reference = storedReference().empty() ? description : talFecText(storedReference(), separator);
    const wxString lettrage = talFecText(getLettrage(), separator);
    wxString rows;
    for (const auto& line : getMouvements()) {
        // The counter is raised before it is written, so numbering continues from the caller's
        // value across entries and pages.
        ++counter;
        // The journal text fills both journal columns, the value date both DateEcriture and
        // DatePiece, the record date goes in DateValid, and the auxiliary-account and currency
        // columns stay empty.
        const wxString fields[18] = {journalField,
                                     journalField,
                                     wxString::Format("%zu", counter),
                                     valueDay,
                                     talFecText(line->getNumber(), separator),
                                     talFecText(line->getLabel(), separator),
                                     wxString(),
                                     wxString(),
                                     reference,
                                     valueDay,
                                     line->hasDescription() ? talFecText(line->description(), separator) : description,
                                     talFecAmount(line->getValue()),
                                     line->getType() == TAL_MVT_CREDIT ? "C" : "D",
                                     lettrage,
                                     wxString(),
                                     recordDay,
                                     wxString(),
                                     wxString()};
        appendFields(rows, fields, 18, separator);
    }
    return rows;
}

void talJournalPage::exportEcritures(std::string& text, std::size_t& entries)
{
    const bool sig = isSpecial();
    for (auto& article : getData().getArticles()) {
        // Only written entries use up a number; the first one exported gets the caller's entries
        // plus one.
        if (!talJrnData::isWritten(*article))
            continue;
        article->setSIG(sig);
        talAppendUtf8(text, article->exporter(getName(), ++entries));
    }
}

void talJournalPage::exportFEC(std::size_t& counter, wxChar separator, std::string& text)
{
    // Special journals add no rows to the FEC.
    if (isSpecial())
        return;
    // No first fiscal day means no lower bound, and an unset user limit date means no upper bound;
    // when set, the upper bound is the last second of the limit date's year.
    const wxDateTime start = talExoFirstDays.empty() ? wxDateTime() : talExoFirstDays[0];
    wxDateTime end;
    if (talUserLimitDate.IsValid())
        end = wxDateTime(31, wxDateTime::Dec, talUserLimitDate.GetYear(), 23, 59, 59);
    for (auto& article : getData().getArticles()) {
        if (!talJrnData::isWritten(*article))
            continue;
        // An entry that has values it could not read is logged and left out, rather than written
        // with wrong fields.
        if (article->hasUnreadValues()) {
            wxLogWarning("%s", wxString::FromUTF8("Écriture illisible laissée hors du FEC : ") + getName() + " - "
                                   + article->storedReference() + " - " + article->getDescription());
            continue;
        }
        const wxDateTime& day = article->getValueDate();
        // Both bounds are inclusive: only days strictly before start or strictly after end are
        // skipped.
        if ((start.IsValid() && talCompareDates(day, start) < 0) || (end.IsValid() && talCompareDates(day, end) > 0))
            continue;
        talAppendUtf8(text, article->exporterFEC(getName(), counter, separator));
    }
}
