#include "reports/talReferenceManager.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talFileFormat.h"
#include "document/talGrandLivreData.h"
#include "document/talModelRules.h"
#include "reports/talReportingData.h"

namespace {

using Value = double (talReference::*)(int, const wxArrayString&) const;

const wxArrayString kNoFilter;

}  // namespace

talReferenceManager::talReferenceManager() = default;
talReferenceManager::~talReferenceManager() = default;

bool talReferenceManager::init(talFileFormat* fso, talGrandLivreData* ledger, bool budget)
{
    m_budget = budget;
    m_fso = fso;
    m_ledger = ledger;
    m_referencesNode = m_immobilisationsNode = m_amortissementsNode = m_provisionsNode = m_pmvaluesNode = nullptr;
    m_rules.reset();
    if (m_fso == nullptr || !m_fso->getFunc().IsOk() || m_fso->getFunc().GetRoot() == nullptr)
        return false;
    // The model's section is named after its code, in any case; a later one replaces an earlier one.
    const wxString model = talCurrentSystem.getModelCode().Lower();
    for (wxXmlNode* section = m_fso->getFunc().GetRoot()->GetChildren(); section; section = section->GetNext()) {
        if (section->GetType() != wxXML_ELEMENT_NODE || section->GetName().Lower() != model)
            continue;
        for (wxXmlNode* child = section->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE)
                continue;
            const wxString& name = child->GetName();
            if (name == "references")
                m_referencesNode = child;
            else if (name == "immobilisations")
                m_immobilisationsNode = child;
            else if (name == "amortissements")
                m_amortissementsNode = child;
            else if (name == "provisions")
                m_provisionsNode = child;
            else if (name == "pmvalues")
                m_pmvaluesNode = child;
        }
    }
    if (m_referencesNode && m_immobilisationsNode && m_amortissementsNode && m_pmvaluesNode)
        return true;
    wxLogError("%s", wxString::FromUTF8("E392 Impossible d'initialiser le gestionnaire de référence"));
    return false;
}

bool talReferenceManager::hasRuleSections() const
{
    return m_referencesNode || m_immobilisationsNode || m_amortissementsNode || m_provisionsNode || m_pmvaluesNode;
}

void talReferenceManager::readRules()
{
    if (!m_rules)
        m_rules = std::make_unique<talStatementRules>(talReadStatementRules(
            m_referencesNode, m_immobilisationsNode, m_amortissementsNode, m_provisionsNode, m_pmvaluesNode));
}

const talStatementRules& talReferenceManager::getRules()
{
    readRules();
    return *m_rules;
}

bool talReferenceManager::hasStatementRules()
{
    return getRules().hasReferences;
}

int talReferenceManager::getTableOf(std::size_t line) const
{
    return m_rules && line < m_rules->lines.size() ? m_rules->lines[line].table : -1;
}

void talReferenceManager::reset()
{
    if (m_ledger != nullptr)
        m_totals.build(m_ledger->getAccounts(), m_ledger->getResultAccounts());
    else
        m_totals.clear();
}

std::vector<std::unique_ptr<wxXmlNode>> talReferenceManager::generate(bool exportNodes)
{
    readRules();
    reset();
    const int years = static_cast<int>(talExoYears.size());
    m_references.clear();
    m_references.reserve(m_rules->lines.size());
    for (const talStatementRule& rule : m_rules->lines)
        evaluate(rule, years);

    m_immos.clear();
    for (const talAnnexRule& rule : m_rules->immobilisations)
        m_immos.push_back(immoLine(rule, m_totals));
    m_pmvcs.clear();
    for (const talAnnexRule& rule : m_rules->pmvalues)
        m_pmvcs.push_back(pmvcLine(rule, m_totals));
    m_amorts.clear();
    for (const talAnnexRule& rule : m_rules->amortissements)
        m_amorts.push_back(amortLine(rule, m_totals));
    m_provs.clear();
    for (const talAnnexRule& rule : m_rules->provisions)
        m_provs.push_back(provLine(rule, m_totals));
    // The ledger may be posted again before the next run.
    m_totals.clear();

    if (!exportNodes)
        return {};
    std::vector<std::unique_ptr<wxXmlNode>> nodes;
    for (wxXmlNode* node : {exportReferences(false, nullptr), exportImmos(false, nullptr), exportAmorts(false, nullptr),
                            exportPMVCs(false, nullptr), exportProvs(false, nullptr)})
        nodes.emplace_back(node);
    return nodes;
}

wxXmlNode* talReferenceManager::exportReferences(bool text, wxString* out) const
{
    return talExportReportingKind(*this, talReportingKind::references, text, out);
}

wxXmlNode* talReferenceManager::exportImmos(bool text, wxString* out) const
{
    return talExportReportingKind(*this, talReportingKind::immobilisations, text, out);
}

wxXmlNode* talReferenceManager::exportAmorts(bool text, wxString* out) const
{
    return talExportReportingKind(*this, talReportingKind::amortissements, text, out);
}

wxXmlNode* talReferenceManager::exportPMVCs(bool text, wxString* out) const
{
    return talExportReportingKind(*this, talReportingKind::cessions, text, out);
}

wxXmlNode* talReferenceManager::exportProvs(bool text, wxString* out) const
{
    return talExportReportingKind(*this, talReportingKind::provisions, text, out);
}

// One line of a table, for every fiscal year. Lines it reads were computed before it.
void talReferenceManager::evaluate(const talStatementRule& r, int years)
{
    const bool res = r.fromResultTable;
    const auto lines = [this](const std::vector<int>& refs, int k, Value value) {
        double sum = 0.0;
        for (int line : refs)
            sum += (m_references[static_cast<std::size_t>(line)].*value)(k, kNoFilter);
        return sum;
    };
    const auto nets = [&lines](const std::vector<int>& refs, int k) {
        return lines(refs, k, &talReference::getBrut) + lines(refs, k, &talReference::getAmort);
    };
    const auto balances = [this](const std::vector<talPrefixRule>& prefixes, int k, bool result) {
        double sum = 0.0;
        for (const talPrefixRule& p : prefixes)
            sum += m_totals.balance(result, k, p.prefix, p.side);
        return sum;
    };
    const auto openings = [this](const std::vector<talPrefixRule>& prefixes, int k, bool result) {
        double sum = 0.0;
        for (const talPrefixRule& p : prefixes)
            sum += m_totals.opening(result, k, p.prefix, p.side);
        return sum;
    };
    const auto debits = [this](const std::vector<wxString>& prefixes, int k, bool result) {
        double sum = 0.0;
        for (const wxString& prefix : prefixes)
            sum += m_totals.debit(result, k, prefix);
        return sum;
    };
    const auto credits = [this](const std::vector<wxString>& prefixes, int k, bool result) {
        double sum = 0.0;
        for (const wxString& prefix : prefixes)
            sum += m_totals.credit(result, k, prefix);
        return sum;
    };
    // A gross value goes to the uses when positive, to the sources when negative.
    const auto split = [](double gross, double& uses, double& sources) {
        if (talIsNilAtPrecision(gross))
            return;
        if (gross > 0)
            uses += gross;
        else
            sources += gross;
    };
    const Value brut = &talReference::getBrut;
    const Value amort = &talReference::getAmort;
    const Value emplois = &talReference::getEmplois;
    const Value ressources = &talReference::getRessources;
    const std::size_t n = years > 0 ? static_cast<std::size_t>(years) : 0;
    std::vector<double> gross(n), dep(n), uses(n), sources(n), ratio(n);

    for (int k = 0; k < years; ++k) {
        double G = 0.0, A = 0.0, U = 0.0, S = 0.0, Q = 0.0;
        for (int d = 0; d < r.dividendes; ++d)
            U = U + m_totals.debit(false, k, "465");
        S = S + lines(r.cafg, k, brut);
        if (r.report >= 0) {
            const talReference& report = m_references[static_cast<std::size_t>(r.report)];
            G = report.getBrut(k);
            if (r.side == TAL_REFERENCE_DEBIT)
                A = report.getAmort(k);
        }
        if (r.side == TAL_REFERENCE_DEBIT)
            A = A + balances(r.amort, k, res);
        const double numerator = lines(r.ratio1, k, brut) + lines(r.ratio1, k, amort);
        const double denominator = lines(r.ratio2, k, brut) + lines(r.ratio2, k, amort);
        // A ratio over nothing has no value (printed empty), never an infinity.
        if (!talIsNilAtPrecision(denominator))
            Q = numerator / denominator;
        G = G + lines(r.var, k, brut) - lines(r.var, k + 1, brut);
        A = A + lines(r.var, k, amort) - lines(r.var, k + 1, amort);
        G = G + lines(r.sum, k, brut);
        A = A + lines(r.sum, k, amort);
        G = G - lines(r.minus, k, brut);
        A = A - lines(r.minus, k, amort);
        G = G + debits(r.sumFluxDebit, k, res) + credits(r.sumFluxCredit, k, res) - debits(r.minusFluxDebit, k, res)
            - credits(r.minusFluxCredit, k, res);
        G = G + balances(r.brut, k, res) - balances(r.minusNum, k, res) + balances(r.sumOldRef, k + 1, res)
            + balances(r.sumOldNum, k + 1, res);
        G = G + openings(r.opening, k, res) - openings(r.minusOpening, k, res);
        if (r.tafire) {
            G = 0.0;
            G = G + lines(r.net, k, emplois) + lines(r.net, k, ressources) - lines(r.minusNet, k, emplois)
                - lines(r.minusNet, k, ressources) + nets(r.var, k) - nets(r.var, k + 1);
            U = U + nets(r.realNet, k) - nets(r.minusRealNet, k) + nets(r.realNetOld, k + 1)
                - nets(r.minusRealNetOld, k + 1) + lines(r.sum, k, emplois) + lines(r.sumOldLines, k + 1, emplois);
            S = S + lines(r.sum, k, ressources) + lines(r.sumOldLines, k + 1, ressources);
            U = U - lines(r.minus, k, emplois);
            S = S - lines(r.minus, k, ressources);
            // A funds-flow line keeps no gross value.
            split(G, U, S);
            G = 0.0;
        } else if (r.control) {
            G = 0.0;
            U = U + lines(r.sum, k, emplois);
            S = S + lines(r.sum, k, ressources);
        } else {
            split(G, U, S);
        }
        U = U + debits(r.fluxEmplois, k, res);
        S = S + credits(r.fluxRessources, k, res);
        const auto i = static_cast<std::size_t>(k);
        gross[i] = G;
        dep[i] = A;
        uses[i] = U;
        sources[i] = S;
        ratio[i] = Q;
    }
    m_references.emplace_back(r.ref, r.side, std::move(gross), std::move(dep), std::move(uses), std::move(sources),
                              std::move(ratio));
}

// Annexes: the previous year's balance (index 1), the current year's debits and
// credits (index 0, credits as positive amounts), in the balance-sheet arrays.
talAnnexeImmoLine talReferenceManager::immoLine(const talAnnexRule& r, const talLedgerTotals& totals) const
{
    using Tags = talLedgerTotals::Tags;
    double values[6] = {};
    for (const wxString& prefix : r.accounts[0]) {
        values[0] += totals.balance(false, 1, prefix);
        values[1] += totals.debit(false, 0, prefix, Tags::Plain);
        values[2] += totals.debit(false, 0, prefix, Tags::Virement);
        values[3] += totals.debit(false, 0, prefix, Tags::Reevaluation);
        values[4] -= totals.credit(false, 0, prefix, Tags::NotVirement);
        values[5] -= totals.credit(false, 0, prefix, Tags::Virement);
    }
    for (int line : r.sum) {
        const talAnnexeImmoLine& l = m_immos[static_cast<std::size_t>(line)];
        values[0] += l.getOuverture();
        values[1] += l.getAug1();
        values[2] += l.getAug2();
        values[3] += l.getAug3();
        values[4] += l.getDim1();
        values[5] += l.getDim2();
    }
    return talAnnexeImmoLine(r.ref, values[0], values[1], values[2], values[3], values[4], values[5]);
}

talAnnexeAmortLine talReferenceManager::amortLine(const talAnnexRule& r, const talLedgerTotals& totals) const
{
    double ouverture = 0.0, dotation = 0.0, reprise = 0.0;
    for (const wxString& prefix : r.accounts[0]) {
        // Depreciation is a credit balance: shown positive.
        ouverture -= totals.balance(false, 1, prefix);
        dotation -= totals.credit(false, 0, prefix);
        reprise += totals.debit(false, 0, prefix);
    }
    for (int line : r.sum) {
        const talAnnexeAmortLine& l = m_amorts[static_cast<std::size_t>(line)];
        ouverture += l.getOuverture();
        dotation += l.getDotation();
        reprise += l.getReprise();
    }
    return talAnnexeAmortLine(r.ref, ouverture, dotation, reprise);
}

talAnnexeProvLine talReferenceManager::provLine(const talAnnexRule& r, const talLedgerTotals& totals) const
{
    // Kinds 0 operating, 1 financial, 2 HAO.
    double ouverture = 0.0;
    double dotations[3] = {};
    double reprises[3] = {};
    for (int kind = 0; kind < 3; ++kind) {
        for (const wxString& prefix : r.accounts[kind]) {
            ouverture -= totals.balance(false, 1, prefix);
            dotations[kind] -= totals.credit(false, 0, prefix);
            reprises[kind] += totals.debit(false, 0, prefix);
        }
    }
    // Sorted by the products that took them: what the financial and HAO
    // reversal products received, the rest being operating.
    if (!r.accounts[3].empty() || !r.accounts[4].empty()) {
        const double all = reprises[0] + reprises[1] + reprises[2];
        for (int kind = 1; kind < 3; ++kind) {
            reprises[kind] = 0.0;
            for (const wxString& prefix : r.accounts[kind + 2])
                reprises[kind] -= totals.credit(false, 0, prefix);
        }
        reprises[0] = all - reprises[1] - reprises[2];
    }
    for (int line : r.sum) {
        const talAnnexeProvLine& l = m_provs[static_cast<std::size_t>(line)];
        ouverture += l.getOuverture();
        dotations[0] += l.getDotationExp();
        dotations[1] += l.getDotationFin();
        dotations[2] += l.getDotationHao();
        reprises[0] += l.getRepriseExp();
        reprises[1] += l.getRepriseFin();
        reprises[2] += l.getRepriseHao();
    }
    return talAnnexeProvLine(r.ref, ouverture, dotations[0], dotations[1], dotations[2], reprises[0], reprises[1],
                             reprises[2]);
}

talAnnexePMVCLine talReferenceManager::pmvcLine(const talAnnexRule& r, const talLedgerTotals& totals) const
{
    using Tags = talLedgerTotals::Tags;
    double brut = 0.0, amort = 0.0, prix = 0.0;
    for (int line : r.sum) {
        const talAnnexePMVCLine& l = m_pmvcs[static_cast<std::size_t>(line)];
        brut += l.getBrut();
        amort += l.getAmort();
        prix += l.getPrix();
    }
    for (int line : r.minus) {
        const talAnnexePMVCLine& l = m_pmvcs[static_cast<std::size_t>(line)];
        brut -= l.getBrut();
        amort -= l.getAmort();
        prix -= l.getPrix();
    }
    // A transfer between fixed-asset accounts (or between their depreciation
    // accounts) moves an asset, it does not dispose of it.
    for (const wxString& prefix : r.accounts[0])
        brut -= totals.credit(false, 0, prefix, Tags::NotVirement);
    for (const wxString& prefix : r.accounts[1])
        amort += totals.debit(false, 0, prefix, Tags::NotVirement);
    for (const wxString& prefix : r.accounts[2])
        prix -= totals.credit(false, 0, prefix);
    return talAnnexePMVCLine(r.ref, brut, amort, prix);
}

talLedgerTotals talReferenceManager::ledgerTotals() const
{
    talLedgerTotals totals;
    if (m_ledger != nullptr)
        totals.build(m_ledger->getAccounts(), m_ledger->getResultAccounts());
    return totals;
}

namespace {

template <class Line>
wxArrayString refsOf(const std::vector<Line>& lines)
{
    wxArrayString refs;
    for (const Line& line : lines)
        refs.Add(line.getRef());
    return refs;
}

}  // namespace

talAnnexeImmoLine talReferenceManager::generateAnnexeImmoLine(const wxXmlNode* node) const
{
    return immoLine(talReadAnnexRule(node, talAnnexSection::immobilisations, refsOf(m_immos)), ledgerTotals());
}

talAnnexeAmortLine talReferenceManager::generateAnnexeAmortLine(const wxXmlNode* node) const
{
    return amortLine(talReadAnnexRule(node, talAnnexSection::amortissements, refsOf(m_amorts)), ledgerTotals());
}

talAnnexeProvLine talReferenceManager::generateAnnexeProvLine(const wxXmlNode* node) const
{
    return provLine(talReadAnnexRule(node, talAnnexSection::provisions, refsOf(m_provs)), ledgerTotals());
}

talAnnexePMVCLine talReferenceManager::generateAnnexePMVCLine(const wxXmlNode* node) const
{
    return pmvcLine(talReadAnnexRule(node, talAnnexSection::pmvalues, refsOf(m_pmvcs)), ledgerTotals());
}

namespace {

// A column of the first annex line of that name; a missing name is logged and gives 0.
template <class Line>
double annexValue(const std::vector<Line>& lines, const wxString& ref, double (Line::*column)() const,
                  const char* missing)
{
    for (const Line& line : lines)
        if (line.getRef() == ref)
            return (line.*column)();
    wxLogError("%s", wxString::FromUTF8(missing) + ref);
    return 0.0;
}

template <class Line>
double annexSum(const std::vector<Line>& lines, const wxArrayString& refs, double (Line::*column)() const,
                const char* missing)
{
    double sum = 0.0;
    for (const wxString& ref : refs)
        sum += annexValue(lines, ref, column, missing);
    return sum;
}

const char kMissingImmo[] = "Référence Immo manquante ";
const char kMissingAmort[] = "Référence Amort manquante ";
const char kMissingProv[] = "Référence provision manquante ";
const char kMissingPmvc[] = "Référence PMVC manquante ";

}  // namespace

double talReferenceManager::getImmoOuverture(const wxString& ref) const
{
    return annexValue(m_immos, ref, &talAnnexeImmoLine::getOuverture, kMissingImmo);
}

double talReferenceManager::getImmoOuverture(const wxArrayString& refs) const
{
    return annexSum(m_immos, refs, &talAnnexeImmoLine::getOuverture, kMissingImmo);
}

double talReferenceManager::getImmoAug1(const wxString& ref) const
{
    return annexValue(m_immos, ref, &talAnnexeImmoLine::getAug1, kMissingImmo);
}

double talReferenceManager::getImmoAug1(const wxArrayString& refs) const
{
    return annexSum(m_immos, refs, &talAnnexeImmoLine::getAug1, kMissingImmo);
}

double talReferenceManager::getImmoAug2(const wxString& ref) const
{
    return annexValue(m_immos, ref, &talAnnexeImmoLine::getAug2, kMissingImmo);
}

double talReferenceManager::getImmoAug2(const wxArrayString& refs) const
{
    return annexSum(m_immos, refs, &talAnnexeImmoLine::getAug2, kMissingImmo);
}

double talReferenceManager::getImmoAug3(const wxString& ref) const
{
    return annexValue(m_immos, ref, &talAnnexeImmoLine::getAug3, kMissingImmo);
}

double talReferenceManager::getImmoAug3(const wxArrayString& refs) const
{
    return annexSum(m_immos, refs, &talAnnexeImmoLine::getAug3, kMissingImmo);
}

double talReferenceManager::getImmoDim1(const wxString& ref) const
{
    return annexValue(m_immos, ref, &talAnnexeImmoLine::getDim1, kMissingImmo);
}

double talReferenceManager::getImmoDim1(const wxArrayString& refs) const
{
    return annexSum(m_immos, refs, &talAnnexeImmoLine::getDim1, kMissingImmo);
}

double talReferenceManager::getImmoDim2(const wxString& ref) const
{
    return annexValue(m_immos, ref, &talAnnexeImmoLine::getDim2, kMissingImmo);
}

double talReferenceManager::getImmoDim2(const wxArrayString& refs) const
{
    return annexSum(m_immos, refs, &talAnnexeImmoLine::getDim2, kMissingImmo);
}

double talReferenceManager::getAmortOuverture(const wxString& ref) const
{
    return annexValue(m_amorts, ref, &talAnnexeAmortLine::getOuverture, kMissingAmort);
}

double talReferenceManager::getAmortOuverture(const wxArrayString& refs) const
{
    return annexSum(m_amorts, refs, &talAnnexeAmortLine::getOuverture, kMissingAmort);
}

double talReferenceManager::getAmortDotation(const wxString& ref) const
{
    return annexValue(m_amorts, ref, &talAnnexeAmortLine::getDotation, kMissingAmort);
}

double talReferenceManager::getAmortDotation(const wxArrayString& refs) const
{
    return annexSum(m_amorts, refs, &talAnnexeAmortLine::getDotation, kMissingAmort);
}

double talReferenceManager::getAmortReprise(const wxString& ref) const
{
    return annexValue(m_amorts, ref, &talAnnexeAmortLine::getReprise, kMissingAmort);
}

double talReferenceManager::getAmortReprise(const wxArrayString& refs) const
{
    return annexSum(m_amorts, refs, &talAnnexeAmortLine::getReprise, kMissingAmort);
}

double talReferenceManager::getProvOuverture(const wxString& ref) const
{
    return annexValue(m_provs, ref, &talAnnexeProvLine::getOuverture, kMissingProv);
}

double talReferenceManager::getProvOuverture(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getOuverture, kMissingProv);
}

double talReferenceManager::getProvDotationExp(const wxString& ref) const
{
    return annexValue(m_provs, ref, &talAnnexeProvLine::getDotationExp, kMissingProv);
}

double talReferenceManager::getProvDotationExp(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getDotationExp, kMissingProv);
}

double talReferenceManager::getProvDotationFin(const wxString& ref) const
{
    return annexValue(m_provs, ref, &talAnnexeProvLine::getDotationFin, kMissingProv);
}

double talReferenceManager::getProvDotationFin(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getDotationFin, kMissingProv);
}

double talReferenceManager::getProvDotationHao(const wxString& ref) const
{
    return annexValue(m_provs, ref, &talAnnexeProvLine::getDotationHao, kMissingProv);
}

double talReferenceManager::getProvDotationHao(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getDotationHao, kMissingProv);
}

double talReferenceManager::getProvRepriseExp(const wxString& ref) const
{
    return annexValue(m_provs, ref, &talAnnexeProvLine::getRepriseExp, kMissingProv);
}

double talReferenceManager::getProvRepriseExp(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getRepriseExp, kMissingProv);
}

double talReferenceManager::getProvRepriseFin(const wxString& ref) const
{
    return annexValue(m_provs, ref, &talAnnexeProvLine::getRepriseFin, kMissingProv);
}

double talReferenceManager::getProvRepriseFin(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getRepriseFin, kMissingProv);
}

double talReferenceManager::getProvRepriseHao(const wxString& ref) const
{
    return annexValue(m_provs, ref, &talAnnexeProvLine::getRepriseHao, kMissingProv);
}

double talReferenceManager::getProvRepriseHao(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getRepriseHao, kMissingProv);
}

double talReferenceManager::getPmvcBrut(const wxString& ref) const
{
    return annexValue(m_pmvcs, ref, &talAnnexePMVCLine::getBrut, kMissingPmvc);
}

double talReferenceManager::getPmvcBrut(const wxArrayString& refs) const
{
    return annexSum(m_pmvcs, refs, &talAnnexePMVCLine::getBrut, kMissingPmvc);
}

double talReferenceManager::getPmvcAmort(const wxString& ref) const
{
    return annexValue(m_pmvcs, ref, &talAnnexePMVCLine::getAmort, kMissingPmvc);
}

double talReferenceManager::getPmvcAmort(const wxArrayString& refs) const
{
    return annexSum(m_pmvcs, refs, &talAnnexePMVCLine::getAmort, kMissingPmvc);
}

double talReferenceManager::getPmvcPrix(const wxString& ref) const
{
    return annexValue(m_pmvcs, ref, &talAnnexePMVCLine::getPrix, kMissingPmvc);
}

double talReferenceManager::getPmvcPrix(const wxArrayString& refs) const
{
    return annexSum(m_pmvcs, refs, &talAnnexePMVCLine::getPrix, kMissingPmvc);
}

bool talReferenceManager::integriteBilan()
{
    generate(false);
    if (!m_rules->hasReferences) {
        wxLogError("%s", wxString::FromUTF8("Contrôle du bilan impossible : ce système comptable n'a pas de règles "
                                            "d'états financiers."));
        return false;
    }
    const talReference* assetsLine = findReference("BZ");
    const talReference* liabilitiesLine = findReference("DZ");
    if (assetsLine == nullptr || liabilitiesLine == nullptr) {
        const wxString missing = assetsLine == nullptr && liabilitiesLine == nullptr
                                     ? wxString::FromUTF8("BZ (total de l'actif) ni de ligne DZ (total du passif)")
                                 : assetsLine == nullptr ? wxString::FromUTF8("BZ (total de l'actif)")
                                                         : wxString::FromUTF8("DZ (total du passif)");
        wxLogError("%s", wxString::FromUTF8("Contrôle du bilan impossible : les règles des états financiers n'ont "
                                            "pas de ligne ")
                             + missing + ".");
        return false;
    }
    const double assets = assetsLine->getBrut(0) + assetsLine->getAmort(0);
    // A credit: negative when the balance sheet balances.
    const double liabilities = liabilitiesLine->getBrut(0) + liabilitiesLine->getAmort(0);
    if (talIsNilAtPrecision(assets + liabilities))
        return true;
    wxLogMessage("%s", "Actif: " + talDoubleToString(assets) + " Passif: " + talDoubleToString(-liabilities));
    return false;
}

const talReference* talReferenceManager::findReference(const wxString& ref) const
{
    for (const talReference& line : m_references)
        if (line.ref() == ref)
            return &line;
    return nullptr;
}

bool talReferenceManager::knowReference(const wxString& ref) const
{
    return findReference(ref) != nullptr;
}

double talReferenceManager::lookup(const wxString& ref, int k, Value value, const wxString& missing) const
{
    const talReference* line = findReference(ref);
    if (line == nullptr) {
        wxLogError("%s", missing + ref);
        return 0.0;
    }
    return (line->*value)(k, kNoFilter);
}

namespace {

const wxString& missingGross()
{
    static const wxString text = wxString::FromUTF8("Erreur 601: Référence manquante: ");
    return text;
}

const wxString& missingDepreciation()
{
    static const wxString text = wxString::FromUTF8("Erreur 602: Référence manquante.");
    return text;
}

const wxString& missingFlow()
{
    static const wxString text = wxString::FromUTF8("Erreur 601: Référence manquante lors de l'édition du tafire.");
    return text;
}

template <class Single>
double sumOf(const wxArrayString& refs, Single single)
{
    double sum = 0.0;
    for (const wxString& ref : refs)
        sum += single(ref);
    return sum;
}

}  // namespace

double talReferenceManager::getBrutByReference(const wxString& ref, int k, const wxArrayString&, const bool&) const
{
    return lookup(ref, k, &talReference::getBrut, missingGross());
}

double talReferenceManager::getBrutByReference(const wxArrayString& refs, int k, const wxArrayString& f,
                                               const bool& r) const
{
    return sumOf(refs, [&](const wxString& ref) { return getBrutByReference(ref, k, f, r); });
}

double talReferenceManager::getAmortByReference(const wxString& ref, int k, const wxArrayString&, const bool&) const
{
    return lookup(ref, k, &talReference::getAmort, missingDepreciation());
}

double talReferenceManager::getAmortByReference(const wxArrayString& refs, int k, const wxArrayString& f,
                                                const bool& r) const
{
    return sumOf(refs, [&](const wxString& ref) { return getAmortByReference(ref, k, f, r); });
}

double talReferenceManager::getNetAmountByReference(const wxString& ref, int k, const wxArrayString& f,
                                                    const bool& r) const
{
    return getBrutByReference(ref, k, f, r) + getAmortByReference(ref, k, f, r);
}

double talReferenceManager::getNetAmountByReference(const wxArrayString& refs, int k, const wxArrayString& f,
                                                    const bool& r) const
{
    return sumOf(refs, [&](const wxString& ref) { return getNetAmountByReference(ref, k, f, r); });
}

double talReferenceManager::getEmploisByReference(const wxString& ref, int k, const wxArrayString&, const bool&) const
{
    return lookup(ref, k, &talReference::getEmplois, missingFlow());
}

double talReferenceManager::getEmploisByReference(const wxArrayString& refs, int k, const wxArrayString& f,
                                                  const bool& r) const
{
    return sumOf(refs, [&](const wxString& ref) { return getEmploisByReference(ref, k, f, r); });
}

double talReferenceManager::getRessourcesByReference(const wxString& ref, int k, const wxArrayString&,
                                                     const bool&) const
{
    return lookup(ref, k, &talReference::getRessources, missingFlow());
}

double talReferenceManager::getRessourcesByReference(const wxArrayString& refs, int k, const wxArrayString& f,
                                                     const bool& r) const
{
    return sumOf(refs, [&](const wxString& ref) { return getRessourcesByReference(ref, k, f, r); });
}

template <class Query>
double talReferenceManager::accounts(int k, const wxString& prefix, bool result, Query query) const
{
    if (m_ledger == nullptr)
        return 0.0;
    const std::vector<talAccountArray>& balanceSheet = m_ledger->getAccounts();
    const std::vector<talAccountArray>& income = m_ledger->getResultAccounts();
    // A year must exist in both families, whichever one is read.
    if (k < 0 || static_cast<std::size_t>(k) >= balanceSheet.size() || static_cast<std::size_t>(k) >= income.size())
        return 0.0;
    const talAccountArray& array = (result ? income : balanceSheet)[static_cast<std::size_t>(k)];
    const auto [first, last] = talPrefixRange(array, prefix);
    double sum = 0.0;
    for (std::size_t a = first; a < last; ++a)
        sum += query(*array[a]);
    return sum;
}

double talReferenceManager::getDebit(int k, const wxString& prefix, const wxArrayString& filters,
                                     const bool& result) const
{
    return accounts(k, prefix, result, [&](const talAccount& a) { return a.getDebit(k, filters); });
}

double talReferenceManager::getDebit(int k, const wxArrayString& prefixes, const wxArrayString& filters,
                                     const bool& result) const
{
    return sumOf(prefixes, [&](const wxString& prefix) { return getDebit(k, prefix, filters, result); });
}

double talReferenceManager::getCredit(int k, const wxString& prefix, const wxArrayString& filters,
                                      const bool& result) const
{
    return accounts(k, prefix, result, [&](const talAccount& a) { return a.getCredit(k, filters); });
}

double talReferenceManager::getCredit(int k, const wxArrayString& prefixes, const wxArrayString& filters,
                                      const bool& result) const
{
    return sumOf(prefixes, [&](const wxString& prefix) { return getCredit(k, prefix, filters, result); });
}

double talReferenceManager::getSolde(int k, const wxString& prefix, const wxArrayString& filters,
                                     const bool& result) const
{
    return getSolde(k, prefix, TAL_SOLDE_ZERO, filters, result);
}

double talReferenceManager::getSolde(int k, const wxArrayString& prefixes, const wxArrayString& filters,
                                     const bool& result) const
{
    return sumOf(prefixes, [&](const wxString& prefix) { return getSolde(k, prefix, filters, result); });
}

double talReferenceManager::getSolde(int k, const wxString& prefix, talSoldeType side, const wxArrayString& filters,
                                     const bool& result) const
{
    return accounts(k, prefix, result, [&](const talAccount& a) {
        return side == TAL_SOLDE_ZERO || a.getSoldeType(k, filters) == side ? a.getSoldeAsDouble(k, filters) : 0.0;
    });
}

double talReferenceManager::getSolde(int k, const wxArrayString& prefixes, const std::vector<talSoldeType>& sides,
                                     const wxArrayString& filters, const bool& result) const
{
    if (prefixes.size() != sides.size()) {
        wxLogError("%s", wxGetTranslation("Erreur fatale 567"));
        return 0.0;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < prefixes.size(); ++i)
        sum += getSolde(k, prefixes[i], sides[i], filters, result);
    return sum;
}

double talReferenceManager::getDividende(int k) const
{
    return -getDebit(k, wxString("465"), kNoFilter, false);
}
