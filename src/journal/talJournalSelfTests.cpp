/*
 * Generates the debug self-test entries from the chart's leaf accounts and writes the
 * balance-sheet test report. talSelfTestAmounts draws amounts from a generator seeded once, so the
 * same seed and account order repeat the same amounts. talPopulateEntry puts every usable account
 * into one entry closed by a balancing line. talStressEntries makes one self-balancing entry per
 * six-character account, offset on "120". talStressReport summarises the steps the caller
 * recorded.
 */
#include "journal/talJournalSelfTests.h"

#include <algorithm>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talChartOfAccounts.h"

namespace {

bool startsWithAny(const wxString& number, std::initializer_list<const char*> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const char* prefix) { return number.StartsWith(prefix); });
}

bool underCage(const wxString& number)
{
    // Without the empty check, an unset prefix would match every number and exclude every account.
    return !talCagePrefix.empty() && number.StartsWith(talCagePrefix);
}

void addLine(talArticle& entry, talMouvementType side, const wxString& number, double amount)
{
    entry.add(talMouvement(-1, side, number, talDoubleToString(amount), wxString(), wxString(), wxString(),
                           wxArrayString(), wxDateTime()));
}

}  // namespace

void talSelfTestAmounts::draw(const wxString& account, unsigned n, double& debit, double& credit)
{
    // Both callers pass n of at least 3, so neither modulus is zero. For example, n = 3 gives a in
    // {0, 1000, 2000} and b in 0 to 19000 by steps of 1000.
    const double a = static_cast<double>(m_random() % n) * 1000.0;
    const double b = static_cast<double>(m_random() % (n + 17)) * 1000.0;
    if (startsWithAny(account, {"6", "2", "3", "5", "81", "83", "85", "87", "89"})) {
        debit = std::max(a, b);
        credit = std::min(a, b);
    } else if (startsWithAny(account, {"7", "1", "82", "84", "86", "88"})) {
        debit = std::min(a, b);
        credit = std::max(a, b);
    } else {
        debit = a;
        credit = b;
    }
}

talArticle talNewSelfTestEntry()
{
    talArticle entry(-1, wxString(), wxString(), wxString());
    entry.setDescription(talXTranslate("Auto-generated"));
    entry.setValueDate(talUserLimitDate);
    return entry;
}

wxArrayString talSelfTestAccounts(const wxXmlNode* chart)
{
    wxArrayString numbers;
    wxArrayString titles;
    if (chart)
        talChartOfAccounts::parcourtPrefixe(chart, numbers, titles);
    return numbers;
}

talArticle talPopulateEntry(const wxArrayString& accounts, unsigned seed)
{
    talSelfTestAmounts amounts(seed);
    talArticle entry = talNewSelfTestEntry();
    unsigned n = 2;
    double balance = 0.0;
    for (const wxString& account : accounts) {
        // n grows before the skip test, so a skipped account still changes the modulus of every
        // later draw.
        ++n;
        if (underCage(account) || startsWithAny(account, {"9", "18", "585", "588"}) || account == "7012"
            || account == "6012")
            continue;
        double debit = 0.0;
        double credit = 0.0;
        amounts.draw(account, n, debit, credit);
        // The balance sums debit minus credit. For example, total debits of 5000 and credits of
        // 3000 give 2000, closed below by a credit of 2000 on 7012.
        balance += debit - credit;
        addLine(entry, TAL_MVT_DEBIT, account, debit);
        addLine(entry, TAL_MVT_CREDIT, account, credit);
    }
    // A zero balance adds no closing line.
    if (balance > 0.0)
        addLine(entry, TAL_MVT_CREDIT, "7012", balance);
    else if (balance < 0.0)
        addLine(entry, TAL_MVT_DEBIT, "6012", -balance);
    return entry;
}

std::vector<talStressEntry> talStressEntries(const wxArrayString& accounts, unsigned seed)
{
    talSelfTestAmounts amounts(seed);
    std::vector<talStressEntry> entries;
    unsigned n = 2;
    for (const wxString& account : accounts) {
        ++n;
        // Only numbers of exactly six characters are tested. n still grows for the others, as in
        // talPopulateEntry.
        if (underCage(account) || account.length() != 6)
            continue;
        double debit = 0.0;
        double credit = 0.0;
        amounts.draw(account, n, debit, credit);
        talArticle entry = talNewSelfTestEntry();
        addLine(entry, TAL_MVT_DEBIT, account, debit);
        // For example, with D = 4000 and C = 1000, the account gets debit 4000 and credit 1000,
        // and "120" gets credit 4000 and debit 1000. Each amount appears once on each side, so the
        // entry balances by itself.
        addLine(entry, TAL_MVT_CREDIT, "120", debit);
        addLine(entry, TAL_MVT_CREDIT, account, credit);
        addLine(entry, TAL_MVT_DEBIT, "120", credit);
        entries.push_back({account, std::move(entry)});
    }
    return entries;
}

wxString talStressReport(unsigned seed, const std::vector<talStressStep>& steps)
{
    std::size_t failed = 0;
    // A step counts as failed when the balance sheet was unbalanced with that account's entry
    // posted.
    for (const talStressStep& step : steps)
        if (!step.balanced)
            ++failed;
    wxString report = wxString::Format(wxString::FromUTF8("Test du bilan (graine %u) : %zu comptes testés, "), seed,
                                       steps.size());
    // With no steps, failed stays 0, and the report states 0 accounts tested followed by the
    // all-balanced sentence.
    report += failed == 0 ? wxString::FromUTF8("le bilan reste équilibré pour chacun.")
                          : wxString::Format(wxString::FromUTF8("%zu en déséquilibre."), failed);
    report += "\n";
    for (const talStressStep& step : steps)
        report += "\n" + step.account + " : "
                  + (step.balanced ? wxString::FromUTF8("bilan équilibré") : wxString::FromUTF8("bilan déséquilibré"));
    return report;
}
