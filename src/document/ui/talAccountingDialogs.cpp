/*
 * Journal dialogs and a delayed progress dialog. The talAsk functions each build a dialog, run it
 * modally and copy its getters' values out only when it closes with OK. The rename dialog checks
 * its answer in TransferDataFromWindow and stays open while a check refuses it. talProgressDialog
 * waits a delay before it creates its wxProgressDialog, then redraws at most once per step of the
 * range and per redraw interval, except at the end.
 */
#include "document/ui/talAccountingDialogs.h"

#include <algorithm>

#include <wx/bannerwindow.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/time.h>

#include "core/talTranslate.h"
#include "core/ui/talDialogBanner.h"
#include "core/ui/talDialogFit.h"
#include "core/ui/talWebViewRepaint.h"
#include "document/talJournalPage.h"

namespace {

// With no match for current the combo has no selection, which the rename dialog then replaces with
// the first name.
wxComboBox* makeNames(wxWindow* parent, const wxArrayString& names, const wxString& current)
{
    auto* combo = new wxComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, names, wxCB_READONLY);
    // A read-only combo takes only one of its names.
    if (names.Index(current) != wxNOT_FOUND)
        combo->SetValue(current);
    return combo;
}

}  // namespace

bool talAskJournalName(wxWindow* parent, const wxString& message, const wxString& caption, wxString& answer)
{
    wxTextEntryDialog dialog(parent, message, caption, wxString(), wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    answer = dialog.GetValue();
    return true;
}

talJournalRenameDialog::talJournalRenameDialog(wxWindow* parent, const wxArrayString& names, const wxString& current)
    : wxDialog(parent, wxID_ANY, talXTranslate("Rename journal"))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(talMakeDialogBanner(this, talXTranslate("Rename journal"), talXTranslate("Please select a journal to rename it.")),
               1, wxEXPAND);
    m_names = makeNames(this, names, current);
    // An empty list of names leaves nothing selected.
    if (m_names->GetSelection() == wxNOT_FOUND && !names.empty())
        m_names->SetSelection(0);
    sizer->Add(m_names, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    m_newName = new wxTextCtrl(this, wxID_ANY, wxString());
    m_newName->SetHint(talXTranslate("Type here the right name"));
    sizer->Add(m_newName, 0, wxEXPAND | wxALL, 5);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT);
    SetSizerAndFit(sizer);
    Centre();
}

// The checks run in this order and the first refusal wins: no journal selected, an empty new name,
// a name another journal already has, then a reserved name. The name match is case-sensitive, and
// keeping the old name passes it. Returning false keeps the dialog open with the focus on the new
// name.
bool talJournalRenameDialog::TransferDataFromWindow()
{
    const wxString oldName = getOldName();
    // Trimmed at both ends, so "  Ventes " is checked as "Ventes" and a name of spaces only counts
    // as empty.
    const wxString newName = wxString(getNewName()).Trim().Trim(false);
    wxString refusal;
    if (oldName.empty())
        refusal = talXTranslate("Please select a journal to rename it.");
    else if (newName.empty())
        refusal = wxString::FromUTF8("Saisissez le nouveau nom du journal «\u00A0") + oldName + wxString::FromUTF8("\u00A0».");
    else if (newName != oldName && m_names->FindString(newName, true) != wxNOT_FOUND)
        refusal = talXTranslate("Another journal has the same name. Please try again with another name.");
    else
        refusal = talJournalPage::reservedNameRefusal(newName);
    if (refusal.empty())
        return wxDialog::TransferDataFromWindow();
    wxMessageBox(refusal, talXTranslate("Rename journal"), wxOK | wxICON_INFORMATION, this);
    m_newName->SetFocus();
    return false;
}

talJournalDeleteDialog::talJournalDeleteDialog(wxWindow* parent, const wxArrayString& names, const wxString& current)
    : wxDialog(parent, wxID_ANY, talXTranslate("Delete journal"))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(talMakeDialogBanner(this, talXTranslate("Delete journal"),
                          talXTranslate("Please select a journal to delete it. Special journals cannot be deleted.")),
               0, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_names = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, names, wxLB_SINGLE);
    // The current journal is selected and scrolled into view when it is listed; otherwise nothing
    // is selected.
    if (const int shown = names.Index(current); shown != wxNOT_FOUND) {
        m_names->SetSelection(shown);
        m_names->EnsureVisible(shown);
    }
    column->Add(m_names, 1, wxEXPAND | wxTOP | wxBOTTOM, 15);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxBOTTOM, 5);
    sizer->Add(column, 1, wxEXPAND | wxLEFT | wxRIGHT, 15);
    SetSizerAndFit(sizer);
    // As high as its journals, within the screen; no taller.
    talShowEveryItem(*this);
    SetMaxSize(wxSize(-1, GetSize().GetHeight()));
    Centre();
    m_names->SetFocus();
}

bool talAskJournalRename(wxWindow* parent, const wxArrayString& names, const wxString& current, wxString& oldName,
                         wxString& newName)
{
    talJournalRenameDialog dialog(parent, names, current);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    oldName = dialog.getOldName();
    newName = dialog.getNewName();
    return true;
}

bool talAskJournalToDelete(wxWindow* parent, const wxArrayString& names, const wxString& current, wxString& name)
{
    talJournalDeleteDialog dialog(parent, names, current);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = dialog.getName();
    return true;
}

int talAskYesNoCancel(wxWindow* parent, const wxString& caption, const wxString& message)
{
    // Entrée answers « Non »: a journal's deletion asks through here.
    return wxMessageBox(message, caption, wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION, parent);
}

bool talAskStoreOutsideYears(wxWindow* parent, const wxString& caption, const wxString& question)
{
    return wxMessageBox(question, caption, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, parent) == wxYES;
}

// Defaults shared by every progress dialog; the hook, when set, is told each update that is drawn.
int talProgressDialog::longWorkDelayMs = 500;
int talProgressDialog::redrawIntervalMs = 100;
std::function<void(const wxString&, int, int)> talProgressDialog::shownUpdateHook;

// The range is at least 1 and the step a hundredth of it, at least 1: a range of 250 steps by 2, a
// range of 50 by 1. A delay of zero or less shows the dialog at once.
talProgressDialog::talProgressDialog(const wxString& title, const wxString& message, int range, int showAfterMs)
    : m_title(title), m_message(message), m_range(std::max(range, 1)), m_step(std::max(m_range / 100, 1)),
      m_showAfterMs(showAfterMs), m_started(wxGetLocalTimeMillis())
{
    if (m_showAfterMs <= 0)
        show();
}

talProgressDialog::~talProgressDialog()
{
    // Web views are repainted only when the dialog was actually shown.
    if (m_dialog)
        talRepaintShownWebViews();
}

void talProgressDialog::show()
{
    // Long work keeps the other windows waiting: nothing may change the book under it.
    m_dialog = std::make_unique<wxProgressDialog>(m_title, m_message, m_range, nullptr,
                                                  m_showAfterMs < 0 ? wxPD_AUTO_HIDE
                                                                    : wxPD_AUTO_HIDE | wxPD_APP_MODAL);
}

std::unique_ptr<talProgressDialog> talProgressDialog::forLongWork(const wxString& title, const wxString& message,
                                                                  int range)
{
    return std::make_unique<talProgressDialog>(title, message, range, longWorkDelayMs);
}

// With range 1000 the step is 10: after update(0) the next drawn value is 10, so update(5) returns
// at once. A value at or past the range always passes this test.
void talProgressDialog::update(int value, const wxString& message)
{
    const bool end = value >= m_range;
    if (value < m_next && !end)
        return;
    // The next threshold moves on even when the time checks below skip the redraw.
    m_next = value + m_step;
    const wxLongLong now = wxGetLocalTimeMillis();
    if (!m_dialog) {
        // Work over before the delay shows nothing, not even its end.
        if (now - m_started < m_showAfterMs)
            return;
        show();
    } else if (!end && m_lastShown != 0 && now - m_lastShown < redrawIntervalMs) {
        return;
    }
    m_lastShown = now;
    // Values past the range are drawn as the range.
    const int shown = std::min(value, m_range);
    m_dialog->Update(shown, message);
    if (shownUpdateHook)
        shownUpdateHook(m_title, shown, m_range);
}
