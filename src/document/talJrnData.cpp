/*
 * Keeps one journal's entries beside its element and name; purge deletes those that would not be
 * written, and collect hands the others to posting.
 */
#include "document/talJrnData.h"

talJrnData::talJrnData(wxXmlNode* node, const wxString& name) : m_node(node), m_name(name) {}

bool talJrnData::isWritten(const talArticle& article)
{
    return !article.isDeleted() && article.hasMouvement();
}

std::size_t talJrnData::purge()
{
    return m_articles.removeIf([](const talArticle& article) { return !isWritten(article); });
}

void talJrnData::collect(talArticleArray& entries, bool isSIG)
{
    for (auto& article : m_articles) {
        if (!isWritten(*article) || article->hasUnreadValues())
            continue;
        // The array gets raw pointers only; the entries stay owned by m_articles.
        article->setSIG(isSIG);
        entries.push_back(article.get());
    }
}
