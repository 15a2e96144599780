// The report pages a main window owns: the general ledger, the trial balance,
// the aged balance and the statements page over its controller's ledger. The ledger's web view is the
// process's first (see talReportBase), so the pages are made after the controller
// and go before it.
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
class talReport;
class talReportPage;
class talReportingManager;
class talFileFormat;
class wxWindow;

class talReportPages {
public:
    talReportPages();
    ~talReportPages();
    talReportPages(const talReportPages&) = delete;
    talReportPages& operator=(const talReportPages&) = delete;

    // The three pages, children of the page area, their web views hidden until
    // shown; nothing without a ledger.
    // The statements page too, over fso's statement rules.
    void create(talPageArea* area, talDocument* document, talGrandLivreData* ledger, talFileFormat* fso = nullptr);
    void clear();
    // The page of that kind, or null.
    talReportPage* get(talReportPageKind kind) const;
    // The statements page, or null.
    talReport* statements() const;
    // Reloads the page's template and shows its web view in the area. With
    // askPeriod the period dialog (child of parent) comes first: cancelled,
    // nothing happens; accepted, its afficher applies the period to the page.
    void show(talReportPage& page, const wxString& title, bool askPeriod, bool forecast, wxWindow* parent,
              talDocument* document, talPageArea& area);

private:
    std::unique_ptr<talGrandLivreBook> m_grandLivre;
    std::unique_ptr<talBalance> m_balance;
    std::unique_ptr<talBalanceAge> m_balanceAge;
    std::unique_ptr<talReportingManager> m_reporting;
};
