#include "reports/ui/talBalanceAge.h"

#include "reports/ui/talGrandLivreBook.h"

talBalanceAge::talBalanceAge(wxWindow* parent, talDocument* document, talGrandLivreBook* ledger)
    : talReportPage(parent, ledger && ledger->isBudgetGL(), "balance_age.xml", true, wxWebViewBackendWebKit)
{
    setDocument(document);
    if (ledger && ledger->getLedger())
        m_report = std::make_unique<talBalanceAgeReport>(*ledger->getLedger());
}

wxXmlNode* talBalanceAge::generate(wxString filter)
{
    fillAmountFormat();
    return m_report ? m_report->generate(filter) : nullptr;
}

wxString talBalanceAge::exporter() const
{
    return m_report ? m_report->exporter() : wxString();
}
