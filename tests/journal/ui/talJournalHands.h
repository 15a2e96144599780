// A user's hands on a journal page of the assembled main window, through the
// display server: clicks and double clicks on the cells of the entry table,
// keys and typed text, clicks on a button. Window tests that reproduce what an
// accountant does run under a window manager (talWindowManager), as the desktop.
#pragma once

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "journal/ui/talArticleModel.h"
#include "journal/ui/talJrn.h"
#include "talUiWait.h"

// Lets the toolkit answer what the display server sent.
inline void talLetEventsPass(int rounds = 20)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// The table column showing a model column, or null.
inline wxDataViewColumn* talTableColumn(wxDataViewCtrl* table, unsigned modelColumn)
{
    for (unsigned i = 0; i < table->GetColumnCount(); ++i)
        if (table->GetColumn(i)->GetModelColumn() == modelColumn)
            return table->GetColumn(i);
    return nullptr;
}

// The middle of a row's cell on the screen (the row scrolled into view first);
// (-1, -1) when the row is not in the table.
inline wxPoint talCellOnScreen(talJrn* page, const talArticleModelBase* row, unsigned modelColumn)
{
    wxDataViewCtrl* table = page->getTable();
    const wxDataViewItem item = page->getArticleModel()->itemOf(row);
    if (!item.IsOk())
        return wxPoint(-1, -1);
    table->EnsureVisible(item);
    talLetEventsPass(5);
    const wxRect cell = table->GetItemRect(item, talTableColumn(table, modelColumn));
    if (cell.IsEmpty())
        return wxPoint(-1, -1);
    return table->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
}

// The releases of a mouse button the program's windows received while it
// lives, each once (by the time the display server gave it), however many
// widgets it went through.
class talButtonReleases {
public:
    talButtonReleases()
        : m_signal(g_signal_lookup("button-release-event", GTK_TYPE_WIDGET)),
          m_hook(g_signal_add_emission_hook(m_signal, 0, &talButtonReleases::seen, this, nullptr))
    {
    }
    ~talButtonReleases() { g_signal_remove_emission_hook(m_signal, m_hook); }
    talButtonReleases(const talButtonReleases&) = delete;
    talButtonReleases& operator=(const talButtonReleases&) = delete;

    std::size_t count() const { return m_times.size(); }

private:
    static gboolean seen(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
    {
        if (count > 1)
            if (auto* event = static_cast<GdkEvent*>(g_value_get_boxed(&values[1])))
                static_cast<talButtonReleases*>(data)->m_times.insert(gdk_event_get_time(event));
        return TRUE;
    }
    guint m_signal;
    gulong m_hook;
    std::set<guint32> m_times;
};

// A click (or a double click) of the left button at a place of the screen,
// waited for until the program's window has received it (its button released)
// and what that queued has run. The two clicks of a double click come as a
// hand makes them: a tenth of a second apart, the program answering the first
// before the second comes. The display server dates each click when it is
// sent; a loaded machine may take longer than the desktop's double-click time
// to answer the first, so the desktop's double-click time is a second during
// the gesture (as a user may set it).
inline void talClickOnScreen(const wxPoint& at, bool twice = false)
{
    wxUIActionSimulator simulator;
    simulator.MouseMove(at);
    talLetEventsPass(5);
    GtkSettings* desktop = gtk_settings_get_default();
    gint doubleClick = 0;
    g_object_get(desktop, "gtk-double-click-time", &doubleClick, nullptr);
    if (twice)
        g_object_set(desktop, "gtk-double-click-time", std::max(doubleClick, 1000), nullptr);
    talButtonReleases releases;
    simulator.MouseClick();
    if (twice) {
        talRunFor(100);
        simulator.MouseClick();
    }
    talRunUntil([&] { return releases.count() >= (twice ? 2u : 1u); });
    talLetEventsPass();
    if (twice)
        g_object_set(desktop, "gtk-double-click-time", doubleClick, nullptr);
}

// A click on a row's cell of the table; false when the row is not shown.
inline bool talClickCell(talJrn* page, const talArticleModelBase* row, unsigned modelColumn, bool twice = false)
{
    const wxPoint at = talCellOnScreen(page, row, modelColumn);
    if (at.x < 0)
        return false;
    talClickOnScreen(at, twice);
    return true;
}

// A click on a button in the middle of its face.
inline void talClickButton(wxWindow* button)
{
    const wxRect face = button->GetScreenRect();
    talClickOnScreen(wxPoint(face.x + face.width / 2, face.y + face.height / 2));
}

// A key pressed where the keyboard is now (no focus change).
inline void talTypeKey(int key, int modifiers = wxMOD_NONE)
{
    wxUIActionSimulator simulator;
    simulator.Char(key, modifiers);
    talLetEventsPass();
}

// A text typed where the keyboard is now.
inline void talTypeText(const char* text)
{
    wxUIActionSimulator simulator;
    simulator.Text(text);
    talLetEventsPass();
}

// The program's message boxes shown for real and validated as a user does it,
// by the Enter key once the box is on the screen and has the keyboard; pressed
// again only when a press came back to the box and left it open, so no press
// reaches the window under it. A question the function answers (an id other
// than wxID_NONE) gets that answer without being shown.
class talBoxesValidatedByHand : public wxModalDialogHook {
public:
    explicit talBoxesValidatedByHand(std::function<int(wxDialog*)> question = nullptr)
        : m_question(std::move(question))
    {
        m_look.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { pressWhenReady(); });
        Register();
    }
    ~talBoxesValidatedByHand() override { Unregister(); }
    talBoxesValidatedByHand(const talBoxesValidatedByHand&) = delete;
    talBoxesValidatedByHand& operator=(const talBoxesValidatedByHand&) = delete;

    // The messages of the boxes validated, in turn.
    std::vector<wxString> validated;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (m_question) {
            const int answer = m_question(dialog);
            if (answer != wxID_NONE)
                return answer;
        }
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        validated.push_back(box ? box->GetMessage() : dialog->GetTitle());
        m_box = dialog;
        m_widget = nullptr;
        m_pressed = false;
        m_look.Start(20);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        m_look.Stop();
        if (m_widget && m_box && m_box->GetHandle() == m_widget)
            g_signal_handlers_disconnect_by_data(m_widget, this);
        m_box = nullptr;
        m_widget = nullptr;
    }

private:
    // The box's window on the screen (a message box makes it once shown).
    void pressWhenReady()
    {
        GtkWidget* widget = m_box ? static_cast<GtkWidget*>(m_box->GetHandle()) : nullptr;
        if (!widget || !GTK_IS_WINDOW(widget))
            return;
        if (widget != m_widget) {
            m_widget = widget;
            m_pressed = false;
            g_signal_connect(widget, "key-release-event", G_CALLBACK(&talBoxesValidatedByHand::released), this);
        }
        if (m_pressed || !gtk_widget_get_mapped(widget) || !gtk_window_is_active(GTK_WINDOW(widget)))
            return;
        m_pressed = true;
        wxUIActionSimulator().Char(WXK_RETURN);
    }
    static gboolean released(GtkWidget*, GdkEventKey* key, gpointer self)
    {
        if (key->keyval == GDK_KEY_Return)
            static_cast<talBoxesValidatedByHand*>(self)->m_pressed = false;   // came back, box still open
        return FALSE;
    }

    std::function<int(wxDialog*)> m_question;
    wxTimer m_look;
    wxDialog* m_box = nullptr;
    GtkWidget* m_widget = nullptr;
    bool m_pressed = false;
};
