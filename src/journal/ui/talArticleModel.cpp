#include "journal/ui/talArticleModel.h"

#include <algorithm>

#include <wx/renderer.h>

#include "document/talArticle.h"

talArticleModel::talArticleModel(talArticleRows* rows) : wxDataViewVirtualListModel(0), m_rows(rows)
{
    if (m_rows)
        m_rows->setListener(this);
}

void talArticleModel::detach()
{
    if (m_rows)
        m_rows->setListener(nullptr);
    m_rows = nullptr;
    m_start.clear();
}

unsigned int talArticleModel::shownChildren(talArticleID* date) const
{
    if (!date->isExpanded())
        return 0;
    // Not made yet: one row per line and the description row, as they will be made.
    if (!date->childrenBuilt() && date->getArticle())
        return static_cast<unsigned int>(date->getArticle()->getMouvements().size() + 1);
    return static_cast<unsigned int>(date->getChildren().size());
}

void talArticleModel::ensureIndex() const
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_start.clear();
    if (!m_rows)
        return;
    const auto& dates = m_rows->getDateItems();
    m_start.reserve(dates.size() + 1);
    unsigned int next = 0;
    for (const auto& row : dates) {
        m_start.push_back(next);
        next += 1 + shownChildren(static_cast<talArticleID*>(row.get()));
    }
    m_start.push_back(next);
}

talArticleModelBase* talArticleModel::rowAt(unsigned int index) const
{
    if (m_removing)
        return nullptr;
    ensureIndex();
    if (!m_rows || m_start.size() < 2 || index >= m_start.back())
        return nullptr;
    const auto it = std::upper_bound(m_start.begin(), m_start.end() - 1, index);
    const std::size_t k = static_cast<std::size_t>(it - m_start.begin()) - 1;
    const auto& dates = m_rows->getDateItems();
    if (k >= dates.size())
        return nullptr;
    talArticleModelBase* date = dates[k].get();
    const unsigned int offset = index - m_start[k];
    if (offset == 0)
        return date;
    const auto& children = m_rows->getChildren(date);
    return offset - 1 < children.size() ? children[offset - 1].get() : nullptr;
}

long talArticleModel::indexOf(const talArticleModelBase* row) const
{
    ensureIndex();
    if (!m_rows || !row || row->isFirstLine())
        return -1;
    const talArticleModelBase* date = row->isDateLine() ? row : row->getParent();
    if (!date || !date->isDateLine())
        return -1;
    const std::size_t k = static_cast<const talArticleID*>(date)->getPosition();
    if (k + 1 >= m_start.size() || m_rows->getDateItems()[k].get() != date)
        return -1;
    if (row == date)
        return m_start[k];
    if (!date->isExpanded())
        return -1;
    const auto& children = date->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == row)
            return static_cast<long>(m_start[k] + 1 + i);
    return -1;
}

wxDataViewItem talArticleModel::itemOf(const talArticleModelBase* row) const
{
    const long index = indexOf(row);
    return index < 0 ? wxDataViewItem() : GetItem(static_cast<unsigned int>(index));
}

talArticleModelBase* talArticleModel::rowOf(const wxDataViewItem& item) const
{
    return item.IsOk() ? rowAt(GetRow(item)) : nullptr;
}

void talArticleModel::toggle(const wxDataViewItem& item)
{
    talArticleModelBase* row = rowOf(item);
    if (row && row->isDateLine() && m_toggle)
        m_toggle(row);
}

void talArticleModel::GetValueByRow(wxVariant& value, unsigned int row, unsigned int column) const
{
    wxString text;
    if (talArticleModelBase* r = rowAt(row)) {
        if (column == COLUMN_EXPANDER)
            text = r->isDateLine() ? (r->isExpanded() ? "-" : "+") : "";
        else
            m_rows->getValue(text, r, column);
    }
    value = text;
}

bool talArticleModel::SetValueByRow(const wxVariant& value, unsigned int row, unsigned int column)
{
    talArticleModelBase* r = rowAt(row);
    if (!r || column == COLUMN_EXPANDER)
        return false;
    return m_rows->setValue(value.GetString(), r, column);
}

bool talArticleModel::GetAttrByRow(unsigned int row, unsigned int /*column*/, wxDataViewItemAttr& attr) const
{
    talArticleModelBase* r = rowAt(row);
    if (!r || !m_rows->isRed(r))
        return false;
    attr.SetColour(wxColour(255, 0, 0));
    return true;
}

void talArticleModel::rowsCleared()
{
    m_dirty = true;
    ensureIndex();
    Reset(m_start.empty() ? 0 : m_start.back());
}

void talArticleModel::rowAdded(talArticleModelBase* parent, talArticleModelBase* row)
{
    if (!m_rows || parent != m_rows->getRootId() || !row->isDateLine()) {
        rowsCleared();
        return;
    }
    m_dirty = true;
    const long index = indexOf(row);   // the index is made again, with the new row
    if (index < 0) {
        rowsCleared();
        return;
    }
    for (unsigned int i = 0; i <= shownChildren(static_cast<talArticleID*>(row)); ++i)
        RowInserted(static_cast<unsigned int>(index) + i);
}

void talArticleModel::tellRowsGone(unsigned int first, unsigned int count)
{
    // One at a time from the last, the list's count lowered with each row. The
    // toolkit's batch lowers the count by all the rows at once, then the native
    // view removes them one by one; in between, the view may announce a change
    // of selection (it does when a removed row's node holds the selected row in
    // its part of the view's balanced tree of rows, whether or not that row
    // changed), and reading the selection then fails: the view still has the
    // selected row, the list no longer counts it (one row said selected, none
    // given: the program stopped).
    for (unsigned int i = count; i > 0; --i)
        RowDeleted(first + i - 1);
}

void talArticleModel::rowDeleted(talArticleModelBase* /*parent*/, talArticleModelBase* row)
{
    const long index = indexOf(row);
    if (index < 0)
        return;
    const unsigned int count = row->isDateLine() ? 1 + shownChildren(static_cast<talArticleID*>(row)) : 1;
    // The list forgets them now; the rows themselves go right after (rowsSettled).
    m_removing = true;
    tellRowsGone(static_cast<unsigned int>(index), count);
    m_dirty = true;
}

void talArticleModel::rowsSettled()
{
    // Kept up to date at once: an entry opened or closed next is measured against it.
    m_dirty = true;
    ensureIndex();
    if (m_removing) {
        m_removing = false;
        if (m_settled)
            m_settled();
    }
}

void talArticleModel::rowChanged(talArticleModelBase* row)
{
    if (!row || !row->isDateLine()) {
        const long index = indexOf(row);
        if (index >= 0)
            RowChanged(static_cast<unsigned int>(index));
        return;
    }
    // An entry opened or closed: its child rows come into or leave the list.
    ensureIndex();
    const long index = indexOf(row);
    if (index < 0)
        return;
    const std::size_t k = static_cast<talArticleID*>(row)->getPosition();
    const unsigned int before = m_start[k + 1] - m_start[k] - 1;
    m_dirty = true;
    const unsigned int after = shownChildren(static_cast<talArticleID*>(row));
    if (after > before) {
        for (unsigned int i = before; i < after; ++i)
            RowInserted(static_cast<unsigned int>(index) + 1 + i);
    } else if (after < before) {
        tellRowsGone(static_cast<unsigned int>(index) + 1 + after, before - after);
    }
    RowChanged(static_cast<unsigned int>(index));
}

// ---------------------------------------------------------------- expander cell

talExpanderRenderer::talExpanderRenderer() : wxDataViewCustomRenderer("string", wxDATAVIEW_CELL_ACTIVATABLE) {}

bool talExpanderRenderer::SetValue(const wxVariant& value)
{
    m_value = value.GetString();
    return true;
}

bool talExpanderRenderer::GetValue(wxVariant& value) const
{
    value = m_value;
    return true;
}

bool talExpanderRenderer::Render(wxRect cell, wxDC* dc, int /*state*/)
{
    if (m_value.empty())
        return true;
    const int side = std::min(cell.width, cell.height);
    const wxRect button(cell.x + (cell.width - side) / 2, cell.y + (cell.height - side) / 2, side, side);
    wxRendererNative::Get().DrawTreeItemButton(GetOwner()->GetOwner(), *dc, button,
                                               m_value == "-" ? static_cast<int>(wxCONTROL_EXPANDED) : 0);
    return true;
}

wxSize talExpanderRenderer::GetSize() const
{
    return wxSize(16, 16);
}

bool talExpanderRenderer::ActivateCell(const wxRect& /*cell*/, wxDataViewModel* model, const wxDataViewItem& item,
                                       unsigned int /*column*/, const wxMouseEvent* /*mouseEvent*/)
{
    if (auto* articles = dynamic_cast<talArticleModel*>(model))
        articles->toggle(item);
    return true;
}
