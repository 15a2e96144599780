// An item of an account tree, whichever of the toolkit's two tree widgets holds
// it. A plain value: copied and passed by value; meaningful only while its item
// exists in the control.
#pragma once

#include <wx/treebase.h>
#include <wx/treelist.h>

class talTreeItem {
public:
    // The invalid item.
    talTreeItem() = default;
    talTreeItem(const wxTreeItemId& item) : m_treeItem(item), m_isTree(true) {}
    talTreeItem(const wxTreeListItem& item) : m_listItem(item), m_isList(true) {}

    bool IsOk() const { return (m_isTree && m_treeItem.IsOk()) || (m_isList && m_listItem.IsOk()); }
    // Compares by the left item's kind only; the invalid item equals nothing.
    bool operator==(const talTreeItem& other) const
    {
        if (m_isTree)
            return m_treeItem == other.m_treeItem;
        if (m_isList)
            return m_listItem == other.m_listItem;
        return false;
    }
    bool operator!=(const talTreeItem& other) const { return !(*this == other); }

    wxTreeListItem getListItem() const { return m_listItem; }

private:
    wxTreeItemId m_treeItem;
    wxTreeListItem m_listItem;
    bool m_isTree = false;
    bool m_isList = false;
};
