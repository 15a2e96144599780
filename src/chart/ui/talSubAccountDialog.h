// The question asked before a trial balance's lines on accounts that have
// sub-accounts are imported: their amounts go to sub-accounts, and the user
// chooses which one takes each line's (the one proposed first). « Non », the
// default button and Échap, imports nothing of the file.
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

private:
    std::vector<wxChoice*> m_choices;
};

// Shows the question; true for « Oui », with the choices made.
bool talAskSubAccounts(wxWindow* parent, const wxString& caption, const wxString& head, const wxString& ask,
                       std::vector<talSubAccountChoice>& choices);
