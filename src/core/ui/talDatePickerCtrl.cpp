#include "core/ui/talDatePickerCtrl.h"

talDatePickerCtrl::talDatePickerCtrl(wxWindow* parent, wxWindowID id, const wxDateTime& date,
                                     const wxPoint& pos, const wxSize& size, long /*style*/)
    : wxDatePickerCtrl(parent, id, date, pos, size, wxDP_DROPDOWN | wxDP_SHOWCENTURY,
                       wxDefaultValidator, "datectrl")
{
}

talDatePickerCtrl::~talDatePickerCtrl() = default;
