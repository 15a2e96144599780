// The questions start-up asks the user. The program shows the toolkit's
// dialogs; tests give start-up a prompter of their own that answers them.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class talStartupPrompter {
public:
    virtual ~talStartupPrompter() = default;

    // A single-choice dialog without parent; the chosen index, or -1 when cancelled.
    virtual int chooseOne(const wxString& caption, const wxString& message, const wxArrayString& items,
                          int preselected);
    // A save dialog with overwrite prompt; the chosen path, or empty when cancelled.
    virtual wxString chooseNewFile(const wxString& message, const wxString& wildcard);
    // An open dialog for one existing file; the chosen path, or empty when cancelled.
    virtual wxString chooseExistingFile(const wxString& message, const wxString& wildcard);
    // A text-entry dialog without parent showing `initial`; false when cancelled.
    virtual bool enterText(const wxString& caption, const wxString& message, const wxString& initial,
                           wxString& entered);
    // A yes/no question; true for yes.
    virtual bool confirm(const wxString& caption, const wxString& message);
};
