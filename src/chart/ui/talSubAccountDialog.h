// The question asked before a trial balance's lines on accounts that have
// sub-accounts are imported: their amounts go to sub-accounts, and the user
// picks the one that takes each line's from a list of every sub-account with
// its title, none picked at first; « Oui » stays unavailable until each line has
// its sub-account. « Non », the default button and Échap, imports nothing of the
// file. The lists fit the dialog on a small screen (a long title ends in « … »).
#pragma once

#include <vector>

#include <wx/dialog.h>

#include "chart/talChartHost.h"

class wxChoice;

class talSubAccountDialog : public wxDialog {
public:
    talSubAccountDialog(wxWindow* parent, const wxString& caption, const wxString& head, const wxString& ask,
                        const std::vector<talSubAccountChoice>& choices);
    // The choice of each line, in the order given.
    wxChoice* getChoice(std::size_t line) const { return m_choices.at(line); }
    std::size_t count() const { return m_choices.size(); }
    // The sub-account chosen for each line.
    void takeChoices(std::vector<talSubAccountChoice>& choices) const;
    // Whether each line has its sub-account picked.
    bool eachChosen() const;

private:
    std::vector<wxChoice*> m_choices;
};

// Shows the question; true for « Oui », with the choices made.
bool talAskSubAccounts(wxWindow* parent, const wxString& caption, const wxString& head, const wxString& ask,
                       std::vector<talSubAccountChoice>& choices);
