// The entry table's model, display-free: the rows of the shown entries, what
// each cell shows, how a cell edit becomes an operation of the journal page, and
// which rows are drawn red. The window's wxDataViewModel (talArticleModel,
// journal/ui) forwards every question here and turns the notifications below
// into the toolkit's.
//
// A rebuild appends one date row per shown entry; the line and description rows
// of an entry are made when first asked for (the table asks when the entry is
// expanded or shown), so a journal of 100 000 entries costs one small row per
// entry until it is looked at.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "document/talMouvement.h"
#include "journal/talArticleID.h"
#include "journal/talMouvementID.h"
#include "journal/talRowIndex.h"

class talArticle;
class talMouvement;
class talJrnPage;

// What the window's model does with the changes (the toolkit's notifications).
class talArticleRowsListener {
public:
    virtual void rowAdded(talArticleModelBase* parent, talArticleModelBase* row) = 0;
    // Told while the row still exists; it is deleted right after.
    virtual void rowDeleted(talArticleModelBase* parent, talArticleModelBase* row) = 0;
    virtual void rowChanged(talArticleModelBase* row) = 0;
    // Every date row changed at once: the table reads the rows again from the top.
    virtual void rowsCleared() = 0;
    // A told deletion is done (the rows are gone now).
    virtual void rowsSettled() {}

protected:
    ~talArticleRowsListener() = default;
};

class talArticleRows {
public:
    explicit talArticleRows(talJrnPage* page);
    talArticleRows(const talArticleRows&) = delete;
    talArticleRows& operator=(const talArticleRows&) = delete;
    ~talArticleRows();

    void setListener(talArticleRowsListener* listener) { m_listener = listener; }

    // The hidden top row; its children are the date rows.
    talArticleModelBase* getRootId() { return &m_top; }
    const talArticleModelBase* getRootItem() const { return &m_top; }
    const talArticleModelBase::Children& getDateItems() const { return m_top.getChildren(); }

    // Adds the rows of an entry and gives its date row. Clears allCommented when
    // the description is empty and allBalanced (logging "Déséquilibre au ...")
    // when the lines do not balance; never sets them. Selects, through the page,
    // the row of talCurrentMvt, or the description row when the entry is
    // talCurrentArticle and no line is current.
    talArticleID* appendItem(talArticle& entry, bool& allBalanced, bool& allCommented);
    // Drops every row (the table is told once).
    void clear();
    // A rebuild: the rows appended until endRebuild are announced once, at the end.
    void beginRebuild();
    void endRebuild();
    bool inRebuild() const { return m_batch; }

    // Tells the listener, then removes and deletes the row (and its children).
    bool removeDateRow(talArticleID* row);
    bool removeLineRow(talMouvementID* row);
    // Removes rows the listener was already told about.
    bool deleteDateItem(talArticleModelBase* row);
    bool deleteMouvementItem(talArticleModelBase* parent, talArticleModelBase* row);
    void rowChanged(talArticleModelBase* row);
    // After an edit of the entry's lines: its totals and balance measured again and
    // its rows redrawn, so an entry the edit leaves unbalanced shows red at once.
    void refreshEntry(talArticle& entry);

    talArticleID* dateRowOf(const talArticle* entry) const;
    talMouvementID* lineRowOf(const talMouvement* line) const;
    // The rows under a row; a date row's are made now when not yet.
    const talArticleModelBase::Children& getChildren(talArticleModelBase* row);
    void buildChildren(talArticleID* dateRow);
    // The description row of a date row (made on demand).
    talArticleID* descriptionRowOf(talArticleID* dateRow);

    // Cell texts, as the table shows them; columns: 0 debit account, 1 credit
    // account, 2 account of a line, 3 label, 4 debit amount, 5 credit amount.
    // A column above 5 leaves the value as it was.
    void getValue(wxString& value, talArticleModelBase* row, unsigned column);
    wxString getValue(talArticleModelBase* row, unsigned column);
    // A cell edit; true when the model took it.
    bool setValue(const wxString& text, talArticleModelBase* row, unsigned column);
    // True when the row is drawn red (an entry that does not balance).
    bool isRed(const talArticleModelBase* row) const;

    // The order of an entry's lines in its rows (each side in turn): the positions
    // of the lines by account number in ascending text order (character codes, so
    // 4011 before 411 and 60 before 601), lines of one account in their stored order.
    static std::vector<std::size_t> sortList(const talMouvementObjContainer& lines);

private:
    void forgetIndex(talArticleModelBase* row);
    // The entry's totals and balance onto its date row; the imbalance told once.
    bool measure(talArticle& entry, talArticleID* date);
    void tellAdded(talArticleModelBase* parent, talArticleModelBase* row);

    talJrnPage* m_page;
    talArticleRowsListener* m_listener = nullptr;
    talArticleModelBase m_top;
    bool m_batch = false;
    talRowIndex<talArticle, talArticleID> m_dateRows;
    talRowIndex<talMouvement, talMouvementID> m_lineRows;
};
