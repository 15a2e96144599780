// One interface over the account trees, so that the chart code fills, walks and
// queries an account tree the same way in every window. Every account tree of
// the program is a wxTreeListCtrl. The wrapper does not own the control (a
// child window of its page or dialog); over no control it does nothing.
#pragma once

#include <wx/string.h>

#include "chart/ui/talTreeItem.h"
#include "chart/ui/talTreeItemData.h"

class wxImageList;
class wxTreeListCtrl;

class talTreeCtrlBase {
public:
    explicit talTreeCtrlBase(wxTreeListCtrl* list) : m_list(list) {}
    talTreeCtrlBase(const talTreeCtrlBase&) = delete;
    talTreeCtrlBase& operator=(const talTreeCtrlBase&) = delete;
    virtual ~talTreeCtrlBase() = default;

    virtual talTreeItem getRootItem();
    // The list stays its owner's.
    virtual void setImageList(wxImageList* images);
    virtual talTreeItemData getItemData(const talTreeItem& item);
    virtual talTreeItem getSelection();
    // The control takes the data.
    virtual talTreeItem appendItem(const talTreeItem& parent, const wxString& text, int image, int openImage,
                                   talTreeItemData data);
    virtual void expand(const talTreeItem& item);
    virtual talTreeItem getItemParent(const talTreeItem& item);
    virtual void deleteItem(const talTreeItem& item);
    virtual void select(const talTreeItem& item);
    virtual void setItemText(const talTreeItem& item, unsigned column, const wxString& text);
    virtual void setItemText(const talTreeItem& item, const wxString& text);
    virtual talTreeItem getFirstItem();
    virtual void deleteAllItems();

private:
    wxTreeListCtrl* m_list = nullptr;
};
