// The desktop's calculator, for both main windows: the first installed of
// gnome-calculator, kcalc, xcalc and mate-calculator, else bc.
#pragma once

#include <vector>

#include <wx/string.h>

const std::vector<wxString>& talCalculatorPrograms();

// The full path of the first calculator found on PATH, empty when none.
wxString talFindCalculator();

// Starts it without waiting; false when none could be started.
bool talStartCalculator();
