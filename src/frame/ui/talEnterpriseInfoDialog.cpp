#include "frame/ui/talEnterpriseInfoDialog.h"

#include <algorithm>

#include <wx/bannerwindow.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "core/ui/talDialogBanner.h"

talFrame::talEnterpriseInfoDialog::talEnterpriseInfoDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, talXTranslate("Settings"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(talMakeDialogBanner(this, talXTranslate("Edit your reports' header."),
                                 talXTranslate("These informations will be disclosed on your reports.")),
             0, wxEXPAND);

    auto* grid = new wxFlexGridSizer(2, 12, 10);
    grid->AddGrowableCol(1);
    auto addRow = [&](const wxString& label, wxWindow* control) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxEXPAND);
    };
    m_name = new wxTextCtrl(this, wxID_ANY, talTheEnterpriseName);
    m_address = new wxTextCtrl(this, wxID_ANY, talTheEnterpriseAddress);
    m_id = new wxTextCtrl(this, wxID_ANY, talTheEnterpriseID);
    m_documentPrecision = talPrecisionDecimale;
    m_precision = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, talMinPrecisionDecimale, talMaxPrecisionDecimale,
                                 talPrecisionDecimale);
    addRow(talXTranslate("Company's name:"), m_name);
    addRow(talXTranslate("Address:"), m_address);
    addRow(talXTranslate("Identification Number:"), m_id);
    addRow(wxString::FromUTF8("Précision décimale\u00A0:"), m_precision);
    box->Add(grid, 1, wxEXPAND | wxALL, 15);

    box->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizer(box);
    // Sized by what it holds inside its frame: the first dialog of a session is
    // made before the toolkit knows the window manager's title bar, so a whole
    // size taken from the fitted one would give the title bar's height to the
    // last field (« Précision décimale » a sliver of 7 pixels).
    const int height = box->ComputeFittingClientSize(this).GetHeight();
    SetMinClientSize(wxSize(600, height));
    SetMaxClientSize(wxSize(-1, height));
    SetClientSize(600, height);
    Centre(wxBOTH);
}

wxString talFrame::talEnterpriseInfoDialog::getEnteredName() const
{
    return m_name->GetValue();
}

wxString talFrame::talEnterpriseInfoDialog::getEnteredAddress() const
{
    return m_address->GetValue();
}

wxString talFrame::talEnterpriseInfoDialog::getEnteredId() const
{
    return m_id->GetValue();
}

int talFrame::talEnterpriseInfoDialog::getEnteredPrecisionDecimale() const
{
    // Unchanged, the document's own value stays, also one the field cannot show.
    const int shown = std::clamp(m_documentPrecision, talMinPrecisionDecimale, talMaxPrecisionDecimale);
    return m_precision->GetValue() == shown ? m_documentPrecision : m_precision->GetValue();
}

talEnterpriseInfo talFrame::talEnterpriseInfoDialog::getEntered() const
{
    return {getEnteredName(), getEnteredAddress(), getEnteredId(), getEnteredPrecisionDecimale()};
}
