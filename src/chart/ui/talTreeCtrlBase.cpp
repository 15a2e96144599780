#include "chart/ui/talTreeCtrlBase.h"

#include <wx/log.h>
#include <wx/treectrl.h>
#include <wx/treelist.h>

talTreeItem talTreeCtrlBase::getRootItem()
{
    if (m_tree)
        return talTreeItem(m_tree->GetRootItem());
    if (m_list)
        return talTreeItem(m_list->GetRootItem());
    return talTreeItem();
}

void talTreeCtrlBase::setImageList(wxImageList* images)
{
    if (m_tree)
        m_tree->SetImageList(images);
    else if (m_list)
        m_list->SetImageList(images);
}

talTreeItemData talTreeCtrlBase::getItemData(const talTreeItem& item)
{
    if (m_tree)
        return talTreeItemData(m_tree->GetItemData(item.getItemId()));
    if (m_list)
        return talTreeItemData(m_list->GetItemData(item.getListItem()));
    return talTreeItemData();
}

talTreeItem talTreeCtrlBase::getSelection()
{
    if (m_tree)
        return talTreeItem(m_tree->GetSelection());
    if (m_list)
        return talTreeItem(m_list->GetSelection());
    return talTreeItem();
}

talTreeItem talTreeCtrlBase::appendItem(const talTreeItem& parent, const wxString& text, int image, int openImage,
                                        talTreeItemData data)
{
    if (m_tree) {
        auto* treeData = dynamic_cast<wxTreeItemData*>(data.getPtr());
        if (!treeData) {
            wxLogError("%s", "Error 854 Incohrence interne");
            // The control cannot take it; nobody else will delete it.
            delete data.getPtr();
        }
        return talTreeItem(m_tree->AppendItem(parent.getItemId(), text, image, openImage, treeData));
    }
    if (m_list)
        return talTreeItem(m_list->AppendItem(parent.getListItem(), text, image, openImage, data.getPtr()));
    delete data.getPtr();
    return talTreeItem();
}

void talTreeCtrlBase::expand(const talTreeItem& item)
{
    if (m_tree)
        m_tree->Expand(item.getItemId());
    else if (m_list)
        m_list->Expand(item.getListItem());
}

talTreeItem talTreeCtrlBase::getItemParent(const talTreeItem& item)
{
    if (m_tree)
        return talTreeItem(m_tree->GetItemParent(item.getItemId()));
    if (m_list)
        return talTreeItem(m_list->GetItemParent(item.getListItem()));
    return talTreeItem();
}

void talTreeCtrlBase::deleteItem(const talTreeItem& item)
{
    if (m_tree)
        m_tree->Delete(item.getItemId());
    else if (m_list)
        m_list->DeleteItem(item.getListItem());
}

void talTreeCtrlBase::select(const talTreeItem& item)
{
    if (m_tree)
        m_tree->SelectItem(item.getItemId(), true);
    else if (m_list)
        m_list->Select(item.getListItem());
}

void talTreeCtrlBase::setItemText(const talTreeItem& item, unsigned column, const wxString& text)
{
    if (m_tree)
        m_tree->SetItemText(item.getItemId(), text);
    else if (m_list)
        m_list->SetItemText(item.getListItem(), column, text);
}

void talTreeCtrlBase::setItemText(const talTreeItem& item, const wxString& text)
{
    if (m_tree)
        m_tree->SetItemText(item.getItemId(), text);
    else if (m_list)
        m_list->SetItemText(item.getListItem(), text);
}

talTreeItem talTreeCtrlBase::getFirstItem()
{
    if (m_tree) {
        wxTreeItemIdValue cookie;
        return talTreeItem(m_tree->GetFirstChild(m_tree->GetRootItem(), cookie));
    }
    if (m_list)
        return talTreeItem(m_list->GetFirstItem());
    return talTreeItem();
}

void talTreeCtrlBase::deleteAllItems()
{
    if (m_tree)
        m_tree->DeleteAllItems();
    else if (m_list)
        m_list->DeleteAllItems();
}
