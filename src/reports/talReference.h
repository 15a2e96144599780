// One computed line of the financial statements, for every fiscal year of the
// document, and the printed forms the statements show.
//
// Values follow the ledger's signs: balances are debit positive, so an asset's
// gross value is positive and a liability's negative; the depreciation is
// signed so that gross + depreciation is the net value; uses are positive and
// sources negative. The print operations turn the signs by the line's side, so
// that liabilities and products print positive.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

// Side of a statement line: 0 for a debit table or a funds-flow table, 1 for a credit table.
enum talReferenceType : std::int32_t {
    TAL_REFERENCE_DEBIT = 0,
    TAL_REFERENCE_CREDIT = 1
};

class talReference {
public:
    // Index 0 of each vector is the current fiscal year, 1 the year before...
    talReference(const wxString& ref, const talReferenceType& side, std::vector<double> brut,
                 std::vector<double> amort, std::vector<double> emplois, std::vector<double> ressources,
                 std::vector<double> ratio);

    const wxString& getRef() const { return m_ref; }

    // The value at fiscal year i, 0 when the line has no such year. The filter list is not used.
    double getBrut(int i, const wxArrayString& filters = wxArrayString()) const;
    double getAmort(int i, const wxArrayString& filters = wxArrayString()) const;
    double getEmplois(int i, const wxArrayString& filters = wxArrayString()) const;
    double getRessources(int i, const wxArrayString& filters = wxArrayString()) const;

    // Printed forms: an empty text when year i (or i + 1 for the variations) is
    // missing or when the value tested is zero; thousands divides by 1000; the
    // option "omit_group_sep" drops the thousands separators.
    wxString printVal(int i, const wxArrayString& options, bool thousands) const;
    wxString printAmort(int i, const wxArrayString& options, bool thousands) const;
    wxString printNet(int i, const wxArrayString& options, bool thousands) const;
    wxString printNetOpposite(int i, const wxArrayString& options, bool thousands) const;
    // The net value only when it is positive (printVar1) or negative (printVar2).
    wxString printVar1(int i, const wxArrayString& options, bool thousands) const;
    wxString printVar2(int i, const wxArrayString& options, bool thousands) const;
    wxString printEmplois(int i, const wxArrayString& options, bool thousands) const;
    wxString printRessources(int i, const wxArrayString& options, bool thousands) const;
    // Uses + sources; printTafire is the same figure under the name the previous year uses.
    wxString printFluxNet(int i, const wxArrayString& options, bool thousands) const;
    wxString printTafire(int i, const wxArrayString& options, bool thousands) const;
    wxString printFluxNetAsResource(int i, const wxArrayString& options, bool thousands) const;
    wxString printTafireAsResource(int i, const wxArrayString& options, bool thousands) const;
    wxString printVariationAbsolue(int i, const wxArrayString& options, bool thousands) const;
    // Percentages with two decimals at most; empty when the previous year's figure is zero.
    wxString printVariation(int i, const wxArrayString& options) const;
    wxString printVariationFlux(int i, const wxArrayString& options) const;
    // The ratio as a percentage followed by " %".
    wxString printRatio(int i, const wxArrayString& options) const;
    wxString printVariationRatio(int i, const wxArrayString& options) const;

private:
    double net(std::size_t i) const { return m_brut[i] + m_amort[i]; }
    double flow(std::size_t i) const { return m_emplois[i] + m_ressources[i]; }
    // The value as the line's side shows it.
    double sided(double value) const { return m_side == TAL_REFERENCE_CREDIT ? -value : value; }
    wxString netForm(int i, const wxArrayString& options, bool thousands, int sign) const;

    wxString m_ref;
    talReferenceType m_side;
    std::vector<double> m_brut;
    std::vector<double> m_amort;
    std::vector<double> m_emplois;
    std::vector<double> m_ressources;
    std::vector<double> m_ratio;
};

// True when an option of the list is "omit_group_sep".
bool talOmitGroupSeparator(const wxArrayString& options);

// A statement amount as the statements print it: empty when the amount rounds to
// zero at the document's precision (not a number counts as non-zero), otherwise
// talPrintDouble of the shown value with the given decimals (-1: the document's).
wxString talPrintStatementAmount(double amount, double shown, int decimals, bool omitGroupSeparator);
