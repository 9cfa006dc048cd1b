#pragma once

#include "engine/physics/world/ColliderEntry.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace Corvel {

/// Finds the colliders whose bounds may meet a box.
///
/// A uniform grid of cells lists the colliders whose bounds reach into each; those that would fill a large part of it,
/// such as the arena's walls, stay in one short list that every query passes through. So a query costs what lies near
/// it, not what the world holds, and a collider that moves within its cells is a store in place.
///
/// What a query reads of each collider, its bounds and its age, lies in one packed array beside all the others, and the
/// lists hold indices into it: a query touches the entries of what it answers alone.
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
    /// Of an entry that is in.
    const Extent& BoundsOf(const ColliderEntry& entry) const { return _boxes[entry.Box].Bounds; }

private:
    struct CellRange {
        std::uint8_t FirstX = 0;
        std::uint8_t FirstY = 0;
        std::uint8_t LastX = 0;
        std::uint8_t LastY = 0;

        int Count() const { return (LastX - FirstX + 1) * (LastY - FirstY + 1); }
        bool operator==(const CellRange&) const = default;
    };
    /// Half a cache line.
    struct Box {
        Extent Bounds;
        std::uint64_t Id = 0;
        /// The last query that looked at it.
        std::uint32_t LastQuery = 0;
        CellRange Cells;
    };

    /// The boxes that reach into a square of the grid, oldest first: in one cache line while they are few, as nearly
    /// all are.
    class alignas(64) Cell {
    public:
        std::span<const std::uint32_t> Boxes() const {
            return _more ? std::span<const std::uint32_t>(*_more) : std::span(_inPlace).first(_count);
        }
        /// Before the first that `isLater` accepts.
        template <class IsLater>
        void Insert(std::uint32_t box, IsLater isLater);
        void Erase(std::uint32_t box);

    private:
        static constexpr std::size_t InPlace = 13;

        std::uint32_t _count = 0;
        std::array<std::uint32_t, InPlace> _inPlace{};
        /// All of them, once they have not fitted in place.
        std::unique_ptr<std::vector<std::uint32_t>> _more;
    };
    static_assert(sizeof(Cell) == 64);

    static CellRange CellsOf(const Extent& bounds);
    static bool IsLarge(const CellRange& cells) { return cells.Count() > MostCells; }
    Cell& CellAt(int x, int y) { return _cells[static_cast<std::size_t>(x + y * Side)]; }
    void Enlist(std::uint32_t box);
    void Delist(std::uint32_t box);

    std::vector<ColliderEntry*> _entries;
    /// Indexed by the entries' `Box`, with the entry of each beside; those of entries that left wait in `_freeBoxes`.
    std::vector<Box> _boxes;
    std::vector<ColliderEntry*> _entryOfBox;
    std::vector<std::uint32_t> _freeBoxes;
    std::vector<Cell> _cells;
    std::vector<std::uint32_t> _large;
    std::uint32_t _lastQuery = 0;
};

} // namespace Corvel
