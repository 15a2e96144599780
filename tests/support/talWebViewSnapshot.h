// A picture of a web view's whole page (WebKitGTK), for window tests that keep
// screenshots. Header only: the display-free tests never include it.
#pragma once

#include <webkit2/webkit2.h>
#include <wx/string.h>
#include <wx/webview.h>

#include "talUiWait.h"

// Writes the page as a PNG file; false when the engine gave no picture or it
// could not be written.
inline bool talSaveWebViewSnapshot(wxWebView* view, const wxString& path)
{
    struct Snapshot {
        bool done = false;
        cairo_surface_t* surface = nullptr;
    } snapshot;
    webkit_web_view_get_snapshot(
        static_cast<WebKitWebView*>(view->GetNativeBackend()), WEBKIT_SNAPSHOT_REGION_FULL_DOCUMENT,
        WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* s = static_cast<Snapshot*>(data);
            s->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
            s->done = true;
        },
        &snapshot);
    if (!talRunUntil([&] { return snapshot.done; }) || snapshot.surface == nullptr)
        return false;
    const bool written = cairo_surface_write_to_png(snapshot.surface, path.utf8_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(snapshot.surface);
    return written;
}
