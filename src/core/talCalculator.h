// The desktop's calculator, for both main windows: the first installed of
// gnome-calculator, kcalc, xcalc and mate-calculator. A program without a
// window of its own (bc) is none: it would run unseen.
#pragma once

#include <vector>

#include <wx/string.h>

const std::vector<wxString>& talCalculatorPrograms();

// The full path of the first calculator found on PATH, empty when none.
wxString talFindCalculator();

// Starts it without waiting, by its path and without a shell; false when
// none could be started.
bool talStartCalculator();

// What the user is told when no calculator could be started.
wxString talNoCalculatorMessage();
