#include "core/ui/talDatePickerCtrl.h"

#include <wx/combo.h>
#include <wx/textctrl.h>

talDatePickerCtrl::talDatePickerCtrl(wxWindow* parent, wxWindowID id, const wxDateTime& date,
                                     const wxPoint& pos, const wxSize& size, long /*style*/)
    : wxDatePickerCtrl(parent, id, date, pos, size, wxDP_DROPDOWN | wxDP_SHOWCENTURY,
                       wxDefaultValidator, "datectrl")
{
}

talDatePickerCtrl::~talDatePickerCtrl() = default;

void talDatePickerCtrl::reportWhenComplete()
{
    for (wxWindow* child : GetChildren()) {
        if (auto* combo = dynamic_cast<wxComboCtrl*>(child)) {
            m_text = combo->GetTextCtrl();
            break;
        }
    }
    if (!m_text)
        return;
    // Bound handlers run before the control's own: what is typed stops here until
    // it is complete. Leaving the field is handled by the control itself, which
    // then reads the text once and tells a changed date.
    Bind(wxEVT_TEXT, &talDatePickerCtrl::onText, this);
    m_text->Bind(wxEVT_KEY_DOWN, &talDatePickerCtrl::onKey, this);
}

void talDatePickerCtrl::onText(wxCommandEvent& event)
{
    if (m_completing || !m_text->HasFocus()) {
        event.Skip();
        return;
    }
    m_typed = true;
}

void talDatePickerCtrl::onKey(wxKeyEvent& event)
{
    event.Skip();
    const int key = event.GetKeyCode();
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || !m_typed)
        return;
    m_typed = false;
    // The text as the control would have read it at the last keystroke.
    wxCommandEvent text(wxEVT_TEXT, m_text->GetId());
    text.SetEventObject(m_text);
    text.SetString(m_text->GetValue());
    m_completing = true;
    GetEventHandler()->ProcessEvent(text);
    m_completing = false;
}
