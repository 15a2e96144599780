/*
 * Gives the entry rows of the journal table their label text, expanded state and balance flag, all
 * read through the talArticle they point to. It also formats a date row's debit and credit totals
 * lazily: setTotals stores the sums and marks the texts stale, and the first totalDebit or
 * totalCredit call after that formats both texts at once.
 */
#include "journal/talArticleID.h"

#include <wx/log.h>

#include "core/talAmountFormat.h"
#include "document/talArticle.h"

namespace {
int g_dashCount = 96;
}

void talArticleData::setDisplayWidth(int pixels)
{
    // A width of 1920 gives (1920 / 2) / 10 = 96 dashes. Any width under 20 pixels, including zero
    // or a negative value, gives none.
    g_dashCount = pixels > 0 ? (pixels / 2) / 10 : 0;
}

wxString talArticleData::getLabel(bool expanded) const
{
    if (!m_article)
        return wxString();
    if (m_type == TAL_CONTENT_DATE && expanded) {
        const wxString dashes(wxT('-'), static_cast<size_t>(g_dashCount));
        const wxDateTime& date = m_article->getValueDate();
        return dashes + (date.IsValid() ? date.Format("%x") : wxString()) + dashes;
    }
    // A collapsed date row gets the date and three spaces before the description. The description
    // row, and any row without a valid date, gets the description alone.
    return collapsedDatePrefix() + m_article->getDescription();
}

wxString talArticleData::collapsedDatePrefix() const
{
    if (!m_article || m_type != TAL_CONTENT_DATE || !m_article->getValueDate().IsValid())
        return wxString();
    return m_article->getValueDate().Format("%x") + "   ";
}

void talArticleData::setExpanded(bool expanded)
{
    if (!m_article) {
        wxLogError("%s", wxString::FromUTF8("Erreur n°3737, article invalide, expansion ou collapse impossible"));
        return;
    }
    m_article->setExpanded(expanded);
}

bool talArticleData::equilibre() const
{
    if (!m_article) {
        wxLogError("%s", wxString::FromUTF8("Erreur 8761b: Article non initialisé"));
        return false;
    }
    return m_balanced;
}

void talArticleID::expand()
{
    talArticleModelBase::expand();
    // The base call sets the row's own flag, and setExpanded sets the flag kept on the entry.
    setExpanded(true);
}

void talArticleID::collapse()
{
    talArticleModelBase::collapse();
    setExpanded(false);
}

bool talArticleID::isEntryExpanded() const
{
    if (!getArticle()) {
        wxLogError("%s", "E2626 Article invalide");
        return false;
    }
    return getArticle()->getIsExpanded();
}

void talArticleID::setTotals(double debitSum, bool hasDebit, double creditSum, bool hasCredit)
{
    m_debitSum = debitSum;
    m_creditSum = creditSum;
    m_hasDebit = hasDebit;
    m_hasCredit = hasCredit;
    m_totalsFormatted = false;
}

void talArticleID::formatTotals()
{
    if (m_totalsFormatted)
        return;
    m_totalsFormatted = true;
    m_totalDebit = m_hasDebit ? talPrintDouble(m_debitSum, -1, 'g', false) : wxString();
    // The credit sum is shown with its sign flipped, so a sum of -150 shows as 150. A side with no
    // amount text gets an empty string, whatever its sum.
    m_totalCredit = m_hasCredit ? talPrintDouble(-m_creditSum, -1, 'g', false) : wxString();
}

const wxString& talArticleID::totalDebit()
{
    formatTotals();
    return m_totalDebit;
}

const wxString& talArticleID::totalCredit()
{
    formatTotals();
    return m_totalCredit;
}
