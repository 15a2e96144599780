// The trial balance page: the ledger's accounts of the current fiscal year for
// the working period, through the template "balance.xml", and its CSV text.
#pragma once

#include <memory>

#include "reports/talBalanceReport.h"
#include "reports/ui/talReportPage.h"

class talDocument;
class talGrandLivreData;

class talBalance : public talReportPage {
public:
    // The page area, the document and the ledger it reads: the controller's
    // (talAccounting::getGrandLivre, posted by the journal list), whose budget flag is the controller's.
    talBalance(wxWindow* parent, talDocument* document, talGrandLivreData* ledger);

    wxXmlNode* generate(wxString filter) override;
    wxString exporter() const;

private:
    std::unique_ptr<talBalanceReport> m_report;
};
