// The attribute grid of a journal page's side panel: the fields of the selected
// entry (category "Article") and line (category "Opération"). It keeps
// non-owning pointers to what it shows and lets go of them, clearing itself,
// when they are deleted (it watches deletions, see talEntryWatcher).
#pragma once

#include <wx/propgrid/manager.h>

#include "document/talEntryWatcher.h"

class talArticle;
class talMouvement;
class talJrn;
class wxPGProperty;
class wxPropertyGridPage;

class talAttributView : public wxPropertyGridManager, public talEntryWatcher {
public:
    talAttributView(wxWindow* parent, talJrn* page, int id);
    ~talAttributView() override;

    void init();
    // Shows an entry: its four fields; the line's category is hidden.
    void articleChanged(talArticle* article);
    // Shows a line and its entry.
    void mvtChanged(talMouvement* line, talArticle* article);
    // Shows nothing (what was shown is gone).
    void clearShown();

    talArticle* getShownArticle() const { return m_article; }
    talMouvement* getShownMouvement() const { return m_line; }
    talJrn* getJournalPage() const { return m_page; }

    // talEntryWatcher
    void entryDeleted(const talArticle& article) override;
    void lineDeleted(const talMouvement& line) override;

protected:
    void setArticleValues(const talArticle& article);
    void setLineValues(const talMouvement& line);
    void showLineCategory(bool show);

    wxPropertyGridPage* m_pageAttributs = nullptr;
    wxPGProperty* m_articleCategory = nullptr;
    wxPGProperty* m_date = nullptr;
    wxPGProperty* m_description = nullptr;
    wxPGProperty* m_reference = nullptr;
    wxPGProperty* m_lettrage = nullptr;
    wxPGProperty* m_lineCategory = nullptr;
    wxPGProperty* m_account = nullptr;
    wxPGProperty* m_amount = nullptr;
    wxPGProperty* m_side = nullptr;
    wxPGProperty* m_dueDate = nullptr;
    wxPGProperty* m_label = nullptr;
    wxPGProperty* m_lineReference = nullptr;
    wxPGProperty* m_lineLettrage = nullptr;
    talArticle* m_article = nullptr;
    talMouvement* m_line = nullptr;
    talJrn* m_page;
};
