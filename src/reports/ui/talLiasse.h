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
class talFileFormat;
class talGrandLivreData;

class talReport : public talReportPage {
public:
    talReport(wxWindow* parent, talDocument* document, bool budget);

    // The engine's rules come from fso's configuration, its figures from the ledger.
    void setSources(talFileFormat* fso, talGrandLivreData* ledger);
    // The notes of the year as XML text ("" without notes); set by the main window.
    void setInstanceProvider(std::function<wxString()> provider) { m_instance = std::move(provider); }

    bool loadTemplate() override;
    // The "xbrl-data" tree of a fresh run of the engine; null when the system has no statement rules.
    wxXmlNode* generate(wxString filter) override;
    void onDateChanged() override;
    void onStartDateChanged() override {}

    void setShouldCallDisplayReporting() { m_shouldCallDisplayReporting = true; }
    // The engine, ready (false: the system has no statement rules, logged).
    bool prepareEngine();
    talReferenceManager& getEngine() { return m_engine; }
    // The notes text the page embeds.
    wxString getCurrentInstanceText() const;

private:
    // The chosen sheets; a sheet the system lists without its file gets a notice.
    wxString sheetsContent();

    bool m_budget;
    talFileFormat* m_fso = nullptr;
    talGrandLivreData* m_ledger = nullptr;
    talReferenceManager m_engine;
    bool m_engineReady = false;
    std::function<wxString()> m_instance;
    bool m_shouldCallDisplayReporting = true;
};

// Owns the statements page of a main window, hidden until shown.
class talReportingManager {
public:
    talReportingManager(wxWindow* area, talDocument* document, talFileFormat* fso, talGrandLivreData* ledger,
                        bool budget);
    ~talReportingManager();
    talReport* getReport() const { return m_report.get(); }

private:
    std::unique_ptr<talReport> m_report;
};
