// The text a user types a date in, inside a date field (the program's, or the
// toolkit's date control it is built on).
#pragma once

#include <wx/combo.h>
#include <wx/textctrl.h>

inline wxTextCtrl* talDateFieldText(wxWindow* date)
{
    for (wxWindow* child : date->GetChildren())
        if (auto* combo = dynamic_cast<wxComboCtrl*>(child))
            return combo->GetTextCtrl();
    return nullptr;
}
