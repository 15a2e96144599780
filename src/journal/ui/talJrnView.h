// The "View" tab of a journal page: the printable journal shown in a web view.
// The page makes it the first time the tab is shown.
#pragma once

#include <unordered_set>

#include "document/talArticle.h"
#include "document/talEntryWatcher.h"
#include "page/ui/talReportBase.h"

class talJrnView : public talReportBase, public talEntryWatcher {
public:
    talJrnView(wxWindow* parent, bool budget);
    ~talJrnView() override;

    // Shows the printable journal (relative names resolve under "memory:").
    void update(const wxString& xhtml);

    // The entries the printable journal shows, in the order added (the page's,
    // not owned): emptied, and one added (null: nothing). An entry of the list
    // deleted meanwhile empties it until the page's texts are made again.
    void clear();
    void addArticle(talArticle* entry);

    // talEntryWatcher
    void entryDeleted(const talArticle& article) override;
    void lineDeleted(const talMouvement& /*line*/) override {}

private:
    talArticleArray m_articles;
    std::unordered_set<const talArticle*> m_shown;
};
