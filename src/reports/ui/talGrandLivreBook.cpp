#include "reports/ui/talGrandLivreBook.h"

#include "document/talGrandLivreData.h"

talGrandLivreBook::talGrandLivreBook(wxWindow* parent, talDocument* document, talGrandLivreData* ledger)
    : talReportPage(parent, ledger && ledger->isBudgetGL(), "gl.xml", false), m_ledger(ledger)
{
    setDocument(document);
    if (m_ledger)
        m_report = std::make_unique<talGrandLivreReport>(*m_ledger);
}

wxXmlNode* talGrandLivreBook::generate(wxString filter)
{
    fillAmountFormat();
    return m_report ? m_report->generate(filter) : nullptr;
}

void talGrandLivreBook::generateText(const wxString& filter, std::string& out)
{
    fillAmountFormat();
    if (m_report)
        m_report->generateText(filter, out);
}

wxString talGrandLivreBook::exporter() const
{
    return m_report ? m_report->exporter() : wxString();
}

bool talGrandLivreBook::isBudgetGL() const
{
    return m_ledger && m_ledger->isBudgetGL();
}
