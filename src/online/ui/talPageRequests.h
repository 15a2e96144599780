// What the pages of a view ask the web engine for, as the window's events,
// with who asked.
//
// Navigations arrive as wxEVT_WEBVIEW_NAVIGATING, which the window may veto;
// windows that pages open (window.open, target="_blank") as
// wxEVT_WEBVIEW_NEWWINDOW with the page's URL, the engine itself opening no
// window; the event's int is 1 when the user's click or key asked for it, its
// extra long counts the user's presses of a key or a mouse button on the
// pages of every view so far (one gesture, one press). The
// string of both events is the address of the document that asked (the
// request's Referer), empty when the engine names none: a frame of no site, a
// page whose policy hides it, or the program itself.
//
// The toolkit's own handling names no asker, and answers the engine's request
// for a new view with the requesting view itself, which this engine refuses
// with an abort; this layer takes the place of both.
#pragma once

#include "online/talShellCommands.h"

class wxWebView;
typedef struct _WebKitURIRequest WebKitURIRequest;

// For a created view; before its first page loads.
void talRoutePageRequests(wxWebView* view);

// Who asked for a request of the engine, by its headers.
talRequestAsker talAskerOf(WebKitURIRequest* request);
