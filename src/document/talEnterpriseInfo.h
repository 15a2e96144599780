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

// Each sets its program-wide value; the precision is taken as given (the dialog
// bounds what is typed, and a document's own value is kept as it stands).
void setEnterpriseName(const wxString& name);
void setEnterpriseAddress(const wxString& address);
void setEnterpriseId(const wxString& id);
void setPrecisionDecimale(int precision);
void talApplyEnterpriseInfo(const talEnterpriseInfo& info);

// Rewrites "designation_entreprise", "addresse", "numero_identification" and
// "precision_decimale" on the "exercice" element that is the first child of the
// root "talliro", removed and added again in that order. False, with the tree
// unchanged, when the document has no such element.
bool talWriteEnterpriseInfo(wxXmlDocument& tree, const talEnterpriseInfo& info);
