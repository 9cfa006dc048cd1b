#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace Corvel::Lockstep {

/// A hash set whose order depends only on the additions and removals made: Add appends, and Remove moves the last item
/// into the gap. It is two flat arrays, so it copies as fast as memory does. Items offer a `Hash()`.
template <class T>
class DeterministicHashSet {
public:
    std::span<const T> Items() const { return _items; }
    std::size_t Count() const { return _items.size(); }
    bool Contains(const T& item) const { return !_items.empty() && _slots[FindSlot(item)] != EmptySlot; }

    /// False when the item was there already.
    bool Add(const T& item) {
        if (_items.size() * 2 >= _slots.size()) {
            Grow();
        }
        std::uint32_t& slot = _slots[FindSlot(item)];
        if (slot != EmptySlot) {
            return false;
        }
        _items.push_back(item);
        slot = static_cast<std::uint32_t>(_items.size());
        return true;
    }

    /// False when the item was not there.
    bool Remove(const T& item) {
        if (!Contains(item)) {
            return false;
        }
        const std::size_t slot = FindSlot(item);
        const std::uint32_t position = _slots[slot];
        _slots[FindSlot(_items.back())] = position;
        _items[position - 1] = _items.back();
        _items.pop_back();
        CloseGap(slot);
        return true;
    }

    void Clear() {
        _items.clear();
        _slots.clear();
    }

private:
    /// A slot holds its item's position plus one.
    static constexpr std::uint32_t EmptySlot = 0;
    static constexpr std::size_t MinSlots = 16;

    std::size_t Wrap(std::size_t slot) const { return slot & (_slots.size() - 1); }

    /// The slot that holds the item, or the empty one where it would go.
    std::size_t FindSlot(const T& item) const {
        std::size_t slot = Wrap(item.Hash());
        while (_slots[slot] != EmptySlot && _items[_slots[slot] - 1] != item) {
            slot = Wrap(slot + 1);
        }
        return slot;
    }

    /// Moves later entries of the probe run back, so that lookups never meet a hole and no tombstones pile up.
    void CloseGap(std::size_t gap) {
        for (std::size_t slot = Wrap(gap + 1); _slots[slot] != EmptySlot; slot = Wrap(slot + 1)) {
            const std::size_t home = Wrap(_items[_slots[slot] - 1].Hash());
            if (Wrap(slot - home) >= Wrap(slot - gap)) {
                _slots[gap] = _slots[slot];
                gap = slot;
            }
        }
        _slots[gap] = EmptySlot;
    }

    void Grow() {
        _slots.assign(std::max(MinSlots, _slots.size() * 2), EmptySlot);
        for (std::uint32_t position = 0; position < _items.size(); ++position) {
            _slots[FindSlot(_items[position])] = position + 1;
        }
    }

    std::vector<T> _items;
    std::vector<std::uint32_t> _slots;
};

} // namespace Corvel::Lockstep
