// Pictures of the virtual screen for window tests, kept in the build's
// tests/screenshots folder beside the test programs (talScreenshotPath).
#pragma once

#include <gdk/gdk.h>

#include <wx/image.h>

#include "talScreenshotPath.h"

// The whole screen as it is now, other programs' windows included. Read from
// the root window each time (a screen DC of the toolkit keeps its first picture).
inline wxImage talCaptureScreen()
{
    GdkWindow* root = gdk_get_default_root_window();
    const int width = gdk_window_get_width(root);
    const int height = gdk_window_get_height(root);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, 0, 0, width, height);
    if (!pixbuf)
        return wxImage();
    wxImage image(width, height, false);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    }
    g_object_unref(pixbuf);
    return image;
}
