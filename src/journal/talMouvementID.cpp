/*
 * Implements the line row's accessors over the line and entry it points to. A missing line or
 * entry is logged and answered with an empty text or "balanced". The four D/C getters look at the
 * line's type, so a row fills only the debit pair or only the credit pair of columns.
 */
#include "journal/talMouvementID.h"

#include <wx/log.h>

#include "core/talConversions.h"
#include "document/talMouvement.h"
#include "journal/talJrnPrintable.h"

wxString talMouvementData::getLabel() const
{
    if (!m_line) {
        wxLogError("%s", wxString::FromUTF8("Erreur 8763: Mouvement non initialisé"));
        return wxString();
    }
    // A non-empty label wins; otherwise the namer's title is used, or an empty text without a
    // namer. The line's description is appended in both cases.
    if (!m_line->label().empty())
        return talShownLineText(m_line->label(), *m_line);
    return talShownLineText(m_namer ? m_namer->accountName(m_line->number()) : wxString(), *m_line);
}

bool talMouvementData::equilibre() const
{
    if (!m_article) {
        wxLogError("%s", wxString::FromUTF8("Erreur 8761b: Article non initialisé"));
        // Without an entry, the row reports itself as balanced.
        return true;
    }
    return m_balanced;
}

wxString talMouvementData::getNumber() const
{
    if (!m_line) {
        wxLogError("%s", wxString::FromUTF8("Erreur 8761: Mouvement non initialisé"));
        return wxString();
    }
    return m_line->number();
}

wxString talMouvementID::getDNum() const
{
    const talMouvement* line = getMouvement();
    return line && line->getType() == TAL_MVT_DEBIT ? line->number() : wxString();
}

wxString talMouvementID::getCNum() const
{
    const talMouvement* line = getMouvement();
    return line && line->getType() == TAL_MVT_CREDIT ? line->number() : wxString();
}

wxString talMouvementID::getDVal() const
{
    const talMouvement* line = getMouvement();
    // Stored amounts are in the C locale and are shown in the current locale.
    return line && line->getType() == TAL_MVT_DEBIT ? talCToCurrentLocale(line->value()) : wxString();
}

wxString talMouvementID::getCVal() const
{
    const talMouvement* line = getMouvement();
    return line && line->getType() == TAL_MVT_CREDIT ? talCToCurrentLocale(line->value()) : wxString();
}
