/*
 * Forwards item and skip requests to the wrapped tree-list event, when one is held.
 */
#include "chart/ui/talTreeEvent.h"

#include <wx/treelist.h>

talTreeItem talTreeEvent::getItem() const
{
    return m_listEvent ? talTreeItem(m_listEvent->GetItem()) : talTreeItem();
}

void talTreeEvent::skip()
{
    if (m_listEvent)
        m_listEvent->Skip(true);
}
