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
#pragma once

#include <vector>

#include <wx/string.h>

#include "document/talAccount.h"
#include "reports/talBalPeriod.h"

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
    // The page's ";" text: this page writes none, so it stays empty.
    const wxString& exporter() const { return m_exportText; }

    // Appends the periods of the working period: from its start (moved up to the
    // first day of the current fiscal year, or to the balance date when no year
    // is known) month by month to its limit, each ending at 23:59:59.999.
    void generatePeriodes(std::vector<talBalPeriod>& periods) const;
    // The first day the periods may start on.
    wxDateTime referenceDate() const;
    void addPageFoot() {}

private:
    talGrandLivreData& m_ledger;
    talAccountArray m_accounts;
    wxString m_exportText;
};
