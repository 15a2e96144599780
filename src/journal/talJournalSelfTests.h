// The entries of the journal self-tests (debug mode only): generated, balanced
// entries on the leaf accounts of the chart, for filling a journal with one large
// entry and for checking, account by account, that the balance sheet stays
// balanced. The same seed gives the same entries. Display-free.
#pragma once

#include <random>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "document/talArticle.h"

class wxXmlNode;

// The amounts drawn for one account: a = (random mod n) x 1000 and
// b = (random mod (n + 17)) x 1000, then the debit and the credit by the
// account's class (charges and assets take the larger on the debit side,
// products and equity on the credit side, others as drawn).
class talSelfTestAmounts {
public:
    explicit talSelfTestAmounts(unsigned seed) : m_random(seed) {}
    void draw(const wxString& account, unsigned n, double& debit, double& credit);

private:
    std::mt19937 m_random;
};

// A new entry described "Auto-generated" (translated), dated the end of the working period.
talArticle talNewSelfTestEntry();

// The leaf account numbers of the chart element, in document order.
wxArrayString talSelfTestAccounts(const wxXmlNode* chart);

// The one entry that fills a journal: for every usable account a debit line and
// a credit line, then one line on "7012" (credit) or "6012" (debit) balancing
// them. Skipped (the counter still moves on): accounts under the cage prefix,
// beginning with "9", "18", "585" or "588", and "7012" and "6012" themselves.
// No usable account: an entry without lines.
talArticle talPopulateEntry(const wxArrayString& accounts, unsigned seed);

// The balance-sheet test's entries, one per account of exactly six characters
// not under the cage prefix: debit D on the account, credit D on "120", credit C
// on the account, debit C on "120".
struct talStressEntry {
    wxString account;
    talArticle entry;
};
std::vector<talStressEntry> talStressEntries(const wxArrayString& accounts, unsigned seed);

// One account of the balance-sheet test and whether the balance sheet balanced
// with its entry posted.
struct talStressStep {
    wxString account;
    bool balanced;
};

// The balance-sheet test's report: the seed, then each tested account and its result.
wxString talStressReport(unsigned seed, const std::vector<talStressStep>& steps);
