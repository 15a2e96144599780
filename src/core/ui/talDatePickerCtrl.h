// The date field of every date entry: always a drop-down calendar with four-digit years.
#pragma once

#include <wx/datectrl.h>

#include "core/talConversions.h"

class wxFocusEvent;
class wxKeyEvent;
class wxTextCtrl;

class talDatePickerCtrl : public wxDatePickerCtrl {
public:
    talDatePickerCtrl(wxWindow* parent, wxWindowID id, const wxDateTime& date,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0);
    ~talDatePickerCtrl() override;

    void SetValue(const wxDateTime& date) override;
    // Shows a date the field only proposes (a field with no date of its own
    // starts from it): a date typed and taken is then told as a change even
    // when it is that same date. Leaving the field untouched tells nothing.
    void proposeDate(const wxDateTime& date);

    // Échap in the field puts its date back (nothing typed is kept or told),
    // then the key goes on to the window.
    //
    // A typed date is told (wxEVT_DATE_CHANGED) once complete: on Enter or when
    // the field loses the focus; a day picked in the calendar is told at once.
    // Without it the toolkit tells every keystroke that reads as some date
    // ("1" as the first of January of the year 2).
    void reportWhenComplete();

    // Takes what was typed in the field, as it is left or confirmed: a date
    // talReadDate reads (numbers in the field's order, a two-digit year read as
    // this century's: 12/03/26 is 12 March 2026) becomes the value, shown with
    // its four-digit year and told as a change. Any other text (30/02/2026, a
    // half typed date) is told to the user, and the focus stays on the field:
    // false. A dialog's OK runs it through the field's validator.
    bool takeTypedDate();

private:
    void onText(wxCommandEvent& event);
    void onKey(wxKeyEvent& event);
    void onCharHook(wxKeyEvent& event);
    void onLeaveText(wxFocusEvent& event);
    // The date typed; false when the text is no date (nothing typed: the value).
    bool readTyped(wxDateTime& date) const;
    void tellNotADate();

    wxTextCtrl* m_text = nullptr;
    // The order of the numbers in the field's own text; m_numeric false when the
    // field writes its dates otherwise (the toolkit's reading is then left alone).
    talNumericDateOrder m_order = talNumericDateOrder::dayMonthYear;
    bool m_numeric = false;
    wxString m_shownText;
    bool m_typed = false;
    // The shown date is a proposal (proposeDate), and something was typed since it was shown.
    bool m_proposal = false;
    bool m_touched = false;
    bool m_completing = false;
    bool m_tellPending = false;
};
