// An accounting system: a plan code and a model code looked up in the catalogue.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "core/talReferentiel.h"

class talSystem {
public:
    talSystem() = default;
    talSystem(const wxString& planCode, const wxString& modelCode);

    const wxString& getPlanCode() const { return m_planCode; }
    const wxString& getPlanName() const { return m_planName; }
    const wxString& getModelCode() const { return m_modelCode; }
    const wxString& getModelName() const { return m_modelName; }
    // Folder of the system's files under davove-res, ending with a separator.
    const wxString& getTemplateDir() const { return m_templateDir; }
    bool shouldDisplayReporting() const { return m_displayReporting; }
    std::vector<talReportingSheet> getReportingSheets() const { return m_sheets; }
    wxArrayString getReportingSheetList() const;
    bool isValid() const { return !m_planCode.empty() && !m_modelCode.empty(); }

private:
    wxString m_planCode;
    wxString m_planName;
    wxString m_modelName;
    wxString m_modelCode;
    wxString m_templateDir;
    bool m_displayReporting = false;
    std::vector<talReportingSheet> m_sheets;
};
