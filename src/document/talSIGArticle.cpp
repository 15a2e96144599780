/*
 * Builds one closing entry, dated talUserLimitDate and marked as SIG. For each account under the
 * prefixes with a nonzero balance, it adds a line on the opposite side for that balance, then one
 * result line for the exact net of those lines. An account that matches several prefixes is closed
 * only once.
 */
#include "document/talSIGArticle.h"

#include <unordered_set>

#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talModelRules.h"

talSIGArticle::talSIGArticle(const wxString& number, const wxArrayString& prefixes, const wxString& description,
                             const talAccountArray& accounts)
    : m_article(std::make_unique<talArticle>(-1L, wxString(), wxString(), wxString()))
{
    m_article->setDescription(description);
    m_article->setValueDate(talUserLimitDate);
    m_article->setSIG(true);

    const wxArrayString noFilter;
    // The result takes what the closing lines add up to exactly, as they are
    // written: a sum of doubles loses cents where debits and credits nearly
    // cancel, and the entry would not balance.
    talExactSum net;
    // Accounts are taken in prefix order, then in account order; the set skips an account already
    // closed under an earlier prefix.
    std::unordered_set<const talAccount*> closed;
    for (const wxString& prefix : prefixes) {
        for (const talAccount* account : accounts) {
            if (!account->getNumber().StartsWith(prefix) || !closed.insert(account).second)
                continue;
            const talSoldeType side = account->getSoldeType(0, noFilter);
            if (side == TAL_SOLDE_ZERO)
                continue;
            const wxString amount = account->getSolde(0, noFilter);
            const bool debitBalance = side == TAL_SOLDE_DEBIT;
            // A debit balance is closed by a credit line, and a credit balance by a debit line.
            addMouvement(talMouvement(-1, debitBalance ? TAL_MVT_CREDIT : TAL_MVT_DEBIT, account->getNumber(), amount,
                                      wxString(), wxString(), wxString(), wxArrayString(), wxDateTime()));
            const double value = talDoubleFromCLocale(amount);
            // Example: A has a debit of 100 and B a credit of 30. The lines are credit A 100 and
            // debit B 30, the net is 70, and the result line debits 70, which balances the entry.
            if (debitBalance)
                net.add(value);
            else
                net.subtract(value);
        }
    }

    // When the balances cancel exactly, no result line is added.
    if (net.isZero())
        return;
    const bool debit = net.sign() > 0;
    addMouvement(talMouvement(-1, debit ? TAL_MVT_DEBIT : TAL_MVT_CREDIT, resultAccount(number, debit),
                              net.magnitudeText(), wxString(), wxString(), wxString(), wxArrayString(), wxDateTime()));
}

void talSIGArticle::addMouvement(const talMouvement& line)
{
    // Without an article, the line is logged as an error and dropped.
    if (!m_article) {
        wxLogError("%s", wxString::FromUTF8("Erreur n°803: Erreur lors de la détermination des soldes de gestion."));
        return;
    }
    m_article->add(line);
}
