#include "engine/physics/world/BroadPhase.h"

#include "engine/physics/ColliderShape.h"

#include <algorithm>

namespace Corvel {
namespace {

std::uint8_t CellAlong(float coordinate) {
    const float cell = std::floor(coordinate / BroadPhase::CellSize) + BroadPhase::Side / 2;
    // Also what is beyond the grid, or not a number, lies in a cell at its edge.
    return cell >= 0.f ? static_cast<std::uint8_t>(std::min(cell, static_cast<float>(BroadPhase::Side - 1))) : 0;
}

} // namespace

BroadPhase::BroadPhase() : _cells(static_cast<std::size_t>(Side * Side)) {}

BroadPhase::CellRange BroadPhase::CellsOf(const Extent& bounds) {
    return {CellAlong(bounds.Min.x), CellAlong(bounds.Min.y), CellAlong(bounds.Max.x), CellAlong(bounds.Max.y)};
}

void BroadPhase::Enlist(std::uint32_t box) {
    const auto enlist = [this, id = _boxes[box].Id, box](std::vector<std::uint32_t>& list) {
        list.insert(std::ranges::upper_bound(list, id, {}, [this](std::uint32_t other) { return _boxes[other].Id; }),
                    box);
    };
    const CellRange cells = _boxes[box].Cells;
    if (IsLarge(cells)) {
        enlist(_large);
        return;
    }
    for (int y = cells.FirstY; y <= cells.LastY; ++y) {
        for (int x = cells.FirstX; x <= cells.LastX; ++x) {
            enlist(Cell(x, y));
        }
    }
}

void BroadPhase::Delist(std::uint32_t box) {
    const CellRange cells = _boxes[box].Cells;
    if (IsLarge(cells)) {
        std::erase(_large, box);
        return;
    }
    for (int y = cells.FirstY; y <= cells.LastY; ++y) {
        for (int x = cells.FirstX; x <= cells.LastX; ++x) {
            std::erase(Cell(x, y), box);
        }
    }
}

void BroadPhase::Place(ColliderEntry& entry) {
    const Extent bounds = entry.Shape().GetExtent().Grown(Padding);
    if (!entry.IsInWorld()) {
        // Nearly always the newest, at the end.
        _entries.insert(std::ranges::lower_bound(_entries, entry.Id, {}, &ColliderEntry::Id), &entry);
        if (_freeBoxes.empty()) {
            _freeBoxes.push_back(static_cast<std::uint32_t>(_boxes.size()));
            _boxes.emplace_back();
            _entryOfBox.push_back(nullptr);
        }
        entry.Box = _freeBoxes.back();
        _freeBoxes.pop_back();
        _boxes[entry.Box] = {bounds, entry.Id, 0, CellsOf(bounds)};
        _entryOfBox[entry.Box] = &entry;
        Enlist(entry.Box);
        return;
    }
    Box& box = _boxes[entry.Box];
    box.Bounds = bounds;
    if (const CellRange cells = CellsOf(bounds); cells != box.Cells) {
        Delist(entry.Box);
        box.Cells = cells;
        Enlist(entry.Box);
    }
}

void BroadPhase::Remove(ColliderEntry& entry) {
    if (!entry.IsInWorld()) {
        return;
    }
    Delist(entry.Box);
    _entries.erase(std::ranges::lower_bound(_entries, entry.Id, {}, &ColliderEntry::Id));
    _entryOfBox[entry.Box] = nullptr;
    _freeBoxes.push_back(entry.Box);
    entry.Box = ColliderEntry::NoBox;
}

// The lists are kept oldest first, so the large ones met and those of a cell come in order nearly always: the large
// ones are mostly the arena's, which came first. Only a query of several cells meets an entry more than once.
void BroadPhase::Query(const Extent& area, std::vector<ColliderEntry*>& found) {
    const std::size_t start = found.size();
    const CellRange cells = CellsOf(area);
    // A long cast crosses more cells than there are colliders.
    if (cells.Count() > std::ssize(_entries)) {
        std::ranges::copy_if(_entries, std::back_inserter(found),
                             [&](const ColliderEntry* entry) { return BoundsOf(*entry).Overlaps(area); });
        return;
    }
    const bool isOneCell = cells.Count() == 1;
    if (!isOneCell && ++_lastQuery == 0) {
        for (Box& box : _boxes) {
            box.LastQuery = 0;
        }
        _lastQuery = 1;
    }
    std::uint64_t lastId = 0;
    bool isInOrder = true;
    const auto meet = [&](std::uint32_t index) {
        isInOrder = isInOrder && _boxes[index].Id > lastId;
        lastId = _boxes[index].Id;
        found.push_back(_entryOfBox[index]);
    };
    for (const std::uint32_t index : _large) {
        if (_boxes[index].Bounds.Overlaps(area)) {
            meet(index);
        }
    }
    for (int y = cells.FirstY; y <= cells.LastY; ++y) {
        for (int x = cells.FirstX; x <= cells.LastX; ++x) {
            for (const std::uint32_t index : Cell(x, y)) {
                Box& box = _boxes[index];
                if ((isOneCell || std::exchange(box.LastQuery, _lastQuery) != _lastQuery) &&
                    box.Bounds.Overlaps(area)) {
                    meet(index);
                }
            }
        }
    }
    if (!isInOrder) {
        std::sort(found.begin() + static_cast<std::ptrdiff_t>(start), found.end(),
                  [](const ColliderEntry* a, const ColliderEntry* b) { return a->Id < b->Id; });
    }
}

} // namespace Corvel
