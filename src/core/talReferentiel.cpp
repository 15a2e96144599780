/*
 * Builds the referential catalogue from config.xml. getReferentielsNode loads the file into
 * talConfigDoc and finds main/referentiels, and initReferentiels makes one talReferentiel per
 * referentiel child. Each constructor reads its own attributes, then builds its children the same
 * way, from plans down to sheets. A missing or bad attribute is logged and left empty or false;
 * reading goes on. updatePlanLegaux then copies the available plans of available referentials into
 * talPlanList.
 */
#include "core/talReferentiel.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"

namespace {

const wchar_t kCorrupted[] = L"Données corrompues";
const wchar_t kNoName[] = L"Données corrompues, attibut nom manquant";

// Reads a "true"/"false" attribute. Anything else leaves the flag as it was
// (false from construction) and reports it with unknownMessage + name.
void readFlag(const wxXmlNode* node, const wxString& attribute, bool& flag, const wxString& unknownMessage,
              const wxString& name)
{
    wxString text;
    // A missing attribute leaves text empty, so the else branch below also logs unknownMessage for
    // it.
    if (!node->GetAttribute(attribute, &text))
        wxLogError("%s", kCorrupted);
    // The comparison is exact: "True" or " true" counts as unknown and leaves the flag unchanged.
    if (text == "true")
        flag = true;
    else if (text == "false")
        flag = false;
    else
        wxLogError("%s", unknownMessage + name);
}

// code, name and availability of a referential or a plan, each reported when missing.
void readHeader(const wxXmlNode* node, wxString& code, wxString& name, bool& available)
{
    if (!node->GetAttribute("code", &code))
        wxLogError("%s", kCorrupted);
    if (!node->GetAttribute("name", &name))
        wxLogError("%s", kCorrupted);
    readFlag(node, "avalaible", available, L"Disponibilité inconnu pour ", name);
}

// Only element children whose name matches exactly are kept, each built from its node and appended
// after any entries already there, in document order.
template <typename Child>
void readChildren(const wxXmlNode* node, const wxString& childName, std::vector<Child>& children)
{
    for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == childName)
            children.emplace_back(child);
}

// A null node leaves the object as default-constructed: empty code and name, flags false, no
// children.
bool checkNode(const wxXmlNode* node)
{
    if (node == nullptr)
        wxLogError("%s", L"Erreur n°3666a: Noeud invalide");
    return node != nullptr;
}

}  // namespace

talReportingSheet::talReportingSheet(const wxXmlNode* node)
{
    if (!checkNode(node))
        return;
    if (!node->GetAttribute("code", &m_code))
        wxLogError("%s", wxGetTranslation(kCorrupted));
    if (!node->GetAttribute("name", &m_name))
        wxLogError("%s", kNoName);
}

talReportingModel::talReportingModel(const wxXmlNode* node)
{
    if (!checkNode(node))
        return;
    if (!node->GetAttribute("code", &m_code))
        wxLogError("%s", kCorrupted);
    if (!node->GetAttribute("name", &m_name))
        wxLogError("%s", kNoName);
    wxString src;
    if (!node->GetAttribute("src", &src))
        wxLogError("%s", L"Données corrompues, attribut src manquant pour: " + m_code);
    // For example, src "reports/a.xlsx" becomes "reports\a.xlsx" on Windows and stays as written
    // elsewhere.
    m_templatePath = src;
    m_templatePath.Replace("/", wxString(wxFileName::GetPathSeparator()));
    readFlag(node, "avalaible", m_available, L"Disponibilité inconnu pour ", m_name);
    readFlag(node, "display_reporting", m_displayReporting, L"Disponibilité de rapport inconnu pour ", m_name);
    readChildren(node, "sheet", m_sheets);
}

talPlanLegal::talPlanLegal(const wxXmlNode* node)
{
    if (!checkNode(node))
        return;
    readHeader(node, m_code, m_name, m_available);
    readChildren(node, "model", m_models);
}

talReferentiel::talReferentiel(const wxXmlNode* node)
{
    if (!checkNode(node))
        return;
    readHeader(node, m_code, m_name, m_available);
    readChildren(node, "plan", m_plans);
}

wxXmlNode* getReferentielsNode()
{
    const wxString path = talResourceDir() + wxFileName::GetPathSeparator() + "config.xml";
    // Start empty: a failed load must not leave an older catalogue in place.
    talConfigDoc = wxXmlDocument();
    // A failed load is logged here, but IsOk below decides whether to go on.
    if (!talConfigDoc.Load(path))
        wxLogMessage("%s", L"Erreur n°767b Fichier de configuration: " + path);
    if (!talConfigDoc.IsOk()) {
        wxLogMessage("%s", L"Erreur n°767c Fichier de configuration: " + path);
        return nullptr;
    }
    // Only the first referentials element, under the first main element holding one, is returned;
    // it lives inside talConfigDoc and stays valid until the next call resets that document.
    for (wxXmlNode* main = talConfigDoc.GetRoot()->GetChildren(); main != nullptr; main = main->GetNext()) {
        if (main->GetType() != wxXML_ELEMENT_NODE || main->GetName() != "main")
            continue;
        for (wxXmlNode* child = main->GetChildren(); child != nullptr; child = child->GetNext())
            if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "referentiels")
                return child;
    }
    wxLogError("%s", L"Impossible de trouver le noeud des référentiels");
    return nullptr;
}

void initReferentiels()
{
    const wxXmlNode* node = getReferentielsNode();
    if (node == nullptr) {
        wxLogError("%s", L"Le noeud des référentiels est introuvable");
        return;
    }
    // Appends without clearing, so a second call would list every referential twice.
    readChildren(node, "referentiel", talReferentielList);
}

void updatePlanLegaux()
{
    // Cleared first so the list matches the current flags; each plan is copied, models and sheets
    // included.
    talPlanList.clear();
    for (const talReferentiel& referentiel : talReferentielList) {
        // A plan of an unavailable referential is left out even when the plan itself is marked
        // available.
        if (!referentiel.isAvalaible())
            continue;
        for (const talPlanLegal& plan : referentiel.getPlans())
            if (plan.isAvalaible())
                talPlanList.push_back(plan);
    }
}
