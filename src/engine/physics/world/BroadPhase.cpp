/*
 * Turns bounds into ranges of grid cells, and lists box indices under those ranges for queries to
 * gather. `Place` and `Remove` work through `Enlist` and `Delist`, which both read the range
 * stored in the box, so that range may change only while the box is in no list. The lists are
 * ordered by id, which often spares a query its sort. A query over several cells also stamps the
 * boxes it meets, so it changes shared state.
 */
#include "engine/physics/world/BroadPhase.h"

#include "engine/physics/ColliderShape.h"

#include <algorithm>

namespace Corvel {
namespace {

// With 64 cells of size 8, coordinate 20 gives floor(2.5) + 32 = 34, and -1 gives 31. The clamp
// comes before the cast, since converting a float beyond the byte's range is undefined.
std::uint8_t CellAlong(float coordinate) {
    const float cell = std::floor(coordinate / BroadPhase::CellSize) + BroadPhase::Side / 2;
    // Also what is beyond the grid, or not a number, lies in a cell at its edge.
    return cell >= 0.f ? static_cast<std::uint8_t>(std::min(cell, static_cast<float>(BroadPhase::Side - 1))) : 0;
}

} // namespace

BroadPhase::BroadPhase() : _cells(static_cast<std::size_t>(Side * Side)) {}

template <class IsLater>
void BroadPhase::Cell::Insert(std::uint32_t box, IsLater isLater) {
    // The fourteenth box moves the whole list to a vector. It stays there even when it shrinks
    // again, so `_more` alone tells which storage is in use.
    if (!_more && _count == InPlace) {
        _more = std::make_unique<std::vector<std::uint32_t>>(_inPlace.begin(), _inPlace.end());
    }
    if (_more) {
        _more->insert(std::ranges::find_if(*_more, isLater), box);
    } else {
        const auto end = _inPlace.begin() + _count;
        const auto at = std::find_if(_inPlace.begin(), end, isLater);
        // There is room for one more, as a full array has moved to the vector above. The ranges
        // overlap, so the tail is shifted from its end.
        std::move_backward(at, end, end + 1);
        *at = box;
    }
    ++_count;
}

void BroadPhase::Cell::Erase(std::uint32_t box) {
    if (_more) {
        std::erase(*_more, box);
        _count = static_cast<std::uint32_t>(_more->size());
        return;
    }
    const auto end = _inPlace.begin() + _count;
    const auto at = std::find(_inPlace.begin(), end, box);
    if (at != end) {
        std::move(at + 1, end, at);
        --_count;
    }
}

BroadPhase::CellRange BroadPhase::CellsOf(const Extent& bounds) {
    return {CellAlong(bounds.Min.x), CellAlong(bounds.Min.y), CellAlong(bounds.Max.x), CellAlong(bounds.Max.y)};
}

void BroadPhase::Enlist(std::uint32_t box) {
    const auto isLater = [this, id = _boxes[box].Id](std::uint32_t other) { return _boxes[other].Id > id; };
    const CellRange cells = _boxes[box].Cells;
    // A range of 8 by 8 cells makes 64 and stays in the grid; 9 by 8 makes 72 and goes to the
    // large list.
    if (IsLarge(cells)) {
        _large.insert(std::ranges::find_if(_large, isLater), box);
        return;
    }
    for (int y = cells.FirstY; y <= cells.LastY; ++y) {
        for (int x = cells.FirstX; x <= cells.LastX; ++x) {
            CellAt(x, y).Insert(box, isLater);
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
            CellAt(x, y).Erase(box);
        }
    }
}

void BroadPhase::Place(ColliderEntry& entry) {
    const Extent bounds = entry.Shape().GetExtent().Grown(Padding);
    if (!entry.IsInWorld()) {
        // Nearly always the newest, at the end.
        _entries.insert(std::ranges::lower_bound(_entries, entry.Id, {}, &ColliderEntry::Id), &entry);
        // A new slot passes through the free list as well, so both cases take theirs from its
        // back. Slots are reused but never shifted, because the lists hold their indices.
        if (_freeBoxes.empty()) {
            _freeBoxes.push_back(static_cast<std::uint32_t>(_boxes.size()));
            _boxes.emplace_back();
            _entryOfBox.push_back(nullptr);
        }
        entry.Box = _freeBoxes.back();
        _freeBoxes.pop_back();
        // Stamp 0 matches no query, as those that compare stamps are numbered from 1.
        _boxes[entry.Box] = {bounds, entry.Id, 0, CellsOf(bounds)};
        _entryOfBox[entry.Box] = &entry;
        Enlist(entry.Box);
        return;
    }
    Box& box = _boxes[entry.Box];
    box.Bounds = bounds;
    // A box that moves from x = 1..3 to 2..4 stays in column 32, so its bounds are all that is
    // written.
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
    // Ids are unique and the entry is in, so the search lands on the entry itself.
    _entries.erase(std::ranges::lower_bound(_entries, entry.Id, {}, &ColliderEntry::Id));
    _entryOfBox[entry.Box] = nullptr;
    _freeBoxes.push_back(entry.Box);
    entry.Box = ColliderEntry::NoBox;
}

// The lists are kept oldest first, so the large ones met and those of one cell come as two runs in order, which are
// nearly always in order together: the large ones are mostly the arena's, which came first. Only a query of several
// cells meets an entry more than once, and has several runs to put in order.
void BroadPhase::Query(const Extent& area, std::vector<ColliderEntry*>& found) {
    // Whatever the caller already had in `found` stays in front, outside the sort.
    const auto start = static_cast<std::ptrdiff_t>(found.size());
    const CellRange cells = CellsOf(area);
    // A long cast crosses more cells than there are colliders.
    if (cells.Count() > std::ssize(_entries)) {
        std::ranges::copy_if(_entries, std::back_inserter(found),
                             [&](const ColliderEntry* entry) { return BoundsOf(*entry).Overlaps(area); });
        return;
    }
    std::uint64_t lastLarge = 0;
    for (const std::uint32_t index : _large) {
        if (_boxes[index].Bounds.Overlaps(area)) {
            lastLarge = _boxes[index].Id;
            found.push_back(_entryOfBox[index]);
        }
    }
    const auto firstInCells = static_cast<std::ptrdiff_t>(found.size());
    if (cells.Count() == 1) {
        for (const std::uint32_t index : CellAt(cells.FirstX, cells.FirstY).Boxes()) {
            if (_boxes[index].Bounds.Overlaps(area)) {
                found.push_back(_entryOfBox[index]);
            }
        }
        // Large ids 2 and 5 followed by cell ids 7 and 9 are in order as they stand; a cell run
        // that begins with 3 must be merged by the sort below.
        if (firstInCells == std::ssize(found) || found[static_cast<std::size_t>(firstInCells)]->Id > lastLarge) {
            return;
        }
    } else {
        // When the counter wraps to 0, old stamps are cleared, or a box last met long ago could
        // pass for one already seen by this query.
        if (++_lastQuery == 0) {
            for (Box& box : _boxes) {
                box.LastQuery = 0;
            }
            _lastQuery = 1;
        }
        for (int y = cells.FirstY; y <= cells.LastY; ++y) {
            for (int x = cells.FirstX; x <= cells.LastX; ++x) {
                for (const std::uint32_t index : CellAt(x, y).Boxes()) {
                    Box& box = _boxes[index];
                    // The stamp is set even when the bounds miss the area, so a box listed in
                    // several cells is tested once.
                    if (std::exchange(box.LastQuery, _lastQuery) != _lastQuery && box.Bounds.Overlaps(area)) {
                        found.push_back(_entryOfBox[index]);
                    }
                }
            }
        }
    }
    std::sort(found.begin() + start, found.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->Id < b->Id; });
}

} // namespace Corvel
