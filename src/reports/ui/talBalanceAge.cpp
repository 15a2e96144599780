/*
 * Builds the aged balance page the way the trial balance is built, with a report only when a
 * ledger is given, but on the WebKit web view backend. Its generation runs under a progress dialog
 * whose range is the report's account count.
 */
#include "reports/ui/talBalanceAge.h"

#include "document/ui/talAccountingDialogs.h"
#include "document/talGrandLivreData.h"

talBalanceAge::talBalanceAge(wxWindow* parent, talDocument* document, talGrandLivreData* ledger)
    : talReportPage(parent, ledger && ledger->isBudgetGL(), "balance_age.xml", true, wxWebViewBackendWebKit)
{
    setDocument(document);
    followLedger(ledger);
    if (ledger)
        m_report = std::make_unique<talBalanceAgeReport>(*ledger);
}

wxXmlNode* talBalanceAge::generate(wxString filter)
{
    fillAmountFormat();
    if (!m_report)
        return nullptr;
    // Each account's months are a pass over its operations: a large book shows the progress.
    std::unique_ptr<talProgressDialog> progress = talProgressDialog::forLongWork(
        wxString::FromUTF8("Balance âgée"), wxString::FromUTF8("Calcul des soldes par mois…"),
        m_report->accountCount());
    // The dialog is handed over as a plain pointer and is destroyed as this call returns, after
    // the report is generated.
    return m_report->generate(filter, progress.get());
}

wxString talBalanceAge::exporter() const
{
    return m_report ? m_report->exporter() : wxString();
}
