// The accounting controller's dialogs and progress window, for the main
// window's talAccountingHost: the journal name, rename and delete dialogs, the
// deletion question and the progress of long journal passes.
#pragma once

#include <memory>

#include <wx/arrstr.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>

#include "document/talAccountingHost.h"

// "Add journal": a text-entry dialog; false when cancelled.
bool talAskJournalName(wxWindow* parent, const wxString& message, const wxString& caption, wxString& answer);

// "Rename journal": a banner, the journal names (read-only), the new name.
class talJournalRenameDialog : public wxDialog {
public:
    talJournalRenameDialog(wxWindow* parent, const wxArrayString& names, const wxString& current);
    wxString getOldName() const { return m_names->GetValue(); }
    wxString getNewName() const { return m_newName->GetValue(); }
    wxComboBox* getNamesCtrl() { return m_names; }
    wxTextCtrl* getNewNameCtrl() { return m_newName; }

private:
    wxComboBox* m_names;
    wxTextCtrl* m_newName;
};

// "Delete journal": a banner and the names of the journals that may be deleted.
class talJournalDeleteDialog : public wxDialog {
public:
    talJournalDeleteDialog(wxWindow* parent, const wxArrayString& names, const wxString& current);
    wxString getName() const { return m_names->GetValue(); }
    wxComboBox* getNamesCtrl() { return m_names; }

private:
    wxComboBox* m_names;
};

// The dialogs shown modally; false when cancelled.
bool talAskJournalRename(wxWindow* parent, const wxArrayString& names, const wxString& current, wxString& oldName,
                         wxString& newName);
bool talAskJournalToDelete(wxWindow* parent, const wxArrayString& names, const wxString& current, wxString& name);
// A Yes/No/Cancel message box; wxYES, wxNO or wxCANCEL.
int talAskYesNoCancel(wxWindow* parent, const wxString& caption, const wxString& message);

// A progress dialog without parent, not modal, hidden at its end. Updates are
// passed on at most once per percent of the range, so a pass over many entries
// is not slowed by redrawing.
class talProgressDialog : public talProgress {
public:
    talProgressDialog(const wxString& title, const wxString& message, int range);
    void update(int value, const wxString& message) override;

private:
    std::unique_ptr<wxProgressDialog> m_dialog;
    int m_range;
    int m_step;
    int m_next = 0;
};
