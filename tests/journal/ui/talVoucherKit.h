// Voucher form tests: the stand-in main window behind the entry dialogs, the
// answers to modal questions, and the way the tests type into the voucher grid
// (OK is pressed with talPressOK of talUiWait.h).
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "talDialogAnswers.h"
#include "talFakeEntryHost.h"
#include "talUiWait.h"

// Types a text into a cell and commits it as Enter does: the editor saves (the
// form sees "changing", then "changed"), the cursor moves down, and the form's
// deferred steps run after that.
inline void talTypeInCell(wxGrid* grid, int row, int col, const wxString& text)
{
    grid->SetGridCursor(row, col);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlEnabled());
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    auto* control = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    editor->DecRef();
    ASSERT_NE(control, nullptr);
    control->SetValue(text);
    grid->DisableCellEditControl();
    grid->MoveCursorDown(false);
    talRunFor(30);
}
