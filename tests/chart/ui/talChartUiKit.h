// Shared ground of the chart window tests: a fake main window over a small
// document (chart, one used account, opening balances, the system's protected
// accounts), and ways to reach the setup dialog's tree items.
#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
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

// The item of the tree that shows the account of that number; the title item for "".
inline talTreeItem talFindAccountItem(talTreeCtrlBase& tree, const wxString& number)
{
    for (talTreeItem item = tree.getFirstItem(); item.IsOk(); item = tree.getNextItem(item)) {
        auto* data = dynamic_cast<talAccountData*>(tree.getItemData(item).getPtr());
        if (data && data->getNum() == number)
            return item;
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
        setup->getTree()->select(talFindAccountItem(*setup->getTree(), parent));
        setup->updateAccountList();
        setup->getNumberChoice()->SetStringSelection(number);
        setup->getTitleCtrl()->ChangeValue(title);
        wxCommandEvent add(wxEVT_BUTTON, TAL_ID_PLAN_ADD);
        setup->GetEventHandler()->ProcessEvent(add);
        return end;
    };
}
