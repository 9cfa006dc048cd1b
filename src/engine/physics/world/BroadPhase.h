#pragma once

#include "engine/physics/world/ColliderEntry.h"

#include <span>
#include <vector>

namespace Corvel {

/// Finds the colliders whose bounds may meet a box.
///
/// A match holds a few hundred colliders at most, and most of them move at every step. A flat list of their bounds in
/// the order of their ids serves them better than a tree: a move is a store in place, a query one pass over a few
/// kilobytes, and its answer comes out in order without sorting.
class BroadPhase {
public:
    /// Each box is this much larger than its shape, so that exact tests with a tolerance of their own still find all
    /// that they would accept.
    static constexpr float Padding = 0.01f;

    /// Adds the entry, or moves it to where its shape now is.
    void Place(ColliderEntry& entry);
    void Remove(ColliderEntry& entry);
    /// Appends them oldest first.
    void Query(const Extent& area, std::vector<ColliderEntry*>& found) const;
    /// Every entry that is in, oldest first.
    std::span<ColliderEntry* const> Entries() const { return _entries; }

private:
    std::size_t SlotOf(const ColliderEntry& entry) const;

    /// Side by side with `_entries`.
    std::vector<Extent> _bounds;
    std::vector<ColliderEntry*> _entries;
};

} // namespace Corvel
