/*
 * Maps between row and column keys and positions on a staggered grid, and finds the neighbours of
 * a key in the adjacent rows. Positions start at the area's corner, and the conversions from world
 * to grid undo the same row step and odd-row shift. Keys can serve in hashed containers through
 * the hash at the end.
 */
#pragma once

#include "engine/math/Rect.h"

#include <array>
#include <cstdint>
#include <functional>

namespace Corvel {

struct GridKey {
    constexpr int Hash() const {
        constexpr std::uint32_t RowFactor = 397;
        // The product is unsigned because it may wrap, which signed arithmetic must not. Row 2,
        // column 3 gives 794 ^ 3 = 793. Different keys may share a hash; equality tells them
        // apart.
        return static_cast<int>(static_cast<std::uint32_t>(Row) * RowFactor) ^ Col;
    }

    bool operator==(const GridKey&) const = default;

    int Row = 0;
    int Col = 0;
};

/// Points in rows half a spacing apart, with every odd row shifted right by half a spacing.
class TriangularGrid {
public:
    static constexpr float RowStepMultiplier = 0.5f;
    static constexpr float OddRowOffsetMultiplier = 0.5f;

    TriangularGrid() = default;
    TriangularGrid(const Rect& area, float spacing) : _area(area), _spacing(spacing) {}

    float Spacing() const { return _spacing; }
    float RowStep() const { return _spacing * RowStepMultiplier; }
    // The spacing must be above zero here and in the conversions below, since they divide by it; a
    // default grid has none. A height of 10 with a spacing of 2 gives 10.
    int MaxRows() const { return Math::FloorToInt(_area.height / RowStep()); }
    int MaxCols() const { return Math::FloorToInt(_area.width / _spacing); }

    /// Negative rows have none.
    float OddRowOffset(int row) const { return row % 2 == 1 ? _spacing * OddRowOffsetMultiplier : 0.f; }
    Vector2 ComputePosition(int row, int col) const {
        return {_area.x + OddRowOffset(row) + _spacing * static_cast<float>(col),
                _area.y + RowStep() * static_cast<float>(row)};
    }
    int WorldToRow(float y) const { return Math::FloorToInt((y - _area.y) / RowStep()); }
    // Needs the row first, from WorldToRow, because the shift depends on it. Both round down, so a
    // point belongs to the grid point at or before it, not to the nearest.
    int WorldToCol(float x, int row) const { return Math::FloorToInt((x - _area.x - OddRowOffset(row)) / _spacing); }

    /// The two points of the next row that touch `key`, left one first.
    static std::array<GridKey, 2> GetLowerRowNeighbors(GridKey key) { return NeighborsIn(key.Row - 1, key); }
    static std::array<GridKey, 2> GetUpperRowNeighbors(GridKey key) { return NeighborsIn(key.Row + 1, key); }

private:
    static std::array<GridKey, 2> NeighborsIn(int row, GridKey key) {
        // An odd row sits half a spacing to the right, so column 3 there lies between columns 3
        // and 4 of the even rows; in an even row it lies between columns 2 and 3 of the odd ones.
        // The keys are not checked against the area.
        const int left = (key.Row & 1) != 0 ? key.Col : key.Col - 1;
        return {{{row, left}, {row, left + 1}}};
    }

    Rect _area;
    float _spacing = 0.f;
};

} // namespace Corvel

template <>
struct std::hash<Corvel::GridKey> {
    std::size_t operator()(const Corvel::GridKey& key) const { return static_cast<std::size_t>(key.Hash()); }
};
