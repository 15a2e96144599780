/*
 * Builds a modal dialog that asks for a debit and a credit amount for one account: a banner naming
 * the account, two labelled text fields side by side in a "Values" box, then OK and Cancel. The
 * caller may pre-fill either field. After the dialog closes, the two getters return the fields'
 * raw text.
 */
#include "journal/ui/talDebitOrCreditDialog.h"

#include <wx/bannerwindow.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/talTranslate.h"

talDebitOrCreditDialog::talDebitOrCreditDialog(wxWindow* parent, const wxString& account, const wxString& debit,
                                               const wxString& credit)
    : wxDialog(parent, wxID_ANY, talXTranslate("Adding journal entry"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog")
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);

    auto* banner = new wxBannerWindow(this, wxTOP);
    banner->SetText(talXTranslate("Operation amount"),
                    talXTranslate("Please enter the amount for the account:") + " " + account);
    // Both ends of the gradient get the same colour, so the banner is flat: black under a dark
    // desktop appearance, white otherwise.
    const wxColour plain = wxSystemSettings::GetAppearance().IsDark() ? *wxBLACK : *wxWHITE;
    banner->SetGradient(plain, plain);
    mainSizer->Add(banner, 0, wxEXPAND, 0);

    auto* values = new wxStaticBoxSizer(wxHORIZONTAL, this, talXTranslate("Values") + ":");
    // Each field under its label: a hint goes once the field holds an amount.
    auto field = [&](const char* label) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        // The label and the field are children of the sizer's static box, not of the dialog,
        // because the box contains them.
        column->Add(new wxStaticText(values->GetStaticBox(), wxID_ANY, talXTranslate(label)), 0, wxBOTTOM, 3);
        auto* text = new wxTextCtrl(values->GetStaticBox(), wxID_ANY, wxString());
        text->SetHint(talXTranslate(label));
        column->Add(text, 0, wxEXPAND);
        // Proportion 1 gives each column an equal share of the box's width, and the share grows as
        // the dialog is widened.
        values->Add(column, 1, wxEXPAND | wxALL, 5);
        return text;
    };
    m_debit = field("Debit");
    m_credit = field("Credit");
    mainSizer->Add(values, 0, wxEXPAND | wxALL, 10);

    // An empty pre-fill leaves the field untouched, so its hint stays visible.
    if (!debit.empty())
        m_debit->SetValue(debit);
    if (!credit.empty())
        m_credit->SetValue(credit);

    mainSizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(mainSizer);
    // Set after the fit: the width never drops below 350 DIP, and -1 leaves the minimum height as
    // it is.
    SetMinSize(wxSize(FromDIP(350), -1));
    Centre(wxBOTH);
    // Typing starts in the debit field even when only the credit field was pre-filled.
    m_debit->SetFocus();
}

wxString talDebitOrCreditDialog::getDebitVal() const
{
    // The text as typed, untrimmed and unconverted; an empty string when the field was left blank.
    return m_debit->GetValue();
}

wxString talDebitOrCreditDialog::getCreditVal() const
{
    return m_credit->GetValue();
}
