// A window manager on the virtual display for the window tests that need one:
// the title bar's close button, and the focus going back to a window when a
// dialog or a message closes. openbox runs for the life of the object (it is
// installed by tools/install-deps.sh); the windows go back to the bare display
// when it ends.
#pragma once

#include <gdk/gdk.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "talSpawn.h"
#include "talUiWait.h"

class talWindowManager {
public:
    talWindowManager()
    {
        talSpawnOptions options;
        options.newSession = true;
        m_pid = talSpawn({"openbox", "--sm-disable"}, options);
        if (m_pid > 0)
            m_running = talRunUntil([] { return isManaged(); });
    }
    ~talWindowManager()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            talRunUntil([] { return !isManaged(); });
            talRunUntil([this] { return talSpawnEnded(m_pid); });
            // The keyboard follows the pointer again, as on the bare display
            // (the window manager left it on a window of its own), and the
            // pointer is back in the middle of the screen.
            if (GDK_IS_X11_DISPLAY(gdk_display_get_default())) {
                Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
                XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
                const Window root = DefaultRootWindow(display);
                XWarpPointer(display, None, root, 0, 0, 0, 0, DisplayWidth(display, DefaultScreen(display)) / 2,
                             DisplayHeight(display, DefaultScreen(display)) / 2);
                XSync(display, False);
            }
            talRunFor(50);
        }
    }
    talWindowManager(const talWindowManager&) = delete;
    talWindowManager& operator=(const talWindowManager&) = delete;

    // False when openbox could not be started (the test cannot stand).
    bool running() const { return m_running; }

    // Clicks the close button at the right end of the window's title bar,
    // through the display server, as the user does.
    static bool clickCloseButton(wxTopLevelWindow* window)
    {
        GdkWindow* native = gtk_widget_get_window(window->m_widget);
        if (!native)
            return false;
        GdkRectangle frame{};
        gdk_window_get_frame_extents(native, &frame);
        int x = 0, y = 0;
        gdk_window_get_origin(native, &x, &y);
        const int titleBar = y - frame.y;
        if (titleBar <= 4)
            return false;   // not decorated: no title bar to click
        wxUIActionSimulator simulator;
        simulator.MouseMove(frame.x + frame.width - titleBar / 2 - 2, frame.y + titleBar / 2);
        talRunFor(50);
        simulator.MouseClick();
        return true;
    }

private:
    static bool isManaged()
    {
        GdkScreen* screen = gdk_screen_get_default();
        return GDK_IS_X11_SCREEN(screen) && g_strcmp0(gdk_x11_screen_get_window_manager_name(screen), "unknown") != 0;
    }

    pid_t m_pid = 0;
    bool m_running = false;
};
