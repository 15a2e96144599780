// Shows a top-level window and waits until the display has put it on the
// screen (its map event handled by the toolkit), as a user sees a window
// before acting on it. A window hidden before the toolkit handles its map
// event counts as shown again once that event comes, though it is not on the
// screen: on a busy machine the event comes late.
#pragma once

#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "talUiWait.h"

inline bool talShowOnScreen(wxTopLevelWindow* window)
{
    GtkWidget* widget = window->GetHandle();
    if (window->IsShown() && gtk_widget_get_mapped(widget))
        return true;
    bool mapped = false;
    const auto onMap = +[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
        *static_cast<bool*>(data) = true;
        return FALSE;
    };
    const gulong handler = g_signal_connect(widget, "map-event", G_CALLBACK(onMap), &mapped);
    window->Show();
    const bool shown = talRunUntil([&] { return mapped; });
    g_signal_handler_disconnect(widget, handler);
    return shown;
}
