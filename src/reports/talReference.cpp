/*
 * Holds one statement line's figures by year index (gross, depreciation, uses, resources and
 * ratios) and prints them as text. The constructor rounds every amount series through talBookSum,
 * while ratios are kept as given. Each printer treats an index outside its series as empty and
 * goes through talPrintStatementAmount, which prints nothing for an amount nil at precision; in
 * the variation printers, index i+1 is the previous year. The thousands flag divides only the
 * figure shown, never the amount tested.
 */
#include "reports/talReference.h"

#include <utility>

#include "core/talAmountFormat.h"
#include "document/talModelRules.h"

namespace {

bool within(const std::vector<double>& values, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < values.size();
}

// An index out of range reads as 0.0, so the getters never fail on a bad index.
double at(const std::vector<double>& values, int i)
{
    return within(values, i) ? values[static_cast<std::size_t>(i)] : 0.0;
}

// The sums of a line are the book's exact sums: what adding doubles left past
// the decimals the amounts hold is no digit of theirs.
std::vector<double> exactSums(std::vector<double> values)
{
    for (double& value : values)
        value = talBookSum(value);
    return values;
}

double divisor(bool thousands)
{
    return thousands ? 1000.0 : 1.0;
}

// Percentages print with two decimals at most.
constexpr int kPercentDecimals = 2;

}  // namespace

bool talOmitGroupSeparator(const wxArrayString& options)
{
    for (const wxString& option : options)
        if (option == "omit_group_sep")
            return true;
    return false;
}

// The nil test is on the raw amount and the figure printed is the scaled one, so dividing by 1000
// never blanks a line: 400 in thousands still prints as 0.4.
wxString talPrintStatementAmount(double amount, double shown, int decimals, bool omitGroupSeparator)
{
    if (talIsNilAtPrecision(amount))
        return wxString();
    return talPrintDouble(shown, decimals, 'g', omitGroupSeparator);
}

talReference::talReference(const wxString& ref, const talReferenceType& side, std::vector<double> brut,
                           std::vector<double> amort, std::vector<double> emplois, std::vector<double> ressources,
                           std::vector<double> ratio)
    : m_ref(ref),
      m_side(side),
      m_brut(exactSums(std::move(brut))),
      m_amort(exactSums(std::move(amort))),
      m_emplois(exactSums(std::move(emplois))),
      m_ressources(exactSums(std::move(ressources))),
      m_ratio(std::move(ratio))
{
}

double talReference::getBrut(int i, const wxArrayString& /*filters*/) const { return at(m_brut, i); }
double talReference::getAmort(int i, const wxArrayString& /*filters*/) const { return at(m_amort, i); }
double talReference::getEmplois(int i, const wxArrayString& /*filters*/) const { return at(m_emplois, i); }
double talReference::getRessources(int i, const wxArrayString& /*filters*/) const { return at(m_ressources, i); }

wxString talReference::printVal(int i, const wxArrayString& options, bool thousands) const
{
    if (!within(m_brut, i))
        return wxString();
    const double raw = m_brut[static_cast<std::size_t>(i)];
    return talPrintStatementAmount(raw, sided(raw) / divisor(thousands), -1, talOmitGroupSeparator(options));
}

wxString talReference::printAmort(int i, const wxArrayString& options, bool thousands) const
{
    if (!within(m_amort, i))
        return wxString();
    // Depreciation is a credit: it shows positive on an asset line.
    const double raw = m_amort[static_cast<std::size_t>(i)];
    return talPrintStatementAmount(raw, -sided(raw) / divisor(thousands), -1, talOmitGroupSeparator(options));
}

// sign 0: the net value as the side shows it; -2 its opposite; 1 only when the net is
// positive, -1 only when it is negative.
wxString talReference::netForm(int i, const wxArrayString& options, bool thousands, int sign) const
{
    if (!within(m_brut, i) || !within(m_amort, i))
        return wxString();
    // The sign filters test the raw net, before any side is applied.
    const double raw = net(static_cast<std::size_t>(i));
    if ((sign == 1 && !(raw > 0)) || (sign == -1 && !(raw < 0)))
        return wxString();
    const double shown = (sign == -2 ? -sided(raw) : sided(raw)) / divisor(thousands);
    return talPrintStatementAmount(raw, shown, -1, talOmitGroupSeparator(options));
}

wxString talReference::printNet(int i, const wxArrayString& options, bool thousands) const
{
    return netForm(i, options, thousands, 0);
}

wxString talReference::printNetOpposite(int i, const wxArrayString& options, bool thousands) const
{
    return netForm(i, options, thousands, -2);
}

wxString talReference::printVar1(int i, const wxArrayString& options, bool thousands) const
{
    return netForm(i, options, thousands, 1);
}

wxString talReference::printVar2(int i, const wxArrayString& options, bool thousands) const
{
    return netForm(i, options, thousands, -1);
}

wxString talReference::printEmplois(int i, const wxArrayString& options, bool thousands) const
{
    if (!within(m_emplois, i))
        return wxString();
    const double raw = m_emplois[static_cast<std::size_t>(i)];
    // Uses are printed as stored, while resources are negated below, so a resource stored as -300
    // prints as 300.
    return talPrintStatementAmount(raw, raw / divisor(thousands), -1, talOmitGroupSeparator(options));
}

wxString talReference::printRessources(int i, const wxArrayString& options, bool thousands) const
{
    if (!within(m_ressources, i))
        return wxString();
    const double raw = m_ressources[static_cast<std::size_t>(i)];
    return talPrintStatementAmount(raw, -raw / divisor(thousands), -1, talOmitGroupSeparator(options));
}

wxString talReference::printFluxNet(int i, const wxArrayString& options, bool thousands) const
{
    if (!within(m_emplois, i) || !within(m_ressources, i))
        return wxString();
    const double raw = flow(static_cast<std::size_t>(i));
    return talPrintStatementAmount(raw, raw / divisor(thousands), -1, talOmitGroupSeparator(options));
}

wxString talReference::printTafire(int i, const wxArrayString& options, bool thousands) const
{
    return printFluxNet(i, options, thousands);
}

wxString talReference::printFluxNetAsResource(int i, const wxArrayString& options, bool thousands) const
{
    if (!within(m_emplois, i) || !within(m_ressources, i))
        return wxString();
    const auto k = static_cast<std::size_t>(i);
    // Both series are negated: uses of 100 and resources of -300 give 200.
    const double raw = -m_emplois[k] - m_ressources[k];
    return talPrintStatementAmount(raw, raw / divisor(thousands), -1, talOmitGroupSeparator(options));
}

wxString talReference::printTafireAsResource(int i, const wxArrayString& options, bool thousands) const
{
    return printFluxNetAsResource(i, options, thousands);
}

wxString talReference::printVariationAbsolue(int i, const wxArrayString& options, bool thousands) const
{
    // i < 0 is checked because i = -1 would still find index 0 in range.
    if (!within(m_brut, i + 1) || !within(m_amort, i + 1) || i < 0)
        return wxString();
    const auto k = static_cast<std::size_t>(i);
    // Current net minus previous: 120 and 100 give 20.
    const double raw = net(k) - net(k + 1);
    return talPrintStatementAmount(raw, sided(raw) / divisor(thousands), -1, talOmitGroupSeparator(options));
}

wxString talReference::printVariation(int i, const wxArrayString& options) const
{
    if (!within(m_brut, i + 1) || !within(m_amort, i + 1) || i < 0)
        return wxString();
    const auto k = static_cast<std::size_t>(i);
    // A change from nothing has no percentage: the test is on the previous year.
    const double previous = net(k + 1);
    // The nil test is on previous, so a previous year of nothing prints empty and is never used as
    // a divisor; 120 against 100 gives 20 with at most two decimals.
    return talPrintStatementAmount(previous, (net(k) - previous) * 100.0 / previous, kPercentDecimals,
                                   talOmitGroupSeparator(options));
}

wxString talReference::printVariationFlux(int i, const wxArrayString& options) const
{
    if (!within(m_emplois, i + 1) || !within(m_ressources, i + 1) || i < 0)
        return wxString();
    const auto k = static_cast<std::size_t>(i);
    const double previous = flow(k + 1);
    return talPrintStatementAmount(previous, (flow(k) - previous) * 100.0 / previous, kPercentDecimals,
                                   talOmitGroupSeparator(options));
}

wxString talReference::printRatio(int i, const wxArrayString& options) const
{
    if (!within(m_ratio, i))
        return wxString();
    // A ratio is a fraction, not an amount: only an exact zero (no ratio) is empty.
    const double raw = m_ratio[static_cast<std::size_t>(i)];
    // 0.125 prints as 12.5 with two decimals, followed by " %".
    if (raw == 0.0)
        return wxString();
    return talPrintDouble(raw * 100.0, kPercentDecimals, 'f', talOmitGroupSeparator(options)) + " %";
}

wxString talReference::printVariationRatio(int i, const wxArrayString& options) const
{
    if (!within(m_ratio, i + 1) || i < 0)
        return wxString();
    const auto k = static_cast<std::size_t>(i);
    // The change is in points: ratios of 0.30 and 0.25 give about 5, printed without " %".
    const double raw = 100.0 * m_ratio[k] - 100.0 * m_ratio[k + 1];
    if (raw == 0.0)
        return wxString();
    return talPrintDouble(raw, kPercentDecimals, 'g', talOmitGroupSeparator(options));
}
