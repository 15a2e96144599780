#include "document/talSIGArticle.h"

#include <cmath>
#include <unordered_set>

#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"

talSIGArticle::talSIGArticle(const wxString& number, const wxArrayString& prefixes, const wxString& description,
                             const talAccountArray& accounts)
    : m_article(std::make_unique<talArticle>(-1L, wxString(), wxString(), wxString()))
{
    m_article->setDescription(description);
    m_article->setValueDate(talUserLimitDate);
    m_article->setSIG(true);

    const wxArrayString noFilter;
    double net = 0.0;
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
            addMouvement(talMouvement(-1, debitBalance ? TAL_MVT_CREDIT : TAL_MVT_DEBIT, account->getNumber(), amount,
                                      wxString(), wxString(), wxString(), wxArrayString(), wxDateTime()));
            const double value = talDoubleFromCLocale(amount);
            net += debitBalance ? value : -value;
        }
    }

    // A net that rounds to nothing at the document's precision leaves no result line.
    const talSoldeType netSide = talSoldeTypeOf(net);
    if (netSide == TAL_SOLDE_ZERO)
        return;
    const bool debit = netSide == TAL_SOLDE_DEBIT;
    addMouvement(talMouvement(-1, debit ? TAL_MVT_DEBIT : TAL_MVT_CREDIT, resultAccount(number, debit),
                              talDoubleToString(std::fabs(net)),
                              wxString(), wxString(), wxString(), wxArrayString(), wxDateTime()));
}

wxString talSIGArticle::resultAccount(const wxString& number, bool debit)
{
    if (number == "13")
        return debit ? "139" : "131";
    return number;
}

void talSIGArticle::addMouvement(const talMouvement& line)
{
    if (!m_article) {
        wxLogError("%s", wxString::FromUTF8("Erreur n°803: Erreur lors de la détermination des soldes de gestion."));
        return;
    }
    m_article->add(line);
}
