/*
 * Sizes dialogs so that a choice list shows all its rows and the whole dialog stays on the screen.
 * talShowEveryItem finds the first list box in the dialog and measures one row through the GTK
 * tree view behind it. It sets the list's minimum height from that row height and then passes the
 * dialog to talFitDialogOnScreen. That function fits the dialog to its sizer, clamps it to the
 * display's working area and centres it.
 */
#include "core/ui/talDialogFit.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

namespace {

// Depth first: searches each child's subtree before the next sibling and returns the first list
// box found, or null when there is none.
wxListBox* listOf(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* list = dynamic_cast<wxListBox*>(child))
            return list;
        if (wxListBox* list = listOf(child))
            return list;
    }
    return nullptr;
}

}  // namespace

int talListRowHeight(wxListBox* list)
{
    GtkTreeView* tree = list ? list->m_treeview : nullptr;
    GtkTreeViewColumn* column = tree ? gtk_tree_view_get_column(tree, 0) : nullptr;
    GtkTreeModel* model = tree ? gtk_tree_view_get_model(tree) : nullptr;
    GtkTreeIter first;
    // With no column, no model or no rows there is nothing to measure, so the height is 0
    // (unknown).
    if (!column || !model || !gtk_tree_model_get_iter_first(model, &first))
        return 0;
    // The renderers are loaded with the first row's data before they are asked for a size, so the
    // measured height is that of a real row.
    gtk_tree_view_column_cell_set_cell_data(column, model, &first, FALSE, FALSE);
    gint cell = 0;
    gtk_tree_view_column_cell_get_size(column, nullptr, nullptr, nullptr, nullptr, &cell);
    gint separator = 0;
    gtk_widget_style_get(GTK_WIDGET(tree), "vertical-separator", &separator, NULL);
    return cell > 0 ? cell + separator : 0;
}

void talShowEveryItem(wxDialog& dialog)
{
    wxListBox* list = listOf(&dialog);
    const int row = list ? talListRowHeight(list) : 0;
    if (row <= 0)
        return;
    const wxSize size = list->GetBestSize();
    // The border and padding outside the list's client area, plus 4 pixels of slack.
    const int frame = std::max(size.y - list->GetClientSize().y, 0) + 4;
    const wxRect screen = wxDisplay(&dialog).GetClientArea();
    // Example: 20 items of 34 px with a 10 px frame need 690 px, but a 900 px working area caps
    // this at 600.
    const int height = std::min(static_cast<int>(list->GetCount()) * row + frame, screen.height * 2 / 3);
    // The list never gets lower than the toolkit's best height.
    list->SetMinSize(wxSize(size.x, std::max(size.y, height)));
    talFitDialogOnScreen(dialog);
}

void talFitDialogOnScreen(wxDialog& dialog)
{
    if (wxSizer* sizer = dialog.GetSizer()) {
        sizer->SetSizeHints(&dialog);
        sizer->Fit(&dialog);
    }
    const wxRect screen = wxDisplay(&dialog).GetClientArea();
    // What the dialog shows may need more room than the screen has (a list of
    // long titles): it gets the screen, and the lists scroll.
    const wxSize least = dialog.GetMinSize();
    // The minimum is clamped first, because a minimum larger than the screen would hold the dialog
    // above the screen size.
    dialog.SetMinSize(wxSize(std::min(least.x, screen.width), std::min(least.y, screen.height)));
    const wxSize size = dialog.GetSize();
    if (size.x > screen.width || size.y > screen.height)
        dialog.SetSize(wxSize(std::min(size.x, screen.width), std::min(size.y, screen.height)));
    dialog.Centre();
}
