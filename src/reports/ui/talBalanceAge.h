// The aged balance page: the trial balance with each account's movements split
// by month of the working period, through the template "balance_age.xml".
#pragma once

#include <memory>

#include "reports/talBalanceAgeReport.h"
#include "reports/ui/talReportPage.h"

class talDocument;
class talGrandLivreData;

class talBalanceAge : public talReportPage {
public:
    // The page area, the document and the ledger it reads: the controller's
    // (talAccounting::getGrandLivre, posted by the journal list), whose budget flag is the controller's.
    talBalanceAge(wxWindow* parent, talDocument* document, talGrandLivreData* ledger);

    wxXmlNode* generate(wxString filter) override;
    // The page's CSV text (talBalanceAgeReport::exporter).
    wxString exporter() const;

private:
    std::unique_ptr<talBalanceAgeReport> m_report;
};
