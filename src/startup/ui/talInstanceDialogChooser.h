// The notes question as the main window asks it: a single-choice dialog of the
// stored years on that window.
#pragma once

#include "document/talNotesInstances.h"

class wxWindow;

class talInstanceDialogChooser : public talInstanceChooser {
public:
    explicit talInstanceDialogChooser(wxWindow* parent) : m_parent(parent) {}
    int chooseYear(const wxString& caption, const wxString& message, const wxArrayString& years) override;
    // A Yes/No question over the window, « Non » by default.
    bool confirmReplace(const wxString& caption, const wxString& message) override;

private:
    wxWindow* m_parent;
};
