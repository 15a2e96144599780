// What a ribbon shows of a label: a ribbon button, panel or page tab holds a
// few words, so a longer label is cut (and marked as cut) before anything
// measures it.
#pragma once

#include <cstddef>

#include <wx/string.h>

// The most characters of a label a ribbon shows.
constexpr std::size_t talRibbonLabelLength = 80;

// The label itself, or its first characters and "…" when it is longer than
// talRibbonLabelLength.
wxString talRibbonLabel(const wxString& label);
