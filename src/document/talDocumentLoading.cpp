#include "document/talDocumentLoading.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talFileFormat.h"
#include "document/talJournalPage.h"
#include "document/talNotesInstances.h"
#include "document/talSystemsTable.h"
#include "document/talWorkingPeriod.h"

namespace {

const wchar_t kUnsupported[] = L"Le format de votre document n'est pas pris en charge par cette version de TALLIRO.";
const char kSigName[] = "Journal des Soldes Significatifs de Gestion";

bool isElement(const wxXmlNode* node, const char* name)
{
    return node && node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

// Reads the attribute, or appends it with the default; true when it was appended.
bool readOrAdd(wxXmlNode* node, const char* name, wxString& value, const wxString& fallback)
{
    if (node->GetAttribute(name, &value))
        return false;
    node->AddAttribute(name, fallback);
    value = fallback;
    return true;
}

bool addMissing(wxXmlNode* node, const char* name, const wxString& value)
{
    if (node->HasAttribute(name))
        return false;
    node->AddAttribute(name, value);
    return true;
}

// A chart version's date: the document's own date format, ISO forms, or any
// date and time the free-form parser reads.
bool parseVersionDate(const wxString& text, wxDateTime& date)
{
    wxString::const_iterator end;
    if (date.ParseFormat(text, talDateFormat, &end) && end == text.end())
        return true;
    if (date.ParseISOCombined(text, ' ') || date.ParseISOCombined(text, 'T'))
        return true;
    return date.ParseDateTime(text, &end);
}

bool readInfos(wxXmlNode* infos)
{
    bool modified = false;
    wxString value;
    if (infos->GetAttribute("num_bic", &value))
        talIsCurrentLocalDouble(value, talNumBIC);
    else
        modified |= addMissing(infos, "num_bic", "0");
    if (infos->GetAttribute("den_bic", &value))
        talIsCurrentLocalDouble(value, talDenBIC);
    else
        modified |= addMissing(infos, "den_bic", "100");
    return modified;
}

} // namespace

wxXmlNode* talGetExerciceNode(wxXmlDocument& tree)
{
    if (!tree.IsOk() || !tree.GetRoot()) {
        wxLogMessage("%s", "E343 Document invalide");
        return nullptr;
    }
    wxXmlNode* root = tree.GetRoot();
    if (root->GetName() != "talliro") {
        wxLogWarning("%s", kUnsupported);
        return nullptr;
    }
    wxXmlNode* first = root->GetChildren();
    return isElement(first, "exercice") ? first : nullptr;
}

wxXmlNode* talFindExerciceNode(wxXmlDocument& tree)
{
    wxXmlNode* root = tree.IsOk() ? tree.GetRoot() : nullptr;
    if (!isElement(root, "talliro"))
        return nullptr;
    wxXmlNode* first = root->GetChildren();
    return isElement(first, "exercice") ? first : nullptr;
}

bool talLoadDocumentData(talFileFormat& fso, talInstanceChooser& chooser, talLoadedDocument& loaded)
{
    wxXmlDocument& tree = fso.getXmlDoc();
    if (!tree.IsOk() || !tree.GetRoot()) {
        wxLogError("%s", wxGetTranslation(wxString(L"Erreur n° 403b: Document invalide")));
        return false;
    }
    wxXmlNode* root = tree.GetRoot();
    if (root->GetName() != "talliro") {
        wxLogWarning("%s", kUnsupported);
        return true;
    }
    wxXmlNode* exercice = root->GetChildren();
    if (!isElement(exercice, "exercice"))
        return true;

    bool modified = fso.entriesWereRepaired();   // older versioned entries, converted by the reader
    talSystem system;
    wxString legacy;
    if (exercice->GetAttribute("system", &legacy)) {
        exercice->DeleteAttribute("system");
        system = getSystem(legacy);
        modified = true;
    }
    wxString planCode, modelCode;
    modified |= readOrAdd(exercice, "plan", planCode, system.getPlanCode());
    modified |= readOrAdd(exercice, "model", modelCode, system.getModelCode());
    modified |= readOrAdd(exercice, "designation_entreprise", talTheEnterpriseName, wxString());
    modified |= readOrAdd(exercice, "addresse", talTheEnterpriseAddress, wxString());
    modified |= readOrAdd(exercice, "numero_identification", talTheEnterpriseID, wxString());
    wxString text;
    if (exercice->GetAttribute("precision_decimale", &text))
        talPrecisionDecimale = static_cast<int>(talStringToLong(text));
    else
        modified |= addMissing(exercice, "precision_decimale", wxString::Format("%d", talPrecisionDecimale));
    // A book that declares no closing date has none: the clock is no year's end.
    talDateCloture = exercice->GetAttribute("date_cloture", &text) ? talStringToDate(text) : wxDateTime();

    talCurrentSystem = system.isValid() ? system : talSystem(planCode, modelCode);
    talCurrentUI = "davove-gene";
    fso.loadConfig();

    for (wxXmlNode* child = exercice->GetChildren(); child; child = child->GetNext()) {
        if (isElement(child, "plan_comptable")) {
            loaded.plan = child;
            modified |= talRegularisePlan(child, loaded.plan);
            break;
        }
    }

    bool hasInstances = false;
    bool hasBalances = false;
    for (wxXmlNode* child = exercice->GetChildren(); child; child = child->GetNext()) {
        if (isElement(child, "instances")) {
            hasInstances = true;
        } else if (isElement(child, "livre_journal")) {
            modified |= talRegulariseJournal(child);
        } else if (isElement(child, "balances")) {
            hasBalances = true;
            loaded.balances = child;
            modified |= talUpdateBalances(child, talBookFirstDay(fso));
        } else if (isElement(child, "infos")) {
            modified |= readInfos(child);
        }
    }
    if (!hasBalances) {
        // The ledger posts from the opening balances: an empty element, completed
        // as any other, so that the document is whole from now on.
        loaded.balances = new wxXmlNode(wxXML_ELEMENT_NODE, "balances");
        exercice->AddChild(loaded.balances);
        talUpdateBalances(loaded.balances, talBookFirstDay(fso));
        modified = true;
    }
    if (!hasInstances) {
        talAddInstanceNode(fso, exercice, chooser);
        modified = true;
    }
    loaded.modified = modified;
    return true;
}

bool talRegularisePlan(wxXmlNode* plan, wxXmlNode*& kept)
{
    kept = plan;
    if (!isElement(plan, "plan_comptable"))
        return false;
    wxXmlNode* chosen = nullptr;
    wxDateTime chosenDate;
    for (wxXmlNode* version = plan->GetChildren(); version; version = version->GetNext()) {
        if (!isElement(version, "version"))
            continue;
        wxString text;
        if (!version->GetAttribute("date_modification", &text)) {
            chosen = version;
            break;
        }
        wxDateTime date;
        if (!parseVersionDate(text, date)) {
            wxLogError(L"%s", L"Erreur né502: Données corrompues");
            continue;
        }
        if (!chosen || chosenDate < date) {
            chosen = version;
            chosenDate = date;
        }
    }
    if (!chosen)
        return false;

    wxXmlNode* parent = plan->GetParent();
    if (!parent) {
        wxLogError(L"%s", L"E292 Incohérence interne");
        return false;
    }
    auto* copy = new wxXmlNode(*chosen);
    copy->DeleteAttribute("date_modification");
    copy->SetName("plan_comptable");
    if (!parent->RemoveChild(plan)) {
        delete copy;
        wxLogError(L"%s", L"E293 Incohérence interne");
        return false;
    }
    delete plan;
    parent->AddChild(copy);
    kept = copy;
    return true;
}

namespace {

void setAttribute(wxXmlNode* node, const char* name, const wxString& value)
{
    for (wxXmlAttribute* attribute = node->GetAttributes(); attribute; attribute = attribute->GetNext())
        if (attribute->GetName() == name) {
            attribute->SetValue(value);
            return;
        }
    node->AddAttribute(name, value);
}

}  // namespace

bool talRegulariseJournal(wxXmlNode* livreJournal)
{
    if (!livreJournal) {
        wxLogError("%s", "E3232 Noeud journal invalide");
        return false;
    }
    bool modified = false;
    // Per kind (actual, forecast): the SIG journal marked and bearing its name,
    // else the last journal bearing one of its names (an older book's), else none.
    wxXmlNode* marked[2] = {nullptr, nullptr};
    wxXmlNode* named[2] = {nullptr, nullptr};
    for (wxXmlNode* journal = livreJournal->GetChildren(); journal; journal = journal->GetNext()) {
        if (journal->GetType() != wxXML_ELEMENT_NODE)
            continue;
        modified |= addMissing(journal, "budget", "false");
        modified |= addMissing(journal, "deleted", "false");
        modified |= addMissing(journal, "special_type", wxString());
        const int kind = journal->GetAttribute("budget", wxString()) == "true" ? 1 : 0;
        if (talJournalPage::isSIGName(journal->GetAttribute("nom", wxString()))) {
            named[kind] = journal;
            if (talJournalPage::isClosingJournal(journal))
                marked[kind] = journal;
        }
        // Versioned entries never reach the tree: the reader converts them into the
        // journal's entries and reports it (talFileFormat::entriesWereRepaired).
    }
    // The SIG journal is found by its mark alone from now on. An older book's is
    // marked; a journal marked but renamed since is one that earlier versions took
    // for an ordinary journal, and stays so. Neither changes what the book holds.
    for (int kind = 0; kind < 2; ++kind) {
        wxXmlNode* closing = marked[kind] ? marked[kind] : named[kind];
        for (wxXmlNode* journal = livreJournal->GetChildren(); journal; journal = journal->GetNext())
            if (journal->GetType() == wxXML_ELEMENT_NODE && journal != closing
                && (journal->GetAttribute("budget", wxString()) == "true" ? 1 : 0) == kind
                && talJournalPage::isClosingJournal(journal))
                setAttribute(journal, "special_type", wxString());
        if (closing) {
            setAttribute(closing, "special_type", "sig");
            continue;
        }
        auto* sig = new wxXmlNode(wxXML_ELEMENT_NODE, "journal_auxiliaire");
        sig->AddAttribute("nom", kSigName);
        sig->AddAttribute("budget", kind == 1 ? "true" : "false");
        sig->AddAttribute("deleted", "false");
        sig->AddAttribute("special_type", "sig");
        livreJournal->AddChild(sig);
        modified = true;
    }
    return modified;
}

bool talUpdateBalances(wxXmlNode* balances, const wxDateTime& firstDay)
{
    if (!balances) {
        wxLogError(L"%s", L"Erreur interne né3673b");
        return false;
    }
    if (balances->GetName() != "balances") {
        wxLogError(L"%s", L"E635 Incohérence interne");
        return false;
    }
    bool modified = false;
    bool actual = false;
    bool forecast = false;
    for (wxXmlNode* balance = balances->GetChildren(); balance; balance = balance->GetNext()) {
        if (!isElement(balance, "balance"))
            continue;
        modified |= addMissing(balance, "realisation", "true");
        const wxString realisation = balance->GetAttribute("realisation", wxString());
        if (realisation == "true")
            actual = true;
        else if (realisation == "false")
            forecast = true;
        else
            wxLogError(L"%s", L"Incohérence interne 8282");
    }
    for (const char* realisation : {"true", "false"}) {
        if ((realisation[0] == 't' && actual) || (realisation[0] == 'f' && forecast))
            continue;
        auto* balance = new wxXmlNode(wxXML_ELEMENT_NODE, "balance");
        balance->AddAttribute("date", talDateToString(firstDay));
        balance->AddAttribute("realisation", realisation);
        balances->AddChild(balance);
        modified = true;
    }
    return modified;
}
