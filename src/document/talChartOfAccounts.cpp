#include "document/talChartOfAccounts.h"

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

}  // namespace

wxString talAccountNumberRefusal(const wxString& number)
{
    if (number.length() <= talAccountNumberLimit)
        return wxString();
    return wxString::Format(wxString::FromUTF8("numéro de compte « %s… » de %zu caractères : un plan comptable n'en "
                                               "prend que %zu au plus"),
                            number.Left(20), number.length(), talAccountNumberLimit);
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

namespace {

// The element of the account with exactly that number under the node, or null.
const wxXmlNode* accountNode(const wxXmlNode* node, const wxString& number)
{
    if (!node)
        return nullptr;
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString childNumber = numOf(child);
        if (childNumber == number)
            return child;
        if (number.StartsWith(childNumber) || childNumber.empty())
            if (const wxXmlNode* found = accountNode(child, number))
                return found;
    }
    return nullptr;
}

} // namespace

bool talChartOfAccounts::findTitle(const wxXmlNode* chart, const wxString& number, wxString& title)
{
    const wxXmlNode* node = number.empty() ? nullptr : accountNode(chart, number);
    if (node == nullptr)
        return false;
    title = nomOf(node);
    return true;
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
    if (const wxXmlNode* pending = accountNode(chart, "130")) {
        bool hasChildren = false;
        for (const wxXmlNode* child = pending->GetChildren(); child; child = child->GetNext())
            hasChildren = hasChildren || child->GetType() == wxXML_ELEMENT_NODE;
        if (!hasChildren)
            return {"130", nomOf(pending)};
        if (const wxXmlNode* leaf = leafOfSign(pending))
            return {numOf(leaf), nomOf(leaf)};
    } else if (const wxXmlNode* result = accountNode(chart, "13")) {
        if (const wxXmlNode* leaf = leafOfSign(result))
            return {numOf(leaf), nomOf(leaf)};
    }
    return {"130", wxString::FromUTF8("Résultat en instance d'affectation")};
}
