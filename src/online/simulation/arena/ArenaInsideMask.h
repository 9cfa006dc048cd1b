#pragma once

#include "online/simulation/geometry/IntBounds.h"

namespace Corvel::Simulation {

/// One bit for each square cell of the world, set when the cell's centre lies inside the arena.
class ArenaInsideMask {
public:
    ArenaInsideMask() = default;
    ArenaInsideMask(PointSpan points, Fixed cellSize);

    bool Contains(GridCellId cell) const {
        return !_bits.empty() && _cells.Contains(cell) && _bits[_cells.GetCellIndex(cell)];
    }

private:
    IntBounds _cells;
    std::vector<bool> _bits;
};

} // namespace Corvel::Simulation
