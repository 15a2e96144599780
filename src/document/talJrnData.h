// The entries of one journal, kept apart from the document's XML tree.
//
// A document's entries never pass through the wx DOM: the reader puts each
// journal's "article" elements straight into its talJrnData, and the writer writes
// them back inside the journal's "journal_auxiliaire" element. The journal page
// wraps one of these; journals that no page loads (forecast ones) keep theirs
// untouched, so a save carries them through.
#pragma once

#include <wx/string.h>

#include "document/talArticle.h"

class wxXmlNode;

class talJrnData {
public:
    talJrnData(wxXmlNode* node, const wxString& name);

    // The journal's element in the document's tree (not owned). A save writes the
    // entries inside the element this points to; rebinding it to the element that
    // replaces it in a rebuilt "livre_journal" keeps the entries with their journal.
    wxXmlNode* getNode() const { return m_node; }
    void setNode(wxXmlNode* node) { m_node = node; }
    const wxString& getName() const { return m_name; }
    void setName(const wxString& name) { m_name = name; }

    talArticleObjContainer& getArticles() { return m_articles; }
    const talArticleObjContainer& getArticles() const { return m_articles; }

    // Deletes the entries that are marked deleted or have no line (and so clears
    // the editor's selection when it pointed at one); gives how many went.
    std::size_t purge();
    // Deletes every entry.
    void clear() { m_articles.clear(); }
    // Appends the entries to post to the array, with their SIG flag set to isSIG:
    // those written, less those with a date or side that could not be read.
    void collect(talArticleArray& entries, bool isSIG);

    // True when an entry or line will be written: not deleted, with at least one line.
    static bool isWritten(const talArticle& article);

private:
    wxXmlNode* m_node;
    wxString m_name;
    talArticleObjContainer m_articles;
};
