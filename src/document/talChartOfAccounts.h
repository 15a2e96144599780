// The chart of accounts as the document stores it ("plan_comptable" > nested
// "compt" elements with "num" and "nom"), and the lookups every part reads it
// through. Numbers are compared as exact text; only childless nodes (leaves)
// take entries.
//
// The account of a number is found wherever the chart files it: the first
// "compt" element of that number in document order among those whose groups'
// numbers all begin it (401001 straight under 401, as older books and
// generated charts hold it, as well as under 40100), else the first anywhere in
// the chart (an account filed under an unrelated group). Every lookup (the
// journals' titles and leaf test, the imports, the opening-balance editor)
// finds it so, one at a time (talChartOfAccounts::accountNode, a few steps for
// a chart filed by its numbers) or many (talChartIndex). The chart's printout rows are talAppendChartRows's
// (reports/talChartPrintout.h).
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxXmlNode;

// The longest account number a chart takes. The chart nests one level per
// character of a number, and a document is refused beyond talXmlDepthLimit
// levels: a longer number would make a book that saves but never opens again.
// A hundred characters is far within that, and longer than any number in use.
constexpr std::size_t talAccountNumberLimit = 100;
// Why a number cannot be an account of a chart (longer than talAccountNumberLimit,
// the reason naming its beginning and its length); empty when it can. Every way
// an account comes in (the chart setup, the chart, trial-balance and entry
// imports) refuses such a number.
wxString talAccountNumberRefusal(const wxString& number);

class talChartOfAccounts {
public:
    // The account of that number under the node (see above), or null; never for
    // the empty number.
    static wxXmlNode* accountNode(const wxXmlNode* chart, const wxString& number);
    // Whether the account has sub-accounts ("compt" children).
    static bool hasSubAccounts(const wxXmlNode* account);

    // True when a leaf account of the chart as it stands has exactly that number
    // (never for the empty number, nor for the chart element itself). What the
    // main window's canDebit and canCredit answer, so an account added a moment
    // ago takes entries at once.
    static bool isLeafAccount(const wxXmlNode* chart, const wxString& number);

    // Appends num and nom of every leaf account under the node, in document
    // order, each number once: a node is listed only when it is the account its
    // number finds (the lists are not emptied first; a childless start node
    // lists itself).
    static void parcourtPrefixe(const wxXmlNode* node, wxArrayString& numbers, wxArrayString& titles);
    // The title of the account with that number, or of its longest existing prefix
    // account; empty when not even the class exists (callers pass the chart and 0).
    static wxString retrieveName2(const wxXmlNode* node, const wxString& number, unsigned long n);
    // The titles of the chart's accounts by number, as accountNode finds them,
    // and the title retrieveName2 gives from them: for many titles at once.
    using Titles = std::unordered_map<wxString, wxString>;
    static Titles titlesByNumber(const wxXmlNode* chart);
    static wxString retrieveName2(const Titles& titles, const wxString& number);
    // True, with its title, when the chart has an account of exactly that number
    // (a leaf or not); false for a number the chart does not have.
    static bool findTitle(const wxXmlNode* chart, const wxString& number, wxString& title);

    // The account a result carried over to a new year goes on, with its title: the
    // chart's 130 ("Résultat en instance d'affectation"); where the chart splits it,
    // its sub-account of that sign (1301 a profit, 1309 a loss); a chart without 130
    // (the associations' and projects'), the year's result account of that sign
    // (131 a surplus, 139 a deficit). 130 without a chart.
    static std::pair<wxString, wxString> carriedResultAccount(const wxXmlNode* chart, bool profit);
};

// The accounts of a chart by number, each found in constant time, so that a
// file of thousands of accounts costs its length, not its square: the same
// account talChartOfAccounts::accountNode finds. Accounts added through add()
// are found at once; any other change of the chart needs a new index.
class talChartIndex {
public:
    explicit talChartIndex(wxXmlNode* chart);
    wxXmlNode* chart() const { return m_chart; }
    // The account of that number, or null.
    wxXmlNode* find(const wxString& number) const;
    // The account of the longest beginning of the number the chart has (not
    // the number itself), or null.
    wxXmlNode* findAncestor(const wxString& number) const;
    // An account just put into the chart (the first of its number stays).
    void add(const wxString& number, wxXmlNode* account) { m_accounts.emplace(number, account); }

private:
    wxXmlNode* m_chart;
    std::unordered_map<wxString, wxXmlNode*> m_accounts;    // under groups that begin their numbers
    std::unordered_map<wxString, wxXmlNode*> m_elsewhere;   // the others
};
