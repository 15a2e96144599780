// The title of an account in the document's chart ("plan_comptable"): the title of
// the account with that number, or of the deepest account whose number begins it;
// empty when not even its class exists. Display-free; the ledger names its
// accounts with it.
#pragma once

#include <wx/string.h>

class wxXmlNode;

wxString talAccountTitle(const wxXmlNode* chart, const wxString& number);
