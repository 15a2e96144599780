/*
 * Builds the financial statements' computed lines and their annex tables from ledger totals,
 * following rule sections that the document's function XML holds for the current model. init finds
 * those sections and readRules parses them once, on first need. generate rebuilds the totals from
 * the ledger, evaluates each statement rule in order into a talReference, then builds the
 * fixed-asset, disposal, depreciation and provision annex lines, and can export them as XML nodes
 * that the caller then owns. The reference and annex lookups search only lines already built: an
 * unknown name is logged and counts as 0. So init must run before generate, and the getters give
 * figures only after generate.
 */
#include "reports/talReferenceManager.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talFileFormat.h"
#include "document/talGrandLivreData.h"
#include "document/talModelRules.h"
#include "reports/talReportingData.h"

namespace {

using Value = double (talReference::*)(int, const wxArrayString&) const;

// The empty filter list that lookup passes to the talReference getters, which do not read it.
const wxArrayString kNoFilter;

}  // namespace

talReferenceManager::talReferenceManager() = default;
talReferenceManager::~talReferenceManager() = default;

bool talReferenceManager::init(talFileFormat* fso, talGrandLivreData* ledger, bool budget)
{
    // Each call clears the section nodes and the parsed rules first, so a failed init keeps
    // nothing from an earlier document or model.
    m_budget = budget;
    m_fso = fso;
    m_ledger = ledger;
    m_referencesNode = m_immobilisationsNode = m_amortissementsNode = m_provisionsNode = m_pmvaluesNode = nullptr;
    m_rules.reset();
    // A missing document or function XML returns false without logging; only missing sections log
    // E392.
    if (m_fso == nullptr || !m_fso->getFunc().IsOk() || m_fso->getFunc().GetRoot() == nullptr)
        return false;
    // The model's section is named after its code, in any case; a later one replaces an earlier one.
    const wxString model = talCurrentSystem.getModelCode().Lower();
    // Section names are lower-cased before the comparison, but child names are compared exactly. A
    // later child of the same name also replaces an earlier one.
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
    // The provisions section is optional. The other four must all be found, or init fails.
    if (m_referencesNode && m_immobilisationsNode && m_amortissementsNode && m_pmvaluesNode)
        return true;
    wxLogError("%s", wxString::FromUTF8("E392 Impossible d'initialiser le gestionnaire de référence"));
    return false;
}

bool talReferenceManager::hasRuleSections() const
{
    // True as soon as any one of the five sections was found, so it can hold after init returned
    // false.
    return m_referencesNode || m_immobilisationsNode || m_amortissementsNode || m_provisionsNode || m_pmvaluesNode;
}

void talReferenceManager::readRules()
{
    // The rules are parsed once and kept until the next init resets them, so later changes to the
    // XML nodes are not seen until then.
    if (!m_rules)
        m_rules = std::make_unique<talStatementRules>(talReadStatementRules(
            m_referencesNode, m_immobilisationsNode, m_amortissementsNode, m_provisionsNode, m_pmvaluesNode));
}

const talStatementRules& talReferenceManager::getRules()
{
    // readRules runs first, so the dereference below always finds a parsed object.
    readRules();
    return *m_rules;
}

bool talReferenceManager::hasStatementRules()
{
    // Parses the rules if that has not happened yet.
    return getRules().hasReferences;
}

void talReferenceManager::reset()
{
    // Without a ledger the totals are emptied, so every later balance, debit and credit lookup
    // reads from empty totals.
    if (m_ledger != nullptr) {
        // An opening balance dated the first day of the book's oldest year is the
        // closing balance of the year before: the statements show it as that year.
        const bool openingYear = !talExoFirstDays.empty() && m_ledger->getBalanceDate().IsValid()
                                 && m_ledger->getBalanceDate().IsSameDate(talExoFirstDays.back());
        // openingYear tells the totals to treat the opening balance as the closing balance of the
        // year before, which the statements show as that year.
        m_totals.build(m_ledger->getAccounts(), m_ledger->getResultAccounts(), m_ledger->getCashMoves(),
                       m_ledger->getProvisionMoves(), m_ledger->getNonCashMoves(), m_ledger->getSettlementMoves(),
                       openingYear);
        // The advance transfers are read into the totals just built; generateAnnexeImmoLine reads
        // them back through advanceTransferred.
        m_totals.readAdvanceTransfers(m_ledger->getAdvanceTransfers());
    } else {
        m_totals.clear();
    }
}

std::vector<std::unique_ptr<wxXmlNode>> talReferenceManager::generate(bool exportNodes)
{
    readRules();
    reset();
    // The year count is the larger of the document's fiscal years and the years the totals hold.
    // Each line gets a vector of that length, index 0 being the current year.
    const int years = std::max(static_cast<int>(talExoYears.size()), m_totals.years());
    // Rules are evaluated in their file order: a rule may name only lines computed before it,
    // because the lookups search m_references as it grows.
    m_references.clear();
    m_references.reserve(m_rules->lines.size());
    for (const talStatementRule& rule : m_rules->lines)
        evaluate(rule, years);

    // Each annex section is rebuilt in rule order, and a rule's sum list reads earlier lines of
    // its own section only. A reference to a later or unknown line logs an error and adds 0.
    m_immos.clear();
    for (const talAnnexRule& rule : m_rules->immobilisations)
        m_immos.push_back(generateAnnexeImmoLine(rule));
    m_pmvcs.clear();
    for (const talAnnexRule& rule : m_rules->pmvalues)
        m_pmvcs.push_back(generateAnnexePMVCLine(rule));
    m_amorts.clear();
    for (const talAnnexRule& rule : m_rules->amortissements)
        m_amorts.push_back(generateAnnexeAmortLine(rule));
    m_provs.clear();
    for (const talAnnexRule& rule : m_rules->provisions)
        m_provs.push_back(generateAnnexeProvLine(rule));

    if (!exportNodes)
        return {};
    std::vector<std::unique_ptr<wxXmlNode>> nodes;
    // Each node returned by an export is wrapped in a unique_ptr, so the caller owns and frees
    // them. The order is references, fixed assets, depreciation, disposals, provisions.
    for (wxXmlNode* node : {exportReferences(), exportImmos(), exportAmorts(), exportPMVCs(), exportProvs()})
        nodes.emplace_back(node);
    return nodes;
}

wxXmlNode* talReferenceManager::exportReferences() const
{
    // The statement lines in m_references, exported under the references kind; the four functions
    // below do the same for each annex.
    return talExportReportingKind(*this, talReportingKind::references);
}

wxXmlNode* talReferenceManager::exportImmos() const
{
    return talExportReportingKind(*this, talReportingKind::immobilisations);
}

wxXmlNode* talReferenceManager::exportAmorts() const
{
    return talExportReportingKind(*this, talReportingKind::amortissements);
}

wxXmlNode* talReferenceManager::exportPMVCs() const
{
    // The disposal annex (m_pmvcs) is exported under the cessions kind.
    return talExportReportingKind(*this, talReportingKind::cessions);
}

wxXmlNode* talReferenceManager::exportProvs() const
{
    return talExportReportingKind(*this, talReportingKind::provisions);
}

// One line of a table, for every fiscal year. The lines it reads are above it,
// computed before it.
void talReferenceManager::evaluate(const talStatementRule& r, int years)
{
    // Balances and flows are read from the result accounts' totals when the rule belongs to the
    // result table.
    const bool res = r.fromResultTable;
    const Tags all = Tags::All;
    const auto gross = [this](const wxArrayString& refs, int k) { return getBrutByReference(refs, k); };
    const auto dep = [this](const wxArrayString& refs, int k) { return getAmortByReference(refs, k); };
    const auto uses = [this](const wxArrayString& refs, int k) { return getEmploisByReference(refs, k); };
    const auto sources = [this](const wxArrayString& refs, int k) { return getRessourcesByReference(refs, k); };
    // A net value is gross plus depreciation, since depreciation carries the sign that reduces the
    // gross.
    const auto nets = [&](const wxArrayString& refs, int k) { return gross(refs, k) + dep(refs, k); };
    const auto balances = [this](const talPrefixRules& rules, int k, bool result) {
        return getSolde(k, rules.prefixes, rules.sides, result);
    };
    const auto openings = [this](const talPrefixRules& rules, int k, bool result) {
        // Each prefix is paired with the side at the same index, so prefixes and sides are read as
        // parallel lists.
        double sum = 0.0;
        for (std::size_t i = 0; i < rules.prefixes.size(); ++i)
            sum += m_totals.opening(result, k, rules.prefixes[i], rules.sides[i]);
        return sum;
    };
    // A gross value goes to the uses when positive, to the sources when negative.
    const auto split = [](double value, double& toUses, double& toSources) {
        // A value that rounds to zero goes nowhere. For example, -700 adds -700 to the sources and
        // 300 adds 300 to the uses.
        if (talIsNilAtPrecision(value))
            return;
        if (value > 0)
            toUses += value;
        else
            toSources += value;
    };
    // A year count of zero or less gives empty columns and the loop below does not run.
    const std::size_t n = years > 0 ? static_cast<std::size_t>(years) : 0;
    std::vector<double> grossColumn(n), depColumn(n), usesColumn(n), sourcesColumn(n), ratioColumn(n);

    for (int k = 0; k < years; ++k) {
        double G = 0.0, A = 0.0, U = 0.0, S = 0.0, Q = 0.0;
        // getDividende is negated, so each pass adds the dividend debits to the uses. With debits
        // of 500 and dividendes at 2, U becomes 1000.
        for (int d = 0; d < r.dividendes; ++d)
            U = U - getDividende(k);
        S = S + gross(r.cafg, k);
        // A report line copies another line's gross value. Its depreciation is carried only on a
        // debit-side line; a credit line keeps A at 0 here.
        if (!r.report.empty()) {
            G = gross(r.report, k);
            if (r.side == TAL_REFERENCE_DEBIT)
                A = dep(r.report, k);
        }
        if (r.side == TAL_REFERENCE_DEBIT)
            A = A + balances(r.amort, k, res) - balances(r.minusAmort, k, res);
        // The ratio divides the net of the ratio1 lines by the net of the ratio2 lines. For
        // example, 300 over 1200 stores 0.25.
        const double numerator = nets(r.ratio1, k);
        const double denominator = nets(r.ratio2, k);
        // A ratio over nothing has no value (printed empty), never an infinity.
        if (!talIsNilAtPrecision(denominator))
            Q = numerator / denominator;
        // A variation is this year's value less the year before's. At the oldest year the missing
        // year reads as 0, so the whole current value counts. Gross 1000 against 800 adds 200.
        G = G + gross(r.var, k) - gross(r.var, k + 1);
        A = A + dep(r.var, k) - dep(r.var, k + 1);
        G = G + gross(r.sum, k);
        A = A + dep(r.sum, k);
        G = G - gross(r.minus, k);
        A = A - dep(r.minus, k);
        // Ledger movements on the listed prefixes: debits and credits keep their ledger signs,
        // summed or subtracted as the rule lists them.
        G = G + getDebit(k, r.sumFluxDebit, all, res) + getCredit(k, r.sumFluxCredit, all, res)
            - getDebit(k, r.minusFluxDebit, all, res) - getCredit(k, r.minusFluxCredit, all, res);
        // Cash debits or credits of the listed prefixes in year k, from the totals' cash moves.
        const auto cash = [&](const wxArrayString& prefixes, bool debit) {
            double sum = 0.0;
            for (const wxString& prefix : prefixes)
                sum += debit ? m_totals.cashDebit(k, prefix) : m_totals.cashCredit(k, prefix);
            return sum;
        };
        G = G + cash(r.sumCashDebit, true) + cash(r.sumCashCredit, false) - cash(r.minusCashDebit, true)
            - cash(r.minusCashCredit, false);
        // Each pair is a prefix and the counterpart its non-cash entries moved against, read
        // through nonCashAgainst.
        for (const auto& [prefix, counterpart] : r.sumNonCash)
            G = G + m_totals.nonCashAgainst(k, prefix, counterpart);
        for (const auto& [prefix, counterpart] : r.minusNonCash)
            G = G - m_totals.nonCashAgainst(k, prefix, counterpart);
        // Each pair is a prefix and the counterpart that settled it, read through settledAs.
        for (const auto& [prefix, counterpart] : r.sumSettled)
            G = G + m_totals.settledAs(k, prefix, counterpart);
        for (const auto& [prefix, counterpart] : r.minusSettled)
            G = G - m_totals.settledAs(k, prefix, counterpart);
        // The sumOldRef and sumOldNum balances are read one year back, at k + 1, which gives 0 at
        // the oldest year.
        G = G + balances(r.brut, k, res) - balances(r.minusNum, k, res) + balances(r.sumOldRef, k + 1, res)
            + balances(r.sumOldNum, k + 1, res);
        G = G + openings(r.opening, k, res) - openings(r.minusOpening, k, res);
        // A funds-flow line drops everything gross accumulated above and rebuilds its value from
        // other lines' uses, sources and net values.
        if (r.tafire) {
            G = 0.0;
            G = G + uses(r.net, k) + sources(r.net, k) - uses(r.minusNet, k) - sources(r.minusNet, k) + nets(r.var, k)
                - nets(r.var, k + 1);
            // realNet lines add their net value to the uses, and realNetOld adds the year before's
            // net. The sum lines carry their own uses and sources across.
            U = U + nets(r.realNet, k) - nets(r.minusRealNet, k) + nets(r.realNetOld, k + 1)
                - nets(r.minusRealNetOld, k + 1) + uses(r.sum, k) + uses(r.sumOldLines, k + 1);
            S = S + sources(r.sum, k) + sources(r.sumOldLines, k + 1);
            U = U - uses(r.minus, k);
            S = S - sources(r.minus, k);
            // A funds-flow line keeps no gross value.
            split(G, U, S);
            G = 0.0;
        } else if (r.control) {
            G = 0.0;
            U = U + uses(r.sum, k);
            S = S + sources(r.sum, k);
        } else {
            // An ordinary line keeps its gross value and also sends it to the uses or sources by
            // its sign.
            split(G, U, S);
        }
        // Debits of the fluxEmplois prefixes go straight to the uses, and credits of
        // fluxRessources to the sources, whatever the branch.
        U = U + getDebit(k, r.fluxEmplois, all, res);
        S = S + getCredit(k, r.fluxRessources, all, res);
        const auto i = static_cast<std::size_t>(k);
        grossColumn[i] = G;
        depColumn[i] = A;
        usesColumn[i] = U;
        sourcesColumn[i] = S;
        ratioColumn[i] = Q;
    }
    // The line is added under the rule's name and side, so rules evaluated after it can read it.
    m_references.emplace_back(r.ref, r.side, std::move(grossColumn), std::move(depColumn), std::move(usesColumn),
                              std::move(sourcesColumn), std::move(ratioColumn));
}

// Annexes: the previous year's balance (index 1), the current year's debits and
// credits (index 0, credits as positive amounts), in the balance-sheet arrays;
// then the lines of the section above that the rule names, through the lookups.
talAnnexeImmoLine talReferenceManager::generateAnnexeImmoLine(const talAnnexRule& r) const
{
    // Only the first account list is read for a fixed-asset line.
    const wxArrayString& p = r.accounts[0];
    // An advance used for an asset brought in moves from its line to the
    // asset's: a transfer, neither an acquisition nor a disposal.
    double transferredIn = 0.0;
    double transferredOut = 0.0;
    // The current year's transferred amounts, into and out of these accounts.
    for (const wxString& prefix : p) {
        transferredIn += m_totals.advanceTransferred(0, prefix, true);
        transferredOut += m_totals.advanceTransferred(0, prefix, false);
    }
    // The opening is last year's closing balance of the accounts (index 1), plus the openings of
    // the named earlier lines.
    const double ouverture = getSolde(1, p, false) + getImmoOuverture(r.sum);
    // A transfer in is taken out of the plain acquisitions and added to the transfers column, so
    // aug1 + aug2 is unchanged. Plain debits of 10000 that include 2000 moved in give aug1 8000
    // and add 2000 to aug2.
    const double aug1 = getDebit(0, p, Tags::Plain, false) - transferredIn + getImmoAug1(r.sum);
    const double aug2 = getDebit(0, p, Tags::Virement, false) + transferredIn + getImmoAug2(r.sum);
    const double aug3 = getDebit(0, p, Tags::Reevaluation, false) + getImmoAug3(r.sum);
    // Credits are negated to print as positive decreases. A transfer out moves from the disposals
    // column to the transfers column, so dim1 + dim2 is unchanged.
    const double dim1 = -getCredit(0, p, Tags::NotVirement, false) - transferredOut + getImmoDim1(r.sum);
    const double dim2 = -getCredit(0, p, Tags::Virement, false) + transferredOut + getImmoDim2(r.sum);
    return talAnnexeImmoLine(r.ref, ouverture, aug1, aug2, aug3, dim1, dim2);
}

talAnnexeAmortLine talReferenceManager::generateAnnexeAmortLine(const talAnnexRule& r) const
{
    // Only the first account list is read for a depreciation line.
    const wxArrayString& p = r.accounts[0];
    // Depreciation is a credit balance: shown positive.
    const double ouverture = -getSolde(1, p, false) + getAmortOuverture(r.sum);
    // New depreciation is the negated credits of the year, and reversals are its debits.
    const double dotation = -getCredit(0, p, Tags::All, false) + getAmortDotation(r.sum);
    const double reprise = getDebit(0, p, Tags::All, false) + getAmortReprise(r.sum);
    return talAnnexeAmortLine(r.ref, ouverture, dotation, reprise);
}

talAnnexeProvLine talReferenceManager::generateAnnexeProvLine(const talAnnexRule& r) const
{
    // Kinds 0 operating, 1 financial, 2 HAO.
    const wxArrayString& exp = r.accounts[0];
    // A provision rule reads seven account lists: 0 to 2 are the three kinds' accounts, 3 and 4
    // the financial and HAO reversal products, 5 and 6 the financial and HAO charges.
    const wxArrayString& fin = r.accounts[1];
    const wxArrayString& hao = r.accounts[2];
    // The provision accounts hold credit balances, so last year's balances are negated to print
    // positive.
    const double ouverture =
        0.0 - getSolde(1, exp, false) - getSolde(1, fin, false) - getSolde(1, hao, false) + getProvOuverture(r.sum);
    // What the line's accounts moved against the charges or products of a list, in their entries.
    const auto against = [&](const wxArrayString& accounts, const wxArrayString& counterparts, bool debit) {
        double sum = 0.0;
        for (const wxString& account : accounts)
            for (const wxString& counterpart : counterparts)
                sum += m_totals.provisionAgainst(0, account, counterpart, debit);
        return sum;
    };
    // The allowances start as each kind's negated credits.
    double dotations[3] = {-getCredit(0, exp, Tags::All, false), -getCredit(0, fin, Tags::All, false),
                           -getCredit(0, hao, Tags::All, false)};
    // The operating accounts' allowances sorted by the charge that took them:
    // the financial and HAO allowances, the rest being operating.
    const double finOnExp = against(exp, r.accounts[5], false);
    const double haoOnExp = against(exp, r.accounts[6], false);
    dotations[0] -= finOnExp + haoOnExp;
    dotations[1] += finOnExp;
    dotations[2] += haoOnExp;
    double reprises[3] = {getDebit(0, exp, Tags::All, false), getDebit(0, fin, Tags::All, false),
                          getDebit(0, hao, Tags::All, false)};
    // Sorted by the product that took each reversal of the line's accounts:
    // the financial and HAO reversal products, the rest being operating.
    if (!r.accounts[3].empty() || !r.accounts[4].empty()) {
        wxArrayString all = exp;
        for (const wxArrayString* more : {&fin, &hao})
            for (const wxString& account : *more)
                all.Add(account);
        // The reversals of all three kinds are pooled and then split by product. Debits of 400, 0
        // and 100, with 150 against financial products and 50 against HAO products, give 300, 150
        // and 50.
        const double total = reprises[0] + reprises[1] + reprises[2];
        reprises[1] = against(all, r.accounts[3], true);
        reprises[2] = against(all, r.accounts[4], true);
        reprises[0] = total - reprises[1] - reprises[2];
    }
    // Each column adds the same column of the named earlier provision lines.
    return talAnnexeProvLine(r.ref, ouverture, dotations[0] + getProvDotationExp(r.sum),
                             dotations[1] + getProvDotationFin(r.sum), dotations[2] + getProvDotationHao(r.sum),
                             reprises[0] + getProvRepriseExp(r.sum), reprises[1] + getProvRepriseFin(r.sum),
                             reprises[2] + getProvRepriseHao(r.sum));
}

talAnnexePMVCLine talReferenceManager::generateAnnexePMVCLine(const talAnnexRule& r) const
{
    // A transfer between fixed-asset accounts (or between their depreciation
    // accounts) moves an asset, it does not dispose of it.
    const double brut =
        0.0 + getPmvcBrut(r.sum) - getPmvcBrut(r.minus) - getCredit(0, r.accounts[0], Tags::NotVirement, false);
    // Transfer debits between depreciation accounts are left out, like the transfer credits above.
    const double amort =
        0.0 + getPmvcAmort(r.sum) - getPmvcAmort(r.minus) + getDebit(0, r.accounts[1], Tags::NotVirement, false);
    // All credits of the price accounts count, transfers included.
    const double prix = 0.0 + getPmvcPrix(r.sum) - getPmvcPrix(r.minus) - getCredit(0, r.accounts[2], Tags::All, false);
    return talAnnexePMVCLine(r.ref, brut, amort, prix);
}

namespace {

// A column of the first annex line of that name; a missing name is logged and gives 0.
template <class Line>
double annexValue(const std::vector<Line>& lines, const wxString& ref, double (Line::*column)() const,
                  const char* missing)
{
    // Only the first line of a given name is read; a later duplicate is never reached.
    for (const Line& line : lines)
        if (line.getRef() == ref)
            return (line.*column)();
    // The message is the given text followed by the name that was not found.
    wxLogError("%s", wxString::FromUTF8(missing) + ref);
    return 0.0;
}

template <class Line>
double annexSum(const std::vector<Line>& lines, const wxArrayString& refs, double (Line::*column)() const,
                const char* missing)
{
    // A name listed twice is added twice.
    double sum = 0.0;
    for (const wxString& ref : refs)
        sum += annexValue(lines, ref, column, missing);
    return sum;
}

// These texts start the error logged for a missing name in each annex section.
const char kMissingImmo[] = "Référence Immo manquante ";
const char kMissingAmort[] = "Référence Amort manquante ";
const char kMissingProv[] = "Référence provision manquante ";
const char kMissingPmvc[] = "Référence PMVC manquante ";

}  // namespace

// Sums this column of the named fixed-asset lines; the functions below do the same for each column
// of each annex.
double talReferenceManager::getImmoOuverture(const wxArrayString& refs) const
{
    return annexSum(m_immos, refs, &talAnnexeImmoLine::getOuverture, kMissingImmo);
}

double talReferenceManager::getImmoAug1(const wxArrayString& refs) const
{
    return annexSum(m_immos, refs, &talAnnexeImmoLine::getAug1, kMissingImmo);
}

double talReferenceManager::getImmoAug2(const wxArrayString& refs) const
{
    return annexSum(m_immos, refs, &talAnnexeImmoLine::getAug2, kMissingImmo);
}

double talReferenceManager::getImmoAug3(const wxArrayString& refs) const
{
    return annexSum(m_immos, refs, &talAnnexeImmoLine::getAug3, kMissingImmo);
}

double talReferenceManager::getImmoDim1(const wxArrayString& refs) const
{
    return annexSum(m_immos, refs, &talAnnexeImmoLine::getDim1, kMissingImmo);
}

double talReferenceManager::getImmoDim2(const wxArrayString& refs) const
{
    return annexSum(m_immos, refs, &talAnnexeImmoLine::getDim2, kMissingImmo);
}

double talReferenceManager::getAmortOuverture(const wxArrayString& refs) const
{
    return annexSum(m_amorts, refs, &talAnnexeAmortLine::getOuverture, kMissingAmort);
}

double talReferenceManager::getAmortDotation(const wxArrayString& refs) const
{
    return annexSum(m_amorts, refs, &talAnnexeAmortLine::getDotation, kMissingAmort);
}

double talReferenceManager::getAmortReprise(const wxArrayString& refs) const
{
    return annexSum(m_amorts, refs, &talAnnexeAmortLine::getReprise, kMissingAmort);
}

double talReferenceManager::getProvOuverture(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getOuverture, kMissingProv);
}

double talReferenceManager::getProvDotationExp(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getDotationExp, kMissingProv);
}

double talReferenceManager::getProvDotationFin(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getDotationFin, kMissingProv);
}

double talReferenceManager::getProvDotationHao(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getDotationHao, kMissingProv);
}

double talReferenceManager::getProvRepriseExp(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getRepriseExp, kMissingProv);
}

double talReferenceManager::getProvRepriseFin(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getRepriseFin, kMissingProv);
}

double talReferenceManager::getProvRepriseHao(const wxArrayString& refs) const
{
    return annexSum(m_provs, refs, &talAnnexeProvLine::getRepriseHao, kMissingProv);
}

double talReferenceManager::getPmvcBrut(const wxArrayString& refs) const
{
    return annexSum(m_pmvcs, refs, &talAnnexePMVCLine::getBrut, kMissingPmvc);
}

double talReferenceManager::getPmvcAmort(const wxArrayString& refs) const
{
    return annexSum(m_pmvcs, refs, &talAnnexePMVCLine::getAmort, kMissingPmvc);
}

double talReferenceManager::getPmvcPrix(const wxArrayString& refs) const
{
    return annexSum(m_pmvcs, refs, &talAnnexePMVCLine::getPrix, kMissingPmvc);
}

const talReference* talReferenceManager::findReference(const wxString& ref) const
{
    // A linear search that returns the first line of that name. Only lines evaluated so far are in
    // the list.
    for (const talReference& line : m_references)
        if (line.getRef() == ref)
            return &line;
    return nullptr;
}

double talReferenceManager::lookup(const wxString& ref, int k, Value value, const wxString& missing) const
{
    const talReference* line = findReference(ref);
    // A name not yet computed, or unknown, is logged and gives 0, so a misordered rule file yields
    // zeros rather than stopping generate.
    if (line == nullptr) {
        wxLogError("%s", missing + ref);
        return 0.0;
    }
    // The talReference getter returns 0 when the line has no year k.
    return (line->*value)(k, kNoFilter);
}

namespace {

const wxString& missingGross()
{
    // Each message is built once, on first use, and shared by every later call.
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
    // An empty list gives 0.
    double sum = 0.0;
    for (const wxString& ref : refs)
        sum += single(ref);
    return sum;
}

}  // namespace

// The filter list and the flag are accepted but not read; the list overloads pass them through
// unchanged.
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
    // Gross plus depreciation, each logging its own error if the name is missing.
    return getBrutByReference(ref, k, f, r) + getAmortByReference(ref, k, f, r);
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

double talReferenceManager::getDebit(int k, const wxString& prefix, Tags tags, bool result) const
{
    // The result flag chooses the result accounts' totals over the balance-sheet accounts'.
    return m_totals.debit(result, k, prefix, tags);
}

double talReferenceManager::getDebit(int k, const wxArrayString& prefixes, Tags tags, bool result) const
{
    return sumOf(prefixes, [&](const wxString& prefix) { return getDebit(k, prefix, tags, result); });
}

double talReferenceManager::getCredit(int k, const wxString& prefix, Tags tags, bool result) const
{
    return m_totals.credit(result, k, prefix, tags);
}

double talReferenceManager::getCredit(int k, const wxArrayString& prefixes, Tags tags, bool result) const
{
    return sumOf(prefixes, [&](const wxString& prefix) { return getCredit(k, prefix, tags, result); });
}

double talReferenceManager::getSolde(int k, const wxString& prefix, bool result) const
{
    // Passes TAL_SOLDE_ZERO as the side.
    return getSolde(k, prefix, TAL_SOLDE_ZERO, result);
}

double talReferenceManager::getSolde(int k, const wxArrayString& prefixes, bool result) const
{
    return sumOf(prefixes, [&](const wxString& prefix) { return getSolde(k, prefix, result); });
}

double talReferenceManager::getSolde(int k, const wxString& prefix, talSoldeType side, bool result) const
{
    return m_totals.balance(result, k, prefix, side);
}

double talReferenceManager::getSolde(int k, const wxArrayString& prefixes, const std::vector<talSoldeType>& sides,
                                     bool result) const
{
    // Each prefix needs its own side, so a count mismatch logs an error and gives 0 for the whole
    // list instead of a partial sum.
    if (prefixes.size() != sides.size()) {
        wxLogError("%s", wxGetTranslation("Erreur fatale 567"));
        return 0.0;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < prefixes.size(); ++i)
        sum += getSolde(k, prefixes[i], sides[i], result);
    return sum;
}

double talReferenceManager::getDividende(int k) const
{
    // Negated debits of a fixed prefix over all tags, always read from the balance-sheet accounts;
    // evaluate subtracts this value once per dividendes count.
    return -getDebit(k, wxString("465"), Tags::All, false);
}
