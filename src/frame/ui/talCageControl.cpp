/*
 * Builds the period toolbar: "From" and "to" labels with start and end date pickers initialised
 * from the program-wide working period, a search field, three combo boxes and four buttons. Every
 * control carries a fixed id from talFixedId, and the main window routes events by those ids. Five
 * controls are created and added but hidden. After all controls are added, initialize runs before
 * Realize lays the toolbar out.
 */
#include "frame/ui/talCageControl.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "core/ui/talDatePickerCtrl.h"
#include "frame/talFixedCommands.h"

talCageControl::talCageControl(wxWindow* parent, talDocument* document)
    : wxAuiToolBar(parent, wxID_ANY)
    , m_document(document)
{
    auto* from = new wxStaticText(this, wxID_ANY, talXTranslate("From:") + " ");
    // The start picker gets talIdStartDate and the end picker talIdEndDate, matching the ids the
    // main window reads the period from.
    m_startDateCtrl = new talDatePickerCtrl(this, talIdStartDate, talUserStartDate);
    auto* to = new wxStaticText(this, wxID_ANY, talXTranslate("to:") + " ");
    m_dateCtrl = new talDatePickerCtrl(this, talIdEndDate, talUserLimitDate);
    // Each change of the period is checked and applied: only once a date is complete.
    m_startDateCtrl->reportWhenComplete();
    m_dateCtrl->reportWhenComplete();
    // Wide enough to read what is typed: the toolkit's default shows only the icon here.
    m_searchCtrl = new wxSearchCtrl(this, talIdSearch, wxString(), wxDefaultPosition, wxSize(200, -1));
    m_searchCtrl->ShowSearchButton(true);
    m_searchCtrl->ShowCancelButton(true);
    // Both visible-width combo boxes reuse the search field's measured size so they line up with
    // it.
    const wxSize searchSize = m_searchCtrl->GetSize();
    m_costDriver = new wxComboBox(this, talIdCostDriver, wxString(), wxDefaultPosition, searchSize, 0, nullptr,
                                  wxTE_PROCESS_ENTER);
    m_costDriver->SetHint(wxString::FromUTF8("Saisissez l'inducteur de coût"));
    // Three fixed choices, in this order; the control is read-only, so only these can be picked.
    const wxString balancing[] = {"Ne rien faire", wxString::FromUTF8("Solder le(s) compte(s) débité(s)"),
                                  wxString::FromUTF8("Solder le(s) compte(s) crédité(s)")};
    m_balancing = new wxComboBox(this, talIdBalancing, wxString(), wxDefaultPosition, searchSize, 3, balancing,
                                 wxCB_READONLY | wxTE_PROCESS_ENTER);
    // A fixed list of three year labels and an entry for a new period; it takes the default size,
    // unlike the two combo boxes above.
    const wxString periods[] = {"Exercice 2011", "Exercice 2012", "Exercice 2013", wxString::FromUTF8("Nouvelle période...")};
    m_periodChoice = new wxComboBox(this, talIdPeriodChoice, wxString(), wxDefaultPosition, wxDefaultSize, 4, periods,
                                    wxCB_READONLY | wxTE_PROCESS_ENTER);
    auto* refresh = new wxButton(this, talIdRefresh, talXTranslate("Refresh"));
    // The previous, next and close buttons are 30 pixels wide, just enough for their short
    // captions.
    auto* previous = new wxButton(this, talIdPrevious, talXTranslate("<<"), wxDefaultPosition, wxSize(30, -1));
    auto* next = new wxButton(this, talIdNext, talXTranslate(">>"), wxDefaultPosition, wxSize(30, -1));
    auto* close = new wxButton(this, talIdClose, talXTranslate("x"), wxDefaultPosition, wxSize(30, -1));

    // Kept for a later use; nothing handles them yet.
    for (wxWindow* hidden : {static_cast<wxWindow*>(m_costDriver), static_cast<wxWindow*>(m_balancing),
                             static_cast<wxWindow*>(m_periodChoice), static_cast<wxWindow*>(previous),
                             static_cast<wxWindow*>(next)})
        hidden->Hide();
    // Every control is added in this order, the hidden ones included, which fixes their
    // left-to-right order in the toolbar.
    for (wxControl* control : {static_cast<wxControl*>(from), static_cast<wxControl*>(m_startDateCtrl),
                               static_cast<wxControl*>(to), static_cast<wxControl*>(m_dateCtrl),
                               static_cast<wxControl*>(m_searchCtrl), static_cast<wxControl*>(m_costDriver),
                               static_cast<wxControl*>(m_balancing), static_cast<wxControl*>(m_periodChoice),
                               static_cast<wxControl*>(refresh), static_cast<wxControl*>(previous),
                               static_cast<wxControl*>(next), static_cast<wxControl*>(close)})
        AddControl(control, wxString());
    // initialize runs before Realize, so the controls hold their values before the toolbar is laid
    // out.
    initialize();
    Realize();
}

talCageControl::~talCageControl() = default;

void talCageControl::initialize()
{
    // Initialising the controls is just a first update.
    update();
}
