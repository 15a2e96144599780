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

void talGrandLivreContent::addAccount(std::vector<talAccountObjContainer>& years, int i, const talAccount& account)
{
    if (i < 0 || static_cast<std::size_t>(i) >= years.size())
        return;
    talAccountObjContainer& container = years[static_cast<std::size_t>(i)];
    if (container.find(account.getNumber()) == nullptr)
        container.add(account);
}

void talGrandLivreContent::addOperation(std::vector<talAccountObjContainer>& years, int i,
                                        const talOperation& operation, const talAccount& account)
{
    if (i < 0 || static_cast<std::size_t>(i) >= years.size())
        return;
    talAccountObjContainer& container = years[static_cast<std::size_t>(i)];
    talAccount* target = container.find(account.getNumber());
    if (target == nullptr)
        target = &container.add(account);
    target->add(operation);
}

void talGrandLivreContent::addCompte(int i, const talAccount& account)
{
    addAccount(m_accounts, i, account);
}

void talGrandLivreContent::addOpToCompte(int i, const talOperation& operation, const talAccount& account)
{
    addOperation(m_accounts, i, operation, account);
}

void talGrandLivreContent::addResultCompte(int i, const talAccount& account)
{
    addAccount(m_resultAccounts, i, account);
}

void talGrandLivreContent::addOpToResultCompte(int i, const talOperation& operation, const talAccount& account)
{
    addOperation(m_resultAccounts, i, operation, account);
}
