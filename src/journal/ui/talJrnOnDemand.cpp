/*
 * Each talJournalPage operation goes to the talJrn window once window() has made it. Before that,
 * the talJournalPage base does it on the journal's entries alone. After dispose(), most operations
 * do nothing. The window is made lazily, at most once, and only while a parent exists.
 */
#include "journal/ui/talJrnOnDemand.h"

#include "document/talJrnData.h"
#include "journal/talJrnHost.h"
#include "journal/ui/talJrn.h"

talJrnOnDemand::talJrnOnDemand(wxWindow* parent, talJrnData& data, bool budget, talJrnHost* host)
    : m_parent(parent), m_data(data), m_budget(budget), m_host(host)
{
}

talJrn* talJrnOnDemand::window()
{
    // The window is made on the first call only, never after dispose() and never without a parent;
    // later calls return the same pointer.
    if (!m_window && !m_disposed && m_parent)
        m_window = new talJrn(m_parent, m_data, m_budget, m_host);
    return m_window;
}

talJrn* talJrnOnDemand::windowOf(talJournalPage* page, bool make)
{
    // An on-demand page gives its window, made now only when make is set; any other page is cast
    // directly, giving null when it is no talJrn.
    if (auto* onDemand = dynamic_cast<talJrnOnDemand*>(page))
        return make ? onDemand->window() : onDemand->madeWindow();
    return dynamic_cast<talJrn*>(page);
}

void talJrnOnDemand::init(const wxString& searchText)
{
    // A journal without window has no rows to make: they are made when it is shown.
    if (m_window)
        m_window->init(searchText);
}

void talJrnOnDemand::dispose()
{
    if (m_window)
        m_window->dispose();
    // Set even when no window existed, so window() never makes one afterwards and the base
    // fallbacks below are skipped.
    m_disposed = true;
}

void talJrnOnDemand::regularize(talArticleArray& entries, const wxString& filter)
{
    if (m_window)
        m_window->regularize(entries, filter);
    else if (!m_disposed)
        talJournalPage::regularize(entries, filter);
}

bool talJrnOnDemand::adoptArticle(std::unique_ptr<talArticle> article, bool rebuild, const wxString& searchText)
{
    if (m_window)
        return m_window->adoptArticle(std::move(article), rebuild, searchText);
    if (m_disposed)
        return false;
    // As the page's window takes an entry: shown open, the document changed.
    if (article)
        article->setExpanded(true);
    if (m_host)
        m_host->theDocumentIsModified();
    // The base is always called with rebuild false, whatever the caller asked; a disposed journal
    // refuses the entry by returning false above.
    return talJournalPage::adoptArticle(std::move(article), false);
}

bool talJrnOnDemand::clear()
{
    if (m_window)
        return m_window->clear();
    if (!m_disposed)
        talJournalPage::clear();
    // With no window, clearing reports success even after dispose().
    return true;
}

void talJrnOnDemand::setName(const wxString& name)
{
    // The window, when made, shows the name too.
    if (m_window)
        m_window->setName(name);
    else
        talJournalPage::setName(name);
}
