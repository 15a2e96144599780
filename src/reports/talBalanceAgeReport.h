// The aged balance's data, without the page: the trial balance of the current
// fiscal year with each account's movements split into the calendar months of
// the working period, as the "balance_age" element the template
// "balance_age.xml" shows.
//
//   <balance_age totalSoldeInitialDebit totalSoldeInitialCredit
//                totalSoldeFinalDebit totalSoldeFinalCredit>
//     <compte number name typeSoldeANouveau soldeANouveau totalDebit totalCredit
//             typeSoldeFinal soldeFinal>
//       <periode name totalDebit totalCredit/> ...      one per period
//     </compte> ...
//     <periode name totalMouvementDebit totalMouvementCredit/> ...   the months' totals
//   </balance_age>
//
// The root's opening and final totals cover every account of the year; the
// months' totals only the accounts shown. Zero amounts are left out.
//
// The page's ";" text, for the CSV of the view, says what the page shows: a
// head naming the columns, one line per shown account (number; name; opening
// balance, each month's movements, the period's movements and the final
// balance, each as debit;credit), then the foot with the totals of the lines.
#pragma once

#include <utility>
#include <vector>

#include <wx/string.h>

#include "document/talAccount.h"
#include "reports/talBalPeriod.h"
#include "reports/talReportRows.h"

class talGrandLivreData;
class talProgress;
class wxXmlNode;

class talBalanceAgeReport {
public:
    explicit talBalanceAgeReport(talGrandLivreData& ledger) : m_ledger(ledger) {}

    // The data for the search filter; a new element the caller owns. With a
    // progress, tells it each account done (its range is accountCount()).
    wxXmlNode* generate(const wxString& filter, talProgress* progress = nullptr);
    // The accounts a run goes through.
    int accountCount();
    // The page's ";" text as the last generate wrote it.
    const wxString& exporter() const { return m_exportText; }

    // Appends the periods of the working period: from its start (moved up to the
    // first day of the current fiscal year, or to the balance date when no year
    // is known) month by month to its limit, each ending at 23:59:59.999.
    void generatePeriodes(std::vector<talBalPeriod>& periods) const;
    // The first day the periods may start on.
    wxDateTime referenceDate() const;

    // The account's movements in each period: debit and credit.
    using talMonthMovements = std::vector<std::pair<double, double>>;

    // The text's head: the columns, the months named as the periods are.
    void addPageHead(const std::vector<wxString>& months);
    // An account's line: the five writers below in turn.
    void addAccount(const talAccount& account, const talAccountFigures& figures, const talMonthMovements& months);
    void addAccountNumber(const talAccount& account);
    void addAccountName(const talAccount& account);
    // The opening balance on its side, added to the opening totals.
    void addSoldeInitial(const talAccountFigures& figures);
    // Each month's debit and credit, then the period's, added to their totals.
    void addMouvement(const talAccountFigures& figures, const talMonthMovements& months);
    // The final balance on its side, added to the final totals; ends the line.
    void addSoldeFinal(const talAccountFigures& figures);
    // ";Total;" and the totals of the lines written.
    void addPageFoot();

private:
    talGrandLivreData& m_ledger;
    talAccountArray m_accounts;
    wxString m_exportText;
    // Opening debit and credit, each month's debit and credit, the period's, the final ones.
    std::vector<double> m_totals;
};
