/*
 * Looks for a runnable desktop calculator along a colon-separated search path, and gives the
 * French message shown when none can be started.
 */
#include "frame/talCalculator.h"

#include <unistd.h>

#include <wx/filename.h>
#include <wx/tokenzr.h>

wxString talFindCalculator(const wxString& searchPath)
{
    static const char* const calculators[] = {"gnome-calculator", "kcalc", "xcalc", "mate-calculator"};
    const wxArrayString folders = wxStringTokenize(searchPath, ":", wxTOKEN_STRTOK);
    // The calculator list is the outer loop, so it sets the preference over folder order: kcalc in
    // the first folder loses to gnome-calculator in the last.
    for (const char* calculator : calculators) {
        for (const wxString& folder : folders) {
            const wxString path = folder + wxFileName::GetPathSeparator() + calculator;
            // The file must exist and the current user must be allowed to execute it.
            if (wxFileName::FileExists(path) && access(path.fn_str(), X_OK) == 0)
                return path;
        }
    }
    return wxString();
}

wxString talNoCalculatorMessage()
{
    return wxString::FromUTF8(
        "La calculatrice standard n'est pas installée ou n'a pas pu être démarrée sur cet ordinateur.");
}
