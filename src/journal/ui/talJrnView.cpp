#include "journal/ui/talJrnView.h"

talJrnView::talJrnView(wxWindow* parent, bool budget)
    : talReportBase(parent, budget, wxString(), true, wxWebViewBackendWebKit)
{
    talWatchEntries(this);
}

talJrnView::~talJrnView()
{
    talUnwatchEntries(this);
}

void talJrnView::update(const wxString& xhtml)
{
    if (m_webView)
        m_webView->SetPage(xhtml, "memory:journal.xml");
}

void talJrnView::clear()
{
    m_articles.clear();
    m_shown.clear();
}

void talJrnView::addArticle(talArticle* entry)
{
    if (!entry)
        return;
    m_articles.push_back(entry);
    m_shown.insert(entry);
}

void talJrnView::entryDeleted(const talArticle& article)
{
    if (m_shown.count(&article) != 0)
        clear();
}
