// Numeric command id to text: the main window keeps one for command strings and
// one for the translated button labels.
#pragma once

#include <unordered_map>

#include <wx/string.h>

using talSIdMap = std::unordered_map<int, wxString>;

// The text of an id, empty when the map does not hold it.
inline wxString talSIdLookup(const talSIdMap& map, int id)
{
    const auto it = map.find(id);
    return it == map.end() ? wxString() : it->second;
}
