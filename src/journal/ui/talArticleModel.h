// The entry table's model for the toolkit's data-view control. The rows are the
// journal page's display-free rows (talArticleRows); the control sees them as a
// flat list (a virtual list model): each date row, followed by its line and
// description rows while its entry is open. A tree model of the toolkit costs
// time in the square of the number of entries (the native control searches a
// row's siblings linearly); the list costs one step per row.
//
// The open/closed state is drawn by the expander column (model column 6) and
// toggled there (talExpanderRenderer); the page keeps it with the entry.
#pragma once

#include <functional>
#include <vector>

#include <wx/dataview.h>

#include "journal/talArticleRows.h"

class talArticleModel : public wxDataViewVirtualListModel, public talArticleRowsListener {
public:
    // The model column of the expander ("+" closed, "-" open, empty: no expander).
    enum { COLUMN_EXPANDER = 6 };

    explicit talArticleModel(talArticleRows* rows);

    // The rows are going: from now on the model answers like an empty one.
    void detach();
    // What a click on an expander does (the page opens or closes the entry).
    void setToggle(std::function<void(talArticleModelBase*)> toggle) { m_toggle = std::move(toggle); }
    // What follows a removal, once the list no longer holds the rows removed (the
    // page reads the table's selection again).
    void setSettled(std::function<void()> settled) { m_settled = std::move(settled); }
    void toggle(const wxDataViewItem& item);

    wxDataViewItem itemOf(const talArticleModelBase* row) const;
    talArticleModelBase* rowOf(const wxDataViewItem& item) const;
    // The row at a place of the list (null past the end).
    talArticleModelBase* rowAt(unsigned int index) const;

    void GetValueByRow(wxVariant& value, unsigned int row, unsigned int column) const override;
    bool SetValueByRow(const wxVariant& value, unsigned int row, unsigned int column) override;
    bool GetAttrByRow(unsigned int row, unsigned int column, wxDataViewItemAttr& attr) const override;

    // talArticleRowsListener
    void rowAdded(talArticleModelBase* parent, talArticleModelBase* row) override;
    void rowDeleted(talArticleModelBase* parent, talArticleModelBase* row) override;
    void rowChanged(talArticleModelBase* row) override;
    void rowsCleared() override;
    void rowsSettled() override;

private:
    // Where each date row starts in the list; made again when the rows changed.
    void ensureIndex() const;
    unsigned int shownChildren(talArticleID* date) const;
    // Tells the list that rows [first, first + count) are gone.
    void tellRowsGone(unsigned int first, unsigned int count);
    long indexOf(const talArticleModelBase* row) const;

    talArticleRows* m_rows;
    std::function<void(talArticleModelBase*)> m_toggle;
    std::function<void()> m_settled;
    // Between a removal told to the table and its end: the rows are on their way
    // out, and the table (which may change its selection meanwhile) sees none.
    bool m_removing = false;
    mutable std::vector<unsigned int> m_start;
    mutable bool m_dirty = true;
};

// The expander cell of a date row: the toolkit's tree button, and a click that
// opens or closes the entry.
class talExpanderRenderer : public wxDataViewCustomRenderer {
public:
    talExpanderRenderer();

    bool SetValue(const wxVariant& value) override;
    bool GetValue(wxVariant& value) const override;
    bool Render(wxRect cell, wxDC* dc, int state) override;
    wxSize GetSize() const override;
    bool ActivateCell(const wxRect& cell, wxDataViewModel* model, const wxDataViewItem& item, unsigned int column,
                      const wxMouseEvent* mouseEvent) override;

private:
    wxString m_value;
};
