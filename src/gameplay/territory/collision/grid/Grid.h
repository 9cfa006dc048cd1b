#pragma once

#include "engine/math/Vector.h"

#include <algorithm>
#include <vector>

namespace Corvel {

/// A rectangle of cells, both corners included.
struct IntAABB {
    Vector2Int MinRange{};
    Vector2Int MaxRange{};

    bool Contains(const IntAABB& other) const {
        return other.MinRange.x >= MinRange.x && other.MinRange.y >= MinRange.y && other.MaxRange.x <= MaxRange.x &&
               other.MaxRange.y <= MaxRange.y;
    }
};

/// The ids of the edges that touch a cell, in the order in which they were added.
using GridCell = std::vector<int>;

/// A fixed rectangle of cells.
class Grid {
public:
    const IntAABB& GetBounds() const { return _bounds; }

    /// Empties every cell, keeping what storage there is.
    void Reset(const IntAABB& bounds) {
        _bounds = bounds;
        _width = std::max(0, bounds.MaxRange.x - bounds.MinRange.x + 1);
        _cells.resize(static_cast<std::size_t>(_width * std::max(0, bounds.MaxRange.y - bounds.MinRange.y + 1)));
        for (GridCell& cell : _cells) {
            cell.clear();
        }
    }

    /// Visits the cells of `range` that the grid has, column by column.
    template <class Visit>
    void ForEachCell(const IntAABB& range, Visit visit) {
        const int lastX = std::min(range.MaxRange.x, _bounds.MaxRange.x);
        const int lastY = std::min(range.MaxRange.y, _bounds.MaxRange.y);
        for (int x = std::max(range.MinRange.x, _bounds.MinRange.x); x <= lastX; ++x) {
            for (int y = std::max(range.MinRange.y, _bounds.MinRange.y); y <= lastY; ++y) {
                visit(_cells[x - _bounds.MinRange.x + _width * (y - _bounds.MinRange.y)]);
            }
        }
    }

private:
    IntAABB _bounds;
    int _width = 0;
    std::vector<GridCell> _cells;
};

} // namespace Corvel
