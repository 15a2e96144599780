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
    // The print preview of what the page shows.
    virtual void printPreview() {}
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

// The commands every page answers, through its page interface.
enum class talPageOp {
    mooveLeft, mooveRight, zoomPlus, zoomMoins, goUp, goDown, goPrec, goSuiv,
    deleteSelection, cut, copy, paste, source, properties, rightPanel, accounts, update,
};

// Calls the page operation on a page interface.
void talRunPageOp(talPageBase& page, talPageOp op);

// The zoom a page takes after « Zoom avant » (in) or « Zoom arrière » from
// the one it has (1 is the size it was made at): the next of the steps a web
// browser offers, from half to three times the size.
double talNextZoom(double current, bool in);

// The command id a page area runs when the journal is asked for without a page
// (the main window's find-entries dialog).
constexpr int talPageFindEntriesId = 2107;
