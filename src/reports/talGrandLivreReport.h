// The general-ledger page's data, without the page: for the working period,
// every account of the current fiscal year with an opening balance or
// activity, its operations and its final balance, written as the text of the
// "gl" element the template "gl.xml" shows, and as ";"-separated text for the CSV
// export of the view.
//
//   <gl>
//     <compte number name typeSoldeANouveau soldeANouveau dateSoldeANouveau
//             typeSoldeFinal soldeFinal total>
//       <operation date label mouvementType value/> ...
//     </compte> ...
//   </gl>
//
// Text: a head line "Compte;Date;Libellé;Débit;Crédit", then per account an
// opening line (dated the fiscal year's first day) and one line per operation,
// each "account;date;label;debit;credit" with the account number first, the
// texts quoted as CSV needs and the amounts at the document's precision
// without grouping (talCsvAmount: empty for zero).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <wx/string.h>

#include "document/talAccount.h"

class talGrandLivreData;
class talReportDataSink;

class talGrandLivreReport {
public:
    explicit talGrandLivreReport(talGrandLivreData& ledger);
    ~talGrandLivreReport();

    // The data for the search filter (empty: every account) written as text
    // (talReportDataWriter), in steps, for a page shown before its whole data
    // is made: startText writes the root's start into out (kept until the next
    // startText), each writeText appends whole accounts until out holds at
    // least `until` bytes, and says whether everything is written (the root
    // then closed). Reads the ledger as last posted. Once the ledger is posted
    // again (textStale) the steps write nothing more: what is left is gone with
    // the old posting. The ";" text is made when first asked for, from the
    // ledger as last posted and the same filter.
    void startText(const wxString& filter, std::string& out);
    bool writeText(std::size_t until);
    bool textStale() const;
    // A guess at the text's whole size once some accounts are written, more
    // than what is written until it is complete; then its size.
    std::size_t estimatedTextSize() const;
    // The ";" text of the last startText.
    const wxString& exporter();

    // Appends an account's opening line, or an operation's line, to the text.
    void addSoldeANouveau(const talAccount& account);
    void addOperation(const talAccount& account, const talOperation& operation);

private:
    struct Pass;
    struct TextPass;
    // The data into the sink; the ";" text too when asked.
    void write(const wxString& filter, talReportDataSink& sink, bool withText);
    // The root's start (false: no fiscal year, the root closed already), one
    // account when the pass shows it.
    bool begin(talReportDataSink& sink, bool withText);
    void writeAccount(talAccount& account, const Pass& pass, talReportDataSink& sink, bool withText);
    const wxString& formatDate(const wxDateTime& date);

    talGrandLivreData& m_ledger;
    wxString m_exportText;
    // The filter of a generation whose ";" text is still to make.
    bool m_exportDue = false;
    wxString m_exportFilter;
    // Operations come by date: the last date formatted is usually the next one.
    wxDateTime m_lastDate;
    wxString m_lastDateText;
    // The text being written in steps.
    std::unique_ptr<TextPass> m_text;
};
