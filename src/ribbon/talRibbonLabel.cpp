/*
 * Cuts one short of the limit, so the result with the ellipsis stays within it.
 */
#include "ribbon/talRibbonLabel.h"

wxString talRibbonLabel(const wxString& label)
{
    if (label.length() <= talRibbonLabelLength)
        return label;
    wxString cut = label.Left(talRibbonLabelLength - 1);
    cut.Trim(true);
    return cut + wxString::FromUTF8("…");
}
