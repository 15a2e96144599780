// One closing entry of the SIG journal: the balances of the accounts under a
// definition article's prefixes, closed into its result account.
#pragma once

#include <memory>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "document/talAccount.h"
#include "document/talArticle.h"

class talSIGArticle {
public:
    // number: the result account ("13" becomes "139" for a net debit, "131" for a net
    // credit); the entry is dated talUserLimitDate. An account matching two prefixes
    // is closed once.
    talSIGArticle(const wxString& number, const wxArrayString& prefixes, const wxString& description,
                  const talAccountArray& accounts);

    // The account an article's result goes to: "13" is "139" for a net debit,
    // "131" for a net credit; any other number as it is.
    static wxString resultAccount(const wxString& number, bool debit);

    talArticle* getArticle() { return m_article.get(); }
    // Appends a copy of the line.
    void addMouvement(const talMouvement& line);

private:
    std::unique_ptr<talArticle> m_article;
};
