// Pictures of windows kept by the window tests beside the test program
// (screenshots/<name>.png), and a check that something was drawn.
#pragma once

#include <gtk/gtk.h>
#include <wx/image.h>
#include <wx/window.h>

#include "talScreenshotPath.h"

// The window's pixels as the display holds them. Read from the window itself:
// the toolkit's screen device context gives the same first picture again at
// every later capture of the process.
inline wxImage talCaptureWindow(wxWindow* window)
{
    window->Refresh();
    window->Update();
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    if (!gdk)
        return wxImage();
    const int width = gdk_window_get_width(gdk);
    const int height = gdk_window_get_height(gdk);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk, 0, 0, width, height);
    if (!pixbuf)
        return wxImage();
    wxImage image(width, height);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pixbuf);
    return image;
}

// True when the picture is not one plain colour.
inline bool talIsVaried(const wxImage& image)
{
    for (int y = 0; y < image.GetHeight(); y += 7)
        for (int x = 0; x < image.GetWidth(); x += 7)
            if (image.GetRed(x, y) != image.GetRed(0, 0) || image.GetGreen(x, y) != image.GetGreen(0, 0))
                return true;
    return false;
}

inline bool talSaveScreenshot(const wxImage& image, const wxString& name)
{
    wxInitAllImageHandlers();
    return image.SaveFile(talScreenshotPath(name + ".png"), wxBITMAP_TYPE_PNG);
}
