// The enterprise's identification printed on reports and exports: the
// program-wide values and the four attributes of the document's "exercice"
// element that keep them.
#pragma once

#include <wx/string.h>

class wxXmlDocument;

// Decimals of printed amounts the enterprise dialog offers (amounts print with
// at most 15 of them, the digits a double holds).
constexpr int talMinPrecisionDecimale = 0;
constexpr int talMaxPrecisionDecimale = 100;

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

// The document-changed callback of the enterprise settings: marks the open
// document modified (through the hook the main window sets) and gives true.
bool onSetEnterpriseAttribute(const wxString& name, const wxString& value);
// What marks the open document modified; null: nothing does.
using talDocumentChangedHook = void (*)();
void talSetEnterpriseChangedHook(talDocumentChangedHook hook);

// Rewrites "designation_entreprise", "addresse", "numero_identification" and
// "precision_decimale" on the "exercice" element that is the first child of the
// root "talliro", removed and added again in that order. False, with the tree
// unchanged, when the document has no such element.
bool talWriteEnterpriseInfo(wxXmlDocument& tree, const talEnterpriseInfo& info);
