// A map from an entry or a line to its row, for the entry table's rows: open
// addressing over one array, so a rebuild of 100 000 rows makes no allocation
// per row (the toolkit's and the standard hash maps make one per element).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Key, typename Value>
class talRowIndex {
public:
    Value* find(const Key* key) const
    {
        if (m_slots.empty() || !key)
            return nullptr;
        for (std::size_t i = slotOf(key);; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.key == key)
                return slot.value;
            if (!slot.key)
                return nullptr;
        }
    }

    void insert(const Key* key, Value* value)
    {
        if (!key)
            return;
        if ((m_used + 1) * 2 > m_slots.size())
            rehash((m_size + 1) * 4);
        for (std::size_t i = slotOf(key);; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.key == key || !slot.key || slot.key == tombstone()) {
                if (slot.key != key) {
                    if (!slot.key)
                        ++m_used;
                    ++m_size;
                    slot.key = key;
                }
                slot.value = value;
                return;
            }
        }
    }

    void erase(const Key* key)
    {
        if (m_slots.empty() || !key)
            return;
        for (std::size_t i = slotOf(key);; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.key == key) {
                slot.key = tombstone();
                slot.value = nullptr;
                --m_size;
                return;
            }
            if (!slot.key)
                return;
        }
    }

    // Empties the map and keeps its room for the next rebuild.
    void clear()
    {
        for (Slot& slot : m_slots)
            slot = Slot();
        m_used = 0;
        m_size = 0;
    }

    std::size_t size() const { return m_size; }
    void reserve(std::size_t count)
    {
        if (count * 2 > m_slots.size())
            rehash(count * 2);
    }

private:
    struct Slot {
        const Key* key = nullptr;
        Value* value = nullptr;
    };

    static const Key* tombstone() { return reinterpret_cast<const Key*>(std::uintptr_t{1}); }

    std::size_t slotOf(const Key* key) const
    {
        auto bits = reinterpret_cast<std::uintptr_t>(key);
        bits ^= bits >> 17;
        bits *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(bits >> 20) & m_mask;
    }

    // A power of two of at least that many slots (tombstones are dropped).
    void rehash(std::size_t minimum)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        std::size_t capacity = 64;
        while (capacity < minimum)
            capacity *= 2;
        m_slots.assign(capacity, Slot());
        m_mask = capacity - 1;
        m_used = 0;
        m_size = 0;
        for (const Slot& slot : old)
            if (slot.key && slot.key != tombstone())
                insert(slot.key, slot.value);
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_used = 0;   // slots ever filled, tombstones included
    std::size_t m_size = 0;
};
