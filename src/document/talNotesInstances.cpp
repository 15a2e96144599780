#include "document/talNotesInstances.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talFileFormat.h"

namespace {

// Calls the function on every stored instance of the kind, in document order,
// until it returns false.
template <typename F>
void forEachInstance(wxXmlNode* exercice, const wxString& kind, F f)
{
    if (!exercice)
        return;
    for (wxXmlNode* group = exercice->GetChildren(); group; group = group->GetNext()) {
        if (group->GetType() != wxXML_ELEMENT_NODE || group->GetName() != "instances")
            continue;
        for (wxXmlNode* byKind = group->GetChildren(); byKind; byKind = byKind->GetNext()) {
            if (byKind->GetType() != wxXML_ELEMENT_NODE || byKind->GetName() != kind)
                continue;
            for (wxXmlNode* instance = byKind->GetChildren(); instance; instance = instance->GetNext()) {
                if (instance->GetType() == wxXML_ELEMENT_NODE && instance->GetName() == "instance"
                    && !f(instance))
                    return;
            }
        }
    }
}

// Removes the attribute when present and adds it again, so it comes last.
void resetAttribute(wxXmlNode* node, const wxString& name, const wxString& value)
{
    node->DeleteAttribute(name);
    node->AddAttribute(name, value);
}

void setYearDates(wxXmlNode* exercice, const wxString& year, const wxString& previousYear)
{
    resetAttribute(exercice, "ouverture", year + "-01-01");
    resetAttribute(exercice, "cloture", year + "-12-31");
    resetAttribute(exercice, "cloture-precedant", previousYear + "-12-31");
    resetAttribute(exercice, "arrete", year + "-12-31");
}

} // namespace

wxXmlNode* talGetInstance(wxXmlNode* exercice, const wxString& kind, const wxString& year)
{
    wxXmlNode* found = nullptr;
    forEachInstance(exercice, kind, [&](wxXmlNode* instance) {
        if (instance->GetAttribute("exercice", wxString()) != year)
            return true;
        found = instance;
        return false;
    });
    return found;
}

wxXmlNode* talGetInstanceCopy(wxXmlNode* exercice, const wxString& kind, const wxString& year)
{
    const wxXmlNode* instance = talGetInstance(exercice, kind, year);
    return instance ? new wxXmlNode(*instance) : nullptr;
}

wxArrayString talGetRegisteredInstances(wxXmlNode* exercice, const wxString& kind)
{
    wxArrayString years;
    forEachInstance(exercice, kind, [&](wxXmlNode* instance) {
        years.Add(instance->GetAttribute("exercice", wxString()));
        return true;
    });
    return years;
}

wxXmlNode* talGetInstanceTemplate(talFileFormat& fso, const wxString& modelCode)
{
    if (!fso.getFunc().IsOk())
        fso.loadConfig();
    const wxXmlDocument& config = fso.getFunc();
    if (!config.IsOk() || !config.GetRoot()) {
        wxLogError("%s", "Erreur 1286c Document XML invalide");
        return nullptr;
    }
    for (const wxXmlNode* model = config.GetRoot()->GetChildren(); model; model = model->GetNext()) {
        if (model->GetType() != wxXML_ELEMENT_NODE || model->GetName() != modelCode)
            continue;
        for (const wxXmlNode* child = model->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "instance")
                return new wxXmlNode(*child);
        }
    }
    wxLogError("%s", "E372 Impossible de trouver le noeud des instances");
    return nullptr;
}

wxXmlNode* talCreateInstance(talFileFormat& fso, wxXmlNode* exercice, const wxString& kind,
                             const wxString& modelCode, const wxString& year, const wxString& previousYear,
                             talInstanceChooser& chooser)
{
    const wxArrayString years = talGetRegisteredInstances(exercice, kind);
    wxXmlNode* instance = nullptr;
    if (!years.empty()) {
        const wxString caption = "Initialisation des notes de l'exercice " + year;
        const wxString message = wxString(L"Le logiciel peut initialiser les notes de l'exercice ") + year
                                 + wxString(L" en recopiant celles d'un des exercices ci-dessous.\nSélectionnez un "
                                            L"exercice dans la liste ci-dessous ou cliquez sur Annuler pour "
                                            L"initialiser les notes de\nl'exercice ")
                                 + year + wxString(L" avec des champs vierges.");
        const int choice = chooser.chooseYear(caption, message, years);
        if (choice >= 0 && choice < static_cast<int>(years.size()))
            instance = talGetInstanceCopy(exercice, kind, years[choice]);
    }
    if (!instance)
        instance = talGetInstanceTemplate(fso, modelCode);
    if (!instance)
        return nullptr;

    bool dated = false;
    for (wxXmlNode* child = instance->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == "fird") {
            for (wxXmlNode* inner = child->GetChildren(); inner; inner = inner->GetNext()) {
                if (inner->GetType() == wxXML_ELEMENT_NODE && inner->GetName() == "exercice") {
                    setYearDates(inner, year, previousYear);
                    dated = true;
                    break;
                }
            }
        } else if (child->GetName() == "exercice") {
            setYearDates(child, year, previousYear);
            dated = true;
            break;
        }
    }
    if (!dated)
        wxLogError(L"%s", L"E267 Incohérence interne");
    resetAttribute(instance, "exercice", year);
    return instance;
}

void talAddInstanceNode(talFileFormat& fso, wxXmlNode* parent, talInstanceChooser& chooser)
{
    auto* instances = new wxXmlNode(wxXML_ELEMENT_NODE, "instances");
    auto* prevision = new wxXmlNode(wxXML_ELEMENT_NODE, "prevision");
    auto* realisation = new wxXmlNode(wxXML_ELEMENT_NODE, "realisation");
    instances->AddChild(prevision);
    instances->AddChild(realisation);

    const int thisYear = talToday().GetYear();
    const wxString year = wxString::Format("%d", thisYear);
    const wxString previousYear = wxString::Format("%d", thisYear - 1);
    const wxString model = talCurrentSystem.getModelCode();
    if (wxXmlNode* instance = talCreateInstance(fso, parent, "prevision", model, year, previousYear, chooser))
        prevision->AddChild(instance);
    if (wxXmlNode* instance = talCreateInstance(fso, parent, "realisation", model, year, previousYear, chooser))
        realisation->AddChild(instance);
    parent->AddChild(instances);
}
