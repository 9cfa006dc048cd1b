#pragma once

#include "engine/physics/world/ColliderEntry.h"

#include <span>
#include <vector>

namespace Corvel {

/// Finds the colliders whose bounds may meet a box.
///
/// A uniform grid of cells lists the colliders whose bounds reach into each; those that would fill a large part of it,
/// such as the arena's walls, stay in one short list that every query passes through. So a query costs what lies near
/// it, not what the world holds, and a collider that moves within its cells is a store in place.
class BroadPhase {
public:
    /// Each box is this much larger than its shape, so that exact tests with a tolerance of their own still find all
    /// that they would accept.
    static constexpr float Padding = 0.01f;
    static constexpr float CellSize = 8.f;
    /// Cells on each side; what lies beyond is counted in the cells at the edge.
    static constexpr int Side = 64;
    /// Bounds that reach into more cells than this go to the short list. Zones and trails, which every crowd has one of
    /// for each player, stay below it, so that a query does not pass them all.
    static constexpr int MostCells = 64;

    BroadPhase();

    /// Adds the entry, or moves it to where its shape now is.
    void Place(ColliderEntry& entry);
    void Remove(ColliderEntry& entry);
    /// Appends them oldest first.
    void Query(const Extent& area, std::vector<ColliderEntry*>& found);
    /// Every entry that is in, oldest first.
    std::span<ColliderEntry* const> Entries() const { return _entries; }

private:
    static ColliderEntry::CellRange CellsOf(const Extent& bounds);
    static bool IsLarge(const ColliderEntry::CellRange& cells);
    std::vector<ColliderEntry*>& Cell(int x, int y) { return _cells[static_cast<std::size_t>(x + y * Side)]; }
    void Enlist(ColliderEntry& entry);
    void Delist(ColliderEntry& entry);

    std::vector<ColliderEntry*> _entries;
    std::vector<std::vector<ColliderEntry*>> _cells;
    std::vector<ColliderEntry*> _large;
    std::uint32_t _lastQuery = 0;
};

} // namespace Corvel
