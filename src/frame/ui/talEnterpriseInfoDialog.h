// The enterprise identification dialog: name, address, identification number
// and decimal precision of printed amounts.
#pragma once

#include <wx/dialog.h>

#include "document/talEnterpriseInfo.h"
#include "frame/ui/talFrame.h"

class wxSpinCtrl;
class wxTextCtrl;

class talFrame::talEnterpriseInfoDialog : public wxDialog {
public:
    // Built from the program-wide values, not shown.
    explicit talEnterpriseInfoDialog(wxWindow* parent);

    wxString getEnteredName() const;
    wxString getEnteredAddress() const;
    wxString getEnteredId() const;
    int getEnteredPrecisionDecimale() const;
    talEnterpriseInfo getEntered() const;

    wxTextCtrl* nameField() const { return m_name; }
    wxTextCtrl* addressField() const { return m_address; }
    wxTextCtrl* idField() const { return m_id; }
    wxSpinCtrl* precisionField() const { return m_precision; }

private:
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_address = nullptr;
    wxTextCtrl* m_id = nullptr;
    wxSpinCtrl* m_precision = nullptr;
    // The precision the document had when the dialog opened.
    int m_documentPrecision = 0;
};
