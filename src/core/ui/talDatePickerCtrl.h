// The date field of every date entry: always a drop-down calendar with four-digit years.
#pragma once

#include <wx/datectrl.h>

class wxKeyEvent;
class wxTextCtrl;

class talDatePickerCtrl : public wxDatePickerCtrl {
public:
    talDatePickerCtrl(wxWindow* parent, wxWindowID id, const wxDateTime& date,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0);
    ~talDatePickerCtrl() override;

    // A typed date is told (wxEVT_DATE_CHANGED) once complete: on Enter or when
    // the field loses the focus; a day picked in the calendar is told at once.
    // Without it the toolkit tells every keystroke that reads as some date
    // ("1" as the first of January of the year 2).
    void reportWhenComplete();

private:
    void onText(wxCommandEvent& event);
    void onKey(wxKeyEvent& event);

    wxTextCtrl* m_text = nullptr;
    bool m_typed = false;
    bool m_completing = false;
};
