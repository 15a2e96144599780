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

    // Refuses OK without a journal chosen, saying what to choose, and a period
    // whose start is later than its end; the dialog then stays open.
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
