// The pictures of the web shell: img/<name>.png of the resource folder, the
// picture "a" in place of a missing, unreadable or refused one.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

wxBitmap talGetBitmap(wxString name);
wxIcon talGetIcon(wxString name);
