// The period dialog the report commands open first: the search keywords and
// the working period. afficher applies both once the dialog is left with OK.
#pragma once

#include <memory>

#include <wx/dialog.h>

class talDatePickerCtrl;
class talDocument;
class talEntryDialogHost;
class wxTextCtrl;

class talSelectPeriodDlg : public wxDialog {
public:
    // The document and the flag are not used. Without a host the main window's is used.
    talSelectPeriodDlg(wxWindow* parent, talDocument* document, bool flag, talEntryDialogHost* host = nullptr);
    ~talSelectPeriodDlg() override;

    // Checks the chosen period (refused when the start is later than the end).
    bool TransferDataFromWindow() override;
    // Applies the period as the period toolbar does, then puts the keywords into
    // its search box. False when the period is refused: then nothing changed.
    // The arguments are not used.
    bool afficher(wxWindow* page, const wxString& label);

    wxTextCtrl* getKeywordsCtrl() const { return m_keywordsCtrl; }
    talDatePickerCtrl* getStartDateCtrl() const { return m_startDateCtrl; }
    talDatePickerCtrl* getDateCtrl() const { return m_dateCtrl; }

private:
    wxTextCtrl* m_keywordsCtrl = nullptr;
    talDatePickerCtrl* m_startDateCtrl = nullptr;
    talDatePickerCtrl* m_dateCtrl = nullptr;
    std::unique_ptr<talEntryDialogHost> m_ownHost;
    talEntryDialogHost* m_host = nullptr;
};
