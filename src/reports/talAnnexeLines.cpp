/*
 * Builds the lines of the annex tables for fixed assets, depreciation, provisions and disposal
 * gains or losses. Each constructor rounds every amount with talBookSum and derives its closing or
 * result columns from the raw inputs. Its print methods format one stored amount through the
 * shared helper printed, which leaves digit grouping to talOmitGroupSeparator.
 */
#include "reports/talAnnexeLines.h"

#include "document/talModelRules.h"
#include "reports/talReference.h"

namespace {

wxString printed(double value, const wxArrayString& options)
{
    // The same value is passed as both amounts, with -1 as the third argument; only the options
    // vary between columns.
    return talPrintStatementAmount(value, value, -1, talOmitGroupSeparator(options));
}

}  // namespace

// The closing gross value is summed from the unrounded inputs and then rounded, so it can differ
// by a rounding step from the sum of the rounded columns. For example, opening 1000, increases
// 200, 0 and 50 and decreases 100 and 0 give a closing of 1150.
talAnnexeImmoLine::talAnnexeImmoLine(const wxString& ref, const double& ouverture, const double& aug1,
                                     const double& aug2, const double& aug3, const double& dim1, const double& dim2)
    : m_ref(ref),
      m_ouverture(talBookSum(ouverture)),
      m_aug1(talBookSum(aug1)),
      m_aug2(talBookSum(aug2)),
      m_aug3(talBookSum(aug3)),
      m_dim1(talBookSum(dim1)),
      m_dim2(talBookSum(dim2)),
      m_cloture(talBookSum(ouverture + aug1 + aug2 + aug3 - dim1 - dim2))
{
}

wxString talAnnexeImmoLine::printBrutOuverture(const wxArrayString& options) const { return printed(m_ouverture, options); }
wxString talAnnexeImmoLine::printAugmentation1(const wxArrayString& options) const { return printed(m_aug1, options); }
wxString talAnnexeImmoLine::printAugmentation2(const wxArrayString& options) const { return printed(m_aug2, options); }
wxString talAnnexeImmoLine::printAugmentation3(const wxArrayString& options) const { return printed(m_aug3, options); }
wxString talAnnexeImmoLine::printDiminution1(const wxArrayString& options) const { return printed(m_dim1, options); }
wxString talAnnexeImmoLine::printDiminution2(const wxArrayString& options) const { return printed(m_dim2, options); }
wxString talAnnexeImmoLine::printBrutCloture(const wxArrayString& options) const { return printed(m_cloture, options); }

// The closing is opening plus charge minus write-back: 500 + 120 - 20 gives 600.
talAnnexeAmortLine::talAnnexeAmortLine(const wxString& ref, const double& ouverture, const double& dotation,
                                       const double& reprise)
    : m_ref(ref), m_ouverture(talBookSum(ouverture)), m_dotation(talBookSum(dotation)), m_reprise(talBookSum(reprise)),
      m_cloture(talBookSum(dotation + ouverture - reprise))
{
}

wxString talAnnexeAmortLine::printOuverture(const wxArrayString& options) const { return printed(m_ouverture, options); }
wxString talAnnexeAmortLine::printDotation(const wxArrayString& options) const { return printed(m_dotation, options); }
wxString talAnnexeAmortLine::printReprise(const wxArrayString& options) const { return printed(m_reprise, options); }
wxString talAnnexeAmortLine::printCloture(const wxArrayString& options) const { return printed(m_cloture, options); }

// The closing is the opening plus the three charges, less the three write-backs, all taken before
// rounding. For example, 300 + 50 + 0 + 10 - (40 + 0 + 20) gives 300.
talAnnexeProvLine::talAnnexeProvLine(const wxString& ref, double ouverture, double dotationExp, double dotationFin,
                                     double dotationHao, double repriseExp, double repriseFin, double repriseHao)
    : m_ref(ref),
      m_ouverture(talBookSum(ouverture)),
      m_dotationExp(talBookSum(dotationExp)),
      m_dotationFin(talBookSum(dotationFin)),
      m_dotationHao(talBookSum(dotationHao)),
      m_repriseExp(talBookSum(repriseExp)),
      m_repriseFin(talBookSum(repriseFin)),
      m_repriseHao(talBookSum(repriseHao)),
      m_cloture(talBookSum((ouverture + dotationExp + dotationFin + dotationHao)
                           - (repriseExp + repriseFin + repriseHao)))
{
}

wxString talAnnexeProvLine::printOuverture(const wxArrayString& options) const { return printed(m_ouverture, options); }
wxString talAnnexeProvLine::printDotationExp(const wxArrayString& options) const { return printed(m_dotationExp, options); }
wxString talAnnexeProvLine::printDotationFin(const wxArrayString& options) const { return printed(m_dotationFin, options); }
wxString talAnnexeProvLine::printDotationHao(const wxArrayString& options) const { return printed(m_dotationHao, options); }
wxString talAnnexeProvLine::printRepriseExp(const wxArrayString& options) const { return printed(m_repriseExp, options); }
wxString talAnnexeProvLine::printRepriseFin(const wxArrayString& options) const { return printed(m_repriseFin, options); }
wxString talAnnexeProvLine::printRepriseHao(const wxArrayString& options) const { return printed(m_repriseHao, options); }
wxString talAnnexeProvLine::printCloture(const wxArrayString& options) const { return printed(m_cloture, options); }

// The net book value is gross minus depreciation, and the gain or loss is the price minus that
// value. With gross 1000, depreciation 700 and price 400, the net value is 300 and the result is
// +100. A price of 250 would give -50.
talAnnexePMVCLine::talAnnexePMVCLine(const wxString& ref, const double& brut, const double& amort, const double& prix)
    : m_ref(ref),
      m_brut(talBookSum(brut)),
      m_amort(talBookSum(amort)),
      m_prix(talBookSum(prix)),
      m_vnc(talBookSum(brut - amort)),
      m_pmvalue(talBookSum(prix - (brut - amort)))
{
}

wxString talAnnexePMVCLine::printBrut(const wxArrayString& options) const { return printed(m_brut, options); }
wxString talAnnexePMVCLine::printAmort(const wxArrayString& options) const { return printed(m_amort, options); }
wxString talAnnexePMVCLine::printVNC(const wxArrayString& options) const { return printed(m_vnc, options); }
wxString talAnnexePMVCLine::printPrix(const wxArrayString& options) const { return printed(m_prix, options); }
wxString talAnnexePMVCLine::printPMValue(const wxArrayString& options) const { return printed(m_pmvalue, options); }
