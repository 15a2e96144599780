// The interface of every page of the page area. Not a window: a journal page
// derives from it directly, a web-view page registers itself for its web view.
// Every operation does nothing unless a page overrides it.
#pragma once

#include <wx/string.h>

class talPageBase {
public:
    talPageBase() = default;

    virtual void mooveLeft() {}
    virtual void mooveRight() {}
    virtual void zoom(bool /*in*/) {}
    virtual void go(bool /*up*/) {}
    virtual void goPS(const wxString& /*direction*/) {}
    virtual void print(bool /*flag*/) {}
    virtual void onPageSetup() {}
    virtual void onDelete() {}
    virtual void onCut() {}
    virtual void onCopy() {}
    virtual void onPaste() {}
    virtual void onSource() {}
    virtual void onDateChanged() {}
    virtual void onStartDateChanged() {}
    virtual void onProperties() {}
    virtual void onRightPanel() {}
    virtual void onAccounts() {}

protected:
    // Pages are destroyed by their owners, never through this interface.
    ~talPageBase() = default;
};
