// The accounting controller's dialogs and progress window, for the main
// window's talAccountingHost: the journal name, rename and delete dialogs, the
// deletion question and the progress of long journal passes.
#pragma once

#include <functional>
#include <memory>

#include <wx/arrstr.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/longlong.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>

#include "document/talAccountingHost.h"

// "Add journal": a text-entry dialog; false when cancelled.
bool talAskJournalName(wxWindow* parent, const wxString& message, const wxString& caption, wxString& answer);

// "Rename journal": a banner, the journal names (read-only; the current journal,
// else the first, chosen), the new name.
class talJournalRenameDialog : public wxDialog {
public:
    talJournalRenameDialog(wxWindow* parent, const wxArrayString& names, const wxString& current);
    wxString getOldName() const { return m_names->GetValue(); }
    wxString getNewName() const { return m_newName->GetValue(); }
    wxComboBox* getNamesCtrl() { return m_names; }
    wxTextCtrl* getNewNameCtrl() { return m_newName; }
    // « Valider » keeps the dialog, saying why, without a journal chosen, without
    // a new name, or with the name of another journal.
    bool TransferDataFromWindow() override;

private:
    wxComboBox* m_names;
    wxTextCtrl* m_newName;
};

// "Delete journal": a banner and the list of the journals that may be deleted
// (a list: nothing is typed there), the current one chosen when it is among them.
class talJournalDeleteDialog : public wxDialog {
public:
    talJournalDeleteDialog(wxWindow* parent, const wxArrayString& names, const wxString& current);
    wxString getName() const { return m_names->GetStringSelection(); }
    wxListBox* getNamesCtrl() { return m_names; }

private:
    wxListBox* m_names;
};

// The dialogs shown modally; false when cancelled.
bool talAskJournalRename(wxWindow* parent, const wxArrayString& names, const wxString& current, wxString& oldName,
                         wxString& newName);
bool talAskJournalToDelete(wxWindow* parent, const wxArrayString& names, const wxString& current, wxString& name);
// A Yes/No/Cancel message box; wxYES, wxNO or wxCANCEL.
int talAskYesNoCancel(wxWindow* parent, const wxString& caption, const wxString& message);
// A question whose Yes stores something dated outside the book's years: No is
// the default button, so Enter stores nothing. True only for Yes.
bool talAskStoreOutsideYears(wxWindow* parent, const wxString& caption, const wxString& question);

// A progress dialog without parent, not modal, hidden at its end. Updates are
// passed on at most once per percent of the range and once per tenth of a
// second, so a pass over many entries is not slowed by redrawing; the end is
// always shown. Long work (opening a book, a report over it) asks for the
// dialog only once the work has lasted half a second, so short work shows none.
class talProgressDialog : public talProgress {
public:
    // At once without showAfterMs; otherwise a progress of long work, keeping
    // the other windows waiting, shown once the work has lasted showAfterMs.
    talProgressDialog(const wxString& title, const wxString& message, int range, int showAfterMs = -1);
    // A web view under the window that goes draws itself again.
    ~talProgressDialog() override;
    // A progress of long work, shown once the work has lasted longWorkDelayMs.
    static std::unique_ptr<talProgressDialog> forLongWork(const wxString& title, const wxString& message, int range);
    void update(int value, const wxString& message) override;
    // Whether the dialog came on the screen.
    bool wasShown() const { return m_dialog != nullptr; }

    // How long work lasts before its progress shows, and the least time
    // between two updates drawn (tests set 0).
    static int longWorkDelayMs;
    static int redrawIntervalMs;
    // Told of every update the dialog shows (title, value, range); for tests.
    static std::function<void(const wxString&, int, int)> shownUpdateHook;

private:
    void show();

    std::unique_ptr<wxProgressDialog> m_dialog;
    wxString m_title;
    wxString m_message;
    int m_range;
    int m_step;
    int m_next = 0;
    int m_showAfterMs;
    wxLongLong m_started;
    wxLongLong m_lastShown;
};
