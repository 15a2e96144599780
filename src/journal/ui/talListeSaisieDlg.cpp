/*
 * A dialog that asks for a journal and a period, then shows that journal's page.
 * TransferDataFromWindow keeps the dialog open until a journal is chosen, then stores the period.
 * afficher applies the period through the host, remembers the journal name, finds or adds the page
 * and shows it. The host is either passed in or made and owned by the dialog.
 */
#include "journal/ui/talListeSaisieDlg.h"

#include <wx/choice.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "core/ui/talChoiceOfMany.h"
#include "core/ui/talDatePickerCtrl.h"
#include "document/talJournalPage.h"
#include "journal/ui/talEntryDialogHost.h"
#include "journal/ui/talEntryDialogParts.h"

talListeSaisieDlg::talListeSaisieDlg(wxWindow* parent, talDocument* document, bool /*flag*/, talEntryDialogHost* host)
    : wxDialog(parent, wxID_ANY, talXTranslate("My journal entries"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_host(host)
{
    // With no host passed in, the dialog makes its own and keeps it in m_ownHost, so it lives as
    // long as the dialog; m_host points at either one.
    if (!m_host) {
        m_ownHost = talMakeEntryDialogHost(parent, document);
        m_host = m_ownHost.get();
    }
    // Every journal page, the special ones included; nothing preselected.
    m_journalChoice = new talChoiceOfMany(this, wxID_ANY, m_host ? m_host->getJrnNameList(true) : wxArrayString());
    // Lays out the dialog around the journal choice and returns the start and end date fields it
    // made.
    const talPeriodFields fields =
        talLayoutPeriodDialog(this, talXTranslate("Find journal entries."),
                              talXTranslate("This form allows you to find easily journal entries."),
                              talXTranslate("Journal"), m_journalChoice);
    m_startDateCtrl = fields.start;
    m_dateCtrl = fields.end;
    m_journalChoice->SetFocus();
}

talListeSaisieDlg::~talListeSaisieDlg() = default;

bool talListeSaisieDlg::TransferDataFromWindow()
{
    // With no journal chosen, a message points to the Journal list, focus goes back to it, and
    // returning false keeps the dialog open.
    if (m_journalChoice->GetSelection() == wxNOT_FOUND) {
        wxMessageBox(wxString::FromUTF8("Choisissez dans la liste «\u00A0") + talXTranslate("Journal") +
                         wxString::FromUTF8("\u00A0» le journal dont vous voulez voir les écritures."),
                     GetTitle(), wxOK | wxICON_INFORMATION, this);
        m_journalChoice->SetFocus();
        return false;
    }
    // Whether the period could be stored decides whether the dialog closes.
    return talStorePeriod(this, m_startDateCtrl, m_dateCtrl);
}

void talListeSaisieDlg::afficher()
{
    const int selected = m_journalChoice->GetSelection();
    // Nothing happens when no journal is chosen or there is no host.
    if (selected == wxNOT_FOUND || !m_host)
        return;
    const wxString name = m_journalChoice->GetString(selected);
    // The period as the period bar applies it: the book's years worked out for
    // it and the ledger posted again, so the pages and the reports show the same.
    // Refused, nothing changes: the page shown stays.
    if (!m_host->applyPeriod(m_startDateCtrl->GetValue(), m_dateCtrl->GetValue()))
        return;
    // The name is remembered as the last journal only once the period was accepted.
    talUserLastJrn = name;
    talJournalPage* page = m_host->retreiveOrAddJrn(name);
    // A name offered by the list that yields no page is reported as an internal error, and nothing
    // is shown.
    if (!page) {
        wxLogError(L"%s", L"E52353b Incohérence interne");
        return;
    }
    m_host->showJournalPage(page, name);
}
