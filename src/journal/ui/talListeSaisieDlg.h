// The find-entries dialog ("MES_SAISIES"): the user picks a journal and a
// period; afficher applies the period and shows that journal's page.
#pragma once

#include <memory>

#include <wx/dialog.h>

class talDatePickerCtrl;
class talDocument;
class talEntryDialogHost;
class wxChoice;

class talListeSaisieDlg : public wxDialog {
public:
    // The document and the flag are not used. Without a host the main window's is used.
    talListeSaisieDlg(wxWindow* parent, talDocument* document, bool flag, talEntryDialogHost* host = nullptr);
    ~talListeSaisieDlg() override;

    // Checks the chosen period (refused when the start is later than the end).
    bool TransferDataFromWindow() override;
    // Shows the chosen journal's page for the period; nothing without a journal,
    // nothing either when the period is refused.
    void afficher();

    wxChoice* getJournalChoice() const { return m_journalChoice; }
    talDatePickerCtrl* getStartDateCtrl() const { return m_startDateCtrl; }
    talDatePickerCtrl* getDateCtrl() const { return m_dateCtrl; }

private:
    wxChoice* m_journalChoice = nullptr;
    talDatePickerCtrl* m_startDateCtrl = nullptr;
    talDatePickerCtrl* m_dateCtrl = nullptr;
    std::unique_ptr<talEntryDialogHost> m_ownHost;
    talEntryDialogHost* m_host = nullptr;
};
