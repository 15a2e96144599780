// Where the last row of a choice dialog's list lies once the dialog is shown
// for real: whole within the list's visible part, and the list within the
// dialog (window tests of lists cut off).
#pragma once

#include <functional>

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/listbox.h>

#include "talUiWait.h"

// Where the last row of a shown choice list lies, against the part of the list
// on the screen and the dialog's client area.
struct talLastRow {
    bool whole = false;        // the row within the list's visible part
    bool listInside = false;   // the list within the dialog's client area
};

inline talLastRow talMeasureLastRow(wxDialog* dialog)
{
    talLastRow seen;
    wxListBox* list = nullptr;
    std::function<void(wxWindow*)> find = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* l = dynamic_cast<wxListBox*>(child))
                list = l;
            find(child);
        }
    };
    find(dialog);
    if (!list || list->GetCount() == 0)
        return seen;
    dialog->Show();
    GtkTreeView* tree = list->m_treeview;
    // Shown for real: the list mapped and given its place, however late a busy
    // machine does it; then what that queued.
    talRunUntil([&] {
        GdkRectangle visible{};
        gtk_tree_view_get_visible_rect(tree, &visible);
        return dialog->IsShownOnScreen() && gtk_widget_get_mapped(GTK_WIDGET(tree)) && visible.height > 0;
    });
    talRunFor(100);
    GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<gint>(list->GetCount()) - 1, -1);
    GdkRectangle row{};
    gtk_tree_view_get_background_area(tree, path, nullptr, &row);
    gtk_tree_path_free(path);
    gint top = 0;
    gtk_tree_view_convert_bin_window_to_tree_coords(tree, row.x, row.y, &row.x, &top);
    GdkRectangle visible{};
    gtk_tree_view_get_visible_rect(tree, &visible);
    seen.whole = row.height > 0 && top >= visible.y && top + row.height <= visible.y + visible.height;
    const wxRect inDialog(dialog->ScreenToClient(list->GetScreenPosition()), list->GetSize());
    seen.listInside = wxRect(dialog->GetClientSize()).Contains(inDialog);
    dialog->Hide();
    return seen;
}

