/*
 * Forwards each tree operation to the wrapped wxTreeListCtrl, converting between talTreeItem and
 * wxTreeListItem. When the wrapper holds no control, queries return the invalid talTreeItem or an
 * empty talTreeItemData, and commands do nothing.
 */
#include "chart/ui/talTreeCtrlBase.h"

#include <wx/treelist.h>

// Without a control this is the default talTreeItem, whose IsOk() is false and which equals no
// other item.
talTreeItem talTreeCtrlBase::getRootItem()
{
    if (m_list)
        return talTreeItem(m_list->GetRootItem());
    return talTreeItem();
}

void talTreeCtrlBase::setImageList(wxImageList* images)
{
    if (m_list)
        m_list->SetImageList(images);
}

// The control's client-data pointer, wrapped but not owned; null when the item has none or there
// is no control.
talTreeItemData talTreeCtrlBase::getItemData(const talTreeItem& item)
{
    if (m_list)
        return talTreeItemData(m_list->GetItemData(item.getListItem()));
    return talTreeItemData();
}

talTreeItem talTreeCtrlBase::getSelection()
{
    if (m_list)
        return talTreeItem(m_list->GetSelection());
    return talTreeItem();
}

talTreeItem talTreeCtrlBase::appendItem(const talTreeItem& parent, const wxString& text, int image, int openImage,
                                        talTreeItemData data)
{
    if (m_list)
        return talTreeItem(m_list->AppendItem(parent.getListItem(), text, image, openImage, data.getPtr()));
    // The data was meant for the control to own; with no control to take it, it is freed here so
    // it is not lost.
    delete data.getPtr();
    return talTreeItem();
}

void talTreeCtrlBase::expand(const talTreeItem& item)
{
    if (m_list)
        m_list->Expand(item.getListItem());
}

talTreeItem talTreeCtrlBase::getItemParent(const talTreeItem& item)
{
    if (m_list)
        return talTreeItem(m_list->GetItemParent(item.getListItem()));
    return talTreeItem();
}

void talTreeCtrlBase::deleteItem(const talTreeItem& item)
{
    if (m_list)
        m_list->DeleteItem(item.getListItem());
}

void talTreeCtrlBase::select(const talTreeItem& item)
{
    if (m_list)
        m_list->Select(item.getListItem());
}

void talTreeCtrlBase::setItemText(const talTreeItem& item, unsigned column, const wxString& text)
{
    if (m_list)
        m_list->SetItemText(item.getListItem(), column, text);
}

// Without a column index, wxTreeListCtrl sets the text of the first column.
void talTreeCtrlBase::setItemText(const talTreeItem& item, const wxString& text)
{
    if (m_list)
        m_list->SetItemText(item.getListItem(), text);
}

talTreeItem talTreeCtrlBase::getFirstItem()
{
    if (m_list)
        return talTreeItem(m_list->GetFirstItem());
    return talTreeItem();
}

void talTreeCtrlBase::deleteAllItems()
{
    if (m_list)
        m_list->DeleteAllItems();
}
