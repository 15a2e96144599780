/*
 * Builds the period dialog from shared layout parts and ties it to an entry dialog host. The
 * constructor fills the keywords box from the host's search control and keeps the two date pickers
 * the layout returns. TransferDataFromWindow checks the period when the dialog is confirmed, and
 * afficher then passes the period and the keywords back to the host. Without a host argument the
 * dialog makes one for the parent and owns it, so m_host stays valid for the dialog's whole life.
 */
#include "journal/ui/talSelectPeriodDlg.h"

#include <wx/srchctrl.h>
#include <wx/textctrl.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "core/ui/talDatePickerCtrl.h"
#include "journal/ui/talEntryDialogHost.h"
#include "journal/ui/talEntryDialogParts.h"

talSelectPeriodDlg::talSelectPeriodDlg(wxWindow* parent, talDocument* document, bool /*flag*/,
                                       talEntryDialogHost* host)
    : wxDialog(parent, wxID_ANY, talXTranslate("Selecting period"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_host(host)
{
    if (!m_host) {
        // m_ownHost keeps the made host alive as long as the dialog, while m_host only borrows it.
        m_ownHost = talMakeEntryDialogHost(parent, document);
        m_host = m_ownHost.get();
    }
    wxSearchCtrl* search = m_host ? m_host->getSearchCtrl() : nullptr;
    // The keywords start as the search box's current text, or empty when there is no host or no
    // search control.
    m_keywordsCtrl = new wxTextCtrl(this, wxID_ANY, search ? search->GetValue() : wxString());
    m_keywordsCtrl->SetHint(talXTranslate("Limit research by using the keywords"));
    const talPeriodFields fields = talLayoutPeriodDialog(this, talXTranslate("Search"),
                                                         talXTranslate("Please verify the period of research."),
                                                         talXTranslate("Keywords:"), m_keywordsCtrl);
    m_startDateCtrl = fields.start;
    m_dateCtrl = fields.end;
    m_keywordsCtrl->SetFocus();
}

talSelectPeriodDlg::~talSelectPeriodDlg() = default;

bool talSelectPeriodDlg::TransferDataFromWindow()
{
    return talStorePeriod(this, m_startDateCtrl, m_dateCtrl);
}

bool talSelectPeriodDlg::afficher(wxWindow* /*page*/, const wxString& /*label*/)
{
    if (!m_host)
        return false;
    if (!m_host->applyPeriod(m_startDateCtrl->GetValue(), m_dateCtrl->GetValue()))
        return false;
    // SetValue, not ChangeValue: the search box's listeners hear it as typed text.
    if (wxSearchCtrl* search = m_host->getSearchCtrl())
        search->SetValue(m_keywordsCtrl->GetValue());
    // Reached only once the host accepted the period, so a refused period leaves this flag and the
    // search box untouched.
    talForceDateChanged = false;
    return true;
}
