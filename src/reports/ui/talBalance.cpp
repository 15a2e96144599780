/*
 * Builds the trial balance page; without a ledger there is no report, the budget flag is false,
 * generate returns null and exporter returns an empty text.
 */
#include "reports/ui/talBalance.h"

#include "document/talGrandLivreData.h"

talBalance::talBalance(wxWindow* parent, talDocument* document, talGrandLivreData* ledger)
    : talReportPage(parent, ledger && ledger->isBudgetGL(), "balance.xml", true)
{
    setDocument(document);
    followLedger(ledger);
    if (ledger)
        m_report = std::make_unique<talBalanceReport>(*ledger);
}

wxXmlNode* talBalance::generate(wxString filter)
{
    // The amount format is filled even when no report exists.
    fillAmountFormat();
    return m_report ? m_report->generate(filter) : nullptr;
}

wxString talBalance::exporter() const
{
    return m_report ? m_report->exporter() : wxString();
}
