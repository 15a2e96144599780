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

#include "core/ui/talDialogFit.h"

talSubAccountDialog::talSubAccountDialog(wxWindow* parent, const wxString& caption, const wxString& head,
                                         const wxString& ask, const std::vector<talSubAccountChoice>& choices)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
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

    // One row per line: its account, and the sub-accounts that may take its amounts.
    auto* rows = new wxScrolledWindow(this, wxID_ANY);
    auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
    grid->AddGrowableCol(1, 1);
    for (const talSubAccountChoice& choice : choices) {
        grid->Add(new wxStaticText(rows, wxID_ANY, "compte " + choice.account + wxString::FromUTF8(" : sur le compte")),
                  0, wxALIGN_CENTER_VERTICAL);
        auto* list = new wxChoice(rows, wxID_ANY, wxDefaultPosition, wxDefaultSize, choice.names);
        list->SetSelection(choice.chosen >= 0 && static_cast<std::size_t>(choice.chosen) < choice.names.size()
                               ? choice.chosen
                               : 0);
        grid->Add(list, 1, wxEXPAND);
        m_choices.push_back(list);
    }
    rows->SetSizer(grid);
    rows->SetScrollRate(0, FromDIP(10));
    const wxSize wanted = grid->GetMinSize();
    rows->SetMinSize(wxSize(std::min(wanted.x + FromDIP(20), screen.width * 2 / 3),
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
    yes->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_YES); });
    no->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_NO); });
    // « Non » is the default: Entrée, Échap and the close box all keep the book as it is.
    SetEscapeId(wxID_NO);
    SetAffirmativeId(wxID_NO);
    no->SetDefault();
    SetSizer(outer);
    talFitDialogOnScreen(*this);
    no->SetFocus();
}

void talSubAccountDialog::takeChoices(std::vector<talSubAccountChoice>& choices) const
{
    for (std::size_t i = 0; i < choices.size() && i < m_choices.size(); ++i) {
        const int chosen = m_choices[i]->GetSelection();
        if (chosen != wxNOT_FOUND)
            choices[i].chosen = chosen;
    }
}

bool talAskSubAccounts(wxWindow* parent, const wxString& caption, const wxString& head, const wxString& ask,
                       std::vector<talSubAccountChoice>& choices)
{
    talSubAccountDialog dialog(parent, caption, head, ask, choices);
    if (dialog.ShowModal() != wxID_YES)
        return false;
    dialog.takeChoices(choices);
    return true;
}
