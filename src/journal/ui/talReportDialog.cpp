/*
 * A resizable dialog holding a report in a read-only, unwrapped text box of 640 by 360 DIP, with
 * one Fermer button; talShowReport builds it and shows it modal.
 */
#include "journal/ui/talReportDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

talReportDialog::talReportDialog(wxWindow* parent, const wxString& title, const wxString& text)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* report = new wxTextCtrl(this, ID_TEXT, text, wxDefaultPosition, FromDIP(wxSize(640, 360)),
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    sizer->Add(report, 1, wxEXPAND | wxALL, FromDIP(10));
    sizer->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("Fermer")), 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM,
               FromDIP(10));
    // Escape is tied to the Fermer button's id, so both close the dialog with wxID_CANCEL.
    SetEscapeId(wxID_CANCEL);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

void talShowReport(wxWindow* parent, const wxString& title, const wxString& text)
{
    // The dialog lives on the stack and is destroyed when ShowModal returns.
    talReportDialog dialog(parent, title, text);
    dialog.ShowModal();
}
