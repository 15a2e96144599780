#include "core/ui/talWholeTextEditor.h"

#include <gtk/gtk.h>

namespace {

const char* const kOpenedAt = "tal-opened-at";
const char* const kWatched = "tal-whole-text";

// A press within the double-click time of the opening is the opening double
// click's second press: the text stays wholly selected and the field ignores it.
gboolean keepWholeText(GtkWidget* editor, GdkEventButton* press, gpointer)
{
    const guint32 opened = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(editor), kOpenedAt));
    gint doubleClick = 400;
    g_object_get(gtk_widget_get_settings(editor), "gtk-double-click-time", &doubleClick, nullptr);
    if (press->button != GDK_BUTTON_PRIMARY || opened == GDK_CURRENT_TIME || press->time < opened
        || press->time - opened > static_cast<guint32>(doubleClick))
        return FALSE;
    gtk_editable_select_region(GTK_EDITABLE(editor), 0, -1);
    return TRUE;
}

}  // namespace

void talSelectWholeText(GtkWidget* editor)
{
    if (!GTK_IS_ENTRY(editor))
        return;
    gtk_editable_select_region(GTK_EDITABLE(editor), 0, -1);
    g_object_set_data(G_OBJECT(editor), kOpenedAt, GUINT_TO_POINTER(gtk_get_current_event_time()));
    // A field the toolkit keeps from one edit to the next is watched once.
    if (!g_object_get_data(G_OBJECT(editor), kWatched)) {
        g_object_set_data(G_OBJECT(editor), kWatched, GINT_TO_POINTER(1));
        g_signal_connect(editor, "button-press-event", G_CALLBACK(keepWholeText), nullptr);
    }
}
