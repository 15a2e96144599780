/*
 * Builds and maintains the journal table's row tree over the shown entries. Each entry gets a date
 * row at once; its line and description rows are built on first request. Two indexes map entries
 * and lines to their rows, and every structural change is reported to the listener unless a
 * rebuild batch is open, which ends with a single rowsCleared. getValue and setValue translate
 * cells to texts and to page operations.
 */
#include "journal/talArticleRows.h"

#include <algorithm>
#include <numeric>

#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talArticle.h"
#include "document/talModelRules.h"
#include "journal/talJrnPage.h"

namespace {

talArticleID* asEntryRow(talArticleModelBase* row)
{
    // The downcast follows the row's own answer to isDateLine or isReferenceLine.
    return row && (row->isDateLine() || row->isReferenceLine()) ? static_cast<talArticleID*>(row) : nullptr;
}

talMouvementID* asLineRow(talArticleModelBase* row)
{
    return row && row->isMouvementLine() ? static_cast<talMouvementID*>(row) : nullptr;
}

}  // namespace

talArticleRows::talArticleRows(talJrnPage* page) : m_page(page) {}

talArticleRows::~talArticleRows() = default;

std::vector<std::size_t> talArticleRows::sortList(const talMouvementObjContainer& lines)
{
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Account numbers are compared as text, and stable_sort keeps equal numbers in stored order.
    // For numbers "411", "4011", "411" the order is 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return lines[a].number().compare(lines[b].number()) < 0; });
    return order;
}

void talArticleRows::tellAdded(talArticleModelBase* parent, talArticleModelBase* row)
{
    // Inside a rebuild nothing is reported row by row; endRebuild reports the whole table once.
    if (m_listener && !m_batch)
        m_listener->rowAdded(parent, row);
}

talArticleID* talArticleRows::appendItem(talArticle& entry, bool& allBalanced, bool& allCommented)
{
    auto* date = static_cast<talArticleID*>(
        m_top.Append(std::make_unique<talArticleID>(&m_top, &entry, TAL_CONTENT_DATE)));
    // The new row's place is its index among the top row's children, which deleteDateItem
    // renumbers after a removal.
    date->setPosition(m_top.getChildren().size() - 1);
    m_dateRows.insert(&entry, date);
    tellAdded(&m_top, date);

    bool holdsCurrentLine = false;
    // The loop scans only when a line is current, to see whether this entry holds it.
    if (talCurrentMvt)
        for (const auto& line : entry.getMouvements())
            holdsCurrentLine = holdsCurrentLine || line.get() == talCurrentMvt;
    const bool balanced = measure(entry, date);

    // Only the rows the selection needs are made now; the others when asked for.
    if (holdsCurrentLine) {
        // The children must exist before lineRowOf can find the current line's row.
        buildChildren(date);
        if (talMouvementID* row = lineRowOf(talCurrentMvt))
            m_page->select(row);
    } else if (&entry == talCurrentArticle && !talCurrentMvt) {
        m_page->select(descriptionRowOf(date));
    }

    // The flags are only ever cleared here, so a caller sets both to true before appending every
    // entry.
    if (!entry.hasDescription())
        allCommented = false;
    if (!balanced)
        allBalanced = false;
    return date;
}

bool talArticleRows::measure(talArticle& entry, talArticleID* date)
{
    double debitSum = 0.0;
    double creditSum = 0.0;
    talExactSum exactSum;
    bool hasDebit = false;
    bool hasCredit = false;
    for (const auto& line : entry.getMouvements()) {
        const talMouvementType side = line->getType();
        if (side != TAL_MVT_DEBIT && side != TAL_MVT_CREDIT) {
            wxLogError("%s", "Erreur 3825: Type de mouvement inconnu");
            // A line of unknown type is left out of both sums and out of the exact sum used for
            // the balance.
            continue;
        }
        const double amount = line->getValueAsDouble();
        // Balance is decided on the exact sum, not on the double totals, which serve only for
        // display.
        line->addSignedAmountTo(exactSum);
        if (side == TAL_MVT_DEBIT) {
            debitSum += amount;
            // A side counts as having an amount only when some line on it has a non-empty compact
            // value.
            hasDebit = hasDebit || !line->compactValue().empty();
        } else {
            creditSum += amount;
            hasCredit = hasCredit || !line->compactValue().empty();
        }
    }
    date->setTotals(debitSum, hasDebit, creditSum, hasCredit);
    const bool balanced = talIsBalancedSum(exactSum);
    date->setBalanced(balanced);
    if (balanced)
        talToldBalanced(entry);
    else
        talTellImbalance(entry);
    return balanced;
}

void talArticleRows::refreshEntry(talArticle& entry)
{
    talArticleID* date = dateRowOf(&entry);
    if (!date)
        return;
    const bool balanced = measure(entry, date);
    rowChanged(date);
    // Only children already built are updated; an entry whose rows were never built has none, and
    // they take the flag from the date row when they are built.
    for (const auto& child : date->getChildren()) {
        if (talMouvementID* line = asLineRow(child.get()))
            line->setBalanced(balanced);
        else if (talArticleID* description = asEntryRow(child.get()))
            description->setBalanced(balanced);
        rowChanged(child.get());
    }
}

void talArticleRows::buildChildren(talArticleID* date)
{
    if (!date || !date->isDateLine() || date->childrenBuilt())
        return;
    // The flag is set before the entry check, so a date row without an entry is not retried on
    // every call.
    date->setChildrenBuilt();
    talArticle* entry = date->getArticle();
    if (!entry)
        return;
    const talMouvementObjContainer& lines = entry->getMouvements();
    const std::vector<std::size_t> order = sortList(lines);
    const bool balanced = date->equilibre();
    // All debit lines come first, then all credit lines, each in sortList order, and each row
    // takes the balance just measured on the date row.
    for (talMouvementType side : {TAL_MVT_DEBIT, TAL_MVT_CREDIT}) {
        for (std::size_t i : order) {
            talMouvement& line = const_cast<talMouvement&>(lines[i]);
            if (line.getType() != side)
                continue;
            auto* row = static_cast<talMouvementID*>(
                date->Append(std::make_unique<talMouvementID>(date, &line, entry, m_page, balanced)));
            m_lineRows.insert(&line, row);
        }
    }
    // The description row is appended last, and descriptionRowOf depends on that position.
    auto* description = static_cast<talArticleID*>(
        date->Append(std::make_unique<talArticleID>(date, entry, TAL_CONTENT_REFERENCE)));
    description->setBalanced(balanced);
}

talArticleID* talArticleRows::descriptionRowOf(talArticleID* date)
{
    buildChildren(date);
    if (!date || date->getChildren().empty())
        return nullptr;
    return asEntryRow(date->getChildren().back().get());
}

const talArticleModelBase::Children& talArticleRows::getChildren(talArticleModelBase* row)
{
    if (row && row->isDateLine())
        buildChildren(static_cast<talArticleID*>(row));
    // A null row stands for the top, whose children are the date rows.
    return row ? row->getChildren() : m_top.getChildren();
}

void talArticleRows::forgetIndex(talArticleModelBase* row)
{
    if (talArticleID* entryRow = asEntryRow(row)) {
        if (entryRow->isDateLine()) {
            // An index entry is erased only when it still points to this row, so a newer row for
            // the same entry or line keeps its entry.
            if (m_dateRows.find(entryRow->getArticle()) == entryRow)
                m_dateRows.erase(entryRow->getArticle());
        }
    } else if (talMouvementID* lineRow = asLineRow(row)) {
        if (m_lineRows.find(lineRow->getMouvement()) == lineRow)
            m_lineRows.erase(lineRow->getMouvement());
    }
    // Children are un-indexed too, because deleting a row deletes its whole subtree.
    for (const auto& child : row->getChildren())
        forgetIndex(child.get());
}

void talArticleRows::clear()
{
    // The table hears of the change while the old rows still exist and no longer
    // belong to the top row; they go afterwards.
    talArticleModelBase::Children old = m_top.takeChildren();
    m_dateRows.clear();
    m_lineRows.clear();
    if (m_listener && !m_batch)
        m_listener->rowsCleared();
    // The old rows are destroyed only after the listener has been told, so the table never reads a
    // freed row.
    old.clear();
}

void talArticleRows::beginRebuild()
{
    clear();
    // The flag is set after clear, so the emptying itself is reported at once, and only the
    // appends that follow are held back.
    m_batch = true;
}

void talArticleRows::endRebuild()
{
    if (!m_batch)
        return;
    m_batch = false;
    // The listener is told even when the rebuild appended nothing.
    if (m_listener)
        m_listener->rowsCleared();
}

bool talArticleRows::removeDateRow(talArticleID* row)
{
    if (!row || row->getParent() != &m_top)
        return false;
    // The table hears of the deletion while the row still exists, and rowsSettled follows once it
    // is gone.
    if (m_listener && !m_batch)
        m_listener->rowDeleted(&m_top, row);
    const bool removed = deleteDateItem(row);
    if (m_listener && !m_batch)
        m_listener->rowsSettled();
    return removed;
}

bool talArticleRows::removeLineRow(talMouvementID* row)
{
    if (!row || !row->getParent())
        return false;
    if (m_listener && !m_batch)
        m_listener->rowDeleted(row->getParent(), row);
    const bool removed = deleteMouvementItem(row->getParent(), row);
    if (m_listener && !m_batch)
        m_listener->rowsSettled();
    return removed;
}

bool talArticleRows::deleteDateItem(talArticleModelBase* row)
{
    if (!row)
        return false;
    // The indexes are cleaned while the row and its children are still alive.
    forgetIndex(row);
    if (!m_top.deleteChild(row))
        return false;
    // The date rows after it move up one place.
    const auto& dates = m_top.getChildren();
    // Every date row is renumbered, so positions stay equal to indexes.
    for (std::size_t i = 0; i < dates.size(); ++i)
        static_cast<talArticleID*>(dates[i].get())->setPosition(i);
    return true;
}

bool talArticleRows::deleteMouvementItem(talArticleModelBase* parent, talArticleModelBase* row)
{
    if (!parent) {
        wxLogError("%s", "E738 Article invalide");
        return false;
    }
    if (!row)
        return false;
    forgetIndex(row);
    return parent->deleteChild(row);
}

void talArticleRows::rowChanged(talArticleModelBase* row)
{
    if (m_listener && !m_batch && row)
        m_listener->rowChanged(row);
}

talArticleID* talArticleRows::dateRowOf(const talArticle* entry) const
{
    return m_dateRows.find(entry);
}

talMouvementID* talArticleRows::lineRowOf(const talMouvement* line) const
{
    return m_lineRows.find(line);
}

wxString talArticleRows::getValue(talArticleModelBase* row, unsigned column)
{
    wxString value;
    getValue(value, row, column);
    return value;
}

void talArticleRows::getValue(wxString& value, talArticleModelBase* row, unsigned column)
{
    wxCHECK_RET(row, "item.IsOk()");
    // For a column above 5, value is returned unchanged; this function never resets it.
    if (column > 5)
        return;
    talMouvementID* line = asLineRow(row);
    switch (column) {
    case 0:
        value = line ? line->getDNum() : wxString();
        break;
    case 1:
        value = line ? line->getCNum() : wxString();
        break;
    case 2:
        value = line ? line->getNumber() : wxString();
        break;
    case 3:
        value = row->getLabel();
        break;
    case 4:
    case 5:
        if (line) {
            value = column == 4 ? line->getDVal() : line->getCVal();
        } else if (row->isDateLine() && !row->isExpanded()) {
            auto* date = static_cast<talArticleID*>(row);
            value = column == 4 ? date->totalDebit() : date->totalCredit();
        } else {
            value.clear();
        }
        break;
    }
}

bool talArticleRows::setValue(const wxString& text, talArticleModelBase* row, unsigned column)
{
    wxCHECK_MSG(row, false, "item.IsOk()");
    // This rejects the top row, which keeps the base answer of true; entry rows answer false.
    if (row->isFirstLine())
        return false;
    // Text equal to the value held when editing began counts as no edit.
    if (text == m_page->getOldEditingValue())
        return false;
    if (talArticleID* entryRow = asEntryRow(row)) {
        // The description is edited through column 3 of the description row or of a collapsed date
        // row. An expanded date row's column 3 falls through and returns false.
        if (column == 3 && (entryRow->isReferenceLine() || !entryRow->isExpanded())) {
            // A collapsed entry's cell starts with its date, which is not part of the description.
            wxString description = text;
            // When the text does not start with the date prefix, description keeps the whole text.
            text.StartsWith(entryRow->collapsedDatePrefix(), &description);
            m_page->setDescription(entryRow->getArticle(), description);
            return true;
        }
        if (column == 0) {
            m_page->onDebit(text);
            return true;
        }
        if (column == 1) {
            m_page->onCredit(text);
            return true;
        }
    }
    talMouvementID* lineRow = asLineRow(row);
    if (!lineRow || !lineRow->getMouvement())
        return false;
    const bool debit = lineRow->getMouvement()->getType() == TAL_MVT_DEBIT;
    switch (column) {
    case 0:
        // Typing an account in the debit column of a credit line first turns the line into a
        // debit; column 1 does the reverse.
        if (!debit)
            m_page->onSetMvtAttribute(*lineRow, "type", "debit");
        m_page->onSetMvtAttribute(*lineRow, "number", text);
        return true;
    case 1:
        if (debit)
            m_page->onSetMvtAttribute(*lineRow, "type", "credit");
        m_page->onSetMvtAttribute(*lineRow, "number", text);
        return true;
    case 2:
        m_page->onSetMvtAttribute(*lineRow, "number", text);
        return true;
    case 3:
        m_page->onSetMvtAttribute(*lineRow, "label", text);
        return true;
    case 4:
    case 5:
        // An amount is accepted only in the column of the line's own side, for example column 4
        // for a debit line.
        if (debit != (column == 4))
            return false;
        return m_page->onSetMvtAttribute(*lineRow, "value", text);
    default:
        return false;
    }
}

bool talArticleRows::isRed(const talArticleModelBase* row) const
{
    // Rows whose entry does not balance are drawn red; a null row is not.
    return row && !row->partieDouble();
}
