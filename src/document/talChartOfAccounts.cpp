#include "document/talChartOfAccounts.h"

#include <unordered_map>
#include <vector>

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

bool isAccount(const wxXmlNode* node)
{
    return node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == "compt";
}

// Every account under the node, in document order (an account before its
// sub-accounts), until visit says to stop; false when it stopped.
template <typename Visit>
bool eachAccount(const wxXmlNode* node, Visit& visit)
{
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (!isAccount(child))
            continue;
        if (!visit(child) || !eachAccount(child, visit))
            return false;
    }
    return true;
}

}  // namespace

namespace {

// The first account of that number in document order among those whose groups'
// numbers all begin it (401001 under 401 as under 40100), looking only into
// such groups: what a chart filed by its numbers holds, found in a few steps.
const wxXmlNode* onItsPath(const wxXmlNode* node, const wxString& number)
{
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (!isAccount(child))
            continue;
        const wxString childNumber = numOf(child);
        if (childNumber == number)
            return child;
        if (number.StartsWith(childNumber))
            if (const wxXmlNode* found = onItsPath(child, number))
                return found;
    }
    return nullptr;
}

// Every account under the node in document order, told whether its groups'
// numbers all begin its own (groups: the numbers of the accounts above it).
template <typename Visit>
void eachAccountOnPath(const wxXmlNode* node, std::vector<wxString>& groups, Visit& visit)
{
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (!isAccount(child))
            continue;
        const wxString number = numOf(child);
        bool onPath = true;
        for (const wxString& group : groups)
            onPath = onPath && number.StartsWith(group);
        visit(child, number, onPath);
        groups.push_back(number);
        eachAccountOnPath(child, groups, visit);
        groups.pop_back();
    }
}

}  // namespace

wxXmlNode* talChartOfAccounts::accountNode(const wxXmlNode* chart, const wxString& number)
{
    if (!chart || number.empty())
        return nullptr;
    // Filed under groups that begin its number, else anywhere the chart holds it.
    const wxXmlNode* found = onItsPath(chart, number);
    if (!found) {
        auto visit = [&](const wxXmlNode* account) {
            if (numOf(account) != number)
                return true;
            found = account;
            return false;
        };
        eachAccount(chart, visit);
    }
    return const_cast<wxXmlNode*>(found);
}

bool talChartOfAccounts::hasSubAccounts(const wxXmlNode* account)
{
    for (const wxXmlNode* child = account ? account->GetChildren() : nullptr; child; child = child->GetNext())
        if (isAccount(child))
            return true;
    return false;
}

bool talChartOfAccounts::isLeafAccount(const wxXmlNode* chart, const wxString& number)
{
    const wxXmlNode* account = accountNode(chart, number);
    return account && !hasSubAccounts(account);
}

void talChartOfAccounts::parcourtPrefixe(const wxXmlNode* node, wxArrayString& numbers, wxArrayString& titles)
{
    if (!node)
        return;
    if (!node->GetChildren()) {
        numbers.Add(numOf(node));
        titles.Add(nomOf(node));
        return;
    }
    // A number met again is no other account: the one its number finds is.
    const talChartIndex index(const_cast<wxXmlNode*>(node));
    auto visit = [&](const wxXmlNode* account) {
        const wxString number = numOf(account);
        if (!hasSubAccounts(account) && index.find(number) == account) {
            numbers.Add(number);
            titles.Add(nomOf(account));
        }
        return true;
    };
    eachAccount(node, visit);
}

namespace {

// The title of the account of that number, or of its longest beginning the
// chart has (an account without a title is named after its group); empty when
// not even its class is there. titleOf gives false for a number it lacks.
template <typename TitleOf>
wxString titleByPrefix(const wxString& number, TitleOf titleOf)
{
    wxString title;
    for (std::size_t length = number.length(); length > 0; --length)
        if (titleOf(number.Left(length), title) && !title.empty())
            return title;
    return wxString();
}

}  // namespace

wxString talChartOfAccounts::retrieveName2(const wxXmlNode* node, const wxString& number, unsigned long)
{
    return titleByPrefix(number, [node](const wxString& prefix, wxString& title) {
        return findTitle(node, prefix, title);
    });
}

talChartOfAccounts::Titles talChartOfAccounts::titlesByNumber(const wxXmlNode* chart)
{
    Titles titles;
    if (!chart)
        return titles;
    // As accountNode finds them: under groups that begin their numbers, else anywhere.
    Titles elsewhere;
    std::vector<wxString> groups;
    auto visit = [&](const wxXmlNode* account, const wxString& number, bool onPath) {
        (onPath ? titles : elsewhere).emplace(number, nomOf(account));
    };
    eachAccountOnPath(chart, groups, visit);
    titles.insert(elsewhere.begin(), elsewhere.end());
    titles.erase(wxString());
    return titles;
}

wxString talChartOfAccounts::retrieveName2(const Titles& titles, const wxString& number)
{
    return titleByPrefix(number, [&titles](const wxString& prefix, wxString& title) {
        const auto found = titles.find(prefix);
        if (found == titles.end())
            return false;
        title = found->second;
        return true;
    });
}

bool talChartOfAccounts::findTitle(const wxXmlNode* chart, const wxString& number, wxString& title)
{
    const wxXmlNode* node = accountNode(chart, number);
    if (node == nullptr)
        return false;
    title = nomOf(node);
    return true;
}

talChartIndex::talChartIndex(wxXmlNode* chart) : m_chart(chart)
{
    if (!chart)
        return;
    std::vector<wxString> groups;
    auto visit = [this](const wxXmlNode* account, const wxString& number, bool onPath) {
        (onPath ? m_accounts : m_elsewhere).emplace(number, const_cast<wxXmlNode*>(account));
    };
    eachAccountOnPath(chart, groups, visit);
    m_accounts.erase(wxString());
    m_elsewhere.erase(wxString());
}

wxXmlNode* talChartIndex::find(const wxString& number) const
{
    const auto found = m_accounts.find(number);
    if (found != m_accounts.end())
        return found->second;
    const auto elsewhere = m_elsewhere.find(number);
    return elsewhere == m_elsewhere.end() ? nullptr : elsewhere->second;
}

wxXmlNode* talChartIndex::findAncestor(const wxString& number) const
{
    for (std::size_t length = number.length(); length-- > 1;)
        if (wxXmlNode* node = find(number.Left(length)))
            return node;
    return nullptr;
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
    if (const wxXmlNode* pending = talChartOfAccounts::accountNode(chart, "130")) {
        bool hasChildren = false;
        for (const wxXmlNode* child = pending->GetChildren(); child; child = child->GetNext())
            hasChildren = hasChildren || child->GetType() == wxXML_ELEMENT_NODE;
        if (!hasChildren)
            return {"130", nomOf(pending)};
        if (const wxXmlNode* leaf = leafOfSign(pending))
            return {numOf(leaf), nomOf(leaf)};
    } else if (const wxXmlNode* result = talChartOfAccounts::accountNode(chart, "13")) {
        if (const wxXmlNode* leaf = leafOfSign(result))
            return {numOf(leaf), nomOf(leaf)};
    }
    return {"130", wxString::FromUTF8("Résultat en instance d'affectation")};
}
