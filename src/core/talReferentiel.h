// The referential catalogue read from config.xml: referentials > plans > models > sheets.
#pragma once

#include <vector>

#include <wx/string.h>

class wxXmlNode;

class talReportingSheet {
public:
    talReportingSheet() = default;
    explicit talReportingSheet(const wxXmlNode* node);
    wxString getCode() const { return m_code; }
    wxString getName() const { return m_name; }

private:
    wxString m_code;
    wxString m_name;
};

class talReportingModel {
public:
    talReportingModel() = default;
    explicit talReportingModel(const wxXmlNode* node);
    wxString getCode() const { return m_code; }
    wxString getName() const { return m_name; }
    bool isAvalaible() const { return m_available; }
    bool shouldDisplayReporting() const { return m_displayReporting; }
    wxString getReportingTemplatePath() const { return m_templatePath; }
    const std::vector<talReportingSheet>& getSheets() const { return m_sheets; }

private:
    wxString m_code;
    wxString m_name;
    bool m_available = false;
    bool m_displayReporting = false;
    wxString m_templatePath;   // src with "/" turned into the platform separator
    std::vector<talReportingSheet> m_sheets;
};

class talPlanLegal {
public:
    talPlanLegal() = default;
    explicit talPlanLegal(const wxXmlNode* node);
    wxString getCode() const { return m_code; }
    wxString getName() const { return m_name; }
    bool isAvalaible() const { return m_available; }
    const std::vector<talReportingModel>& getModels() const { return m_models; }

private:
    wxString m_code;
    wxString m_name;
    bool m_available = false;
    std::vector<talReportingModel> m_models;
};

class talReferentiel {
public:
    talReferentiel() = default;
    explicit talReferentiel(const wxXmlNode* node);
    wxString getCode() const { return m_code; }
    wxString getName() const { return m_name; }
    bool isAvalaible() const { return m_available; }
    const std::vector<talPlanLegal>& getPlans() const { return m_plans; }

private:
    wxString m_code;
    wxString m_name;
    bool m_available = false;
    std::vector<talPlanLegal> m_plans;
};

// Loads config.xml into talConfigDoc and gives its main/referentiels element, or null.
wxXmlNode* getReferentielsNode();
// Appends one referential per catalogue entry to talReferentielList (called once at start).
void initReferentiels();
// Rebuilds talPlanList from the available plans of the available referentials.
void updatePlanLegaux();
