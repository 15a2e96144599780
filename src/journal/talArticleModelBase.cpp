/*
 * Keeps a row's owned children in display order. Append returns the pointer it keeps, deleteChild
 * finds a child by address, and takeChildren hands over the whole list and leaves the row with
 * none.
 */
#include "journal/talArticleModelBase.h"

#include <algorithm>

talArticleModelBase* talArticleModelBase::Append(std::unique_ptr<talArticleModelBase> child)
{
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

bool talArticleModelBase::deleteChild(const talArticleModelBase* child)
{
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [child](const std::unique_ptr<talArticleModelBase>& row) { return row.get() == child; });
    if (it == m_children.end())
        return false;
    m_children.erase(it);
    return true;
}

talArticleModelBase::Children talArticleModelBase::takeChildren()
{
    Children taken;
    taken.swap(m_children);
    return taken;
}
