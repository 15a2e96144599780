// The main window's title: the document, the fiscal year and the working
// period, then the label of the last command.
#pragma once

#include <wx/string.h>

// "<file> | Exercice <year> (Du: <start> au: <end>) | <label>", each part only
// when it has something to show; dates in the locale's format.
wxString talFormatWindowTitle(const wxString& fileName, const wxString& label);
