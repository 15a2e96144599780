// What a book already holds of a trial balance, account by account, before its
// balances or movements are stored: the file's name and reference play no part.
//
// A balance (one per account, netted) is held when the book holds the same net
// amount on that account in the entries a trial balance made of its balances
// (": Soldes importés") together with, when given, the opening balance in
// place. A movement (one per account and side) is held when the entries a
// trial balance made of its movements (": Mouvements importés") over a period
// that overlaps the file's hold the same amount on that account and side. Such
// an entry stands for the period from the day after the previous one (none:
// from the first day) to its date: January's movements then February's are
// two periods, not one held twice.
#pragma once

#include <cstddef>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "document/talMouvement.h"

class talJrnData;
class wxXmlNode;

struct talTrialBalanceHeld {
    std::vector<bool> opening;     // by line of the file's balances
    std::vector<bool> movements;   // by line of its movements
    std::size_t held = 0;
    std::size_t freshCount = 0;
    // The first lines of each kind named ("solde 57 débit 1 000"), then how many more.
    std::vector<wxString> heldNames;
    std::vector<wxString> freshNames;
    std::size_t count() const { return held; }
    std::size_t fresh() const { return freshCount; }
};

// balances: the book's "balances" element when the file's balances go in as an
// entry (they are then compared with the opening balance in place too), else null.
talTrialBalanceHeld talTrialBalanceHeldLines(const std::vector<const talJrnData*>& journals, const wxXmlNode* balances,
                                             bool forecast, const talMouvementObjContainer& opening,
                                             const talMouvementObjContainer& movements, const wxDateTime& start,
                                             const wxDateTime& end);

// The questions asked when the book holds some of the file's lines: the lines it
// lacks, named (« Oui » imports them, « Non » nothing of the file), then the
// lines it holds, named (« Oui » imports them too). « Non » is the default of both.
wxString talTrialBalanceFreshQuestion(const talTrialBalanceHeld& held, const wxString& name);
wxString talTrialBalanceHeldQuestion(const talTrialBalanceHeld& held, const wxString& name);
