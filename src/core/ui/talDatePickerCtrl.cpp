#include "core/ui/talDatePickerCtrl.h"

#include <wx/combo.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/validate.h>

namespace {

// Where the numbers of a date stand in a text the field wrote for it; false when
// the text does not hold the day, the month and the four-digit year as numbers.
bool orderOfNumbers(const wxString& text, const wxDateTime& date, talNumericDateOrder& order)
{
    long numbers[3] = {0, 0, 0};
    int count = 0;
    bool inNumber = false;
    for (const wxUniChar c : text) {
        if (c >= '0' && c <= '9') {
            if (!inNumber) {
                if (count == 3)
                    return false;
                ++count;
            }
            numbers[count - 1] = numbers[count - 1] * 10 + (c - '0');
            inNumber = true;
        } else {
            inNumber = false;
        }
    }
    if (count != 3)
        return false;
    const long day = date.GetDay();
    const long month = date.GetMonth() + 1;
    const long year = date.GetYear();
    if (numbers[0] == day && numbers[1] == month && numbers[2] == year)
        order = talNumericDateOrder::dayMonthYear;
    else if (numbers[0] == month && numbers[1] == day && numbers[2] == year)
        order = talNumericDateOrder::monthDayYear;
    else if (numbers[0] == year && numbers[1] == month && numbers[2] == day)
        order = talNumericDateOrder::yearMonthDay;
    else
        return false;
    return true;
}

// A dialog's OK takes what was typed in its date fields as talDatePickerCtrl::takeTypedDate
// does: a text that is no date is told and keeps the dialog open, and a date that
// was typed is the one the dialog gives (never the one the field held before).
class talTypedDateValidator : public wxValidator {
public:
    wxObject* Clone() const override { return new talTypedDateValidator(); }
    bool Validate(wxWindow* /*parent*/) override
    {
        auto* field = dynamic_cast<talDatePickerCtrl*>(GetWindow());
        return field == nullptr || !field->IsEnabled() || field->takeTypedDate();
    }
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }
};

}  // namespace

talDatePickerCtrl::talDatePickerCtrl(wxWindow* parent, wxWindowID id, const wxDateTime& date,
                                     const wxPoint& pos, const wxSize& size, long /*style*/)
    : wxDatePickerCtrl(parent, id, date, pos, size, wxDP_DROPDOWN | wxDP_SHOWCENTURY,
                       wxDefaultValidator, "datectrl")
{
    for (wxWindow* child : GetChildren()) {
        if (auto* combo = dynamic_cast<wxComboCtrl*>(child)) {
            m_text = combo->GetTextCtrl();
            break;
        }
    }
    if (!m_text)
        return;
    SetValidator(talTypedDateValidator());
    // The field's own order, read from how it writes a day that cannot be a month.
    const wxDateTime kept = GetValue();
    const wxDateTime probe(25, wxDateTime::Dec, 2033);
    wxDatePickerCtrl::SetValue(probe);
    m_numeric = orderOfNumbers(m_text->GetValue(), probe, m_order);
    SetValue(kept.IsValid() ? kept : wxDateTime::Today());
    // Bound after the control's own handler, so it runs first.
    m_text->Bind(wxEVT_KILL_FOCUS, &talDatePickerCtrl::onLeaveText, this);
    // Before the dialog sees Échap (which cancels it, or asks first).
    m_text->Bind(wxEVT_CHAR_HOOK, &talDatePickerCtrl::onCharHook, this);
}

talDatePickerCtrl::~talDatePickerCtrl() = default;

void talDatePickerCtrl::SetValue(const wxDateTime& date)
{
    wxDatePickerCtrl::SetValue(date);
    if (m_text)
        m_shownText = m_text->GetValue();
    m_proposal = false;
    m_touched = false;
}

void talDatePickerCtrl::proposeDate(const wxDateTime& date)
{
    SetValue(date);
    m_proposal = true;
}

void talDatePickerCtrl::reportWhenComplete()
{
    if (!m_text)
        return;
    // Bound handlers run before the control's own: what is typed stops here until
    // it is complete. Leaving the field is handled by onLeaveText, then by the
    // control itself, which reads the text once and tells a changed date.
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
    m_touched = true;
}

void talDatePickerCtrl::onKey(wxKeyEvent& event)
{
    event.Skip();
    const int key = event.GetKeyCode();
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || !m_typed)
        return;
    m_typed = false;
    if (m_numeric) {
        takeTypedDate();
        return;
    }
    // The text as the control would have read it at the last keystroke.
    wxCommandEvent text(wxEVT_TEXT, m_text->GetId());
    text.SetEventObject(m_text);
    text.SetString(m_text->GetValue());
    m_completing = true;
    GetEventHandler()->ProcessEvent(text);
    m_completing = false;
}

void talDatePickerCtrl::onCharHook(wxKeyEvent& event)
{
    event.Skip();
    if (event.GetKeyCode() != WXK_ESCAPE || !m_numeric || m_text->GetValue() == m_shownText)
        return;
    // Échap abandons what was typed: the field shows its date again and says
    // nothing of the text left, whatever the window does with the key.
    m_typed = false;
    m_tellPending = false;
    wxDateTime shown;
    if (talReadDate(m_shownText, m_order, shown))
        SetValue(shown);
    else
        m_text->ChangeValue(m_shownText);
}

bool talDatePickerCtrl::readTyped(wxDateTime& date) const
{
    const wxString typed = m_text->GetValue();
    if (typed == m_shownText) {
        date = GetValue();
        return true;
    }
    return talReadDate(typed, m_order, date);
}

bool talDatePickerCtrl::takeTypedDate()
{
    if (!m_text || !m_numeric)
        return true;
    wxDateTime date;
    if (!readTyped(date)) {
        tellNotADate();
        return false;
    }
    m_tellPending = false;
    m_typed = false;
    // The value may be what the toolkit read as the user typed (12/03/26 as the
    // year 26): the date typed replaces it, shown with its four-digit year.
    const wxDateTime before = GetValue();
    // A proposed date typed again is the user's date now.
    const bool proposalTaken = m_proposal && m_touched;
    if (m_text->GetValue() != m_shownText || proposalTaken)
        SetValue(date);
    if (proposalTaken || !before.IsValid() || !before.IsSameDate(date)) {
        wxDateEvent changed(this, date, wxEVT_DATE_CHANGED);
        GetEventHandler()->ProcessEvent(changed);
    }
    return true;
}

void talDatePickerCtrl::onLeaveText(wxFocusEvent& event)
{
    wxDateTime date;
    if (!m_numeric || readTyped(date)) {
        if (m_numeric)
            takeTypedDate();
        event.Skip();
        return;
    }
    // Not passed on: the control would put the former date back without a word.
    // The message waits until the focus has moved.
    m_tellPending = true;
    CallAfter([this] {
        if (m_tellPending && IsShownOnScreen())
            tellNotADate();
    });
}

void talDatePickerCtrl::tellNotADate()
{
    m_tellPending = false;
    // Kept whole at a line's end: a word joiner after each separator, no-break
    // spaces inside the quotes.
    const wxString form = m_order == talNumericDateOrder::dayMonthYear   ? L"jj/\u2060mm/\u2060aaaa"
                          : m_order == talNumericDateOrder::monthDayYear ? L"mm/\u2060jj/\u2060aaaa"
                                                                         : L"aaaa-\u2060mm-\u2060jj";
    wxMessageBox(L"«\u00A0" + m_text->GetValue()
                     + wxString::FromUTF8("\u00A0» n'est pas une date. Tapez le jour, le mois et l'année (") + form
                     + ").",
                 "Date invalide", wxOK | wxICON_WARNING, wxGetTopLevelParent(this));
    m_text->SetFocus();
    m_text->SelectAll();
}
