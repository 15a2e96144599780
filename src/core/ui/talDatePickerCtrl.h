// The date field of every date entry: always a drop-down calendar with four-digit years.
#pragma once

#include <wx/datectrl.h>

class talDatePickerCtrl : public wxDatePickerCtrl {
public:
    talDatePickerCtrl(wxWindow* parent, wxWindowID id, const wxDateTime& date,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0);
    ~talDatePickerCtrl() override;
};
