/*
 * Lays out the period dialogs and checks their dates on OK. talLayoutPeriodDialog stacks a banner,
 * a labelled row supplied by the caller, a "Dates:" box with start and end pickers, and OK/Cancel.
 * The pickers start from talUserStartDate and talUserLimitDate. The layout returns the pickers,
 * and the caller later passes them to talStorePeriod. talStorePeriod only checks that the two
 * dates are in order; it applies nothing itself.
 */
#include "journal/ui/talEntryDialogParts.h"

#include <wx/bannerwindow.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "core/ui/talDatePickerCtrl.h"
#include "core/ui/talDialogBanner.h"

talPeriodFields talLayoutPeriodDialog(wxDialog* dialog, const wxString& bannerTitle, const wxString& bannerMessage,
                                      const wxString& rowLabel, wxWindow* rowControl)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(talMakeDialogBanner(dialog, bannerTitle, bannerMessage), 0, wxEXPAND);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(dialog, wxID_ANY, rowLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    // Proportion 1 lets the caller's control stretch along the row when the dialog is widened.
    row->Add(rowControl, 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 10);

    auto* dates = new wxStaticBoxSizer(wxHORIZONTAL, dialog, talXTranslate("Dates:"));
    wxWindow* box = dates->GetStaticBox();
    talPeriodFields fields;
    dates->Add(new wxStaticText(box, wxID_ANY, talXTranslate("Begin")), 0,
               wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 8);
    // The pickers sit inside the static box, so they are its children.
    fields.start = new talDatePickerCtrl(box, wxID_ANY, talUserStartDate);
    dates->Add(fields.start, 1, wxALIGN_CENTER_VERTICAL | wxALL, 8);
    dates->Add(new wxStaticText(box, wxID_ANY, talXTranslate("End")), 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 8);
    fields.end = new talDatePickerCtrl(box, wxID_ANY, talUserLimitDate);
    dates->Add(fields.end, 1, wxALIGN_CENTER_VERTICAL | wxALL, 8);
    sizer->Add(dates, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    sizer->Add(dialog->CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
    dialog->SetSizerAndFit(sizer);
    // The fitted size becomes the minimum, and its height also becomes the maximum while the width
    // stays unbounded. For example, a dialog fitted at 400×300 can grow to 700×300 but can shrink
    // in neither direction.
    const wxSize fitted = dialog->GetSize();
    dialog->SetMinSize(fitted);
    dialog->SetMaxSize(wxSize(-1, fitted.y));
    dialog->Centre();
    return fields;
}

bool talStorePeriod(wxWindow* dialog, talDatePickerCtrl* start, talDatePickerCtrl* end)
{
    const wxDateTime from = start->GetValue();
    const wxDateTime to = end->GetValue();
    // Only two valid dates are compared. An invalid date in either field passes, and equal dates
    // pass because the comparison is strict.
    if (from.IsValid() && to.IsValid() && from.IsLaterThan(to)) {
        wxMessageBox(talXTranslate("The start date cannot be later than the end date. Please check your input."),
                     talXTranslate("Invalid Period"), wxOK | wxICON_WARNING, dialog);
        // The start field takes the focus so it can be corrected; false tells the caller that the
        // period was refused.
        start->SetFocus();
        return false;
    }
    // The period is applied by the dialog's caller, once the book's rules accept it.
    return true;
}
