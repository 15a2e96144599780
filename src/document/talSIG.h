// The SIG writer: fills the journal of the significant management balances
// with closing entries, one per definition article of the accounting system's
// "sig" section (conf.xml) and per closing date, each posted at once so the next
// article reads balances that include it.
#pragma once

#include <wx/string.h>

#include "document/talAccount.h"

class talAccounting;
class talJournalPage;
class wxXmlNode;

class talSIG {
public:
    explicit talSIG(talAccounting& accounting);
    talSIG(const talSIG&) = delete;
    talSIG& operator=(const talSIG&) = delete;

    // Finds the definition and takes the SIG journal page; false when the configuration is not valid.
    bool initialize();
    // Closing entries for every year from the balance date's to the limit date, the last at the limit date.
    void write();
    // The same for the years whose 31 December is not after the limit date.
    void writeAndIgnoreLast();
    // Empties the SIG journal and posts the journals again.
    void clear();

    talJournalPage* getPage() const { return m_page; }
    wxXmlNode* getDefinition() const { return m_definition; }

private:
    talJournalPage* m_page = nullptr;
    wxXmlNode* m_definition = nullptr;
    talAccounting& m_accounting;
    talAccountArray m_accounts;
};
