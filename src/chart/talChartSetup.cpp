/*
 * Works on the chart's wxXmlNode tree: it lists the free sub-account numbers under an account,
 * inserts a new "compt" in order among its siblings, renames an account, and decides whether an
 * account may be deleted. talCanSuppress gathers the protected numbers through
 * talProtectedAccounts, then tests the account against them with talIsProtectedAccount. Faults are
 * reported through wxLog, and a configuration missing the model or its list refuses every
 * deletion.
 */
#include "chart/talChartSetup.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "document/talChartOfAccounts.h"

wxArrayString talCandidateNumbers(const wxXmlNode* parent)
{
    wxArrayString candidates;
    if (!parent)
        return candidates;
    // A parent without "num" (the chart element) gives an empty prefix, so the candidates are "0"
    // to "9". Example: parent "41" gives "410" to "419", and a child "413" removes that one,
    // leaving nine.
    const wxString prefix = parent->GetAttribute("num", wxString());
    // A number one digit longer would be more than a chart takes.
    if (prefix.length() >= talAccountNumberLimit)
        return candidates;
    for (char digit = '0'; digit <= '9'; ++digit)
        candidates.Add(prefix + digit);
    for (const wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() != "compt")
            continue;
        // Only exact matches are removed, so a child with a longer number leaves every candidate
        // in place.
        const int at = candidates.Index(child->GetAttribute("num", wxString()));
        if (at != wxNOT_FOUND)
            candidates.RemoveAt(static_cast<size_t>(at));
    }
    return candidates;
}

wxXmlNode* talInsertAccount(wxXmlNode* parent, const wxString& number, const wxString& title)
{
    auto* account = new wxXmlNode(wxXML_ELEMENT_NODE, "compt");
    account->AddAttribute("num", number);
    account->AddAttribute("nom", title);
    for (wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext()) {
        // The comparison is on text, so "10" goes before "9". A child without "num" compares as
        // empty and is never greater, so the new account goes after it.
        if (child->GetAttribute("num", wxString()) > number) {
            parent->InsertChild(account, child);
            return account;
        }
    }
    parent->AddChild(account);
    return account;
}

void talRenameAccount(wxXmlNode* account, const wxString& title)
{
    // DeleteAttribute returns true each time it removes one, so the loop clears every "nom" and
    // exactly one remains after the next line.
    while (account->DeleteAttribute("nom")) {
    }
    account->AddAttribute("nom", title);
}

bool talProtectedAccounts(const wxXmlDocument& configuration, const wxString& modelCode, wxArrayString& numbers)
{
    if (!configuration.IsOk()) {
        wxLogError("%s", "Erreur 1286a Document XML invalide");
        return false;
    }
    const wxXmlNode* root = configuration.GetRoot();
    if (!root) {
        wxLogError("%s", "Erreur 1287 Noeud XML invalide");
        return false;
    }
    // The model is found by element name, the first child whose tag equals modelCode.
    const wxXmlNode* model = root->GetChildren();
    while (model && model->GetName() != modelCode)
        model = model->GetNext();
    if (!model) {
        wxLogError("%s", "Erreur 1286 Erreur interne");
        return false;
    }
    // A list that is present but empty still counts, giving true with no numbers; several lists
    // add up into the same array.
    bool hasList = false;
    for (const wxXmlNode* list = model->GetChildren(); list; list = list->GetNext()) {
        if (list->GetName() != "suppression_interdite")
            continue;
        hasList = true;
        for (const wxXmlNode* entry = list->GetChildren(); entry; entry = entry->GetNext()) {
            // Text and comment nodes are skipped without a log; other wrong elements are logged
            // and skipped.
            if (entry->GetType() != wxXML_ELEMENT_NODE)
                continue;
            if (entry->GetName() != "compt") {
                wxLogError("%s", "Balise inatendu");
                continue;
            }
            wxString protectedNumber;
            if (!entry->GetAttribute("num", &protectedNumber)) {
                wxLogError("%s", "Erreur 1284, Attribut manquant: num");
                continue;
            }
            numbers.Add(protectedNumber);
        }
    }
    if (!hasList)
        wxLogError("%s", "Erreur 1285 Erreur interne");
    return hasList;
}

bool talIsProtectedAccount(const wxArrayString& protectedNumbers, const wxString& number)
{
    // Prefix test: with "4011" protected, "401" is refused while "40111" is allowed; an empty
    // number matches any protected one.
    for (const wxString& protectedNumber : protectedNumbers)
        if (protectedNumber.StartsWith(number))
            return true;
    return false;
}

bool talCanSuppress(const wxXmlDocument& configuration, const wxString& modelCode, const wxString& number)
{
    wxArrayString protectedNumbers;
    if (!talProtectedAccounts(configuration, modelCode, protectedNumbers))
        return false;
    if (talIsProtectedAccount(protectedNumbers, number)) {
        wxLogWarning("%s", wxString::FromUTF8("Ce compte ne peut être supprimé, il est indispensable à "
                                              "l'établissement des états financiers de synthèse."));
        return false;
    }
    return true;
}
