// The SIG writer: fills the journal of the significant management balances
// with closing entries, one per definition article of the accounting system's
// "sig" section (conf.xml) and per closing date, each posted at once so the next
// article reads balances that include it.
//
// The definition, in the configuration document:
//   <root> <MODEL_CODE> <sig> <article num="13" ref="..."> <solde num="6"/> ...
// (the last "sig" of the last section named after the current system's model code).
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "document/talSIGDefinition.h"

class talAccounting;
class talJournalPage;
class wxXmlNode;

class talSIG {
public:
    explicit talSIG(talAccounting& accounting);
    talSIG(const talSIG&) = delete;
    talSIG& operator=(const talSIG&) = delete;

    // Finds the definition and takes the SIG journal page; false (nothing changed)
    // when the configuration document is not valid.
    bool initialize();
    // Closing entries for every year from the balance date's to the limit date, the
    // last one at the limit date. The limit date is the same afterwards, and the
    // journals are posted to it again.
    void write();
    // The same for the years whose 31 December is not after the limit date.
    void writeAndIgnoreLast();
    // Empties the SIG journal of the program's closings and posts the journals
    // again. An entry it holds that the program did not write
    // (talIsProgramClosing) is the user's: it goes whole to the journal
    // talJournalPage::closingUsersJournal, never erased (movedEntries says how many).
    void clear();
    // In the SIG journal now: the closings the program wrote, and the other entries.
    std::size_t programClosings() const;
    std::size_t usersEntries() const;
    // The user's entries the last clear (or write) moved out of the SIG journal.
    std::size_t movedEntries() const { return m_moved; }
    // The years whose closing entries no longer match the journals, earliest
    // first: posted up to the end of each year from the first closing's to the
    // last closing's (or to a closing's own day), an account the definition
    // closes keeps a balance. None when the journal holds no closing. The
    // journals are posted to the working period again afterwards.
    std::vector<int> staleYears();

    // The SIG journal page (the journal list's, read when used), or null.
    talJournalPage* getPage() const;
    wxXmlNode* getDefinition() const { return m_definition; }

private:
    struct Messages;
    // The definition's articles in order; what one lacks is told with the
    // messages (none given: nothing is told).
    std::vector<talSIGDefinitionArticle> readDefinition(const Messages* messages) const;
    void run(bool ignoreLast, const Messages& messages);
    // Moves the user's entries of the page to their journal; how many.
    std::size_t moveUsersEntries(talJournalPage& page);
    // True when a definition article was written (an entry without lines is not stored).
    bool writeArticles(talJournalPage& page, const Messages& messages);

    talAccounting& m_accounting;
    // Set by initialize; the page itself is asked of the journal list each time, as
    // the list may let it go.
    bool m_hasPage = false;
    wxXmlNode* m_definition = nullptr;
    std::size_t m_moved = 0;
};
