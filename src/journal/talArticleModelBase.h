// The rows of a journal page's entry table (display-free). The table is a tree:
// a hidden top row, one date row per entry, and under each date row the entry's
// line rows (debit lines, then credit lines, each in account order) and one
// description row. Each row answers the questions the table and the page's
// editing handlers ask; the window's wxDataViewModel hands the rows out as items
// (an item's id is the row's address).
#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

class talArticleModelBase {
public:
    using Children = std::vector<std::unique_ptr<talArticleModelBase>>;

    explicit talArticleModelBase(talArticleModelBase* parent = nullptr) : m_parent(parent) {}
    talArticleModelBase(const talArticleModelBase&) = delete;
    talArticleModelBase& operator=(const talArticleModelBase&) = delete;
    virtual ~talArticleModelBase() = default;

    virtual void expand() { m_expanded = true; }
    virtual void collapse() { m_expanded = false; }
    virtual bool IsContainer() const { return true; }
    virtual bool isDateLine() const { return false; }
    virtual bool isReferenceLine() const { return false; }
    virtual bool isMouvementLine() const { return false; }
    virtual bool isFirstLine() const { return true; }
    // True when the row's entry balances (the top row always does).
    virtual bool partieDouble() const { return true; }
    // The row's own flag (a date row also keeps its entry's flag, see talArticleID).
    virtual bool isExpanded() const { return m_expanded; }
    virtual wxString getLabel() const { return wxString(); }

    talArticleModelBase* getParent() const { return m_parent; }
    // The child rows in display order; the row owns them.
    const Children& getChildren() const { return m_children; }
    talArticleModelBase* Append(std::unique_ptr<talArticleModelBase> child);
    // Removes and deletes that child; false when it is not one of this row's.
    bool deleteChild(const talArticleModelBase* child);
    // Gives the children away (the caller deletes them when nothing can ask them any more).
    Children takeChildren();

protected:
    bool m_expanded = false;

private:
    talArticleModelBase* m_parent;
    Children m_children;
};
