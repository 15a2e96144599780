// Shared ground of the chart window tests: a fake main window over a small
// document (chart, one used account, opening balances, the system's protected
// accounts), and ways to reach the setup dialog's tree items.
#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/treelist.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "talFakeChartHost.h"
#include "chart/ui/talAccountData.h"
#include "chart/ui/talPlanSetupDialog.h"
#include "chart/ui/talTreeCtrlBase.h"
#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "talTestEnv.h"

class talChartUiTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        wxStringInputStream conf("<configuration><MODEL><suppression_interdite><compt num=\"521\"/>"
                                 "</suppression_interdite></MODEL></configuration>");
        ASSERT_TRUE(host.data.getFunc().Load(conf));
        talCurrentSystem = talSystem("PLAN", "MODEL");
        talPrecisionDecimale = 2;
        talCurrentUI = "davove-gene";   // a main window's
    }

    talFakeChartHost host{talReadFixture("chart/setup-dialog.xml")};
};

// The item of the setup dialog's tree that shows the account of that number; the
// title item for "". The walk goes through the control; the data is read as the dialog reads it.
inline talTreeItem talFindAccountItem(talPlanSetupDialog& dialog, const wxString& number)
{
    wxTreeListCtrl* list = dialog.getTreeList();
    for (wxTreeListItem item = list->GetFirstItem(); item.IsOk(); item = list->GetNextItem(item)) {
        auto* data = dynamic_cast<talAccountData*>(dialog.getTree()->getItemData(talTreeItem(item)).getPtr());
        if (data && data->getNum() == number)
            return talTreeItem(item);
    }
    return talTreeItem();
}

// Answers the setup dialog as a user does: selects the parent, picks the number,
// types the title, clicks Add, then ends the dialog with the id.
inline std::function<int(wxDialog*)> talSetupAdds(const wxString& parent, const wxString& number,
                                                  const wxString& title, int end)
{
    return [=](wxDialog* shown) {
        auto* setup = dynamic_cast<talPlanSetupDialog*>(shown);
        if (!setup)
            return static_cast<int>(wxID_CANCEL);
        setup->getTree()->select(talFindAccountItem(*setup, parent));
        setup->updateAccountList();
        setup->getNumberChoice()->SetStringSelection(number);
        setup->getTitleCtrl()->ChangeValue(title);
        wxCommandEvent add(wxEVT_BUTTON, TAL_ID_PLAN_ADD);
        setup->GetEventHandler()->ProcessEvent(add);
        return end;
    };
}
