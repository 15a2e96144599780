// One handler for the events of both tree widgets: the native handler wraps its
// event in a talTreeEvent (on its stack) and calls the shared handler.
#pragma once

#include "chart/ui/talTreeItem.h"

class wxTreeEvent;
class wxTreeListEvent;

class talTreeEvent {
public:
    explicit talTreeEvent(wxTreeEvent* event) : m_treeEvent(event), m_isTree(event != nullptr) {}
    explicit talTreeEvent(wxTreeListEvent* event) : m_listEvent(event), m_isList(event != nullptr) {}

    // The event's item; the invalid item when the wrapper holds no event.
    talTreeItem getItem() const;
    void skip();

private:
    wxTreeEvent* m_treeEvent = nullptr;
    wxTreeListEvent* m_listEvent = nullptr;
    bool m_isTree = false;
    bool m_isList = false;
};
