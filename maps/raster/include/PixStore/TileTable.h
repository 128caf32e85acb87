#pragma once
// pxs::TileTable: a map from a tile position (column, row) to a small value,
// held in one open-addressed array (linear probing). A lookup reads one or
// two cache lines where a node-based map walks several, and a tile lookup
// comes after a tile's worth of pixel copying has pushed such nodes out of
// the cache. No order; no locking (the owner locks).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pxs {

template <class V>
class TileTable {
public:
    V* Find(int column, int row)
    {
        const std::size_t at = Locate(Key(column, row));
        return at == kNone ? nullptr : &m_slots[at].value;
    }
    const V* Find(int column, int row) const { return const_cast<TileTable*>(this)->Find(column, row); }

    // The position's value, value-initialised when it was missing.
    V& operator()(int column, int row)
    {
        const std::uint64_t key = Key(column, row);
        std::size_t at = Locate(key);
        if (at != kNone)
            return m_slots[at].value;
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        at = Home(key);
        while (m_slots[at].used)
            at = (at + 1) & Mask();
        m_slots[at] = Slot{key, V(), true};
        ++m_count;
        return m_slots[at].value;
    }

    bool Erase(int column, int row)
    {
        std::size_t hole = Locate(Key(column, row));
        if (hole == kNone)
            return false;
        m_slots[hole].used = false;
        --m_count;
        // Move back every later entry of the run that may no longer be
        // reached past the hole.
        for (std::size_t j = (hole + 1) & Mask(); m_slots[j].used; j = (j + 1) & Mask()) {
            const std::size_t home = Home(m_slots[j].key);
            if (((j - home) & Mask()) >= ((j - hole) & Mask())) {
                m_slots[hole] = m_slots[j];
                m_slots[j].used = false;
                hole = j;
            }
        }
        return true;
    }

    void Clear()
    {
        m_slots.clear();
        m_count = 0;
        m_bits = 0;
    }
    std::size_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }

    // fn(column, row, value) for every entry, in no particular order.
    template <class Fn>
    void ForEach(Fn&& fn) const
    {
        for (const Slot& slot : m_slots)
            if (slot.used)
                fn(ColumnOf(slot.key), RowOf(slot.key), slot.value);
    }

    // Keeps only the entries for which keep(column, row, value&) answers true
    // (it may change the value).
    template <class Keep>
    void KeepIf(Keep&& keep)
    {
        TileTable kept;
        for (Slot& slot : m_slots)
            if (slot.used && keep(ColumnOf(slot.key), RowOf(slot.key), slot.value))
                kept(ColumnOf(slot.key), RowOf(slot.key)) = slot.value;
        *this = std::move(kept);
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        V value = V();
        bool used = false;
    };
    static constexpr std::size_t kNone = ~std::size_t(0);

    static std::uint64_t Key(int column, int row)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) | static_cast<std::uint32_t>(row);
    }
    static int ColumnOf(std::uint64_t key) { return static_cast<int>(static_cast<std::uint32_t>(key >> 32)); }
    static int RowOf(std::uint64_t key) { return static_cast<int>(static_cast<std::uint32_t>(key)); }
    std::size_t Mask() const { return m_slots.size() - 1; }
    // Fibonacci hashing: neighbouring tiles land far apart.
    static std::size_t HomeIn(std::uint64_t key, unsigned bits)
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    }
    std::size_t Home(std::uint64_t key) const { return HomeIn(key, m_bits); }
    std::size_t Locate(std::uint64_t key) const
    {
        if (m_count == 0)
            return kNone;
        for (std::size_t at = Home(key);; at = (at + 1) & Mask()) {
            if (!m_slots[at].used)
                return kNone;
            if (m_slots[at].key == key)
                return at;
        }
    }
    // Twice the slots; the table is unchanged when that allocation fails.
    void Grow()
    {
        const unsigned bits = m_bits == 0 ? 4 : m_bits + 1;
        std::vector<Slot> fresh(std::size_t(1) << bits);
        const std::size_t mask = fresh.size() - 1;
        for (const Slot& slot : m_slots)
            if (slot.used) {
                std::size_t at = HomeIn(slot.key, bits);
                while (fresh[at].used)
                    at = (at + 1) & mask;
                fresh[at] = slot;
            }
        m_slots.swap(fresh);
        m_bits = bits;
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    unsigned m_bits = 0;
};

}  // namespace pxs
