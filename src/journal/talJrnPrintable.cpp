/*
 * Builds the printable journal and the ";" export text together: each append function writes one
 * table row to the XHTML string and one record to the text string, so both stay in the same order.
 * Document texts pass through xhtmlText before entering the XHTML and through talCsvField before
 * entering the text. The row functions fill the five head columns in order: debited account,
 * credited account, label, debit and credit.
 */
#include "journal/talJrnPrintable.h"

#include <cmath>

#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talCsvText.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talArticle.h"
#include "journal/talMouvementID.h"

namespace {

wxString localDate(const wxDateTime& date)
{
    // "%x" is the locale's date form; an invalid date prints as nothing.
    return date.IsValid() ? date.Format("%x") : wxString();
}

// A line's amount in the printable journal: empty for 0 and for no amount.
wxString printedAmount(const wxString& stored)
{
    if (stored.empty())
        return wxString();
    // Stored amounts are in the C locale. For example, "0.00" prints as nothing, while "12.5" is
    // printed by talPrintDouble.
    const double value = talDoubleFromCLocale(stored);
    return value == 0.0 ? wxString() : talPrintDouble(value, -1, 'g', false);
}

// A text of the document inside the XHTML: markup characters escaped, and the
// control characters XML does not allow dropped, so the page stays well-formed.
wxString xhtmlText(const wxString& text)
{
    wxString kept;
    kept.reserve(text.length());
    for (wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        // Code points below 0x20 are dropped except tab, line feed and carriage return, and every
        // code point from 0x20 up is kept. Escaping comes after the filter, so only kept
        // characters are escaped.
        if (code >= 0x20 || code == '\t' || code == '\n' || code == '\r')
            kept += c;
    }
    escapeXml(kept);
    return kept;
}

// Every cell in a row except the label is 15% wide and uses the same right border.
const wxString kCell = "<td class=\"BorderRight\" WIDTH=\"15%\">";
const wxString kEmptyCell = "<td class=\"BorderRight\" WIDTH=\"15%\"></td>";

}  // namespace

wxString talJournalPageHead(const wxString& journalName)
{
    // The report pages' style sheets, from the program's resource folder (the
    // in-memory files the main window registers).
    const wxString resources = "memory:";
    wxString length;
    // Both ends count: 1 January to 31 December is 365 days (366 in a leap year).
    if (talUserLimitDate.IsValid() && talUserStartDate.IsValid())
        length << std::lround(talUserLimitDate.GetDateOnly().GetJDN() - talUserStartDate.GetDateOnly().GetJDN()) + 1;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE html><html xmlns=\"http://www.w3.org/1999/xhtml\" "
           "xml:lang=\"en\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" /><link "
           "rel=\"stylesheet\" type=\"text/css\" href=\""
           + resources + "style.css\" /><link rel=\"stylesheet\" type=\"text/css\" href=\"" + resources
           + "screen.css\" media=\"screen\" /><link rel=\"stylesheet\" type=\"text/css\" href=\"" + resources
           + "print.css\" media=\"print\" /></head><body><div class=\"glPage\"><font SIZE=\"6\"><strong>" + xhtmlText(talAppName)
           + "<br/>" + xhtmlText(journalName) + "</strong><br/></font><br/><table WIDTH=\"100%\"><tr><td>"
           + xhtmlText(talXTranslate("Company's name:")) + " " + xhtmlText(talTheEnterpriseName) + "</td><td WIDTH=\"30%\">"
           + xhtmlText(talXTranslate("Address:")) + " " + xhtmlText(talTheEnterpriseAddress) + "</td><td WIDTH=\"30%\">"
           + xhtmlText(talXTranslate("Identification Number:")) + " " + xhtmlText(talTheEnterpriseID) + "</td></tr><tr><td>"
           + xhtmlText(talXTranslate("From:")) + " " + xhtmlText(localDate(talUserStartDate)) + " " + xhtmlText(talXTranslate("To:")) + " "
           + xhtmlText(localDate(talUserLimitDate)) + "</td><td>" + xhtmlText(talXTranslate("Length (in days):")) + " " + length
           + "</td><td/></tr></table><br/><table  class=\"tableau1 BorderBottom\" cellspacing=\"0\">"
           + wxString::FromUTF8("<thead><tr><th class=\"BorderRight\" WIDTH=\"15%\">Compte débité</th><th class=\"BorderRight\" "
                                "WIDTH=\"15%\">Compte crédité</th><th class=\"BorderRight\" WIDTH=\"40%\">Libellé</th><th "
                                "class=\"BorderRight\" WIDTH=\"15%\">Débit</th><th WIDTH=\"15%\">Crédit</th></tr></thead>");
}

wxString talJournalPageTail()
{
    // Closes the table, page div, body and html that talJournalPageHead opened.
    return "</table></div></body></html>";
}

void talAppendJournalDateRow(const talArticle& entry, wxString& xhtml, wxString& text)
{
    const wxString date = localDate(entry.getValueDate());
    // The date sits in the centred label column; in the text it is the third field, after two
    // empty ones.
    xhtml += "<tr>" + kEmptyCell + kEmptyCell + "<td class=\"BorderRight\" WIDTH=\"40%\" align=\"center\" NOWRAP=\"NOWRAP\">"
             + xhtmlText(date) + "</td>" + kEmptyCell + "<td WIDTH=\"15%\"></td></tr>";
    text += ";;" + talCsvField(date) + "\n";
}

namespace {

wxString descriptionSuffix(const talMouvement& line)
{
    // A space, an em dash and a space join the shown text and the line's description.
    return wxString::FromUTF8(" \u2014 ") + line.description();
}

}  // namespace

wxString talShownLineText(const wxString& shown, const talMouvement& line)
{
    return line.hasDescription() ? shown + descriptionSuffix(line) : shown;
}

wxString talTypedLineLabel(const wxString& typed, const talMouvement& line)
{
    wxString label = typed;
    // EndsWith writes the text before the suffix into label only when the suffix is found. For
    // example, "Loyer — Mars" with the description "Mars" gives "Loyer", and a typed text without
    // the suffix is kept whole.
    if (line.hasDescription())
        label.EndsWith(descriptionSuffix(line), &label);
    return label;
}

void talAppendJournalLineRow(const talMouvement& line, const talAccountNamer& names, wxString& xhtml,
                             wxString& text)
{
    // The row always shows the chart title from names, never the line's own label.
    const wxString name = names.accountName(line.number());
    const wxString number = xhtmlText(line.number());
    const wxString shownName = xhtmlText(talShownLineText(name, line));
    // The XHTML shows the printed amount, which is empty for zero, while the text record below
    // keeps the stored value as it is.
    const wxString amount = xhtmlText(printedAmount(line.value()));
    if (line.getType() == TAL_MVT_DEBIT) {
        xhtml += "<tr>" + kCell + number + "</td>" + kEmptyCell + "<td class=\"BorderRight\" WIDTH=\"40%\">"
                 + shownName + "</td><td class=\"BorderRight\" WIDTH=\"15%\" NOWRAP=\"NOWRAP\">" + amount + "</td>"
                 + kEmptyCell + "</tr>";
        text += talCsvField(line.number()) + ";;" + talCsvField(talShownLineText(name, line)) + ";"
                + talCsvField(line.value()) + "\n";
    } else {
        // A credit line is indented by ten spaces in its label, both in the XHTML cell and in the
        // text field. Its text record has five fields where a debit's has four, so the value falls
        // under the credit column.
        xhtml += "<tr>" + kEmptyCell + kCell + number + "</td><td class=\"BorderRight\" WIDTH=\"40%\">"
                 + wxString(' ', 10) + shownName + "</td>" + kEmptyCell
                 + "<td class=\"BorderRight\" WIDTH=\"15%\" NOWRAP=\"NOWRAP\">" + amount + "</td></tr>";
        text += ";" + talCsvField(line.number()) + ";" + talCsvField(wxString(' ', 10) + talShownLineText(name, line)) + ";;"
                + talCsvField(line.value()) + "\n";
    }
}

void talAppendJournalDescriptionRow(const talArticle& entry, wxString& xhtml, wxString& text)
{
    // The bottom border on the label cell closes the entry. Only the text record adds the cost
    // driver after the description.
    xhtml += "<tr>" + kEmptyCell + kEmptyCell + "<td class=\"BorderRight BorderBottom\" WIDTH=\"40%\">"
             + xhtmlText(entry.getDescription()) + "</td>" + kEmptyCell + "<td class=\"BorderRight\"></td></tr>";
    text += ";;"
            + talCsvField(talXTranslate("Description:") + " " + entry.getDescription() + " - " + talXTranslate("Criteria:")
                          + " " + entry.getCostDriver())
            + "\n";
}
