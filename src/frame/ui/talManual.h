// The user manual, "Manuel.pdf" in the resource folder, shown in a dialog with
// a web view made at the first use and kept; when the web view cannot show a
// PDF, the manual opens in the desktop's default viewer.
#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

wxString talManualPath();

// Shows the manual for the main window (modal when shown in the dialog).
void talShowManual(wxWindow* parent);

// Opens a file in the desktop's default application; true when started.
using talFileOpener = std::function<bool(const wxString& path)>;
// Replaces how the manual is opened outside the program (an empty function
// puts back the desktop's default application).
void talSetExternalViewer(talFileOpener opener);
