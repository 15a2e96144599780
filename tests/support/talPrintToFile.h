// Answers the desktop's print dialog as a user printing to a file does: the
// printer "Imprimer dans un fichier" (GTK's file printer), the file's path,
// then Print. The dialog is GTK's own (the web engine's and the toolkit's
// printing both show it), so no wxModalDialogHook sees it: a GLib timer looks
// for it among the toplevel windows while the object lives.
#pragma once

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <functional>

#include <wx/filename.h>
#include <wx/string.h>

class talPrintToFile {
public:
    // `onShown` runs when a dialog is first seen, before it is answered.
    explicit talPrintToFile(const wxString& path, std::function<void()> onShown = nullptr)
        : m_uri(wxFileName::FileNameToURL(wxFileName(path)).utf8_string())
        , m_onShown(std::move(onShown))
    {
        m_source = g_timeout_add(50, &talPrintToFile::look, this);
    }
    ~talPrintToFile()
    {
        if (m_source)
            g_source_remove(m_source);
    }
    talPrintToFile(const talPrintToFile&) = delete;
    talPrintToFile& operator=(const talPrintToFile&) = delete;

    // Print dialogs answered so far.
    int answered() const { return m_answered; }

private:
    static gboolean look(gpointer data)
    {
        auto* self = static_cast<talPrintToFile*>(data);
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next)
            if (GTK_IS_PRINT_UNIX_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)))
                self->answer(GTK_PRINT_UNIX_DIALOG(item->data));
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
    }

    void answer(GtkPrintUnixDialog* dialog)
    {
        if (dialog == m_done)
            return;
        if (dialog != m_set) {
            if (m_onShown)
                m_onShown();
            // The dialog selects the printer the settings name once its list holds it.
            GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
            gtk_print_settings_set_printer(settings, g_dgettext("gtk30", "Print to File"));
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, m_uri.c_str());
            gtk_print_unix_dialog_set_settings(dialog, settings);
            g_object_unref(settings);
            m_set = dialog;
            return;
        }
        GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
        if (!printer || !gtk_printer_is_virtual(printer))
            return;
        m_done = dialog;
        ++m_answered;
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    }

    std::string m_uri;
    std::function<void()> m_onShown;
    guint m_source = 0;
    GtkPrintUnixDialog* m_set = nullptr;
    GtkPrintUnixDialog* m_done = nullptr;
    int m_answered = 0;
};
