// The trial-balance import's parameters: the two dates, which columns to import,
// the field separator, whether balances replace the opening balance or become an
// entry, and the reference that names the generated entries. With several files
// the balances always become entries, each named after its file.
#pragma once

#include <wx/dialog.h>

#include "chart/talChartImports.h"

class talDatePickerCtrl;
class wxChoice;
class wxTextCtrl;

class talBalanceImportDialog : public wxDialog {
public:
    // start: the first date shown (the book's balance date).
    talBalanceImportDialog(wxWindow* parent, bool forecast, bool severalFiles, const wxDateTime& start);

    wxDateTime getDateSI() const;
    wxDateTime getDateSF() const;
    wxString getDescription() const;
    int getMode() const;
    int getType() const;
    char getSep() const;
    // Everything above as the import takes it.
    talTrialBalanceImport getImport(bool forecast) const;

    talDatePickerCtrl* getStartCtrl() const { return m_start; }
    talDatePickerCtrl* getEndCtrl() const { return m_end; }
    wxChoice* getElementsChoice() const { return m_elements; }
    wxChoice* getTechniqueChoice() const { return m_technique; }
    wxTextCtrl* getReferenceCtrl() const { return m_reference; }

    // OK: opening balances and movements starting after their end are refused
    // with a message (talTrialBalanceDatesRefusal), the dialog left open.
    bool TransferDataFromWindow() override;

private:
    wxTextCtrl* m_reference = nullptr;
    talDatePickerCtrl* m_start = nullptr;
    talDatePickerCtrl* m_end = nullptr;
    wxChoice* m_separator = nullptr;
    wxChoice* m_elements = nullptr;
    wxChoice* m_technique = nullptr;
};
