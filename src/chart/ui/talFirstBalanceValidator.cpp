/*
 * Accepts OK only when the list's opening-balance dialog balances; a list whose parent is any
 * other window passes.
 */
#include "chart/ui/talFirstBalanceValidator.h"

#include <wx/dataview.h>
#include <wx/log.h>

#include "chart/ui/talFirstBalanceDlg.h"
#include "core/talTranslate.h"

bool talFirstBalanceValidator::Validate(wxWindow* /*parent*/)
{
    // Any window but a data-view control is an internal error and refuses OK.
    auto* list = dynamic_cast<wxDataViewCtrl*>(GetWindow());
    if (!list) {
        wxLogError("%s", "E2633 Internal error");
        return false;
    }
    auto* dialog = dynamic_cast<talFirstBalanceDlg*>(list->GetParent());
    if (dialog && !dialog->isEquilibre()) {
        wxLogMessage("%s", talXTranslate("The sheet is not balanced."));
        return false;
    }
    return true;
}
