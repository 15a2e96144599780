// An account tree's event (every account tree is a tree-list control): the
// native handler wraps its event in a talTreeEvent (on its stack) and calls the
// handler that works on talTreeItem.
#pragma once

#include "chart/ui/talTreeItem.h"

class wxTreeListEvent;

class talTreeEvent {
public:
    explicit talTreeEvent(wxTreeListEvent* event) : m_listEvent(event) {}

    // The event's item; the invalid item when the wrapper holds no event.
    talTreeItem getItem() const;
    void skip();

private:
    wxTreeListEvent* m_listEvent = nullptr;
};
