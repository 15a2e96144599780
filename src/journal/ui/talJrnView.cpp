/*
 * Shows the printable journal's XHTML in the report base's WebKit-backed web view.
 */
#include "journal/ui/talJrnView.h"

talJrnView::talJrnView(wxWindow* parent, bool budget)
    : talReportBase(parent, budget, wxString(), true, wxWebViewBackendWebKit)
{
}

void talJrnView::update(const wxString& xhtml)
{
    // Without a web view the text is dropped.
    if (m_webView)
        m_webView->SetPage(xhtml, "memory:journal.xml");
}
