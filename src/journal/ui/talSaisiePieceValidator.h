// The voucher form's OK check: installed on the form's grid, it runs the
// double-entry check of the form that owns the grid and tells the reasons.
#pragma once

#include <wx/validate.h>

class talSaisiePieceValidator : public wxValidator {
public:
    talSaisiePieceValidator() = default;
    talSaisiePieceValidator(const talSaisiePieceValidator&) = default;
    ~talSaisiePieceValidator() override;

    wxObject* Clone() const override;
    // False, with the reasons logged at message level, when the grid does not pass.
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }
};
