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

namespace {

// A page made on first use: its web view hidden until the page is shown.
template <class Page>
Page* made(std::unique_ptr<Page>& page, talPageArea* area, talDocument* document, talGrandLivreData* ledger)
{
    if (!page && ledger) {
        page = std::make_unique<Page>(area, document, ledger);
        if (page->getWebView())
            page->getWebView()->Hide();
    }
    return page.get();
}

}  // namespace

void talReportPages::clear()
{
    m_reporting.reset();
    m_balanceAge.reset();
    m_balance.reset();
    m_grandLivre.reset();
    // After the statements page, which reads it.
    m_statements.reset();
    m_area = nullptr;
    m_document = nullptr;
    m_ledger = nullptr;
}

talReportPage* talReportPages::get(talReportPageKind kind) const
{
    // Each page is made when first asked for: each web view takes the engine a while.
    switch (kind) {
    case talReportPageKind::grandLivre: return made(m_grandLivre, m_area, m_document, m_ledger);
    case talReportPageKind::balance: return made(m_balance, m_area, m_document, m_ledger);
    case talReportPageKind::balanceAge: return made(m_balanceAge, m_area, m_document, m_ledger);
    }
    return nullptr;
}

talReport* talReportPages::statements() const
{
    if (!m_reporting && m_ledger)
        m_reporting = std::make_unique<talReportingManager>(m_area, m_document, m_statements.get(), m_ledger, false);
    return m_reporting ? m_reporting->getReport() : nullptr;
}

talReport* talReportPages::madeStatements() const
{
    return m_reporting ? m_reporting->getReport() : nullptr;
}

void talReportPages::show(talReportPage& page, const wxString& title, bool askPeriod, bool forecast,
                          wxWindow* parent, talDocument* document, talPageArea& area)
{
    if (askPeriod) {
        talSelectPeriodDlg dialog(parent, document, forecast);
        // A refused period changes nothing: neither the period nor the page shown.
        if (dialog.ShowModal() != wxID_OK || !dialog.afficher(page.getWebView(), title))
            return;
        page.onDateChanged();   // the ledger posted for the period, then the page made
        area.selectPage(page.getWebView(), title);
        return;
    }
    page.loadTemplate();
    area.selectPage(page.getWebView(), title);
}
