#include "journal/ui/talArticleModel.h"

talArticleModel::talArticleModel(talArticleRows* rows) : m_rows(rows)
{
    if (m_rows)
        m_rows->setListener(this);
}

void talArticleModel::detach()
{
    if (m_rows)
        m_rows->setListener(nullptr);
    m_rows = nullptr;
}

wxDataViewItem talArticleModel::getRootItem() const
{
    return m_rows ? itemOf(m_rows->getRootId()) : wxDataViewItem();
}

void talArticleModel::GetValue(wxVariant& value, const wxDataViewItem& item, unsigned int column) const
{
    wxString text;
    if (m_rows && item.IsOk())
        m_rows->getValue(text, rowOf(item), column);
    value = text;
}

bool talArticleModel::SetValue(const wxVariant& value, const wxDataViewItem& item, unsigned int column)
{
    if (!m_rows || !item.IsOk())
        return false;
    return m_rows->setValue(value.GetString(), rowOf(item), column);
}

bool talArticleModel::GetAttr(const wxDataViewItem& item, unsigned int /*column*/, wxDataViewItemAttr& attr) const
{
    if (!m_rows || !item.IsOk() || !m_rows->isRed(rowOf(item)))
        return false;
    attr.SetColour(wxColour(255, 0, 0));
    return true;
}

wxDataViewItem talArticleModel::GetParent(const wxDataViewItem& item) const
{
    if (!m_rows || !item.IsOk())
        return wxDataViewItem();
    talArticleModelBase* parent = rowOf(item)->getParent();
    return parent ? itemOf(parent) : wxDataViewItem();
}

bool talArticleModel::IsContainer(const wxDataViewItem& item) const
{
    if (!item.IsOk())
        return true;
    return m_rows && rowOf(item)->IsContainer();
}

bool talArticleModel::HasContainerColumns(const wxDataViewItem& /*item*/) const
{
    return true;
}

unsigned int talArticleModel::GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const
{
    if (!m_rows)
        return 0;
    if (!item.IsOk()) {
        children.Add(itemOf(m_rows->getRootId()));
        return 1;
    }
    const auto& rows = m_rows->getChildren(rowOf(item));
    children.reserve(children.size() + rows.size());
    for (const auto& row : rows)
        children.Add(itemOf(row.get()));
    return static_cast<unsigned int>(rows.size());
}

void talArticleModel::rowAdded(talArticleModelBase* parent, talArticleModelBase* row)
{
    ItemAdded(itemOf(parent), itemOf(row));
}

void talArticleModel::rowDeleted(talArticleModelBase* parent, talArticleModelBase* row)
{
    ItemDeleted(itemOf(parent), itemOf(row));
}

void talArticleModel::rowChanged(talArticleModelBase* row)
{
    ItemChanged(itemOf(row));
}

void talArticleModel::rowsCleared()
{
    Cleared();
}
