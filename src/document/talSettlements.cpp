#include "document/talSettlements.h"

#include <algorithm>
#include <cmath>

#include "document/talCompactText.h"
#include "document/talModelRules.h"

bool talSettlements::reads(const wxString& number)
{
    static const char* const prefixes[] = {"404", "481", "482", "4211", "449", "46", "473", "4582"};
    if (number.length() < 3)
        return false;
    if (number[0] == '2')
        return number.StartsWith("251") || number.StartsWith("252");
    if (number[0] != '4')
        return false;
    for (const char* prefix : prefixes)
        if (number.StartsWith(prefix))
            return true;
    return false;
}

int talAssetKind(const wxString& number)
{
    if (number.length() < 2 || number[0] != '2')
        return 0;
    const wxUniChar second = number[1];
    if (second == '1' || number.StartsWith("251"))
        return 1;
    if ((second >= '2' && second <= '4') || number.StartsWith("252"))
        return 2;
    return second == '6' || second == '7' ? 3 : 0;
}

namespace {

// The kind of fixed assets a supplier of fixed assets delivers, by its
// account: intangible, tangible, financial (talAssetKind's); 0 for a
// supplier of no kind and for any other account.
int supplierKind(const wxString& number)
{
    static const char* const intangible[] = {"4041", "4046", "4811", "48161", "48171", "48181", "4821"};
    static const char* const tangible[] = {"4042", "4047", "4812", "48162", "48172", "48182", "4822"};
    for (const char* prefix : intangible)
        if (number.StartsWith(prefix))
            return 1;
    for (const char* prefix : tangible)
        if (number.StartsWith(prefix))
            return 2;
    return number.StartsWith("4813") ? 3 : 0;
}

bool isSupplierOfFixedAssets(const wxString& number)
{
    return number.StartsWith("404") || number.StartsWith("481") || number.StartsWith("482");
}

}  // namespace

void talSettlements::clear()
{
    m_accounts.clear();
    m_settled.clear();
    for (auto& assets : m_openingAssets)
        assets.clear();
    m_origins = 0;
}

void talSettlements::openAsset(const wxString& number, double amount)
{
    const int kind = talAssetKind(number);
    // Advances (25) are paid, not delivered.
    if (kind == 0 || number.StartsWith("25") || amount <= 0.0 || talIsNilAtPrecision(amount))
        return;
    m_openingAssets[kind].emplace_back(&talInternText(number), amount);
}

void talSettlements::open(const wxString& number, bool debit, double amount)
{
    if (amount < 0.0) {
        amount = -amount;
        debit = !debit;
    }
    if (talIsNilAtPrecision(amount))
        return;
    Open item;
    item.amount = amount;
    item.origin = ++m_origins;
    // Opening balances are met before any entry: the year does not matter.
    const wxString* key = &talInternText(number);
    Account& account = m_accounts[key];
    // What a supplier of fixed assets is owed at the opening was delivered:
    // the opening's fixed assets of its kind.
    std::vector<std::pair<const wxString*, double>> assets;
    if (!debit && isSupplierOfFixedAssets(number)) {
        const int kind = supplierKind(number);
        for (int k = 1; k <= 3; ++k)
            if (kind == 0 || kind == k)
                assets.insert(assets.end(), m_openingAssets[k].begin(), m_openingAssets[k].end());
    }
    double total = 0.0;
    for (const auto& asset : assets)
        total += asset.second;
    if (assets.empty() || talIsNilAtPrecision(total)) {
        meet(0, key, account, debit, item);
        return;
    }
    talProportionalShares shares(amount, total);
    for (std::size_t i = 0; i < assets.size(); ++i) {
        Open part = item;
        part.counterpart = assets[i].first;
        part.amount = shares.next(assets[i].second, i + 1 == assets.size());
        meet(0, key, account, debit, part);
    }
}

std::size_t talSettlements::invoiceOf(const std::vector<Open>& other, double amount)
{
    // The items of one line come one after the other (each post appends
    // them in turn, and erasing keeps the order): one run, one invoice.
    for (std::size_t i = 0; i < other.size();) {
        const std::size_t origin = other[i].origin;
        double left = 0.0;
        bool booked = true;
        for (; i < other.size() && other[i].origin == origin; ++i) {
            left += other[i].amount;
            booked = booked && !other[i].cash;
        }
        if (origin != 0 && booked && talIsNilAtPrecision(left - amount))
            return origin;
    }
    return 0;
}

int talSettlements::rank(const Open& item, const Open& open, std::size_t invoice)
{
    if (item.letter != nullptr && open.letter == item.letter)
        return 0;
    if (invoice != 0 && open.origin == invoice && !open.cash)
        return 0;
    if (item.cash || open.cash || item.counterpart == nullptr || open.counterpart == nullptr)
        return 3;
    if (item.counterpart == open.counterpart)
        return 1;
    const int kind = talAssetKind(*item.counterpart);
    return kind != 0 && kind == talAssetKind(*open.counterpart) ? 2 : 3;
}

void talSettlements::meet(std::size_t year, const wxString* number, Account& account, bool debit, Open item)
{
    std::vector<Open>& other = account.sides[debit ? 1 : 0];
    double left = item.amount;
    // A payment without lettering that equals an invoice still open pays it.
    const std::size_t invoice = item.cash && item.letter == nullptr ? invoiceOf(other, item.amount) : 0;
    // The items of the other side by rank, the first rank first: what is
    // lettered alike, then (an amount booked against a counterpart) what was
    // booked against the same account, then against the same kind of asset
    // (an advance on intangible assets deducted from the invoice of software
    // and equipment goes with the software), then the rest; within a rank,
    // in proportion to the amounts.
    for (int tier = 0; tier < kRanks && !other.empty() && !talIsNilAtPrecision(left); ++tier) {
        double total = 0.0;
        std::size_t lastInTier = other.size();
        for (std::size_t i = 0; i < other.size(); ++i)
            if (rank(item, other[i], invoice) == tier) {
                total += other[i].amount;
                lastInTier = i;
            }
        if (lastInTier == other.size() || talIsNilAtPrecision(total))
            continue;
        talProportionalShares shares(std::min(left, total), total);
        double given = 0.0;
        for (std::size_t i = 0; i <= lastInTier; ++i) {
            Open& open = other[i];
            if (rank(item, open, invoice) != tier)
                continue;
            const double take = std::min(shares.next(open.amount, i == lastInTier), open.amount);
            given += take;
            open.amount -= take;
            if (open.cash == item.cash)
                continue;
            // Cash met an amount booked against a counterpart: it settled that
            // counterpart, paid out when the cash is a debit of the account.
            Open& booked = item.cash ? open : item;
            if (booked.counterpart == nullptr)
                continue;
            if (booked.record == nullptr || booked.recordYear != year) {
                booked.record = &m_settled[{year, number, booked.counterpart}];
                booked.recordYear = year;
            }
            const bool paid = item.cash ? debit : !debit;
            (paid ? booked.record->first : booked.record->second) += take;
        }
        left -= given;
    }
    other.erase(std::remove_if(other.begin(), other.end(),
                               [](const Open& open) { return talIsNilAtPrecision(open.amount); }),
                other.end());
    if (talIsNilAtPrecision(left))
        return;
    std::vector<Open>& own = account.sides[debit ? 0 : 1];
    for (Open& open : own)
        if (open.cash == item.cash && open.counterpart == item.counterpart && open.letter == item.letter) {
            open.amount += left;
            return;
        }
    item.amount = left;
    own.push_back(item);
}

void talSettlements::post(std::size_t year, const wxString& number, bool debit, const wxString* letter, double cash,
                          double withoutCash, const std::vector<Counterpart>& counterparts)
{
    Account& account = m_accounts[&number];
    const std::size_t origin = ++m_origins;
    if (!talIsNilAtPrecision(cash)) {
        Open item;
        item.cash = true;
        item.letter = letter;
        item.amount = cash;  // cash is no invoice: origin 0
        meet(year, &number, account, debit, item);
    }
    if (talIsNilAtPrecision(withoutCash))
        return;
    double total = 0.0;
    for (const Counterpart& counterpart : counterparts)
        total += counterpart.amount;
    if (counterparts.empty() || talIsNilAtPrecision(total)) {
        Open item;
        item.letter = letter;
        item.amount = withoutCash;
        item.origin = origin;
        meet(year, &number, account, debit, item);
        return;
    }
    talProportionalShares shares(withoutCash, total);
    for (std::size_t i = 0; i < counterparts.size(); ++i) {
        Open item;
        item.counterpart = counterparts[i].number;
        item.letter = letter;
        item.origin = origin;
        item.amount = shares.next(counterparts[i].amount, i + 1 == counterparts.size());
        meet(year, &number, account, debit, item);
    }
}

std::vector<std::vector<talCounterMove>> talSettlements::moves(std::size_t years) const
{
    std::vector<std::vector<talCounterMove>> out(years);
    for (const auto& [key, amounts] : m_settled)
        if (key.year < years)
            out[key.year].push_back({*key.number, *key.counterpart, amounts.first, amounts.second});
    for (auto& year : out)
        std::sort(year.begin(), year.end(), [](const talCounterMove& a, const talCounterMove& b) {
            if (const int c = a.number.compare(b.number))
                return c < 0;
            return a.counterpart.compare(b.counterpart) < 0;
        });
    return out;
}

// Posting's side: the lines of an entry whose accounts are read as what they
// settle, handed over with their cash (spreadCash's share) and what they moved
// without cash against the other side's lines.
void talGrandLivreData::settle(const talMouvementObjContainer& lines, std::size_t year)
{
    std::vector<talSettlements::Counterpart>& counterparts = m_settlements->counterparts();
    for (std::size_t p = 0; p < lines.size(); ++p) {
        if (m_lineSlots[p] == nullptr || !m_lineSlots[p]->settled || m_signed[p] == 0.0)
            continue;
        const bool debit = m_signed[p] > 0;
        counterparts.clear();
        double withoutCash = 0.0;
        for (const Pair& pair : m_pairs) {
            if ((debit ? pair.debit : pair.credit) != p)
                continue;
            counterparts.push_back({&lines[debit ? pair.credit : pair.debit].number(), pair.amount});
            withoutCash += pair.amount;
        }
        const talCompactText& lettering = lines[p].compactLettrage();
        const wxString* letter = lettering.empty() ? nullptr : &talInternText(lettering.str());
        m_settlements->post(year, lines[p].number(), debit, letter, m_cashShare[p], withoutCash, counterparts);
        // What no line paired (an entry that does not balance) stays open against nothing.
        const double unpaired = std::fabs(m_signed[p]) - m_cashShare[p] - withoutCash;
        if (!talIsNilAtPrecision(unpaired) && unpaired > 0) {
            counterparts.clear();
            m_settlements->post(year, lines[p].number(), debit, letter, 0.0, unpaired, counterparts);
        }
    }
}
