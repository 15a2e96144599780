// Windows that pages open (window.open, target="_blank") reach the program as
// wxEVT_WEBVIEW_NEWWINDOW events with the page's URL; the engine itself opens
// no window.
//
// The toolkit's own handling answers the engine's request for a new view with
// the requesting view itself, which this engine refuses with an abort. This
// layer answers it with no view and raises the event in its place; the
// event's int is 1 when the user's click or key asked for the window.
#pragma once

class wxWebView;

// For a created view; before its first page loads.
void talRouteNewWindows(wxWebView* view);
