// The lines of the four annex tables of the financial statements: fixed assets
// at gross value, depreciation, provisions, and disposals with their gains and
// losses. Each is a plain value fixed when built; its closing figures are
// computed by the constructor. A figure that rounds to zero at the document's
// precision prints as an empty text; "omit_group_sep" among the options drops
// the thousands separators.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class talAnnexeImmoLine {
public:
    // Opening gross value; increases 1 (acquisitions), 2 (transfers in), 3 (revaluations);
    // decreases 1 (disposals), 2 (transfers out).
    talAnnexeImmoLine(const wxString& ref, const double& ouverture, const double& aug1, const double& aug2,
                      const double& aug3, const double& dim1, const double& dim2);

    wxString getRef() const { return m_ref; }
    double getOuverture() const { return m_ouverture; }
    double getAug1() const { return m_aug1; }
    double getAug2() const { return m_aug2; }
    double getAug3() const { return m_aug3; }
    double getDim1() const { return m_dim1; }
    double getDim2() const { return m_dim2; }

    wxString printBrutOuverture(const wxArrayString& options) const;
    wxString printAugmentation1(const wxArrayString& options) const;
    wxString printAugmentation2(const wxArrayString& options) const;
    wxString printAugmentation3(const wxArrayString& options) const;
    wxString printDiminution1(const wxArrayString& options) const;
    wxString printDiminution2(const wxArrayString& options) const;
    wxString printBrutCloture(const wxArrayString& options) const;

private:
    wxString m_ref;
    double m_ouverture;
    double m_aug1;
    double m_aug2;
    double m_aug3;
    double m_dim1;
    double m_dim2;
    double m_cloture;
};

class talAnnexeAmortLine {
public:
    // Accumulated depreciation at the opening (positive), the year's allowances and reversals.
    talAnnexeAmortLine(const wxString& ref, const double& ouverture, const double& dotation, const double& reprise);

    wxString getRef() const { return m_ref; }
    double getOuverture() const { return m_ouverture; }
    double getDotation() const { return m_dotation; }
    double getReprise() const { return m_reprise; }

    wxString printOuverture(const wxArrayString& options) const;
    wxString printDotation(const wxArrayString& options) const;
    wxString printReprise(const wxArrayString& options) const;
    wxString printCloture(const wxArrayString& options) const;

private:
    wxString m_ref;
    double m_ouverture;
    double m_dotation;
    double m_reprise;
    double m_cloture;
};

class talAnnexeProvLine {
public:
    // Provisions at the opening (positive); allowances and reversals, each for operating,
    // financial and outside-ordinary-activities (HAO) provisions.
    talAnnexeProvLine(const wxString& ref, double ouverture, double dotationExp, double dotationFin,
                      double dotationHao, double repriseExp, double repriseFin, double repriseHao);

    wxString getRef() const { return m_ref; }
    double getOuverture() const { return m_ouverture; }
    double getDotationExp() const { return m_dotationExp; }
    double getDotationFin() const { return m_dotationFin; }
    double getDotationHao() const { return m_dotationHao; }
    double getRepriseExp() const { return m_repriseExp; }
    double getRepriseFin() const { return m_repriseFin; }
    double getRepriseHao() const { return m_repriseHao; }

    wxString printOuverture(const wxArrayString& options) const;
    wxString printDotationExp(const wxArrayString& options) const;
    wxString printDotationFin(const wxArrayString& options) const;
    wxString printDotationHao(const wxArrayString& options) const;
    wxString printRepriseExp(const wxArrayString& options) const;
    wxString printRepriseFin(const wxArrayString& options) const;
    wxString printRepriseHao(const wxArrayString& options) const;
    wxString printCloture(const wxArrayString& options) const;

private:
    wxString m_ref;
    double m_ouverture;
    double m_dotationExp;
    double m_dotationFin;
    double m_dotationHao;
    double m_repriseExp;
    double m_repriseFin;
    double m_repriseHao;
    double m_cloture;
};

class talAnnexePMVCLine {
public:
    // Gross value of the assets that left, the depreciation written back on them, the price.
    talAnnexePMVCLine(const wxString& ref, const double& brut, const double& amort, const double& prix);

    wxString getRef() const { return m_ref; }
    double getBrut() const { return m_brut; }
    double getAmort() const { return m_amort; }
    double getPrix() const { return m_prix; }

    wxString printBrut(const wxArrayString& options) const;
    wxString printAmort(const wxArrayString& options) const;
    // Net book value (gross − depreciation).
    wxString printVNC(const wxArrayString& options) const;
    wxString printPrix(const wxArrayString& options) const;
    // Gain or loss (price − net book value).
    wxString printPMValue(const wxArrayString& options) const;

private:
    wxString m_ref;
    double m_brut;
    double m_amort;
    double m_prix;
    double m_vnc;
    double m_pmvalue;
};
