// A journal as the journal list holds it in the main window: its entries at
// once, its page window (talJrn) only when the journal is first shown. A book
// of thousands of journals opens, and an import making thousands of journals
// ends, in time and memory in proportion to its entries: no window is made for
// a journal nobody looks at. Until its window is made, what the journal list
// asks of the page (posting, saving, adding entries, renaming, deleting) is
// done on the journal's entries alone; afterwards it goes to the window.
#pragma once

#include <memory>

#include <wx/string.h>

#include "document/talJournalPage.h"

class talJrn;
class talJrnData;
class talJrnHost;
class wxWindow;

class talJrnOnDemand final : public talJournalPage {
public:
    // parent: the page area the window is made in (null: never made).
    talJrnOnDemand(wxWindow* parent, talJrnData& data, bool budget, talJrnHost* host);

    // The page's window, made now when it was not yet; null once the journal was
    // deleted, or without a page area.
    talJrn* window();
    // The window when it was made, else null.
    talJrn* madeWindow() const { return m_window; }
    // The window a page of the journal list shows in: the page's own (it is one),
    // or an on-demand page's, made now when make, else only when already made.
    static talJrn* windowOf(talJournalPage* page, bool make);

    // talJournalPage
    talJrnData& getData() override { return m_data; }
    bool isBudget() const override { return m_budget; }
    void init(const wxString& searchText) override;
    void dispose() override;
    void regularize(talArticleArray& entries, const wxString& filter) override;
    bool adoptArticle(std::unique_ptr<talArticle> article, bool rebuild,
                      const wxString& searchText = wxString()) override;
    bool clear() override;
    void setName(const wxString& name) override;

private:
    wxWindow* m_parent;
    talJrnData& m_data;
    bool m_budget;
    talJrnHost* m_host;
    talJrn* m_window = nullptr;
    bool m_disposed = false;
};
