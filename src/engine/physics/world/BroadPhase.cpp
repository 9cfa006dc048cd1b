#include "engine/physics/world/BroadPhase.h"

#include "engine/physics/ColliderShape.h"

#include <algorithm>

namespace Corvel {
namespace {

int CellAlong(float coordinate) {
    const float cell = std::floor(coordinate / BroadPhase::CellSize) + BroadPhase::Side / 2;
    // Also what is beyond the grid, or not a number, lies in a cell at its edge.
    return cell >= 0.f ? static_cast<int>(std::min(cell, static_cast<float>(BroadPhase::Side - 1))) : 0;
}

} // namespace

BroadPhase::BroadPhase() : _cells(static_cast<std::size_t>(Side * Side)) {}

ColliderEntry::CellRange BroadPhase::CellsOf(const Extent& bounds) {
    return {{CellAlong(bounds.Min.x), CellAlong(bounds.Min.y)}, {CellAlong(bounds.Max.x), CellAlong(bounds.Max.y)}};
}

bool BroadPhase::IsLarge(const ColliderEntry::CellRange& cells) {
    return (cells.Last.x - cells.First.x + 1) * (cells.Last.y - cells.First.y + 1) > MostCells;
}

void BroadPhase::Enlist(ColliderEntry& entry) {
    entry.Cells = CellsOf(entry.Bounds);
    if (IsLarge(entry.Cells)) {
        _large.push_back(&entry);
        return;
    }
    for (int y = entry.Cells.First.y; y <= entry.Cells.Last.y; ++y) {
        for (int x = entry.Cells.First.x; x <= entry.Cells.Last.x; ++x) {
            Cell(x, y).push_back(&entry);
        }
    }
}

void BroadPhase::Delist(ColliderEntry& entry) {
    if (IsLarge(entry.Cells)) {
        std::erase(_large, &entry);
        return;
    }
    for (int y = entry.Cells.First.y; y <= entry.Cells.Last.y; ++y) {
        for (int x = entry.Cells.First.x; x <= entry.Cells.Last.x; ++x) {
            std::erase(Cell(x, y), &entry);
        }
    }
}

void BroadPhase::Place(ColliderEntry& entry) {
    entry.Bounds = entry.Shape->GetExtent().Grown(Padding);
    if (!entry.IsInWorld()) {
        // Nearly always the newest, at the end.
        _entries.insert(std::ranges::lower_bound(_entries, entry.Id, {}, &ColliderEntry::Id), &entry);
        entry.IsPlaced = true;
        Enlist(entry);
        return;
    }
    const ColliderEntry::CellRange cells = CellsOf(entry.Bounds);
    if (cells.First != entry.Cells.First || cells.Last != entry.Cells.Last) {
        Delist(entry);
        Enlist(entry);
    }
}

void BroadPhase::Remove(ColliderEntry& entry) {
    if (!entry.IsInWorld()) {
        return;
    }
    Delist(entry);
    _entries.erase(std::ranges::lower_bound(_entries, entry.Id, {}, &ColliderEntry::Id));
    entry.IsPlaced = false;
}

void BroadPhase::Query(const Extent& area, std::vector<ColliderEntry*>& found) {
    const std::size_t start = found.size();
    const ColliderEntry::CellRange cells = CellsOf(area);
    const int cellCount = (cells.Last.x - cells.First.x + 1) * (cells.Last.y - cells.First.y + 1);
    // A long cast crosses more cells than there are colliders.
    if (cellCount > std::ssize(_entries)) {
        std::ranges::copy_if(_entries, std::back_inserter(found),
                             [&area](const ColliderEntry* entry) { return entry->Bounds.Overlaps(area); });
        return;
    }
    if (++_lastQuery == 0) {
        for (ColliderEntry* entry : _entries) {
            entry->LastQuery = 0;
        }
        _lastQuery = 1;
    }
    std::ranges::copy_if(_large, std::back_inserter(found),
                         [&area](const ColliderEntry* entry) { return entry->Bounds.Overlaps(area); });
    for (int y = cells.First.y; y <= cells.Last.y; ++y) {
        for (int x = cells.First.x; x <= cells.Last.x; ++x) {
            for (ColliderEntry* entry : Cell(x, y)) {
                if (std::exchange(entry->LastQuery, _lastQuery) != _lastQuery && entry->Bounds.Overlaps(area)) {
                    found.push_back(entry);
                }
            }
        }
    }
    std::sort(found.begin() + static_cast<std::ptrdiff_t>(start), found.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->Id < b->Id; });
}

} // namespace Corvel
