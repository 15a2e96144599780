// The attribute grid's write-back: which attribute of the shown entry or line
// each property of the grid changes ("Date" is the entry's "valueDate", "Sens"
// the line's "type", ...). The labels are the grid's own, untranslated.
#pragma once

#include <wx/string.h>

enum class talAttributeOwner { none, entry, line };

// The owner and attribute name of a property; none for a category or an unknown label.
talAttributeOwner talAttributeOfProperty(const wxString& label, wxString& name);
// The text a "Sens" choice index writes: 0 "debit", 1 "credit".
wxString talSideOfChoice(long index);
