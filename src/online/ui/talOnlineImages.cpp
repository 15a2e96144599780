/*
 * Loads a named PNG from the client's image folder and falls back to the fallback picture when the
 * file is missing or cannot be read. The loaded image is then turned into a bitmap or an icon.
 */
#include "online/ui/talOnlineImages.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include "online/talClientUI.h"

namespace {

wxImage loadImage(const wxString& name)
{
    const wxString path = talClientImagePath(name);
    wxImage image;
    if (wxFileName::FileExists(path)) {
        wxLogNull quiet;   // an unreadable picture falls back to "a" silently
        image.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    if (!image.IsOk())
        image.LoadFile(talFallbackImagePath(), wxBITMAP_TYPE_PNG);
    return image;
}

} // namespace

wxBitmap talGetBitmap(wxString name)
{
    const wxImage image = loadImage(name);
    // Gives an empty bitmap when even the fallback picture fails to load.
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxIcon talGetIcon(wxString name)
{
    wxIcon icon;
    icon.CopyFromBitmap(talGetBitmap(name));
    return icon;
}
