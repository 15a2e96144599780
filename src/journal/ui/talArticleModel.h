// The entry table's model for the toolkit's data-view control: every question
// goes to the journal page's display-free rows (talArticleRows), whose row
// addresses are the items, and the rows' changes become the toolkit's
// notifications. The control holds a reference; the page detaches the model
// from its rows before they go.
#pragma once

#include <wx/dataview.h>

#include "journal/talArticleRows.h"

class talArticleModel : public wxDataViewModel, public talArticleRowsListener {
public:
    explicit talArticleModel(talArticleRows* rows);

    // The rows are going: from now on the model answers like an empty one.
    void detach();

    static wxDataViewItem itemOf(const talArticleModelBase* row)
    {
        return wxDataViewItem(const_cast<talArticleModelBase*>(row));
    }
    static talArticleModelBase* rowOf(const wxDataViewItem& item)
    {
        return static_cast<talArticleModelBase*>(item.GetID());
    }
    wxDataViewItem getRootItem() const;

    void GetValue(wxVariant& value, const wxDataViewItem& item, unsigned int column) const override;
    bool SetValue(const wxVariant& value, const wxDataViewItem& item, unsigned int column) override;
    bool GetAttr(const wxDataViewItem& item, unsigned int column, wxDataViewItemAttr& attr) const override;
    wxDataViewItem GetParent(const wxDataViewItem& item) const override;
    bool IsContainer(const wxDataViewItem& item) const override;
    bool HasContainerColumns(const wxDataViewItem& item) const override;
    unsigned int GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override;

    // talArticleRowsListener
    void rowAdded(talArticleModelBase* parent, talArticleModelBase* row) override;
    void rowDeleted(talArticleModelBase* parent, talArticleModelBase* row) override;
    void rowChanged(talArticleModelBase* row) override;
    void rowsCleared() override;

private:
    talArticleRows* m_rows;
};
