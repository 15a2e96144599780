#include "chart/ui/talTreeEvent.h"

#include <wx/treectrl.h>
#include <wx/treelist.h>

talTreeItem talTreeEvent::getItem() const
{
    if (m_isTree)
        return talTreeItem(m_treeEvent->GetItem());
    if (m_isList)
        return talTreeItem(m_listEvent->GetItem());
    return talTreeItem();
}

void talTreeEvent::skip()
{
    if (m_isTree)
        m_treeEvent->Skip(true);
    else if (m_isList)
        m_listEvent->Skip(true);
}
