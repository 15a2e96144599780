// The enterprise's identification printed on reports and exports: the
// program-wide values and the four attributes of the document's "exercice"
// element that keep them.
#pragma once

#include <cstddef>

#include <wx/string.h>

#include "document/talModelRules.h"

class talFileFormat;
class wxXmlDocument;

// Decimals of printed amounts the enterprise dialog offers: up to the decimals
// a double holds of an amount (talMostDecimals, 15), past which no amount is
// kept, summed or printed exactly.
constexpr int talMinPrecisionDecimale = 0;
constexpr int talMaxPrecisionDecimale = talMostDecimals;

struct talEnterpriseInfo {
    wxString name;
    wxString address;
    wxString id;
    int precision = 2;
};

// The program-wide values as they stand.
talEnterpriseInfo talCurrentEnterpriseInfo();

// Each sets its program-wide value (the precision taken as given: the dialog bounds
// what is typed, and a document's own value is kept as it stands), then tells
// onSetEnterpriseAttribute with the attribute's name ("designation_entreprise",
// "addresse", "numero_identification", "precision_decimale") and the value as text,
// and gives back its answer.
bool setEnterpriseName(const wxString& name);
bool setEnterpriseAddress(const wxString& address);
bool setEnterpriseId(const wxString& id);
bool setPrecisionDecimale(int precision);
void talApplyEnterpriseInfo(const talEnterpriseInfo& info);
// Whether applying what was entered would change a value: the dialog closed
// with OK on the values as they stand (a lowered precision answered « Non »
// and nothing else typed) changes nothing, the book stays unmodified.
bool talChangesEnterpriseInfo(const talEnterpriseInfo& entered);

// The document-changed callback of the enterprise settings: marks the open
// document modified (through the hook the main window sets) and gives true.
bool onSetEnterpriseAttribute(const wxString& name, const wxString& value);
// What marks the open document modified; null: nothing does.
using talDocumentChangedHook = void (*)();
void talSetEnterpriseChangedHook(talDocumentChangedHook hook);

// The amounts a book holds (the lines of every journal's entries, the opening
// balances) written with more decimals than a precision: at that precision they
// show rounded while the book keeps them whole. The first one met, for an example.
struct talFinerAmounts {
    std::size_t count = 0;
    double first = 0.0;
};
talFinerAmounts talAmountsFinerThan(const talFileFormat& fso, int decimals);

// The question lowering the precision from `from` to `to` decimals asks: how
// many amounts would show rounded, with an example; empty when there is
// nothing to ask (the precision is not lowered, or no amount is finer).
wxString talPrecisionLoweringQuestion(const talFileFormat& fso, int from, int to);

// Rewrites "designation_entreprise", "addresse", "numero_identification" and
// "precision_decimale" on the "exercice" element that is the first child of the
// root "talliro", removed and added again in that order. False, with the tree
// unchanged, when the document has no such element.
bool talWriteEnterpriseInfo(wxXmlDocument& tree, const talEnterpriseInfo& info);
