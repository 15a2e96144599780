/*
 * Empties both per-year container lists and resizes them to talExoYears; the constructor does the
 * same.
 */
#include "document/talGrandLivreContent.h"

#include "core/talGlobals.h"

talGrandLivreContent::talGrandLivreContent()
{
    reset();
}

void talGrandLivreContent::reset()
{
    m_accounts.clear();
    m_resultAccounts.clear();
    m_accounts.resize(talExoYears.size());
    m_resultAccounts.resize(talExoYears.size());
}
