/*
 * Shows a modal warning with a head text, one row per talSubAccountChoice, an ask text and Oui/Non
 * buttons. Each row pairs its account's label with a list of candidate sub-account names. A row's
 * list starts on its chosen index when that index is within its names, and with nothing selected
 * otherwise. Oui is enabled and accepted only while every list has a selection. talAskSubAccounts
 * runs the dialog and writes the selections back into the choices only on Oui.
 */
#include "chart/ui/talSubAccountDialog.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/settings.h>

#include <gtk/gtk.h>

#include "core/ui/talDialogFit.h"

namespace {

// The closed list's text ends in « … » when the list is narrower than it.
void talEllipsizeChoice(wxChoice& list)
{
    // On GTK, a wxChoice's handle is a combo box that implements GtkCellLayout; any other widget
    // is left as it is.
    GtkWidget* widget = list.GetHandle();
    if (!widget || !GTK_IS_CELL_LAYOUT(widget))
        return;
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(widget));
    for (GList* cell = cells; cell; cell = cell->next)
        if (GTK_IS_CELL_RENDERER_TEXT(cell->data))
            g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
    // The returned list of cells is the caller's to free. The best size is invalidated so the next
    // GetBestSize measures the ellipsized text.
    g_list_free(cells);
    list.InvalidateBestSize();
}

}  // namespace

talSubAccountDialog::talSubAccountDialog(wxWindow* parent, const wxString& caption, const wxString& head,
                                         const wxString& ask, const std::vector<talSubAccountChoice>& choices)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // Sizes follow the parent's screen, or the dialog's own screen when there is no parent. Texts
    // wrap at 640 DIP or two thirds of the screen width, whichever is less.
    const wxRect screen = wxDisplay(parent ? parent : static_cast<wxWindow*>(this)).GetClientArea();
    const int wrap = std::min(FromDIP(640), screen.width * 2 / 3);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)), 0,
             wxALL, 10);
    auto* headText = new wxStaticText(this, wxID_ANY, head);
    headText->Wrap(wrap);
    top->Add(headText, 1, wxEXPAND | wxTOP | wxRIGHT, 10);
    outer->Add(top, 0, wxEXPAND);

    // One row per line: its account, and the sub-accounts that may take its
    // amounts, none picked: the user picks each.
    auto* rows = new wxScrolledWindow(this, wxID_ANY);
    auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
    grid->AddGrowableCol(1, 1);
    std::vector<wxStaticText*> labels;
    for (const talSubAccountChoice& choice : choices) {
        auto* label = new wxStaticText(rows, wxID_ANY,
                                       "compte " + choice.account + wxString::FromUTF8(" : sur le compte"));
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        labels.push_back(label);
        auto* list = new wxChoice(rows, wxID_ANY, wxDefaultPosition, wxDefaultSize, choice.names);
        // A negative or out-of-range chosen index shows no selection, so the user must pick that
        // row.
        list->SetSelection(choice.chosen >= 0 && static_cast<std::size_t>(choice.chosen) < choice.names.size()
                               ? choice.chosen
                               : wxNOT_FOUND);
        grid->Add(list, 1, wxEXPAND);
        m_choices.push_back(list);
    }
    // The rows take two thirds of the screen's width at most, and each list
    // what its row leaves: a title too long for it ends in « … » in the
    // closed list, whose arrow stays in sight; the open list shows it whole.
    const int widest = std::min(FromDIP(900), screen.width * 2 / 3);
    int labelWidth = 0;
    for (wxStaticText* label : labels)
        labelWidth = std::max(labelWidth, label->GetBestSize().x);
    // Labels are capped at half the row width: with 900 pixels available, a 600-pixel label wraps
    // at 450.
    labelWidth = std::min(labelWidth, widest / 2);
    for (wxStaticText* label : labels)
        if (label->GetBestSize().x > labelWidth) {
            label->Wrap(labelWidth);
            label->SetMinSize(wxSize(labelWidth, -1));
        }
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // Example at 1x scale, with widest 900, labels 200 and a 15-pixel scroll bar: 900 - 200 - 8 -
    // 16 = 676. Each list then asks for at most 676 pixels, and never less than 120.
    const int listWidth = std::max(FromDIP(120), widest - labelWidth - FromDIP(8) - std::max(scrollBar, FromDIP(16)));
    for (wxChoice* list : m_choices) {
        talEllipsizeChoice(*list);
        list->SetMinSize(wxSize(std::min(list->GetBestSize().x, listWidth), -1));
    }
    rows->SetSizer(grid);
    rows->SetScrollRate(0, FromDIP(10));
    const wxSize wanted = grid->GetMinSize();
    // The scrolled area asks for the grid's size plus a scroll bar, within widest, and at most
    // half the screen height. Beyond that it scrolls vertically in 10 DIP steps.
    rows->SetMinSize(wxSize(std::min(wanted.x + std::max(scrollBar, FromDIP(16)), widest),
                            std::min(wanted.y + FromDIP(4), screen.height / 2)));
    outer->Add(rows, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    auto* askText = new wxStaticText(this, wxID_ANY, ask);
    askText->Wrap(wrap);
    outer->Add(askText, 0, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* yes = new wxButton(this, wxID_YES, "Oui");
    auto* no = new wxButton(this, wxID_NO, "Non");
    buttons->Add(yes, 0, wxRIGHT, 8);
    buttons->Add(no);
    outer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    yes->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The check is repeated at click time, so Oui never ends the dialog while a row is
        // unpicked.
        if (eachChosen())
            EndModal(wxID_YES);
    });
    // « Oui » once a sub-account is picked for each line.
    yes->Enable(eachChosen());
    for (wxChoice* list : m_choices)
        list->Bind(wxEVT_CHOICE, [this, yes](wxCommandEvent&) { yes->Enable(eachChosen()); });
    no->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_NO); });
    // « Non » is the default: Entrée, Échap and the close box all keep the book as it is.
    SetEscapeId(wxID_NO);
    // The affirmative id is Non as well, so Enter ends the dialog as Non rather than Oui.
    SetAffirmativeId(wxID_NO);
    no->SetDefault();
    SetSizer(outer);
    talFitDialogOnScreen(*this);
    no->SetFocus();
}

bool talSubAccountDialog::eachChosen() const
{
    // With no rows at all this is true, so Oui starts enabled.
    return std::all_of(m_choices.begin(), m_choices.end(),
                       [](const wxChoice* list) { return list->GetSelection() != wxNOT_FOUND; });
}

void talSubAccountDialog::takeChoices(std::vector<talSubAccountChoice>& choices) const
{
    // Pairs are taken up to the shorter of the two vectors; a list with no selection writes -1.
    for (std::size_t i = 0; i < choices.size() && i < m_choices.size(); ++i)
        choices[i].chosen = m_choices[i]->GetSelection() != wxNOT_FOUND ? m_choices[i]->GetSelection() : -1;
}

bool talAskSubAccounts(wxWindow* parent, const wxString& caption, const wxString& head, const wxString& ask,
                       std::vector<talSubAccountChoice>& choices)
{
    talSubAccountDialog dialog(parent, caption, head, ask, choices);
    // Any answer but Oui, including Escape or the close box, leaves the choices unchanged.
    if (dialog.ShowModal() != wxID_YES)
        return false;
    dialog.takeChoices(choices);
    return true;
}
