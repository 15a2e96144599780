#include "core/ui/talChoiceOfMany.h"

#include <gtk/gtk.h>

talChoiceOfMany::talChoiceOfMany(wxWindow* parent, wxWindowID id, const wxArrayString& items)
    : wxChoice(parent, id)
{
    GtkComboBox* combo = GTK_COMBO_BOX(m_widget);
    // Its items shown in a scrolled list rather than a menu: a menu makes a
    // widget per item, and each one made or destroyed looks through the others.
    GtkCssProvider* look = gtk_css_provider_new();
    if (gtk_css_provider_load_from_data(look, "combobox { -GtkComboBox-appears-as-list: 1; }", -1, nullptr)) {
        GtkStyleContext* style = gtk_widget_get_style_context(m_widget);
        gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(look), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_style_context_invalidate(style);   // the control takes its look now, before its items
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    g_object_unref(look);
    // The items go into the list while the control does not follow it, which
    // then takes the whole list at once.
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
    if (!model || !GTK_IS_LIST_STORE(model)) {
        Append(items);
        return;
    }
    g_object_ref(model);
    gtk_combo_box_set_model(combo, nullptr);
    GtkListStore* store = GTK_LIST_STORE(model);
    for (const wxString& item : items)
        gtk_list_store_insert_with_values(store, nullptr, -1, 0, static_cast<const char*>(item.utf8_str()), -1);
    // What the toolkit keeps beside each item (no data here).
    for (std::size_t i = 0; i < items.size(); ++i)
        m_clientData.Add(nullptr);
    gtk_combo_box_set_model(combo, model);
    g_object_unref(model);
    InvalidateBestSize();
}

talChoiceOfMany::~talChoiceOfMany()
{
    // The control gets an empty list; the full one goes with no control
    // following it (the toolkit empties the list a control shows before it
    // destroys the control).
    if (!m_widget)
        return;
    GtkComboBox* combo = GTK_COMBO_BOX(m_widget);
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
    if (!model || !GTK_IS_LIST_STORE(model) || gtk_tree_model_iter_n_children(model, nullptr) == 0)
        return;
    GtkListStore* empty = gtk_list_store_new(2, G_TYPE_STRING, G_TYPE_STRING);
    gtk_combo_box_set_model(combo, GTK_TREE_MODEL(empty));
    g_object_unref(empty);
    m_clientData.Clear();
}
