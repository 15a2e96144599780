/*
 * Repaints the web views on screen after modal dialogs. A hook, registered once, calls
 * talRepaintShownWebViews as each modal dialog exits. That call defers, to idle time, a walk over
 * the top-level windows that aren't being deleted, refreshing each shown web view.
 */
#include "core/ui/talWebViewRepaint.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/webview.h>

namespace {

void repaintWebViewsIn(wxWindow* window)
{
    if (auto* view = dynamic_cast<wxWebView*>(window)) {
        if (view->IsShownOnScreen())
            view->Refresh();
        // A web view's own children are not searched.
        return;
    }
    for (wxWindow* child : window->GetChildren())
        repaintWebViewsIn(child);
}

class talRepaintAfterDialogs : public wxModalDialogHook {
protected:
    // Returning wxID_NONE lets the dialog show as usual.
    int Enter(wxDialog*) override { return wxID_NONE; }
    void Exit(wxDialog*) override { talRepaintShownWebViews(); }
};

}  // namespace

void talRepaintShownWebViews()
{
    if (!wxTheApp)
        return;
    // Deferred so the repaint runs after the dialog has gone.
    wxTheApp->CallAfter([] {
        for (wxWindow* top : wxTopLevelWindows)
            if (!top->IsBeingDeleted())
                repaintWebViewsIn(top);
    });
}

void talRepaintWebViewsAfterDialogs()
{
    // Kept for the whole run: the toolkit's list of hooks points to it.
    static talRepaintAfterDialogs* hook = nullptr;
    if (hook)
        return;
    hook = new talRepaintAfterDialogs;
    hook->Register();
}
