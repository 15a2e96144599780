// The aged balance page: the trial balance with each account's movements split
// by month of the working period, through the template "balance_age.xml".
#pragma once

#include <memory>

#include "reports/talBalanceAgeReport.h"
#include "reports/ui/talReportPage.h"

class talDocument;
class talGrandLivreBook;

class talBalanceAge : public talReportPage {
public:
    // The page area, the document and the general-ledger page whose ledger it reads.
    talBalanceAge(wxWindow* parent, talDocument* document, talGrandLivreBook* ledger);

    wxXmlNode* generate(wxString filter) override;
    // Always empty: this page has no CSV text, so the export writes nothing.
    wxString exporter() const;

private:
    std::unique_ptr<talBalanceAgeReport> m_report;
};
