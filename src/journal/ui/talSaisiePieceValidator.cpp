/*
 * Runs the voucher form's double-entry check for the grid it is installed on, reaching the form as
 * the grid's top-level parent and logging the reasons when the check fails.
 */
#include "journal/ui/talSaisiePieceValidator.h"

#include <wx/grid.h>
#include <wx/log.h>

#include "journal/ui/talSaisiePieceDlg.h"

talSaisiePieceValidator::~talSaisiePieceValidator() = default;

wxObject* talSaisiePieceValidator::Clone() const
{
    return new talSaisiePieceValidator(*this);
}

bool talSaisiePieceValidator::Validate(wxWindow* /*parent*/)
{
    // A validator on anything but a grid, or on a grid outside a talSaisiePieceDlg, fails with an
    // internal error.
    auto* grid = dynamic_cast<wxGrid*>(GetWindow());
    auto* form = grid ? dynamic_cast<talSaisiePieceDlg*>(wxGetTopLevelParent(grid)) : nullptr;
    if (!form) {
        wxLogError("E2633 Internal error");
        return false;
    }
    wxString reasons;
    const bool ok = form->isEquilibre(reasons);
    if (!ok)
        wxLogMessage("%s", reasons);
    return ok;
}
