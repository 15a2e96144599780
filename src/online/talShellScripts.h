// The scripts the web shell runs in its pages. Every text put into a script
// (a path, a link, an address) goes in as a JavaScript string literal, so no
// text can end the string or run code of its own.
#pragma once

#include <wx/string.h>

// Shows a server page: the page's getPage(path) when it has one, otherwise
// the server's start page (the full server address followed by "#").
wxString talPageScript(const wxString& path);

// Opens a page dialog: the page's showDialog(link) when it has one, otherwise
// the full server address followed by the link.
wxString talDialogScript(const wxString& link);

// Fetches the URL from the page and posts the answer's text to "wx_msg" when
// the server answers with a success status from its own origin (an answer
// sent on to another origin is dropped).
wxString talFetchScript(const wxString& url);
