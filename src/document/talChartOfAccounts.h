// The chart of accounts as the document stores it ("plan_comptable" > nested
// "compt" elements with "num" and "nom"), and the lookups every part reads it
// through. Numbers are compared as exact text; only childless nodes (leaves)
// take entries.
//
// The account of a number, as an import finds it, is talChartIndex's
// (chart/talChartFile.h); the chart's printout rows are talAppendChartRows's
// (reports/talChartPrintout.h).
#pragma once

#include <cstddef>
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
    // True when a leaf account of the chart as it stands has exactly that number
    // (never for the empty number, nor for the chart element itself). What the
    // main window's canDebit and canCredit answer, so an account added a moment
    // ago takes entries at once.
    static bool isLeafAccount(const wxXmlNode* chart, const wxString& number);

    // Appends num and nom of every leaf under the node, in document order (the
    // lists are not emptied first; a childless start node lists itself).
    static void parcourtPrefixe(const wxXmlNode* node, wxArrayString& numbers, wxArrayString& titles);
    // The title of the account with that number, or of its longest existing prefix
    // account; empty when not even the class exists (callers pass the chart and 0).
    static wxString retrieveName2(const wxXmlNode* node, const wxString& number, unsigned long n);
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
