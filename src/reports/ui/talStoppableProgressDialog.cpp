/*
 * Shows a wxProgressDialog for a run the user may cancel or skip: start creates it, update feeds
 * it and finish destroys it. A stop is remembered, so later updates return false without touching
 * the dialog.
 */
#include "reports/ui/talStoppableProgressDialog.h"

#include <wx/progdlg.h>

talStoppableProgressDialog::talStoppableProgressDialog(wxWindow* parent) : m_parent(parent) {}

talStoppableProgressDialog::~talStoppableProgressDialog() = default;

void talStoppableProgressDialog::start(const wxString& title, const wxString& message, int range)
{
    m_stopped = false;
    // A range of 0 or less becomes 1, so the dialog always gets a positive maximum.
    m_dialog = std::make_unique<wxProgressDialog>(title, message, range > 0 ? range : 1, m_parent,
                                                  wxPD_CAN_ABORT | wxPD_CAN_SKIP | wxPD_AUTO_HIDE);
}

bool talStoppableProgressDialog::update(int value, const wxString& text)
{
    if (m_stopped || !m_dialog)
        return !m_stopped;
    bool skip = false;
    // The value is kept below the range (range 10, value 10 shows 9), so the dialog is not
    // auto-hidden before finish.
    const bool goOn = m_dialog->Update(value < m_dialog->GetRange() ? value : m_dialog->GetRange() - 1, text, &skip);
    m_stopped = !goOn || skip;
    return !m_stopped;
}

void talStoppableProgressDialog::finish()
{
    m_dialog.reset();
}
