// The main window as journal pages see it (talJrnHost), for tests: the chart
// and its lists, a modified counter, a search text, the controller's balance
// date, the end of the working period and the indicators, all recorded.
#pragma once

#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "core/talGlobals.h"
#include "document/talChartOfAccounts.h"
#include "journal/talJrnHost.h"

class talFakeJrnHost : public talJrnHost {
public:
    explicit talFakeJrnHost(wxXmlNode* plan = nullptr) : plan(plan) {}

    // As the main window answers: from the chart as it stands.
    bool canDebit(const wxString& number) override { return talChartOfAccounts::isLeafAccount(plan, number); }
    bool canCredit(const wxString& number) override { return talChartOfAccounts::isLeafAccount(plan, number); }
    wxXmlNode* getAccountPlan() override { return plan; }
    wxImageList* getTreeImages() override { return treeImages; }
    void theDocumentIsModified() override { ++modified; }
    wxString getSearchText() override { return searchText; }
    bool getBalanceDate(wxDateTime& date) override
    {
        date = balanceDate;
        return hasController;
    }
    void setUserLimitDate(const wxDateTime& date) override
    {
        limitSet = date;
        talUserLimitDate = date;
    }
    void displayNonEqInfo() override { indicators.push_back("unbalanced"); }
    void resetEqInfo() override { indicators.push_back("balanced"); }
    void displayNoCommentInfo() override { indicators.push_back("undescribed"); }
    void resetCommentInfo() override { indicators.push_back("described"); }
    std::vector<int> staleClosingYears() override { return staleYears; }

    wxXmlNode* plan;
    wxImageList* treeImages = nullptr;
    int modified = 0;
    wxString searchText;
    bool hasController = true;
    wxDateTime balanceDate;
    wxDateTime limitSet;
    std::vector<std::string> indicators;
    std::vector<int> staleYears;
};
