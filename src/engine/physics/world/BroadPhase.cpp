#include "engine/physics/world/BroadPhase.h"

#include "engine/physics/ColliderShape.h"

#include <algorithm>

namespace Corvel {

std::size_t BroadPhase::SlotOf(const ColliderEntry& entry) const {
    return static_cast<std::size_t>(std::ranges::lower_bound(_entries, entry.Id, {}, &ColliderEntry::Id) -
                                    _entries.begin());
}

void BroadPhase::Place(ColliderEntry& entry) {
    const Extent bounds = entry.Shape->GetExtent().Grown(Padding);
    const std::size_t slot = SlotOf(entry);
    if (entry.IsInWorld()) {
        _bounds[slot] = bounds;
        return;
    }
    // Nearly always the newest, at the end.
    _entries.insert(_entries.begin() + static_cast<std::ptrdiff_t>(slot), &entry);
    _bounds.insert(_bounds.begin() + static_cast<std::ptrdiff_t>(slot), bounds);
    entry.IsPlaced = true;
}

void BroadPhase::Remove(ColliderEntry& entry) {
    if (!entry.IsInWorld()) {
        return;
    }
    const auto slot = static_cast<std::ptrdiff_t>(SlotOf(entry));
    _entries.erase(_entries.begin() + slot);
    _bounds.erase(_bounds.begin() + slot);
    entry.IsPlaced = false;
}

void BroadPhase::Query(const Extent& area, std::vector<ColliderEntry*>& found) const {
    for (std::size_t slot = 0; slot < _bounds.size(); ++slot) {
        if (_bounds[slot].Overlaps(area)) {
            found.push_back(_entries[slot]);
        }
    }
}

} // namespace Corvel
