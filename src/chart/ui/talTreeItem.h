// An item of an account tree (a tree-list control's item). A plain value: copied and passed by value; meaningful only while its item
// exists in the control.
#pragma once

#include <wx/treelist.h>

class talTreeItem {
public:
    // The invalid item.
    talTreeItem() = default;
    talTreeItem(const wxTreeListItem& item) : m_listItem(item), m_isList(true) {}

    bool IsOk() const { return m_isList && m_listItem.IsOk(); }
    // The invalid item equals nothing.
    bool operator==(const talTreeItem& other) const { return m_isList && m_listItem == other.m_listItem; }
    bool operator!=(const talTreeItem& other) const { return !(*this == other); }

    wxTreeListItem getListItem() const { return m_listItem; }

private:
    wxTreeListItem m_listItem;
    bool m_isList = false;
};
