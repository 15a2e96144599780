/*
 * Builds the statements dialog from a banner, a check list of the current system's reporting
 * sheets, an output choice filled from the system's model code, two check boxes, and the tick-all,
 * untick-all, OK and Cancel buttons. The caller passes the ticked indexes in, shows the dialog,
 * and once it closes reads the ticks, the output index and the check boxes through the getters.
 * The setters let the caller restore earlier choices before showing it. The two extra buttons
 * reach checkEvery through the event table.
 */
#include "reports/ui/talLiasseDialog.h"

#include <wx/bannerwindow.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "core/ui/talDialogBanner.h"
#include "reports/talLiasseWorkbook.h"

// The ids here match the two buttons built in the constructor; OK and Cancel from the standard
// sizer are left to wxDialog's own handling.
wxBEGIN_EVENT_TABLE(talLiasseDialog, wxDialog)
    EVT_BUTTON(talLiasseDialog::ID_CHECK_ALL, talLiasseDialog::checkAll)
    EVT_BUTTON(talLiasseDialog::ID_UNCHECK_ALL, talLiasseDialog::uncheckAll)
wxEND_EVENT_TABLE()

talLiasseDialog::talLiasseDialog(wxWindow* parent, const wxArrayInt& selections)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("États financiers"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(talMakeDialogBanner(this, wxString::FromUTF8("Édition des états financiers"),
                                 wxString::FromUTF8("Veuillez sélectionner les composantes à éditer")),
             0, wxEXPAND);

    m_sheets = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  talCurrentSystem.getReportingSheetList());
    // Indexes outside the list are skipped, so a selection saved under a system with more sheets
    // cannot tick past the end; with 5 sheets, {0, 7, -1} ticks only the first row.
    for (const int index : selections)
        if (index >= 0 && static_cast<unsigned>(index) < m_sheets->GetCount())
            m_sheets->Check(index);
    top->Add(m_sheets, 1, wxEXPAND | wxALL, 10);

    auto* output = new wxBoxSizer(wxHORIZONTAL);
    output->Add(new wxStaticText(this, wxID_ANY, "Sortie :"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_output = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            talLiasseOutputChoices(talCurrentSystem.getModelCode()));
    // The first choice is taken as the starting output; talExportLiasse refuses any mode below 1,
    // so leaving this untouched writes no workbook.
    m_output->SetSelection(0);
    output->Add(m_output, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 15);
    m_edition = new wxCheckBox(this, wxID_ANY, "Activer le mode Correction");
    output->Add(m_edition, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 15);
    m_largeTitle = new wxCheckBox(this, wxID_ANY, "Mettre en valeur les titres de page");
    output->Add(m_largeTitle, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(output, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_CHECK_ALL, "Cocher tout"), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, ID_UNCHECK_ALL, wxString::FromUTF8("Décocher tout")), 0);
    buttons->AddStretchSpacer();
    // The standard sizer gives OK and Cancel the wxID_OK and wxID_CANCEL ids, so ShowModal ends
    // with one of them without a handler here.
    buttons->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    // Fitting after every sizer is added sizes the dialog to its content; the list, added with
    // proportion 1, takes the extra height when the user resizes.
    SetSizerAndFit(top);
    Centre();
}

// Walks the list from the top, so the indexes come out ascending and each at most once, whatever
// order the constructor received them in.
wxArrayInt talLiasseDialog::getSelections() const
{
    wxArrayInt ticked;
    for (unsigned i = 0; i < m_sheets->GetCount(); ++i)
        if (m_sheets->IsChecked(i))
            ticked.Add(static_cast<int>(i));
    return ticked;
}

int talLiasseDialog::getOutputMode() const
{
    return m_output->GetSelection();
}

// A mode outside the choices, such as one saved for a system with more outputs, is ignored and the
// current choice stays.
void talLiasseDialog::setOutputMode(int mode)
{
    if (mode >= 0 && static_cast<unsigned>(mode) < m_output->GetCount())
        m_output->SetSelection(mode);
}

bool talLiasseDialog::shouldEnableEdition() const
{
    return m_edition->GetValue();
}

void talLiasseDialog::setEnableEdition(bool value)
{
    m_edition->SetValue(value);
}

bool talLiasseDialog::shouldDisplayLargeTitle() const
{
    return m_largeTitle->GetValue();
}

void talLiasseDialog::setDisplayLargeTitle(bool value)
{
    m_largeTitle->SetValue(value);
}

// Shared by both button handlers; sets every row of the list to the same state.
void talLiasseDialog::checkEvery(bool value)
{
    for (unsigned i = 0; i < m_sheets->GetCount(); ++i)
        m_sheets->Check(i, value);
}

void talLiasseDialog::checkAll(wxCommandEvent&)
{
    checkEvery(true);
}

void talLiasseDialog::uncheckAll(wxCommandEvent&)
{
    checkEvery(false);
}
