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

private:
    std::vector<talAccountObjContainer> m_accounts;
    std::vector<talAccountObjContainer> m_resultAccounts;
};
