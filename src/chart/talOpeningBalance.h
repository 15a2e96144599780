// The opening balances in the document: "balances" under "exercice" holds one
// "balance" per book (date, realisation "true" for the actual book, "false" for
// the forecast one) with a "debit" or "credit" child (num, solde in C notation)
// per account and side.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "document/talMouvement.h"

class talChartHost;
class wxXmlDocument;
class wxXmlNode;

// A new "balance" element (owned by the caller) from the lines (talLinesByAccount, netted): one child per
// account, in the order each first appears, its lines added together and
// netted, exactly, on the greater side (none when they cancel out): the ledger
// and the reports take one opening balance per account. Lines without amount
// are left out.
wxXmlNode* talMakeBalanceNode(const talMouvementObjContainer& lines, const wxDateTime& date, bool forecast);

// Puts the element (the document owns it from then on) last under "balances" in
// place of every "balance" of its book. Without a "balances" element one is made
// under "exercice" (the root's first child). Gives the "balances" element, or
// null (the element deleted, logged) when the document has no "exercice".
wxXmlNode* talStoreBalanceNode(wxXmlDocument& document, wxXmlNode* balances, wxXmlNode* balance, bool forecast);

// Whether the actual book's opening balance may be dated `date`: when entries
// dated from the book's present first day to the day before would then lie
// before it, shown by no page, the user is told how many and asked, "Non" the
// default. A forecast balance hides nothing.
bool talMayMoveOpeningBalance(talChartHost& host, const wxDateTime& date, bool forecast);
