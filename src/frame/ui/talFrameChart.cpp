// The main window's chart of accounts and opening-balance commands.
#include "frame/ui/talFrame.h"

#include "document/talChartOfAccounts.h"

bool talFrame::canDebit(const wxString& number)
{
    return talChartOfAccounts::isLeafAccount(getAccountPlan(), number);
}

bool talFrame::canCredit(const wxString& number)
{
    return talChartOfAccounts::isLeafAccount(getAccountPlan(), number);
}
