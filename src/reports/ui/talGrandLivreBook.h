// The general-ledger page: the posted ledger of the journal list, shown for the
// working period through the template "gl.xml". The ledger itself
// (talGrandLivreData) belongs to the accounting controller, which posts it; the
// page reads it as last posted and never posts.
#pragma once

#include <memory>

#include "reports/talGrandLivreReport.h"
#include "reports/ui/talReportPage.h"

class talDocument;
class talGrandLivreData;

class talGrandLivreBook : public talReportPage {
public:
    // The page area, the document and the journal list's ledger (talJournal::getLedger,
    // talAccounting::getGrandLivre), whose budget flag is the journal list's.
    talGrandLivreBook(wxWindow* parent, talDocument* document, talGrandLivreData* ledger);

    wxXmlNode* generate(wxString filter) override;
    // The ";" text of the last generation (the CSV of the view).
    wxString exporter() const;

    // The ledger shown.
    talGrandLivreData* getLedger() const { return m_ledger; }
    bool isBudgetGL() const;

protected:
    // The ledger's data written straight as text: no tree of every operation.
    void generateText(const wxString& filter, std::string& out) override;

private:
    talGrandLivreData* m_ledger;
    std::unique_ptr<talGrandLivreReport> m_report;
};
