// The journal check's window ("CHECK_JOURNAL"): what the check of the page found,
// one entry a row (date, piece, description, what to correct), the selected
// row's finding whole below the list. An entry dated outside the book's years
// shows in no page: from here it is re-dated (the page's value-date edit, so
// inside the years only) or deleted (the page's deletion, after its question).
// After each, the journal is checked again.
#pragma once

#include <wx/dialog.h>

#include "journal/talJournalCheck.h"

class talJrnPage;
class wxButton;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

class talJournalCheckDialog : public wxDialog {
public:
    enum { ID_LIST = 2191, ID_REDATE, ID_DELETE };

    // Runs the page's check.
    talJournalCheckDialog(wxWindow* parent, talJrnPage& page);

    const talJournalCheckResult& getResult() const { return m_result; }
    wxStaticText* getSummary() const { return m_summary; }
    wxListCtrl* getList() const { return m_list; }
    wxTextCtrl* getDetail() const { return m_detail; }
    wxButton* getRedateButton() const { return m_redate; }
    wxButton* getDeleteButton() const { return m_delete; }

    // The row selected in the list (-1: none).
    long selectedRow() const;

private:
    // Checks the journal again and fills the list, selecting that row (or the last).
    void check(long row);
    // The selected row's finding below the list; the buttons for an entry no page shows.
    void showSelected();
    void onRedate(wxCommandEvent& event);
    void onDelete(wxCommandEvent& event);
    // The entry of the selected row when no page shows it, else null.
    talArticle* entryOutsideTheYears() const;

    talJrnPage& m_page;
    talJournalCheckResult m_result;
    wxStaticText* m_summary = nullptr;
    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_detail = nullptr;
    wxButton* m_redate = nullptr;
    wxButton* m_delete = nullptr;
};
