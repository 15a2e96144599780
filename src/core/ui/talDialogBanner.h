// The plain banner at the top of the program's dialogs.
#pragma once

#include <wx/string.h>

class wxBannerWindow;
class wxWindow;

wxBannerWindow* talMakeDialogBanner(wxWindow* parent, const wxString& title, const wxString& message);
