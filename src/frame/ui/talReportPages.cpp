#include "frame/ui/talReportPages.h"

#include <wx/webview.h>

#include "journal/ui/talSelectPeriodDlg.h"
#include "document/ui/talDocument.h"
#include "page/ui/talPageArea.h"
#include "reports/talReferenceManager.h"
#include "reports/ui/talBalance.h"
#include "reports/ui/talBalanceAge.h"
#include "reports/ui/talGrandLivreBook.h"
#include "reports/ui/talLiasse.h"

talReportPages::talReportPages() = default;

talReportPages::~talReportPages()
{
    clear();
}

void talReportPages::create(talPageArea* area, talDocument* document, talGrandLivreData* ledger)
{
    clear();
    m_area = area;
    m_document = document;
    m_ledger = ledger;
    if (ledger) {
        m_statements = std::make_unique<talReferenceManager>();
        m_statements->init(document ? document->getFso() : nullptr, ledger, false);
    }
}

void talReportPages::make() const
{
    if (m_grandLivre || !m_ledger)
        return;
    m_grandLivre = std::make_unique<talGrandLivreBook>(m_area, m_document, m_ledger);
    m_balance = std::make_unique<talBalance>(m_area, m_document, m_grandLivre.get());
    m_balanceAge = std::make_unique<talBalanceAge>(m_area, m_document, m_grandLivre.get());
    // They show only when selected.
    for (talReportPage* page : {static_cast<talReportPage*>(m_grandLivre.get()),
                                static_cast<talReportPage*>(m_balance.get()),
                                static_cast<talReportPage*>(m_balanceAge.get())})
        if (page->getWebView())
            page->getWebView()->Hide();
    m_reporting = std::make_unique<talReportingManager>(m_area, m_document, m_document ? m_document->getFso() : nullptr,
                                                        m_ledger, false);
}

void talReportPages::clear()
{
    m_statements.reset();
    m_reporting.reset();
    m_balanceAge.reset();
    m_balance.reset();
    m_grandLivre.reset();
    m_area = nullptr;
    m_document = nullptr;
    m_ledger = nullptr;
}

talReportPage* talReportPages::get(talReportPageKind kind) const
{
    make();
    switch (kind) {
    case talReportPageKind::grandLivre: return m_grandLivre.get();
    case talReportPageKind::balance: return m_balance.get();
    case talReportPageKind::balanceAge: return m_balanceAge.get();
    }
    return nullptr;
}

talReport* talReportPages::statements() const
{
    make();
    return m_reporting ? m_reporting->getReport() : nullptr;
}

void talReportPages::show(talReportPage& page, const wxString& title, bool askPeriod, bool forecast,
                          wxWindow* parent, talDocument* document, talPageArea& area)
{
    if (askPeriod) {
        talSelectPeriodDlg dialog(parent, document, forecast);
        if (dialog.ShowModal() != wxID_OK)
            return;
        page.loadTemplate();
        area.selectPage(page.getWebView(), title);
        dialog.afficher(page.getWebView(), title);
        return;
    }
    page.loadTemplate();
    area.selectPage(page.getWebView(), title);
}
