#include "core/talSystem.h"

#include "core/talGlobals.h"

talSystem::talSystem(const wxString& planCode, const wxString& modelCode)
    : m_planCode(planCode), m_modelCode(modelCode)
{
    if (planCode.empty() || modelCode.empty())
        return;
    // No early stop: the last matching plan gives the plan name and the last
    // matching model its values, as the catalogue is read top to bottom.
    for (const talReferentiel& referentiel : talReferentielList) {
        if (!referentiel.isAvalaible())
            continue;
        for (const talPlanLegal& plan : referentiel.getPlans()) {
            if (!plan.isAvalaible() || plan.getCode() != planCode)
                continue;
            m_planName = plan.getName();
            for (const talReportingModel& model : plan.getModels()) {
                if (!model.isAvalaible() || model.getCode() != modelCode)
                    continue;
                m_displayReporting = model.shouldDisplayReporting();
                m_modelName = model.getName();
                m_templateDir = model.getReportingTemplatePath();
                m_sheets = model.getSheets();
            }
        }
    }
}

wxArrayString talSystem::getReportingSheetList() const
{
    wxArrayString names;
    for (const talReportingSheet& sheet : m_sheets)
        names.Add(sheet.getName());
    return names;
}
