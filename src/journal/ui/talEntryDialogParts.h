// Pieces the entry dialogs share: the banner they open with, and the frame of
// the two period dialogs (the "Dates:" box, the buttons, the sizing) with the
// step that stores the chosen period.
#pragma once

#include "core/ui/talDialogBanner.h"

#include <wx/string.h>

class talDatePickerCtrl;
class wxBannerWindow;
class wxDialog;
class wxSizer;
class wxWindow;

// A banner with a title and a message on one plain colour: white under a light
// desktop appearance, black under a dark one.

struct talPeriodFields {
    talDatePickerCtrl* start = nullptr;
    talDatePickerCtrl* end = nullptr;
};

// Lays out a period dialog in one vertical sizer: the banner, the row given
// (a label and its control), the "Dates:" box with the working period, OK and
// Cancel. The dialog is fitted; it may be widened only. Gives the date fields.
talPeriodFields talLayoutPeriodDialog(wxDialog* dialog, const wxString& bannerTitle, const wxString& bannerMessage,
                                      const wxString& rowLabel, wxWindow* rowControl);

// The OK step of both period dialogs: a start later than the end is refused
// ("Invalid Period", the start field takes the focus, false); otherwise the
// dates become the working period.
bool talStorePeriod(wxWindow* dialog, talDatePickerCtrl* start, talDatePickerCtrl* end);
