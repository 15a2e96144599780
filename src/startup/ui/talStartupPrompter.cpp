#include "startup/ui/talStartupPrompter.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/choicdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace {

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

// The height of one row of the list on this desktop: its cells' height and
// the space between rows; 0 when unknown.
int rowHeight(wxListBox* list)
{
    GtkTreeView* tree = list->m_treeview;
    GtkTreeViewColumn* column = tree ? gtk_tree_view_get_column(tree, 0) : nullptr;
    GtkTreeModel* model = tree ? gtk_tree_view_get_model(tree) : nullptr;
    GtkTreeIter first;
    if (!column || !model || !gtk_tree_model_get_iter_first(model, &first))
        return 0;
    gtk_tree_view_column_cell_set_cell_data(column, model, &first, FALSE, FALSE);
    gint cell = 0;
    gtk_tree_view_column_cell_get_size(column, nullptr, nullptr, nullptr, nullptr, &cell);
    gint separator = 0;
    gtk_widget_style_get(GTK_WIDGET(tree), "vertical-separator", &separator, NULL);
    return cell > 0 ? cell + separator : 0;
}

// The toolkit sizes a list for a few rows of the text's height, and the
// desktop's rows are taller, so the last item was cut: the list is made as high
// as all its rows (within most of the screen's height) and the dialog fitted.
void showEveryItem(wxDialog& dialog)
{
    wxListBox* list = listOf(&dialog);
    const int row = list ? rowHeight(list) : 0;
    if (row <= 0)
        return;
    const wxSize size = list->GetBestSize();
    const int frame = std::max(size.y - list->GetClientSize().y, 0) + 4;
    const wxRect screen = wxDisplay(&dialog).GetClientArea();
    const int height = std::min(static_cast<int>(list->GetCount()) * row + frame, screen.height * 2 / 3);
    list->SetMinSize(wxSize(size.x, std::max(size.y, height)));
    if (wxSizer* sizer = dialog.GetSizer()) {
        sizer->SetSizeHints(&dialog);
        sizer->Fit(&dialog);
    }
    dialog.Centre();
}

}  // namespace

int talStartupPrompter::chooseOne(const wxString& caption, const wxString& message, const wxArrayString& items,
                                  int preselected)
{
    wxSingleChoiceDialog dialog(nullptr, message, caption, items);
    showEveryItem(dialog);
    dialog.SetSelection(preselected);
    if (dialog.ShowModal() != wxID_OK)
        return -1;
    return dialog.GetSelection();
}

wxString talStartupPrompter::chooseNewFile(const wxString& message, const wxString& wildcard)
{
    wxFileDialog dialog(nullptr, message, wxString(), wxString(), wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return dialog.GetPath();
}

wxString talStartupPrompter::chooseExistingFile(const wxString& message, const wxString& wildcard)
{
    wxFileDialog dialog(nullptr, message, wxString(), wxString(), wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return dialog.GetPath();
}

bool talStartupPrompter::confirm(const wxString& caption, const wxString& message)
{
    wxMessageDialog dialog(nullptr, message, caption, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    return dialog.ShowModal() == wxID_YES;
}
