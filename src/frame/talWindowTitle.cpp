/*
 * Builds the window title from the file name, the first entry of talExoYears, the program-wide
 * working period and the command label.
 */
#include "frame/talWindowTitle.h"

#include "core/talGlobals.h"

wxString talFormatWindowTitle(const wxString& fileName, const wxString& label)
{
    wxString title;
    if (!fileName.empty())
        title << fileName << " | ";
    // Only the first fiscal year is shown; an empty list or an empty first entry drops the
    // "Exercice" part.
    if (!talExoYears.empty() && !talExoYears[0].empty())
        title << "Exercice " << talExoYears[0] << " ";
    title << "(Du: " << talUserStartDate.Format("%x") << " au: " << talUserLimitDate.Format("%x") << ")";
    if (!label.empty())
        title << " | " << label;
    return title;
}
