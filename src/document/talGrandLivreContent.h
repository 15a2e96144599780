// The posted ledger: per fiscal year, one container of accounts as they stand at
// the end of that year and one of result accounts holding that year's operations.
#pragma once

#include <vector>

#include "document/talAccount.h"

class talGrandLivreContent {
public:
    talGrandLivreContent();

    // One empty container of each kind per element of talExoYears.
    void reset();
    std::vector<talAccountObjContainer>& getMyAccounts() { return m_accounts; }
    std::vector<talAccountObjContainer>& getMyResultAccounts() { return m_resultAccounts; }
    const std::vector<talAccountObjContainer>& getMyAccounts() const { return m_accounts; }
    const std::vector<talAccountObjContainer>& getMyResultAccounts() const { return m_resultAccounts; }

    // Adds a copy unless container i holds that number already; an index out of range does nothing.
    void addCompte(int i, const talAccount& account);
    // Appends the operation to the account of that number in container i (the last
    // one of several), or adds a copy of the account carrying it.
    void addOpToCompte(int i, const talOperation& operation, const talAccount& account);
    void addResultCompte(int i, const talAccount& account);
    void addOpToResultCompte(int i, const talOperation& operation, const talAccount& account);

private:
    static void addAccount(std::vector<talAccountObjContainer>& years, int i, const talAccount& account);
    static void addOperation(std::vector<talAccountObjContainer>& years, int i, const talOperation& operation,
                             const talAccount& account);

    std::vector<talAccountObjContainer> m_accounts;
    std::vector<talAccountObjContainer> m_resultAccounts;
};
