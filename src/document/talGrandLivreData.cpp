#include "document/talGrandLivreData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talChartOfAccounts.h"
#include "document/talCompactText.h"
#include "document/talModelRules.h"
#include "document/talSettlements.h"

namespace {

bool isBefore(const wxDateTime& date, const wxDateTime& bound)
{
    return talCompareDates(date, bound) < 0;
}

// Read by their movements in the operating flows of the normal system's
// cash-flow statement: its working capital (the stocks, the third parties
// but those of the investments and the financing — the suppliers of fixed
// assets and the receivables on their disposals 404, 481, 482, 414, 485, the
// investment subsidies receivable 4494, the debts 4713, the partners'
// capital, dividends and contributions 461, 465, 467, 458 —, the
// establishments' current accounts 185 to 188, the lessors' receivables
// 2714 and 276, the accrued interest 166 and the provisions for financial
// risks 599), the income statement its self-financing capacity
// takes (classes 6 to 8 but the allowances and reversals 68, 69, 79, 85, 86
// and the book values and prices of disposals 81, 654, 82, 754), and the
// impairment of the treasury (59 but 599), which the net cash is taken net
// of.
bool readByMovement(const wxString& number)
{
    if (number.length() < 2)
        return false;
    const wxUniChar first = number[0];
    const wxUniChar second = number[1];
    if (first == '3')
        return true;
    if (first == '2')
        return number.StartsWith("2714") || number.StartsWith("276");
    if (first == '1')
        return number.StartsWith("166") || (second == '8' && (number.length() < 3 || number[2] < '1' || number[2] > '4'));
    if (first == '5')
        return second == '9';
    if (first == '6')
        return second != '8' && second != '9' && !number.StartsWith("654");
    if (first == '7')
        return second != '9' && !number.StartsWith("754");
    if (first == '8')
        return second != '1' && second != '2' && second != '5' && second != '6';
    if (first != '4')
        return false;
    static const char* const prefixes[] = {"404", "481", "482", "414", "485", "4494", "458", "4713", "461", "465", "467"};
    for (const char* prefix : prefixes)
        if (number.StartsWith(prefix))
            return false;
    return true;
}

// The accounts the operating flows of the normal system's cash-flow statement
// do not read: every account of classes 1 to 8 that is neither treasury nor
// read by movement. Read by what moved cash in its investing and financing
// lines (the fixed assets, their suppliers, the capital, the subsidies, the
// debts, the partners' accounts) or, for those the forms leave out (the
// reserves and the result, the provisions for risks, the depreciation, the
// allowances and reversals, the book values of disposals), in the lines its
// rules name. What an account read by movement moved against them without
// cash is kept (spreadWithoutCash), so that the flows leave it out: an HAO
// provision for risks allowed through 858 on a short-term provision (4998)
// moves no cash.
bool outsideOperating(const wxString& number)
{
    if (number.length() < 2 || number[0] < '1' || number[0] > '8')
        return false;
    if (number[0] == '5')
        return false;
    return !readByMovement(number);
}

// A charge or a product on the treasury's side of an entry that moves cash
// on that side alone carries what the cash leaves over of the lines it
// settles (a discount, an exchange difference): the accounts of classes 6
// and 7 but the book values and prices of current disposals (654, 754), the
// allowances (68, 69) and the reversals (79), which go with no cash.
bool carriesWhatCashLeaves(const wxString& number)
{
    if (number.length() < 2 || (number[0] != '6' && number[0] != '7'))
        return false;
    const wxUniChar second = number[1];
    if (number[0] == '6')
        return second != '8' && second != '9' && !number.StartsWith("654");
    return second != '9' && !number.StartsWith("754");
}

}  // namespace


talGrandLivreData::talGrandLivreData(bool budgetGL)
    : m_budgetGL(budgetGL), m_balanceDate(talToday()), m_settlements(std::make_unique<talSettlements>())
{
    resetComptes();
    // Nothing of a book read yet: its sums are told apart at the precision alone.
    talForgetHeldDecimals();
}

talGrandLivreData::~talGrandLivreData() = default;

void talGrandLivreData::setNodes(wxXmlNode* planNode, wxXmlNode* balancesNode)
{
    m_planNode = planNode;
    m_balancesNode = balancesNode;
}

void talGrandLivreData::bringUpToDate()
{
    if (!m_poster || m_bringingUpToDate || isUpToDate())
        return;
    m_bringingUpToDate = true;
    m_poster->postNow();
    m_bringingUpToDate = false;
}

void talGrandLivreData::resetComptes()
{
    m_posted = false;
    ++m_runs;
    m_accounts.assign(talExoYears.size(), talAccountArray());
    m_resultAccounts.assign(talExoYears.size(), talAccountArray());
    m_content.reset();
    m_titles.clear();
    m_chartTitles.clear();
    m_chartTitlesRead = false;
    m_slots.clear();
    m_cashMoves.clear();
    m_pendingProvisionMoves.clear();
    m_provisionMoves.clear();
    m_pendingNonCashMoves.clear();
    m_nonCashMoves.clear();
    m_pendingAdvanceTransfers.clear();
    m_advanceTransfers.clear();
    m_settlements->clear();
    m_settlementMoves.clear();
    m_openingBalances.clear();
}

void talGrandLivreData::reset()
{
    resetComptes();
    // The decimals the book's amounts hold, met again by this run.
    talStartHeldDecimals();
    if (m_balancesNode == nullptr) {
        wxLogError("%s", "E373b, noeud XML invalide");
        return;
    }
    load(m_balancesNode->GetChildren());
}

const wxString& talGrandLivreData::titleOf(const wxString& number)
{
    auto found = m_titles.find(number);
    if (found == m_titles.end())
    {
        // The chart's titles read once per run, not walked for each account.
        if (!m_chartTitlesRead) {
            m_chartTitles = talChartOfAccounts::titlesByNumber(m_planNode);
            m_chartTitlesRead = true;
        }
        found = m_titles.emplace(number, talChartOfAccounts::retrieveName2(m_chartTitles, number)).first;
    }
    return found->second;
}

void talGrandLivreData::load(wxXmlNode* first)
{
    bool found = false;
    if (first == nullptr)
        wxLogError("%s", wxGetTranslation("Erreur n 404a: Noeud XML invalide"));
    for (wxXmlNode* balance = first; balance; balance = balance->GetNext()) {
        if (balance->GetType() != wxXML_ELEMENT_NODE || balance->GetName() != "balance")
            continue;
        wxString dateText;
        if (!balance->GetAttribute("date", &dateText))
            wxLogError("%s", wxString::FromUTF8("E363a Attribut date non trouvé"));
        wxString realisation;
        if (!balance->GetAttribute("realisation", &realisation)) {
            wxLogError("%s", wxString::FromUTF8("E363b Attribut realisation non trouvé"));
            break;
        }
        const bool budget = realisation == "false";
        if (budget != m_budgetGL)
            continue;

        // A missing or unreadable date (reported) leaves the balance date as it was,
        // the book's first day without a dated balance (talBookFirstDay): the
        // posting window and the year arrays need a real date.
        wxDateTime date;
        if (!dateText.empty())
            talFastGetFreeDate(balance, "date", date, wxString());
        if (date.IsValid())
            m_balanceDate = date.ResetTime();
        else
            dateText = talDateToString(m_balanceDate);
        found = true;
        m_debitSoldesInitiaux.clear();
        m_creditSoldesInitiaux.clear();

        const wxDateTime& b = m_balanceDate;
        // The opening balances of the accounts whose cash is read as what they
        // settle, opened once the fixed assets they may owe for are known.
        std::vector<std::pair<wxString, double>> settledOpenings;
        std::vector<talAccountObjContainer>& accounts = m_content.getMyAccounts();
        std::vector<talAccountObjContainer>& results = m_content.getMyResultAccounts();
        for (wxXmlNode* child = balance->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE)
                continue;
            const bool debit = child->GetName() == "debit";
            if (!debit && child->GetName() != "credit")
                continue;
            const wxString num = child->GetAttribute("num");
            const wxString solde = child->GetAttribute("solde");
            talExactSum held;
            held.add(solde.utf8_string(), talReadAmount(solde), false);
            talMeetHeldDecimals(held.decimals());
            (debit ? m_debitSoldesInitiaux : m_creditSoldesInitiaux)[num] = talCToCurrentLocale(solde);
            const talAccount account(num, titleOf(num), solde, debit ? TAL_SOLDE_DEBIT : TAL_SOLDE_CREDIT, dateText);
            double amount = 0.0;
            if (talSettlements::reads(num) && solde.ToCDouble(&amount))
                settledOpenings.emplace_back(num, debit ? amount : -amount);
            else if (num.StartsWith("2") && solde.ToCDouble(&amount))
                m_settlements->openAsset(num, debit ? amount : -amount);
            if (num.StartsWith("4")) {
                const double opening = talReadAmount(solde);
                m_openingBalances[&talInternText(num)] += debit ? opening : -opening;
            }
            if (!accounts.empty())
                accounts[0].add(account);
            if (!results.empty() && !talExoFirstDays.empty() && !isBefore(b, talExoFirstDays[0]))
                results[0].add(account);
            for (std::size_t j = 1; j < talExoFirstDays.size(); ++j) {
                if (!isBefore(b, talExoFirstDays[j - 1]))
                    continue;
                if (j < accounts.size())
                    accounts[j].add(account);
                if (j < results.size() && !isBefore(b, talExoFirstDays[j]))
                    results[j].add(account);
            }
        }
        for (const auto& [number, signedAmount] : settledOpenings)
            m_settlements->open(number, signedAmount >= 0.0, std::fabs(signedAmount));
    }
    if (!found)
        wxLogError("%s", wxString::FromUTF8("E3423 Balance Date non trouvée"));
}

talAccount& talGrandLivreData::accountIn(talAccountObjContainer& container, const wxString& number)
{
    talAccount* account = container.find(number);
    if (account == nullptr)
        account = &container.add(talAccount(number, titleOf(number), wxString(), TAL_SOLDE_ZERO, wxString()));
    return *account;
}

// The accounts a number posts to, one per year container, looked up once per run.
// A container changed since (an account added, removed, the container replaced)
// is looked up afresh: the last account of a number wins.
talAccount& talGrandLivreData::slot(Slots& slots, std::size_t index, talAccountObjContainer& container,
                                    const wxString& number)
{
    if (slots.accounts.size() <= index) {
        slots.accounts.resize(index + 1, nullptr);
        slots.versions.resize(index + 1, 0);
    }
    if (slots.accounts[index] == nullptr || slots.versions[index] != container.version()) {
        slots.accounts[index] = &accountIn(container, number);
        slots.versions[index] = container.version();
    }
    return *slots.accounts[index];
}

void talPrefetchForPosting(const talArticleArray& entries, std::size_t next)
{
    // The distances, in entries, at which each level is asked for: an entry's
    // list can be read once the entry is in, its lines once the list is.
    constexpr std::size_t kEntryAhead = 24, kListAhead = 12, kLinesAhead = 6;
    const std::size_t count = entries.size();
    if (next + kEntryAhead < count) {
        const auto* entry = reinterpret_cast<const char*>(entries[next + kEntryAhead]);
        __builtin_prefetch(entry);
        __builtin_prefetch(entry + sizeof(talArticle) - 1);
    }
    if (next + kListAhead < count) {
        const talMouvementObjContainer& lines = entries[next + kListAhead]->getMouvements();
        if (!lines.empty())
            __builtin_prefetch(&*lines.begin());
    }
    if (next + kLinesAhead < count)
        for (const auto& line : entries[next + kLinesAhead]->getMouvements()) {
            __builtin_prefetch(line.get());
            __builtin_prefetch(reinterpret_cast<const char*>(line.get()) + sizeof(talMouvement) - 1);
        }
}

void talGrandLivreData::proceed(talArticle& entry, bool& balanced, bool& described)
{
    const wxDateTime& v = entry.getValueDate();
    if (isBefore(v, m_balanceDate))
        return;
    if (!m_limit.IsValid() || !talUserLimitDate.IsValid() || !m_limit.IsEqualTo(talUserLimitDate)) {
        m_limit = talUserLimitDate;
        m_afterLimitDay = m_limit.IsValid() ? m_limit.GetDateOnly().Add(wxDateSpan::Day()) : wxDateTime();
    }
    // Any time of the limit day is inside the period.
    if (!isBefore(v, m_afterLimitDay))
        return;

    std::vector<talAccountObjContainer>& accounts = m_content.getMyAccounts();
    std::vector<talAccountObjContainer>& results = m_content.getMyResultAccounts();
    const bool sig = entry.getIsSIGArticle();
    const std::size_t years = talExoFirstDays.size();
    const bool inResult0 = years > 0 && !isBefore(v, talExoFirstDays[0]);
    // The year containers this date posts to, the same for every line: accounts j
    // at 2j, results j at 2j + 1.
    m_targets.clear();
    if (!accounts.empty())
        m_targets.push_back(0);
    if (!sig && inResult0 && !results.empty())
        m_targets.push_back(1);
    for (std::size_t j = 1; j < years; ++j) {
        if (!isBefore(v, talExoFirstDays[j - 1]))
            continue;
        if (j < accounts.size())
            m_targets.push_back(2 * j);
        if (!sig && j < results.size() && !isBefore(v, talExoFirstDays[j]))
            m_targets.push_back(2 * j + 1);
    }
    talExactSum exactSum;
    bool debitCapital = false;
    bool creditCapital = false;
    bool debitAsset = false;
    bool creditAsset = false;
    const talMouvementObjContainer& lines = entry.getMouvements();
    // Plain amounts are read once here and handed to the operations.
    m_amounts.assign(lines.size(), 0.0);
    m_plain.assign(lines.size(), 0);
    m_signed.assign(lines.size(), 0.0);
    m_lineSlots.assign(lines.size(), nullptr);
    bool treasury = false;
    bool other = false;
    bool provision = false;
    bool notProvision = false;
    bool outside = false;
    bool operating = false;
    bool settling = false;
    m_lineAccounts.assign(lines.size() * m_targets.size(), nullptr);
    // Entries come in date order, lines from all over memory: ask for them all at once.
    for (const auto& line : lines) {
        __builtin_prefetch(line.get());
        __builtin_prefetch(reinterpret_cast<const char*>(line.get()) + sizeof(talMouvement) - 1);
    }
    std::size_t index = 0;
    for (const auto& line : lines) {
        const std::size_t l = index++;
        const wxString& number = line->number();
        const auto [found, added] = m_slots.try_emplace(&number);
        Slots& slots = found->second;
        if (added) {
            slots.capital = number.StartsWith(talCapitalPrefix);
            slots.asset = !slots.capital && number.StartsWith(talImmoPrefix);
            slots.treasury = number.StartsWith("5") && !number.StartsWith("59");
            slots.provision = number.length() >= 2 && number[1] == '9' && number[0] >= '1' && number[0] <= '5';
            slots.outsideOperating = outsideOperating(number);
            slots.movement = !slots.treasury && readByMovement(number);
            slots.thirdParty = number.StartsWith("4");
            if (slots.thirdParty) {
                const auto opening = m_openingBalances.find(&number);
                if (opening != m_openingBalances.end())
                    slots.balance = opening->second;
            }
            slots.settled = talSettlements::reads(number);
            slots.leavesWithAnAsset =
                number.StartsWith("2") || number.StartsWith("81") || number.StartsWith("654");
        }
        m_lineSlots[l] = &slots;
        (slots.treasury ? treasury : other) = true;
        (slots.provision ? provision : notProvision) = true;
        outside = outside || slots.outsideOperating;
        operating = operating || slots.movement;
        settling = settling || slots.settled;
        // The accounts the line posts to, in the order the operations go.
        for (std::size_t t = 0; t < m_targets.size(); ++t) {
            const std::size_t target = m_targets[t];
            talAccountObjContainer& container = target % 2 == 0 ? accounts[target / 2] : results[target / 2];
            talAccount& account = slot(slots, target, container, number);
            account.prepareAdd();
            m_lineAccounts[l * m_targets.size() + t] = &account;
        }
        const talMouvementType side = line->getType();
        if (side != TAL_MVT_DEBIT && side != TAL_MVT_CREDIT) {
            wxLogError("%s", "Erreur 3825: Type de mouvement inconnu");
            continue;
        }
        const bool debit = side == TAL_MVT_DEBIT;
        if (line->hasPlainAmount()) {
            const double amount = line->amount();
            m_amounts[l] = amount;
            m_plain[l] = 1;
            m_signed[l] = debit ? amount : -amount;
        } else {
            m_signed[l] = line->getValueAsDouble();
        }
        line->addSignedAmountTo(exactSum);
        if (slots.capital)
            (debit ? debitCapital : creditCapital) = true;
        else if (slots.asset)
            (debit ? debitAsset : creditAsset) = true;
    }

    // What the entry's cash readings below compare and share is in the book's units.
    talMeetHeldDecimals(exactSum.decimals());

    if ((treasury && other) || (provision && notProvision) || (outside && operating) || settling) {
        // The fiscal year of the date: j when F(j) <= v < F(j - 1).
        std::size_t year = 0;
        while (year < talExoFirstDays.size() && isBefore(v, talExoFirstDays[year]))
            ++year;
        if (year < talExoFirstDays.size()) {
            m_cashShare.assign(lines.size(), 0.0);
            m_withoutCash.assign(lines.size(), 0);
            m_anySetApart = false;
            m_pairs.clear();
            const bool pairs = settling || (outside && operating);
            if (treasury && other) {
                spreadCash(lines, year, pairs);
            } else if (pairs) {
                // Without cash, every line pairs with the other side's, in
                // the two sets that balance each by itself when it has them.
                if (lines.size() >= 4)
                    splitWithoutCash(lines.size());
                else
                    m_carries.assign(lines.size(), 0);
                m_rest.assign(lines.size(), 0.0);
                for (std::size_t l = 0; l < lines.size(); ++l)
                    m_rest[l] = std::fabs(m_signed[l]);
                pairWithoutCash(lines, true, false);
            }
            if (provision && notProvision)
                spreadProvisions(lines, year);
            // The closing entries move the year's result into 13: the
            // income statement the flows read leaves them out already.
            if (outside && operating && !sig)
                spreadWithoutCash(lines, year);
            if (settling)
                settle(lines, year);
        }
    }

    // A two-line entry between fixed-asset accounts is a transfer; between a fixed
    // asset and capital, a revaluation. Both its operations carry the tag.
    const char* tag = nullptr;
    if (lines.size() == 2) {
        if (debitAsset && creditAsset)
            tag = "virement";
        else if ((debitAsset && creditCapital) || (debitCapital && creditAsset))
            tag = "reevaluation";
    }

    if (tag == nullptr && debitAsset && creditAsset)
        readAdvanceTransfers(lines, v);

    const std::shared_ptr<const talCompactText>& description = entry.sharedDescription();
    index = 0;
    for (const auto& line : lines) {
        const std::size_t l = index++;
        // A line with a description of its own shows it in the ledger.
        const std::shared_ptr<const talCompactText>& label =
            line->hasDescription() ? line->sharedDescription() : description;
        std::shared_ptr<const wxArrayString> tags;
        if (line->hasAttributes() || tag != nullptr) {
            auto list = std::make_shared<wxArrayString>(line->attributes());
            if (tag != nullptr)
                list->Add(tag);
            tags = std::move(list);
        }
        talOperation operation =
            m_plain[l] ? talOperation(line->getType(), v, label, line->compactValue(), entry.getRecordDate(), std::move(tags),
                                      m_amounts[l])
                       : talOperation(line->getType(), v, label, std::make_shared<const wxString>(line->value()),
                                      entry.getRecordDate(), std::move(tags));
        for (std::size_t t = 0; t < m_targets.size(); ++t) {
            talAccount& account = *m_lineAccounts[l * m_targets.size() + t];
            if (t + 1 == m_targets.size())
                account.add(std::move(operation));
            else
                account.add(operation);
        }
    }

    // Third-party balances as the next entries find them.
    for (std::size_t l = 0; l < lines.size(); ++l)
        if (m_lineSlots[l] != nullptr && m_lineSlots[l]->thirdParty)
            m_lineSlots[l]->balance += m_signed[l];

    if (!talIsBalancedSum(exactSum)) {
        talTellImbalance(entry);
        balanced = false;
    } else {
        talToldBalanced(entry);
    }
    if (!entry.hasDescription())
        described = false;
}

void talGrandLivreData::readAdvanceTransfers(const talMouvementObjContainer& lines, const wxDateTime& date)
{
    std::size_t year = 0;
    while (year < talExoFirstDays.size() && isBefore(date, talExoFirstDays[year]))
        ++year;
    if (year >= talExoFirstDays.size())
        return;
    const auto delivered = [](const wxString& number) {
        return number.length() >= 2 && number[0] == '2' && number[1] >= '1' && number[1] <= '4';
    };
    double advances = 0.0;
    double assets = 0.0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const wxString& number = lines[l].number();
        if (m_signed[l] < 0 && number.StartsWith("25"))
            advances -= m_signed[l];
        else if (m_signed[l] > 0 && delivered(number))
            assets += m_signed[l];
    }
    // What the assets brought in take of the advances, no more than either.
    const double used = std::min(advances, assets);
    if (talIsNilAtPrecision(used))
        return;
    // Each advance line gives, and each asset line takes, its share of it;
    // each pair moves the giver's share of the taker's.
    talProportionalShares given(used, advances);
    std::size_t lastAdvance = 0;
    std::size_t lastAsset = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (m_signed[l] < 0 && lines[l].number().StartsWith("25"))
            lastAdvance = l;
        else if (m_signed[l] > 0 && delivered(lines[l].number()))
            lastAsset = l;
    }
    for (std::size_t a = 0; a < lines.size(); ++a) {
        if (!(m_signed[a] < 0 && lines[a].number().StartsWith("25")))
            continue;
        const double share = given.next(-m_signed[a], a == lastAdvance);
        talProportionalShares taken(share, assets);
        for (std::size_t d = 0; d < lines.size(); ++d) {
            if (!(m_signed[d] > 0 && delivered(lines[d].number())))
                continue;
            const double moved = taken.next(m_signed[d], d == lastAsset);
            if (talIsNilAtPrecision(moved))
                continue;
            const wxString* asset = &talInternText(lines[d].number());
            const wxString* advance = &talInternText(lines[a].number());
            m_pendingAdvanceTransfers.push_back({year, asset, advance, true, moved});
            m_pendingAdvanceTransfers.push_back({year, advance, asset, false, moved});
        }
    }
}

bool talGrandLivreData::isTransfer(const talMouvementObjContainer& lines, double received, double paid) const
{
    if (talIsNilAtPrecision(received) || !talIsNilAtPrecision(received - paid))
        return false;
    for (std::size_t d = 0; d < lines.size(); ++d) {
        if (m_lineSlots[d] == nullptr || !m_lineSlots[d]->treasury || m_signed[d] <= 0)
            continue;
        for (std::size_t c = 0; c < lines.size(); ++c)
            if (m_lineSlots[c] == m_lineSlots[d] && m_signed[c] < 0)
                return false;
    }
    return true;
}

void talGrandLivreData::spreadCash(const talMouvementObjContainer& lines, std::size_t year, bool pairs)
{
    // The cash received (treasury debits) and paid (treasury credits), side by side.
    double received = 0.0;
    double paid = 0.0;
    for (std::size_t l = 0; l < lines.size(); ++l)
        if (m_lineSlots[l] != nullptr && m_lineSlots[l]->treasury)
            (m_signed[l] > 0 ? received : paid) += m_signed[l] > 0 ? m_signed[l] : -m_signed[l];
    if ((talIsNilAtPrecision(received) && talIsNilAtPrecision(paid)) || isTransfer(lines, received, paid)) {
        // No cash reaches the other lines: they pair among themselves.
        if (pairs) {
            m_carries.assign(lines.size(), 0);
            m_rest.assign(lines.size(), 0.0);
            for (std::size_t l = 0; l < lines.size(); ++l)
                if (m_lineSlots[l] != nullptr && !m_lineSlots[l]->treasury)
                    m_rest[l] = std::fabs(m_signed[l]);
            pairWithoutCash(lines, true, false);
        }
        return;
    }
    const auto record = [&](std::size_t l, bool out, double share) {
        Slots* slots = m_lineSlots[l];
        m_cashShare[l] = share;
        if (slots->cash.size() < 2 * talExoFirstDays.size())
            slots->cash.resize(2 * talExoFirstDays.size(), 0.0);
        slots->cash[2 * year + (out ? 0 : 1)] += share;
    };
    // Cash on one side only: a charge or a product on the treasury's side (a
    // discount, an exchange difference) carries what the cash leaves over of
    // the lines it settles: it moves cash at its own amount the other way, and
    // those lines take the cash with it.
    std::vector<char>& carries = m_carries;
    carries.assign(lines.size(), 0);
    if (talIsNilAtPrecision(received) != talIsNilAtPrecision(paid)) {
        const bool cashIn = !talIsNilAtPrecision(received);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const Slots* slots = m_lineSlots[l];
            if (slots == nullptr || slots->treasury || m_signed[l] == 0.0 || (m_signed[l] > 0) != cashIn)
                continue;
            if (!carriesWhatCashLeaves(lines[l].number()))
                continue;
            const double amount = cashIn ? m_signed[l] : -m_signed[l];
            carries[l] = 1;
            record(l, cashIn, amount);
            (cashIn ? received : paid) += amount;
        }
    }
    // The lines the cash settles, each at its own amount: when the cash does
    // not cover every line of the other side, the lines that balance among
    // themselves without it (a fixed asset leaving against its depreciation
    // and its book value, a debt set off against a receivable) are set apart,
    // and the cash goes to the others, whole when it covers them.
    std::vector<char>& apart = m_withoutCash;
    const auto takes = [&](std::size_t l) {
        const Slots* slots = m_lineSlots[l];
        return slots != nullptr && !slots->treasury && !carries[l] && !apart[l] && m_signed[l] != 0.0;
    };
    // The lines the cash goes to, side by side: their totals.
    double debits = 0.0;
    double credits = 0.0;
    const auto sumLines = [&] {
        debits = credits = 0.0;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            if (!takes(l))
                continue;
            if (m_signed[l] > 0)
                debits += m_signed[l];
            else
                credits -= m_signed[l];
        }
    };
    sumLines();
    const auto covers = [](double cash, double total) { return cash >= total || talIsNilAtPrecision(total - cash); };
    bool paidWhole = covers(paid, debits);
    bool receivedWhole = covers(received, credits);
    if (!paidWhole || !receivedWhole) {
        const SetApart found = setApartWhatBalancesWithoutCash(paid, received, debits, credits);
        if (found == SetApart::theRestWhole) {
            paidWhole = receivedWhole = true;
        } else if (found == SetApart::theRestInPart) {
            sumLines();
            paidWhole = covers(paid, debits);
            receivedWhole = covers(received, credits);
        }
    }
    // Each side's cash over the lines of the other side, each line at its
    // own amount when the cash covers them. With cash on both sides every
    // line takes its own amount too: a receipt and a payment booked
    // together, what the treasury lines moved beyond the other lines being
    // a transfer among them. With cash on one side that does not cover its
    // lines, the lines of the other side moved without cash: they pair with
    // the lines the cash goes to (pairWithoutCash: first those of their own
    // account, then of their kind of fixed asset, then those that do not
    // settle their account whole), and each of these takes what is left of
    // it: a supplier of fixed assets paid in full in a payment that also
    // sets a customer off against a supplier of goods takes its own amount.
    const bool paying = !talIsNilAtPrecision(paid);
    const bool receiving = !talIsNilAtPrecision(received);
    const bool whole = (paidWhole && receivedWhole) || (paying && receiving);
    m_rest.assign(lines.size(), 0.0);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Slots* slots = m_lineSlots[l];
        if (slots == nullptr || slots->treasury || carries[l] || m_signed[l] == 0.0)
            continue;
        m_rest[l] = std::fabs(m_signed[l]);
    }
    if (whole) {
        for (std::size_t l = 0; l < lines.size(); ++l) {
            if (!takes(l))
                continue;
            const bool out = m_signed[l] > 0;
            if (!(out ? paying : receiving))
                continue;
            record(l, out, m_rest[l]);
            m_rest[l] = 0.0;
        }
        if (pairs && m_anySetApart)
            pairWithoutCash(lines, true, false);
        return;
    }
    // The cash side's lines take what the lines of the other side leave them.
    pairWithoutCash(lines, paying, true);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (!takes(l) || (m_signed[l] > 0) != paying)
            continue;
        if (!talIsNilAtPrecision(m_rest[l]))
            record(l, paying, m_rest[l]);
        m_rest[l] = 0.0;
    }
}

void talGrandLivreData::pairWithoutCash(const talMouvementObjContainer& lines, bool fromCredits, bool wholeLast)
{
    const std::size_t count = lines.size();
    const auto open = [&](std::size_t l) {
        return m_lineSlots[l] != nullptr && !m_lineSlots[l]->treasury && !m_carries[l] && m_signed[l] != 0.0 &&
               !talIsNilAtPrecision(m_rest[l]);
    };
    // The step at which line `to` meets line `from`: 0 the same account, 1 the
    // same kind of fixed asset, 2 a line that does not settle its account
    // whole, 3 one of the operation that does, 4 the rest (a supplier of
    // fixed assets, a debt, the capital settled whole); -1 never (another set).
    const auto step = [&](std::size_t from, std::size_t to) {
        if (m_withoutCash[from] != m_withoutCash[to])
            return -1;
        if (m_lineSlots[from] == m_lineSlots[to])
            return 0;
        const int kind = talAssetKind(lines[from].number());
        if (kind != 0 && kind == talAssetKind(lines[to].number()))
            return 1;
        if (!wholeLast || !settlesWhole(to))
            return 2;
        return m_lineSlots[to]->outsideOperating ? 4 : 3;
    };
    for (int rank = 0; rank <= 4; ++rank) {
        for (std::size_t from = 0; from < count; ++from) {
            if (!open(from) || (m_signed[from] < 0) != fromCredits)
                continue;
            double total = 0.0;
            std::size_t last = count;
            for (std::size_t to = 0; to < count; ++to)
                if (open(to) && (m_signed[to] > 0) == fromCredits && step(from, to) == rank) {
                    total += m_rest[to];
                    last = to;
                }
            if (last == count)
                continue;
            talProportionalShares shares(std::min(m_rest[from], total), total);
            for (std::size_t to = 0; to <= last; ++to) {
                if (!open(to) || (m_signed[to] > 0) != fromCredits || step(from, to) != rank)
                    continue;
                const double amount = std::min(shares.next(m_rest[to], to == last), m_rest[to]);
                if (talIsNilAtPrecision(amount))
                    continue;
                m_rest[to] -= amount;
                m_rest[from] -= amount;
                m_pairs.push_back({fromCredits ? to : from, fromCredits ? from : to, amount});
            }
        }
    }
}

bool talGrandLivreData::settlesWhole(std::size_t l) const
{
    const Slots* slots = m_lineSlots[l];
    if (slots == nullptr || !slots->thirdParty || talIsNilAtPrecision(slots->balance))
        return false;
    return (slots->balance > 0) != (m_signed[l] > 0) && talIsNilAtPrecision(slots->balance + m_signed[l]);
}

talGrandLivreData::SetApart talGrandLivreData::setApartWhatBalancesWithoutCash(double paid, double received, double debits,
                                                                                 double credits, bool noCash)
{
    // The lines that may go without cash, at most kMostWithoutCash of them:
    // each subset is tried, the smallest one that balances by itself and
    // leaves the others within the cash wins; when none does, the largest one
    // that balances by itself and leaves a line to each side's cash (Choice
    // says which of two such sets is preferred).
    std::array<std::size_t, kMostWithoutCash> index{};
    std::array<double, kMostWithoutCash> amount{};
    unsigned leaving = 0;
    std::size_t count = 0;
    int debitLines = 0;
    int creditLines = 0;
    for (std::size_t l = 0; l < m_signed.size(); ++l) {
        const Slots* slots = m_lineSlots[l];
        if (slots == nullptr || slots->treasury || m_carries[l] || m_signed[l] == 0.0)
            continue;
        if (count == kMostWithoutCash)
            return SetApart::none;
        index[count] = l;
        amount[count] = m_signed[l];
        if (slots->leavesWithAnAsset)
            leaving |= 1u << count;
        ++(m_signed[l] > 0 ? debitLines : creditLines);
        ++count;
    }
    const double paidOver = paid - debits;
    const double receivedOver = received - credits;
    // The subsets in Gray order, one line in or out at each step, their sum
    // kept as it goes; one that may balance is checked from its amounts.
    // A set is preferred to another when it is made of what leaves with a
    // fixed asset sold alone (the asset out against its depreciation and book
    // value) and the other is not, then by its size (the smaller for the sets
    // that leave the rest within the cash, the larger for the others), then
    // when it takes more of those lines, then when its lines come first.
    struct Choice {
        unsigned mask = 0;
        bool pure = false;
        int size = 0;
        int leaves = 0;
        bool beatenBy(const Choice& other, bool smallerFirst) const
        {
            if (mask == 0 || other.pure != pure)
                return mask == 0 || other.pure;
            if (other.size != size)
                return smallerFirst ? other.size < size : other.size > size;
            if (other.leaves != leaves)
                return other.leaves > leaves;
            return other.mask < mask;
        }
    };
    Choice bestChoice;
    Choice largestChoice;
    // A set made alone of what leaves with a fixed asset sold is set apart
    // whatever else balances: the asset never takes the cash of its sale.
    Choice pureChoice;
    bool pureWithin = false;
    unsigned mask = 0;
    double running = 0.0;
    for (unsigned step = 1; step < (1u << count); ++step) {
        const int flipped = __builtin_ctz(step);
        mask ^= 1u << flipped;
        running += (mask & (1u << flipped)) != 0 ? amount[flipped] : -amount[flipped];
        if (std::fabs(running) > 1.0)
            continue;
        Choice candidate;
        candidate.mask = mask;
        candidate.pure = (mask & ~leaving) == 0;
        candidate.size = __builtin_popcount(mask);
        candidate.leaves = __builtin_popcount(mask & leaving);
        const int size = candidate.size;
        const bool smaller = bestChoice.beatenBy(candidate, true);
        const bool larger = bestChoice.mask == 0 && largestChoice.beatenBy(candidate, false);
        const bool purer = candidate.pure && pureChoice.beatenBy(candidate, true);
        if (!smaller && !larger && !purer)
            continue;
        double sum = 0.0;
        double debit = 0.0;
        double credit = 0.0;
        int debitsIn = 0;
        int creditsIn = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if ((mask & (1u << i)) == 0)
                continue;
            sum += amount[i];
            if (amount[i] > 0) {
                debit += amount[i];
                ++debitsIn;
            } else {
                credit -= amount[i];
                ++creditsIn;
            }
        }
        if (!talIsNilAtPrecision(sum))
            continue;
        // Without them, each side's lines are within its cash; an entry without
        // cash is split in two sets that balance, whichever they are.
        const bool within = noCash ? size < static_cast<int>(count)
                                   : (debit + paidOver >= 0 || talIsNilAtPrecision(debit + paidOver)) &&
                                         (credit + receivedOver >= 0 || talIsNilAtPrecision(credit + receivedOver));
        const bool leavesLinesToTheCash = (debitsIn < debitLines || talIsNilAtPrecision(paid)) &&
                                          (creditsIn < creditLines || talIsNilAtPrecision(received));
        if (purer && (within || leavesLinesToTheCash)) {
            pureChoice = candidate;
            pureWithin = within;
        }
        if (within && smaller)
            bestChoice = candidate;
        else if (!within && larger && leavesLinesToTheCash)
            largestChoice = candidate;
    }
    const bool whole = pureChoice.mask != 0 ? pureWithin : bestChoice.mask != 0;
    const unsigned chosen =
        pureChoice.mask != 0 ? pureChoice.mask : bestChoice.mask != 0 ? bestChoice.mask : largestChoice.mask;
    m_anySetApart = chosen != 0;
    for (std::size_t i = 0; i < count; ++i)
        if ((chosen & (1u << i)) != 0)
            m_withoutCash[index[i]] = 1;
    return chosen == 0 ? SetApart::none : whole ? SetApart::theRestWhole : SetApart::theRestInPart;
}

void talGrandLivreData::splitWithoutCash(std::size_t lineCount)
{
    m_carries.assign(lineCount, 0);
    setApartWhatBalancesWithoutCash(0.0, 0.0, 0.0, 0.0, true);
}

void talGrandLivreData::spreadProvisions(const talMouvementObjContainer& lines, std::size_t year)
{
    for (std::size_t p = 0; p < lines.size(); ++p) {
        const Slots* slots = m_lineSlots[p];
        if (slots == nullptr || !slots->provision || m_signed[p] == 0.0)
            continue;
        const bool debit = m_signed[p] > 0;
        const double amount = debit ? m_signed[p] : -m_signed[p];
        double total = 0.0;
        std::size_t last = lines.size();
        for (std::size_t l = 0; l < lines.size(); ++l) {
            if (m_lineSlots[l] == nullptr || m_lineSlots[l]->provision || m_signed[l] == 0.0 || (m_signed[l] > 0) == debit)
                continue;
            total += debit ? -m_signed[l] : m_signed[l];
            last = l;
        }
        if (last == lines.size())
            continue;
        talProportionalShares shares(amount, total);
        for (std::size_t l = 0; l <= last; ++l) {
            if (m_lineSlots[l] == nullptr || m_lineSlots[l]->provision || m_signed[l] == 0.0 || (m_signed[l] > 0) == debit)
                continue;
            const double share = shares.next(debit ? -m_signed[l] : m_signed[l], l == last);
            m_pendingProvisionMoves.push_back({year, &lines[p].number(), &lines[l].number(), debit, share});
        }
    }
}

void talGrandLivreData::spreadWithoutCash(const talMouvementObjContainer& lines, std::size_t year)
{
    // Only what the rules read: a move between an account read by movement and one outside.
    for (const Pair& pair : m_pairs) {
        const Slots& debit = *m_lineSlots[pair.debit];
        const Slots& credit = *m_lineSlots[pair.credit];
        if (!((debit.movement && credit.outsideOperating) || (debit.outsideOperating && credit.movement)))
            continue;
        const wxString& d = lines[pair.debit].number();
        const wxString& c = lines[pair.credit].number();
        m_pendingNonCashMoves.push_back({year, &d, &c, true, pair.amount});
        m_pendingNonCashMoves.push_back({year, &c, &d, false, pair.amount});
    }
}

void talGrandLivreData::fold(std::vector<PendingCounterMove>& pending, std::vector<std::vector<talCounterMove>>& moves)
{
    moves.assign(talExoFirstDays.size(), {});
    std::sort(pending.begin(), pending.end(), [](const PendingCounterMove& a, const PendingCounterMove& b) {
        if (a.year != b.year)
            return a.year < b.year;
        if (const int c = a.number->compare(*b.number))
            return c < 0;
        return a.counterpart->compare(*b.counterpart) < 0;
    });
    for (const PendingCounterMove& move : pending) {
        if (move.year >= moves.size())
            continue;
        std::vector<talCounterMove>& year = moves[move.year];
        if (year.empty() || year.back().number != *move.number || year.back().counterpart != *move.counterpart)
            year.push_back({*move.number, *move.counterpart, 0.0, 0.0});
        (move.debit ? year.back().debit : year.back().credit) += move.amount;
    }
    pending.clear();
}

void talGrandLivreData::endProcessing(const wxString& /*filter*/)
{
    m_posted = true;
    m_cashMoves.assign(talExoFirstDays.size(), {});
    for (const auto& [number, slots] : m_slots)
        for (std::size_t j = 0; 2 * j + 1 < slots.cash.size() && j < m_cashMoves.size(); ++j)
            if (slots.cash[2 * j] != 0.0 || slots.cash[2 * j + 1] != 0.0)
                m_cashMoves[j].push_back({*number, slots.cash[2 * j], slots.cash[2 * j + 1]});
    for (auto& year : m_cashMoves)
        std::sort(year.begin(), year.end(),
                  [](const talCashMove& a, const talCashMove& b) { return a.number.compare(b.number) < 0; });
    fold(m_pendingProvisionMoves, m_provisionMoves);
    fold(m_pendingNonCashMoves, m_nonCashMoves);
    fold(m_pendingAdvanceTransfers, m_advanceTransfers);
    m_settlementMoves = m_settlements->moves(talExoFirstDays.size());
    std::vector<talAccountObjContainer>& accounts = m_content.getMyAccounts();
    std::vector<talAccountObjContainer>& results = m_content.getMyResultAccounts();
    for (std::size_t i = 0; i < accounts.size() && i < m_accounts.size(); ++i) {
        for (auto& account : accounts[i])
            m_accounts[i].push_back(account.get());
        talSortAccounts(m_accounts[i]);
    }
    for (std::size_t i = 0; i < results.size() && i < m_resultAccounts.size(); ++i) {
        for (auto& account : results[i])
            m_resultAccounts[i].push_back(account.get());
        talSortAccounts(m_resultAccounts[i]);
    }
}
