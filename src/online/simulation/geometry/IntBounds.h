/*
 * Integer grid cells, inclusive boxes of them, and the mapping between such a box and the plane. A
 * GridLayout turns a point into a cell with CellOf, which may fall off the grid; the cell must
 * then be clamped or checked before GetCellIndex turns it into an array index.
 */
#pragma once

#include "online/simulation/model/Types.h"

#include <algorithm>

namespace Corvel::Simulation {

struct GridCellId {
    int X = 0;
    int Y = 0;

    // Y goes through an unsigned type, since the sign bits of a negative Y would otherwise
    // overwrite X. Cell (1, -1) packs to 8589934591 and unpacks to itself.
    constexpr std::int64_t Packed() const { return std::int64_t{X} << 32 | static_cast<std::uint32_t>(Y); }
    static constexpr GridCellId Unpack(std::int64_t packed) {
        return {static_cast<int>(packed >> 32), static_cast<int>(packed)};
    }
    friend constexpr bool operator==(GridCellId, GridCellId) = default;
};

/// A box of grid cells, both corners included.
struct IntBounds {
    GridCellId Min;
    GridCellId Max;

    // One ring gives a box of 3 x 3 cells, and zero rings the cell alone.
    static constexpr IntBounds Around(GridCellId cell, int rings) {
        return {{cell.X - rings, cell.Y - rings}, {cell.X + rings, cell.Y + rings}};
    }

    constexpr std::size_t Width() const { return static_cast<std::size_t>(Max.X - Min.X + 1); }
    constexpr std::size_t CellCount() const { return Width() * static_cast<std::size_t>(Max.Y - Min.Y + 1); }
    constexpr bool Contains(GridCellId cell) const { return Clamp(cell) == cell; }
    constexpr GridCellId Clamp(GridCellId cell) const {
        return {std::clamp(cell.X, Min.X, Max.X), std::clamp(cell.Y, Min.Y, Max.Y)};
    }

    /// Row by row.
    std::size_t GetCellIndex(GridCellId cell) const {
        Require(Contains(cell), "Grid cell was out of bounds.");
        // In a box from (0, 0) that is 32 wide, cell (3, 2) has index 3 + 32 * 2 = 67.
        return static_cast<std::size_t>(cell.X - Min.X) + Width() * static_cast<std::size_t>(cell.Y - Min.Y);
    }

    /// Column by column.
    template <class Function>
    void ForEach(Function visit) const {
        for (int x = Min.X; x <= Max.X; ++x) {
            for (int y = Min.Y; y <= Max.Y; ++y) {
                visit(GridCellId{x, y});
            }
        }
    }
};

/// Cuts a box of the plane into equal cells, numbered from its lower left corner.
struct GridLayout {
    FixedVector2 Origin;
    FixedVector2 CellSize;
    IntBounds Cells;

    /// May lie outside Cells.
    GridCellId CellOf(FixedVector2 point) const {
        // Rounds down and not towards zero, so a point just left of the origin gets cell -1 and is
        // not mistaken for one in cell 0.
        return {FloorToInt((point.X - Origin.X) / CellSize.X), FloorToInt((point.Y - Origin.Y) / CellSize.Y)};
    }
    /// Clamped to Cells.
    IntBounds CellsOf(const FixedBounds2& box) const {
        // A box wholly off the grid still yields the border cells nearest to it, never an empty
        // range.
        return {Cells.Clamp(CellOf(box.Min)), Cells.Clamp(CellOf(box.Max))};
    }
    FixedVector2 CenterOf(GridCellId cell) const {
        // With cells 4 wide, cell 2 has its centre 10 from the origin.
        return Origin + FixedVector2{CellSize.X * (cell.X + 0.5_fx), CellSize.Y * (cell.Y + 0.5_fx)};
    }
};

} // namespace Corvel::Simulation
