// Set on the opening-balance editor's list: OK is refused while the sheet does not balance.
#pragma once

#include <wx/validate.h>

class talFirstBalanceValidator : public wxValidator {
public:
    talFirstBalanceValidator() = default;
    talFirstBalanceValidator(const talFirstBalanceValidator& other) : wxValidator(other) {}

    wxObject* Clone() const override { return new talFirstBalanceValidator(*this); }
    // "E2633 Internal error" when not set on a data-view control; "The sheet is not
    // balanced." when the list's dialog does not balance.
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }
};
