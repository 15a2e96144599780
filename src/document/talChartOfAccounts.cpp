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
