// The chart setup's rules without a window: the sub-account numbers still free
// under an account, where a new account goes among its siblings, renaming, and
// whether the accounting system lets an account be deleted.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxXmlDocument;
class wxXmlNode;

// The parent's number followed by each digit 0 to 9, less the numbers of its
// "compt" children (the classes under the chart element, which has no number);
// none when such a number would be longer than a chart takes (talAccountNumberLimit).
wxArrayString talCandidateNumbers(const wxXmlNode* parent);

// A new "compt" (num, nom) under the parent, before the first child whose number is
// greater as text, else last. The parent owns it.
wxXmlNode* talInsertAccount(wxXmlNode* parent, const wxString& number, const wxString& title);

// Replaces the account's "nom".
void talRenameAccount(wxXmlNode* account, const wxString& title);

// The numbers the model's "suppression_interdite" lists of the system's
// configuration (conf.xml) protect, appended; false, with the fault logged, when
// the configuration has no such list for the model.
bool talProtectedAccounts(const wxXmlDocument& configuration, const wxString& modelCode, wxArrayString& numbers);
// True when the account cannot go without a protected one: a protected number
// begins with its number (it is that account or one of its parents).
bool talIsProtectedAccount(const wxArrayString& protectedNumbers, const wxString& number);

// True when the system's configuration (conf.xml) lets the account go: no number of
// the model's "suppression_interdite" lists begins with it. Logs why it refuses;
// a configuration without such a list for the model refuses every deletion.
bool talCanSuppress(const wxXmlDocument& configuration, const wxString& modelCode, const wxString& number);
