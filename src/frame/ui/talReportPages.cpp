#include "frame/ui/talReportPages.h"

#include <wx/webview.h>

#include "journal/ui/talSelectPeriodDlg.h"
#include "page/ui/talPageArea.h"
#include "reports/ui/talBalance.h"
#include "reports/ui/talBalanceAge.h"
#include "reports/ui/talGrandLivreBook.h"
#include "reports/ui/talLiasse.h"

talReportPages::talReportPages() = default;

talReportPages::~talReportPages()
{
    clear();
}

void talReportPages::create(talPageArea* area, talDocument* document, talGrandLivreData* ledger,
                            talFileFormat* fso)
{
    if (!ledger)
        return;
    m_grandLivre = std::make_unique<talGrandLivreBook>(area, document, ledger);
    m_balance = std::make_unique<talBalance>(area, document, m_grandLivre.get());
    m_balanceAge = std::make_unique<talBalanceAge>(area, document, m_grandLivre.get());
    // They show only when selected.
    for (talReportPage* page : {get(talReportPageKind::grandLivre), get(talReportPageKind::balance),
                                get(talReportPageKind::balanceAge)})
        if (page->getWebView())
            page->getWebView()->Hide();
    m_reporting = std::make_unique<talReportingManager>(area, document, fso, ledger, false);
}

void talReportPages::clear()
{
    m_reporting.reset();
    m_balanceAge.reset();
    m_balance.reset();
    m_grandLivre.reset();
}

talReportPage* talReportPages::get(talReportPageKind kind) const
{
    switch (kind) {
    case talReportPageKind::grandLivre: return m_grandLivre.get();
    case talReportPageKind::balance: return m_balance.get();
    case talReportPageKind::balanceAge: return m_balanceAge.get();
    }
    return nullptr;
}

talReport* talReportPages::statements() const
{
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
