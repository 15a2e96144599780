// The amount dialog: a debit field and a credit field for one account, each
// possibly pre-filled. It neither checks nor converts what is typed; its callers
// (the journal page's chart-tree activation, the voucher form) do.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class talDebitOrCreditDialog : public wxDialog {
public:
    talDebitOrCreditDialog(wxWindow* parent, const wxString& account, const wxString& debit, const wxString& credit);

    wxString getDebitVal() const;
    wxString getCreditVal() const;
    wxTextCtrl* getDebitField() const { return m_debit; }

private:
    wxTextCtrl* m_debit = nullptr;
    wxTextCtrl* m_credit = nullptr;
};
