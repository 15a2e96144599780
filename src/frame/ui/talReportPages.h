// The report pages a main window owns: the general ledger, the trial balance,
// the aged balance and the statements page over its controller's ledger, made when one is first asked
// for (after the controller) and gone before the controller goes, and the one
// statements engine over the same ledger, which the statements page, the
// workbook export and the balance-sheet check all read.
#pragma once

#include <memory>

#include <wx/string.h>

#include "document/talAccountingHost.h"

class talBalance;
class talBalanceAge;
class talDocument;
class talGrandLivreBook;
class talGrandLivreData;
class talPageArea;
class talReferenceManager;
class talReport;
class talReportPage;
class talReportingManager;
class wxWindow;

class talReportPages {
public:
    talReportPages();
    ~talReportPages();
    talReportPages(const talReportPages&) = delete;
    talReportPages& operator=(const talReportPages&) = delete;

    // Where the pages will go: children of the page area, their web views
    // hidden until shown; nothing without a ledger. Each is made when first
    // asked for, so that the main window shows without waiting for the web
    // engine, and a page shows without waiting for the others'.
    void create(talPageArea* area, talDocument* document, talGrandLivreData* ledger);
    void clear();
    // The statements engine over the ledger (null before create), handed to the
    // statements page; it reads the ledger as last posted.
    talReferenceManager* getStatements() const { return m_statements.get(); }
    // The page of that kind (made at the first call for it), or null.
    talReportPage* get(talReportPageKind kind) const;
    // The statements page (made at the first call), or null.
    talReport* statements() const;
    // The statements page when it was made, or null.
    talReport* madeStatements() const;
    // Reloads the page's template and shows its web view in the area. With
    // askPeriod the period dialog (child of parent) comes first: cancelled,
    // nothing happens; accepted, its afficher applies the period to the page.
    void show(talReportPage& page, const wxString& title, bool askPeriod, bool forecast, wxWindow* parent,
              talDocument* document, talPageArea& area);

private:
    talPageArea* m_area = nullptr;
    talDocument* m_document = nullptr;
    talGrandLivreData* m_ledger = nullptr;
    mutable std::unique_ptr<talGrandLivreBook> m_grandLivre;
    mutable std::unique_ptr<talBalance> m_balance;
    mutable std::unique_ptr<talBalanceAge> m_balanceAge;
    mutable std::unique_ptr<talReportingManager> m_reporting;
    std::unique_ptr<talReferenceManager> m_statements;
};
