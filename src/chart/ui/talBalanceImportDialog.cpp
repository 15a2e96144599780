/*
 * Shows the trial-balance import parameters: a banner over a two-column grid of labelled fields,
 * followed by OK and Cancel. The getters read the controls directly, and getImport gathers their
 * values into a talTrialBalanceImport. On OK, TransferDataFromWindow passes the chosen columns and
 * dates to talTrialBalanceDatesRefusal and keeps the dialog open on a refusal.
 */
#include "chart/ui/talBalanceImportDialog.h"

#include <wx/bannerwindow.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "chart/talChartFile.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "core/ui/talDatePickerCtrl.h"
#include "core/ui/talDialogBanner.h"

namespace {

// Turns UTF-8 literals into a choice's labels. A label's position in the list is the selection
// index the getters later return.
wxArrayString texts(std::initializer_list<const char*> utf8)
{
    wxArrayString list;
    for (const char* text : utf8)
        list.Add(wxString::FromUTF8(text));
    return list;
}

}  // namespace

talBalanceImportDialog::talBalanceImportDialog(wxWindow* parent, bool /*forecast*/, bool severalFiles,
                                               const wxDateTime& start)
    : wxDialog(parent, wxID_ANY, talXTranslate(wxString::FromUTF8("Paramètres d'importation")), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // The sizer has one column: row 0 holds the banner, row 1 the grid, which takes any extra
    // height, and row 2 the buttons.
    auto* outer = new wxFlexGridSizer(1);
    outer->AddGrowableCol(0);
    outer->AddGrowableRow(1);
    outer->Add(talMakeDialogBanner(this, talXTranslate("Importation de la balance"),
                                   talXTranslate("Veuillez remplir le formulaire ci-dessous.")),
               0, wxEXPAND);

    // The grid has two columns (label, field), with 5 pixels between rows and 10 between columns.
    // Only the field column stretches.
    auto* grid = new wxFlexGridSizer(2, 5, 10);
    grid->AddGrowableCol(1);
    // The book's dates, never the clock's: its first day and the working period's end.
    m_start = new talDatePickerCtrl(this, wxID_ANY, start.IsValid() ? start : talUserStartDate);
    m_end = new talDatePickerCtrl(this, wxID_ANY, talUserLimitDate);
    // The selection index is what getMode returns. 0 means opening balances and movements, 1
    // opening balances, 2 movements, and 3 closing balances.
    m_elements = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              texts({"Soldes initiaux et mouvements (colonnes 3, 4, 5 et 6)",
                                     "Soldes initiaux uniquement (colonnes 3 et 4)",
                                     "Mouvements uniquement (colonnes 5 et 6)",
                                     "Soldes finaux uniquement (colonnes 7 et 8)"}));
    m_separator = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, talSeparatorLabels());
    // The index is what getType returns: 0 fills the opening balance, 1 generates an entry.
    m_technique = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               texts({"Remplir la balance de départ", "Générer une écriture comptable"}));
    m_reference = new wxTextCtrl(this, wxID_ANY);
    // Each choice starts on its first item: both balances and movements, the first separator, and
    // filling the opening balance.
    m_elements->SetSelection(0);
    m_separator->SetSelection(0);
    m_technique->SetSelection(0);

    // Each label is added just before its field, so the pairs line up across the grid's two
    // columns in this order.
    const struct {
        const char* label;
        wxWindow* field;
    } rows[] = {
        {"Date de début:", m_start},
        {"Date de fin:", m_end},
        {"Eléments à importer:", m_elements},
        {"Séparateur:", m_separator},
        {"Technique d'importation des soldes:", m_technique},
        {"Référence:", m_reference},
    };
    for (const auto& row : rows) {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(row.label)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(row.field, 1, wxEXPAND);
    }
    outer->Add(grid, 1, wxEXPAND | wxALL, 10);
    outer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 10);

    // With several files, the technique is forced to 1 (an entry) and locked, and no reference can
    // be typed.
    if (severalFiles) {
        m_technique->SetSelection(1);
        m_technique->Disable();
        m_reference->Disable();
    }
    SetSizerAndFit(outer);
    // The dialog is fitted first, then widened to at least 350 pixels of client width while
    // keeping the fitted height.
    SetClientSize(wxSize(std::max(350, GetClientSize().x), GetClientSize().y));
    Centre();
}

bool talBalanceImportDialog::TransferDataFromWindow()
{
    // Base validators run first. A failure there stops before the date check.
    if (!wxDialog::TransferDataFromWindow())
        return false;
    // An empty refusal means the mode and dates are accepted, and the dialog closes.
    const wxString refusal = talTrialBalanceDatesRefusal(getMode(), getDateSI(), getDateSF());
    if (refusal.empty())
        return true;
    wxMessageBox(refusal, talXTranslate("Importation de la balance"), wxOK | wxICON_WARNING, this);
    // Focus moves to the end date so the user can correct the period. Returning false keeps the
    // dialog open.
    m_end->SetFocus();
    return false;
}

wxDateTime talBalanceImportDialog::getDateSI() const { return m_start->GetValue(); }
wxDateTime talBalanceImportDialog::getDateSF() const { return m_end->GetValue(); }
wxString talBalanceImportDialog::getDescription() const { return m_reference->GetValue(); }
int talBalanceImportDialog::getMode() const { return m_elements->GetSelection(); }
int talBalanceImportDialog::getType() const { return m_technique->GetSelection(); }
// The choice index is mapped through talSeparatorAt, which matches the talSeparatorLabels list the
// choice was filled from.
char talBalanceImportDialog::getSep() const { return talSeparatorAt(m_separator->GetSelection()); }

// forecast comes from the caller rather than the dialog, because the constructor ignores its own
// forecast argument.
talTrialBalanceImport talBalanceImportDialog::getImport(bool forecast) const
{
    talTrialBalanceImport import;
    import.forecast = forecast;
    import.elements = getMode();
    import.reference = getDescription();
    import.start = getDateSI();
    import.end = getDateSF();
    import.technique = getType();
    import.separator = getSep();
    return import;
}
