// Where an account is in use: a line of an entry or the opening balance names it or
// one of its sub-accounts. Deleting such an account, or giving such a leaf
// sub-accounts, would leave amounts on a number the chart no longer takes.
#pragma once

#include <unordered_map>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

class talFileFormat;
class wxXmlNode;

struct talAccountUse {
    enum Kind { none, entryLine, openingBalance };
    Kind kind = none;
    wxString number;        // the account of the line or balance
    wxString journal;       // entryLine: the journal's name
    wxString description;   // entryLine: the entry's description
    wxDateTime date;        // entryLine: the entry's value date
    bool forecast = false;  // openingBalance: the forecast book's
};

// The first use of the account or of one of its sub-accounts: the lines of the
// entries kept in the document's journals (deleted entries and journals left out),
// then the "debit"/"credit" children of every "balance" under "balances" (may be null).
talAccountUse talFindAccountUse(const wxXmlNode* account, const talFileFormat& data, const wxXmlNode* balances);
// The same for several accounts at once (a null account has none), in one pass.
std::vector<talAccountUse> talFindAccountUses(const std::vector<const wxXmlNode*>& accounts,
                                              const talFileFormat& data, const wxXmlNode* balances);

// The first use of every number an entry line or an opening balance names, found
// as above.
std::unordered_map<wxString, talAccountUse> talFirstAccountUses(const talFileFormat& data,
                                                                const wxXmlNode* balances);

// The use in a sentence: "l'écriture « … » du 12/04/2024 (journal Achats) passe sur
// le compte 4011", "la balance d'ouverture porte un solde sur le compte 4011".
wxString talDescribeAccountUse(const talAccountUse& use);
