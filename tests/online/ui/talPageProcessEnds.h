// Window tests of the web shell: how often the process of a tab's pages ends.
#pragma once

#include <webkit2/webkit2.h>

#include <wx/webview.h>

// Counts the ends of a view's page process while it lives.
class talPageProcessEnds {
public:
    explicit talPageProcessEnds(wxWebView* page) : m_view(static_cast<WebKitWebView*>(page->GetNativeBackend()))
    {
        g_signal_connect(m_view, "web-process-terminated",
                         G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer count) {
                             ++*static_cast<int*>(count);
                         }),
                         &m_ended);
    }
    ~talPageProcessEnds()
    {
        g_signal_handlers_disconnect_matched(m_view, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &m_ended);
    }
    talPageProcessEnds(const talPageProcessEnds&) = delete;
    talPageProcessEnds& operator=(const talPageProcessEnds&) = delete;
    int count() const { return m_ended; }

private:
    WebKitWebView* m_view;
    int m_ended = 0;
};
