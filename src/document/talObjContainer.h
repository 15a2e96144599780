// Owning arrays of the accounting model (lines of an entry, entries of a journal,
// accounts of a ledger year). Adding stores a heap copy, so pointers to elements
// stay valid while the array grows; copying the array copies every element.
//
// Entries and lines drop the journal editor's selection (talCurrentArticle,
// talCurrentMvt) in their destructors, through talForgetSelection: whatever
// deletes them, through these arrays or otherwise, leaves no dangling pointer.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class talObjContainer {
public:
    using Items = std::vector<std::unique_ptr<T>>;

    talObjContainer() = default;
    talObjContainer(const talObjContainer& other) { copyFrom(other); }
    talObjContainer(talObjContainer&& other) noexcept : m_items(std::move(other.m_items)) {}
    talObjContainer& operator=(const talObjContainer& other)
    {
        if (this != &other) {
            clear();
            copyFrom(other);
        }
        return *this;
    }
    talObjContainer& operator=(talObjContainer&& other) noexcept
    {
        if (this != &other) {
            clear();
            m_items = std::move(other.m_items);
        }
        return *this;
    }
    ~talObjContainer() { clear(); }

    std::size_t size() const { return m_items.size(); }
    std::size_t GetCount() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T& operator[](std::size_t i) { return *m_items[i]; }
    const T& operator[](std::size_t i) const { return *m_items[i]; }
    T& back() { return *m_items.back(); }
    const T& back() const { return *m_items.back(); }
    void reserve(std::size_t n) { m_items.reserve(n); }

    typename Items::iterator begin() { return m_items.begin(); }
    typename Items::iterator end() { return m_items.end(); }
    typename Items::const_iterator begin() const { return m_items.begin(); }
    typename Items::const_iterator end() const { return m_items.end(); }

    // Stores a copy (or takes the element) and gives the stored element.
    T& add(const T& item) { return adopt(std::make_unique<T>(item)); }
    T& add(T&& item) { return adopt(std::make_unique<T>(std::move(item))); }
    T& adopt(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return *m_items.back();
    }

    // Hands every element over, in order, and leaves the array empty.
    Items releaseAll()
    {
        Items items;
        items.swap(m_items);
        return items;
    }

    // Position of this very element (identity), or -1.
    long indexOf(const T* item) const
    {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == item)
                return static_cast<long>(i);
        return -1;
    }

    // Removes and deletes the element at i; false when i is out of range.
    bool removeAt(std::size_t i)
    {
        if (i >= m_items.size())
            return false;
        release(m_items[i]);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }

    // Removes and deletes every element the predicate holds for, keeping the order of the others.
    template <typename Pred>
    std::size_t removeIf(Pred pred)
    {
        std::size_t kept = 0;
        const std::size_t before = m_items.size();
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (pred(*m_items[i]))
                release(m_items[i]);
            else
                m_items[kept++] = std::move(m_items[i]);
        }
        m_items.resize(kept);
        return before - kept;
    }

    void clear()
    {
        for (auto& item : m_items)
            release(item);
        m_items.clear();
    }

private:
    static void release(std::unique_ptr<T>& item) { item.reset(); }
    void copyFrom(const talObjContainer& other)
    {
        m_items.reserve(other.m_items.size());
        for (const auto& item : other.m_items)
            m_items.push_back(std::make_unique<T>(*item));
    }

    Items m_items;
};
