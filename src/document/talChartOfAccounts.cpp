#include "document/talChartOfAccounts.h"

#include <wx/log.h>
#include <wx/translation.h>
#include <wx/xml/xml.h>

#include "document/talXmlScanner.h"

// A chart's deepest account lies a few levels under the document's root.
static_assert(talAccountNumberLimit + 10 < talXmlDepthLimit, "a chart must open again");

namespace {

wxString numOf(const wxXmlNode* node)
{
    return node->GetAttribute("num", wxString());
}

wxString nomOf(const wxXmlNode* node)
{
    return node->GetAttribute("nom", wxString());
}

// The messages of the chart's lookups go through the toolkit's catalog.
void logError(const char* utf8)
{
    wxLogError("%s", wxGetTranslation(wxString::FromUTF8(utf8)));
}

}  // namespace

wxString talAccountNumberRefusal(const wxString& number)
{
    if (number.length() <= talAccountNumberLimit)
        return wxString();
    return wxString::Format(wxString::FromUTF8("numéro de compte « %s… » de %zu caractères : un plan comptable n'en "
                                               "prend que %zu au plus"),
                            number.Left(20), number.length(), talAccountNumberLimit);
}

void talChartOfAccounts::resertPossibilities(const wxXmlNode* chart, bool hasDocument)
{
    if (!hasDocument) {
        logError("Erreur 33: Document invalide");
        return;
    }
    wxArrayString numbers;
    wxArrayString titles;
    parcourtPrefixe(chart, numbers, titles);
    m_debitList = numbers;
    m_debit.clear();
    m_credit.clear();
    for (const wxString& number : numbers) {
        m_debit.insert(number);
        m_credit.insert(number);
    }
}

namespace {

bool hasLeaf(const wxXmlNode* node, const wxString& number)
{
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetChildren() ? hasLeaf(child, number) : numOf(child) == number)
            return true;
    }
    return false;
}

}  // namespace

bool talChartOfAccounts::isLeafAccount(const wxXmlNode* chart, const wxString& number)
{
    return chart && !number.empty() && hasLeaf(chart, number);
}

void talChartOfAccounts::parcourtPrefixe(const wxXmlNode* node, wxArrayString& numbers, wxArrayString& titles)
{
    if (!node)
        return;
    const wxXmlNode* child = node->GetChildren();
    if (!child) {
        numbers.Add(numOf(node));
        titles.Add(nomOf(node));
        return;
    }
    for (; child; child = child->GetNext())
        parcourtPrefixe(child, numbers, titles);
}

wxXmlNode* talChartOfAccounts::retrieveNode(wxXmlNode* node, const wxString& number, unsigned long n)
{
    if (!node) {
        logError("Erreur n°48a: Noeud invalide");
        return nullptr;
    }
    const wxString prefix = number.Left(n);
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        wxString num;
        if (!child->GetAttribute("num", &num) || num != prefix)
            continue;
        if (number.length() == n)
            return child;
        return retrieveNode(child, number, n + 1);
    }
    return nullptr;
}

wxXmlNode* talChartOfAccounts::retrieveNode2(wxXmlNode* node, const wxString& number, unsigned long n)
{
    if (!node)
        return nullptr;
    const wxString num = numOf(node);
    if (num == number)
        return node;
    if (number.Left(n) != num.Left(n))
        return nullptr;
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (wxXmlNode* found = retrieveNode2(child, number, n + 1))
            return found;
    }
    return nullptr;
}

wxString talChartOfAccounts::retrieveName2(const wxXmlNode* node, const wxString& number, unsigned long n)
{
    if (!node)
        return wxString();
    const wxString num = numOf(node);
    if (num == number)
        return nomOf(node);
    if (number.Left(n) != num.Left(n))
        return wxString();
    const wxXmlNode* child = node->GetChildren();
    if (!child)
        return nomOf(node);
    for (; child; child = child->GetNext()) {
        const wxString title = retrieveName2(child, number, n + 1);
        if (!title.empty())
            return title;
    }
    return nomOf(node);
}

void talChartOfAccounts::addAccount(const wxXmlNode* node, long level, wxString& printText)
{
    if (!node) {
        logError("Erreur n° 49: Noeud XML non valide.");
        return;
    }
    if (!node->GetChildren()) {
        printText += "<tr><UL>";
        printText += wxString(' ', static_cast<size_t>(8 * (level < 0 ? 0 : level)));
        printText += numOf(node) + " - " + nomOf(node) + "</UL></tr>";
    }
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        addAccount(child, level + 1, printText);
}

std::pair<wxString, wxString> talChartOfAccounts::carriedResultAccount(const wxXmlNode* chart, bool profit)
{
    // The leaf of that sign under an account: its number ends in 1 for a profit,
    // in 9 for a loss.
    const auto leafOfSign = [profit](const wxXmlNode* parent) -> const wxXmlNode* {
        for (const wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext())
            if (child->GetType() == wxXML_ELEMENT_NODE && numOf(child).EndsWith(profit ? "1" : "9"))
                return child;
        return nullptr;
    };
    auto* root = const_cast<wxXmlNode*>(chart);
    if (const wxXmlNode* pending = retrieveNode2(root, "130", 0)) {
        bool hasChildren = false;
        for (const wxXmlNode* child = pending->GetChildren(); child; child = child->GetNext())
            hasChildren = hasChildren || child->GetType() == wxXML_ELEMENT_NODE;
        if (!hasChildren)
            return {"130", nomOf(pending)};
        if (const wxXmlNode* leaf = leafOfSign(pending))
            return {numOf(leaf), nomOf(leaf)};
    } else if (const wxXmlNode* result = retrieveNode2(root, "13", 0)) {
        if (const wxXmlNode* leaf = leafOfSign(result))
            return {numOf(leaf), nomOf(leaf)};
    }
    return {"130", wxString::FromUTF8("Résultat en instance d'affectation")};
}
