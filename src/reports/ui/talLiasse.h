// The statements page: the chosen sheets of the accounting system filled with
// the values of the statements engine and the notes of the year, as one web
// page of the page area (template "reporting.xml"), printed on A4. One per
// main window, owned by its talReportingManager.
#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

#include "reports/talReferenceManager.h"
#include "reports/ui/talReportPage.h"

class talDocument;
class talGrandLivreData;

class talReport : public talReportPage {
public:
    talReport(wxWindow* parent, talDocument* document, bool budget);
    // The sheets a page shows until the statements dialog says otherwise: every
    // sheet of the current system.
    static wxArrayInt everySheet();

    // The controller's statements engine (not owned, initialised by its owner)
    // and the ledger it reads.
    void setSources(talReferenceManager* engine, talGrandLivreData* ledger);
    // The notes of the year as XML text ("" without notes); set by the main window.
    void setInstanceProvider(std::function<wxString()> provider) { m_instance = std::move(provider); }

    // Long work on a large book (the statements computed, the page filled):
    // the window shows a busy cursor and, once it lasts, a progress window.
    bool loadTemplate() override;
    // The "xbrl-data" tree of a fresh run of the engine; null when the system has no statement rules.
    wxXmlNode* generate(wxString filter) override;
    void onDateChanged() override;
    void onStartDateChanged() override {}

    // Whether the engine is there with rule sections (false: the system has no statement rules, logged).
    bool prepareEngine();
    // The notes text the page embeds.
    wxString getCurrentInstanceText() const;

private:
    // The chosen sheets; a sheet the system lists without its file gets a notice.
    wxString sheetsContent();
    // The closing controls of the engine's last run that fail, in words (empty
    // when every control holds): shown above the sheets and printed with them.
    wxString controlsContent() const;

    talReferenceManager* m_engine = nullptr;
    std::function<wxString()> m_instance;
};

// Owns the statements page of a main window, hidden until shown; the page
// reads the statements engine its owner hands it.
class talReportingManager {
public:
    talReportingManager(wxWindow* area, talDocument* document, talReferenceManager* engine,
                        talGrandLivreData* ledger, bool budget);
    ~talReportingManager();
    talReport* getReport() const { return m_report.get(); }

private:
    std::unique_ptr<talReport> m_report;
};
