/*
 * Builds a banner window docked at the top edge of a parent, showing a title and a message on a
 * flat black or white background.
 */
#include "core/ui/talDialogBanner.h"

#include <wx/bannerwindow.h>
#include <wx/settings.h>

wxBannerWindow* talMakeDialogBanner(wxWindow* parent, const wxString& title, const wxString& message)
{
    auto* banner = new wxBannerWindow(parent, wxTOP);
    banner->SetText(title, message);
    // Flat, following the light or dark appearance.
    const wxColour plain = wxSystemSettings::GetAppearance().IsDark() ? *wxBLACK : *wxWHITE;
    // Equal start and end colours turn the banner's gradient into one solid fill.
    banner->SetGradient(plain, plain);
    return banner;
}
