// The trial balance's data, without the page: for the working period, each
// account of the current fiscal year with its opening balance, its period's
// debit and credit and its final balance, as the "balance" element the template
// "balance.xml" shows; the same as ";"-separated text for the CSV export of the
// view; and the opening-balance rows of the FEC audit file.
//
//   <balance totalSoldeInitialDebit totalSoldeInitialCredit totalMouvementDebit
//            totalMouvementCredit totalSoldeFinalDebit totalSoldeFinalCredit>
//     <compte number name typeSoldeANouveau soldeANouveau totalDebit totalCredit
//             typeSoldeFinal soldeFinal/> ...
//   </balance>
//
// The root's totals cover every account of the year, shown or not; an amount
// attribute that would be zero is left out (soldeANouveau and soldeFinal excepted).
#pragma once

#include <cstddef>

#include <wx/string.h>

#include "document/talAccount.h"
#include "reports/talReportRows.h"

class talGrandLivreData;
class talStoppableProgress;
class wxXmlNode;

class talBalanceReport {
public:
    explicit talBalanceReport(talGrandLivreData& ledger) : m_ledger(ledger) {}

    // The data for the search filter; a new element the caller owns. Rewrites the
    // export text: one line per shown account, then the foot with their totals.
    wxXmlNode* generate(const wxString& filter);
    const wxString& exporter() const { return m_exportText; }

    // The FEC opening rows: one per account with activity in the period or a
    // non-zero opening balance, numbered by the shared counter (incremented before
    // each row), 18 fields joined by the separator, each row ending in "\n".
    // The progress shows each account; when the user stops it, nothing is
    // returned, the counter is left as it was, the stop is logged and the result
    // is false: the export must not go on with part of the rows. Empties the
    // export text (until the next generate). The result of earlier years not
    // closed yet is carried on the chart's own account (talChartOfAccounts::
    // carriedResultAccount; 130 without a chart).
    bool exportFEC(std::size_t& counter, wxChar separator, talStoppableProgress* progress, wxString& rows,
                   const wxXmlNode* chart = nullptr);

    // The text's head (the columns' names) and foot: ";Total;" and the six totals of the
    // lines written ("0" left empty), without a line end.
    void addPageHead();
    void addPageFoot();
    // An account's line: number;name;opening debit;opening credit;period
    // debit;period credit;final debit;final credit, C-locale amounts, each
    // figure only on its side; adds them to the totals of the foot.
    void addAccount(const talAccount& account, const talAccountFigures& figures);

private:
    // A copy of the ledger's array of the current fiscal year (empty without one).
    void takeCurrentAccounts();

    talGrandLivreData& m_ledger;
    talAccountArray m_currentAccounts;
    wxString m_exportText;
    // Opening debit, opening credit, period debit, period credit, final debit, final credit.
    double m_totals[6] = {};
};
