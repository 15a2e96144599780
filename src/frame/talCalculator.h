// The desktop calculator the "CALC" command starts.
#pragma once

#include <wx/string.h>

// The first of gnome-calculator, kcalc, xcalc and mate-calculator that is an
// executable file in one of the folders of the search path (a PATH value);
// its full path, or "" when there is none.
wxString talFindCalculator(const wxString& searchPath);

// The message when no calculator could be started.
wxString talNoCalculatorMessage();
