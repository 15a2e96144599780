#include "document/talGrandLivreData.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <clocale>
#include <memory>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talChartOfAccounts.h"
#include "document/talModelRules.h"

namespace {

bool isBefore(const wxDateTime& date, const wxDateTime& bound)
{
    return talCompareDates(date, bound) < 0;
}

}  // namespace

// An entry's totals as talPrintDouble writes them (rounded to the document's
// decimals, trailing zeroes dropped, the locale's marks), with the locale's
// conventions read once per run: each talPrintDouble call reads them again and
// builds a dozen texts, which dominated posting.
class talGrandLivreData::TotalFormat {
public:
    TotalFormat()
        : m_decimals(talPrecisionDecimale < 0 ? 0 : talPrecisionDecimale),
          m_mark(talLocaleDecimalSeparator()),
          m_separator(talLocaleThousandsSeparator())
    {
        const char* grouping = std::localeconv()->grouping;
        if (!m_separator.empty() && grouping != nullptr && *grouping != '\0' && *grouping != CHAR_MAX
            && *grouping > 0)
            m_grouping = grouping;
    }

    wxString operator()(double value) const
    {
        wxString out;
        if (formatScaled(value, out))
            return out;
        char buffer[400];
        if (m_decimals > 60)
            return talPrintDouble(value);
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, m_decimals);
        if (result.ec != std::errc())
            return talPrintDouble(value);
        const char* p = buffer;
        const char* end = result.ptr;
        bool negative = false;
        if (p < end && *p == '-') {
            negative = true;
            ++p;
        }
        const char* point = p;
        while (point < end && *point >= '0' && *point <= '9')
            ++point;
        const char* integerEnd = point;
        const char* fraction = point < end && *point == '.' ? point + 1 : end;
        if (point < end && *point != '.')
            return talPrintDouble(value);   // inf, nan
        const char* fractionEnd = end;
        while (fractionEnd > fraction && fractionEnd[-1] == '0')
            --fractionEnd;
        for (const char* f = fraction; f < fractionEnd; ++f)
            if (*f < '0' || *f > '9')
                return talPrintDouble(value);
        bool zero = fractionEnd == fraction;
        for (const char* d = p; zero && d < integerEnd; ++d)
            zero = *d == '0';
        // A remainder that rounds away must not print as "-0".
        if (negative && zero)
            negative = false;

        out.reserve(static_cast<std::size_t>(end - buffer) + 8);
        if (negative)
            out += '-';
        appendGrouped(out, p, integerEnd);
        if (fractionEnd > fraction) {
            out += m_mark;
            for (const char* f = fraction; f < fractionEnd; ++f)
                out += static_cast<wchar_t>(*f);
        }
        return out;
    }

private:
    // Amounts of up to a trillion: the value scaled to whole units of the last
    // decimal and rounded as fixed notation rounds, unless it lies too near a half
    // for the scaled double to tell (to_chars decides those).
    bool formatScaled(double value, wxString& out) const
    {
        static const double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        if (m_decimals > 9 || !std::isfinite(value))
            return false;
        const double scaled = std::fabs(value) * kScales[m_decimals];
        if (!(scaled < 1e12))
            return false;
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) < 1e-3)
            return false;
        const auto units = static_cast<unsigned long long>(whole) + (fraction > 0.5 ? 1 : 0);
        const auto scale = static_cast<unsigned long long>(kScales[m_decimals]);
        char digits[32];
        const char* digitsEnd = std::to_chars(digits, digits + sizeof digits, units / scale).ptr;
        char decimals[16];
        unsigned long long rest = units % scale;
        int kept = m_decimals;
        for (int i = m_decimals - 1; i >= 0; --i) {
            decimals[i] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        while (kept > 0 && decimals[kept - 1] == '0')
            --kept;
        out.reserve(48);
        // A remainder that rounds away must not print as "-0".
        if (value < 0 && units != 0)
            out += '-';
        appendGrouped(out, digits, digitsEnd);
        if (kept > 0) {
            out += m_mark;
            for (int i = 0; i < kept; ++i)
                out += static_cast<wchar_t>(decimals[i]);
        }
        return true;
    }

    // Groups from the right as the locale's "grouping" says: each byte a group
    // size, the last one repeated, CHAR_MAX or 0 ending the grouping.
    void appendGrouped(wxString& out, const char* digits, const char* end) const
    {
        const std::size_t count = static_cast<std::size_t>(end - digits);
        if (m_grouping.empty()) {
            for (const char* d = digits; d < end; ++d)
                out += static_cast<wchar_t>(*d);
            return;
        }
        // Group boundaries from the right, as positions from the left.
        std::size_t cuts[400];
        std::size_t cutCount = 0;
        std::size_t left = count;
        std::size_t g = 0;
        int size = m_grouping[0];
        while (left > 0) {
            if (size == CHAR_MAX || size <= 0)
                break;
            const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(size), left);
            left -= length;
            if (left > 0)
                cuts[cutCount++] = left;
            if (g + 1 < m_grouping.size()) {
                ++g;
                size = m_grouping[g];
            }
        }
        std::size_t next = cutCount;   // cuts are in decreasing order
        for (std::size_t i = 0; i < count; ++i) {
            if (next > 0 && cuts[next - 1] == i) {
                out += m_separator;
                --next;
            }
            out += static_cast<wchar_t>(digits[i]);
        }
    }

    int m_decimals;
    wxString m_mark;
    wxString m_separator;
    std::string m_grouping;
};

talGrandLivreData::talGrandLivreData(bool budgetGL) : m_budgetGL(budgetGL), m_balanceDate(talToday())
{
    resetComptes();
}

talGrandLivreData::~talGrandLivreData() = default;

void talGrandLivreData::setNodes(wxXmlNode* planNode, wxXmlNode* balancesNode)
{
    m_planNode = planNode;
    m_balancesNode = balancesNode;
}

void talGrandLivreData::resetComptes()
{
    m_accounts.assign(talExoYears.size(), talAccountArray());
    m_resultAccounts.assign(talExoYears.size(), talAccountArray());
    m_content.reset();
    m_titles.clear();
    m_slots.clear();
    m_totalFormat.reset();
}

void talGrandLivreData::reset()
{
    resetComptes();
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
        found = m_titles.emplace(number, talChartOfAccounts::retrieveName2(m_planNode, number, 0)).first;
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
            wxLogError("%s", wxString::FromUTF8("E363a Atttribut date non trouvé"));
        wxString realisation;
        if (!balance->GetAttribute("realisation", &realisation)) {
            wxLogError("%s", wxString::FromUTF8("E363b Atttribut realisation non trouvé"));
            break;
        }
        const bool budget = realisation == "false";
        if (budget != m_budgetGL)
            continue;

        // An unreadable date is reported by the reader and leaves the balance date
        // as it was: the posting window and the year arrays need a real date.
        wxDateTime date;
        talFastGetFreeDate(balance, "date", date, wxString());
        if (date.IsValid())
            m_balanceDate = date.ResetTime();
        found = true;
        m_debitSoldesInitiaux.clear();
        m_creditSoldesInitiaux.clear();

        const wxDateTime& b = m_balanceDate;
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
            (debit ? m_debitSoldesInitiaux : m_creditSoldesInitiaux)[num] = talCToCurrentLocale(solde);
            const talAccount account(num, titleOf(num), solde, debit ? TAL_SOLDE_DEBIT : TAL_SOLDE_CREDIT, dateText);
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

    double debitSum = 0.0;
    double creditSum = 0.0;
    bool debitAmount = false;
    bool creditAmount = false;
    bool debitCapital = false;
    bool creditCapital = false;
    bool debitAsset = false;
    bool creditAsset = false;
    const talMouvementObjContainer& lines = entry.getMouvements();
    // Plain amounts are read once here and handed to the operations.
    m_amounts.assign(lines.size(), 0.0);
    m_plain.assign(lines.size(), 0);
    std::size_t index = 0;
    for (const auto& line : lines) {
        const std::size_t l = index++;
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
            (debit ? debitSum : creditSum) += debit ? amount : -amount;
        } else {
            (debit ? debitSum : creditSum) += line->getValueAsDouble();
        }
        if (!line->compactValue().empty())
            (debit ? debitAmount : creditAmount) = true;
        if (line->number().StartsWith(talCapitalPrefix))
            (debit ? debitCapital : creditCapital) = true;
        else if (line->number().StartsWith(talImmoPrefix))
            (debit ? debitAsset : creditAsset) = true;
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
    const auto label = std::make_shared<const talCompactText>(entry.compactDescription());
    index = 0;
    for (const auto& line : lines) {
        const std::size_t l = index++;
        std::shared_ptr<const wxArrayString> tags;
        if (!line->attributes().empty() || tag != nullptr) {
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
        const wxString& number = line->number();
        Slots& slots = m_slots[number];
        for (std::size_t t = 0; t < m_targets.size(); ++t) {
            const std::size_t target = m_targets[t];
            talAccountObjContainer& container = target % 2 == 0 ? accounts[target / 2] : results[target / 2];
            talAccount& account = slot(slots, target, container, number);
            if (t + 1 == m_targets.size())
                account.add(std::move(operation));
            else
                account.add(operation);
        }
    }

    if (!m_totalFormat)
        m_totalFormat = std::make_unique<TotalFormat>();
    entry.setTotalDebit(debitAmount ? (*m_totalFormat)(debitSum) : wxString());
    entry.setTotalCredit(creditAmount ? (*m_totalFormat)(-creditSum) : wxString());
    if (!talIsBalancedSum(debitSum + creditSum)) {
        wxLogMessage("%s", wxString::FromUTF8("Déséquilibre au ") + (v.IsValid() ? v.FormatDate() : wxString()) + " - "
                               + entry.getDescription());
        balanced = false;
    }
    if (!entry.hasDescription())
        described = false;
}

void talGrandLivreData::endProcessing(const wxString& /*filter*/)
{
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
