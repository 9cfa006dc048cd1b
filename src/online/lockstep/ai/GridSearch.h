#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Corvel::Lockstep {

struct GridPosition {
    int Column = 0;
    int Row = 0;

    friend constexpr bool operator==(GridPosition, GridPosition) = default;
};

/// A* over a small grid, with diagonal moves and a Manhattan heuristic. Equal costs are settled by cell index, so the
/// same grid gives the same path everywhere. It allocates nothing once it has run.
class GridSearch {
public:
    /// Every cell starts open. A search gives up after expanding `searchLimit` cells.
    GridSearch(int columns, int rows, int searchLimit);

    void SetOpen(GridPosition cell, bool isOpen) { _open[IndexOf(cell)] = isOpen; }

    /// The cells from start to goal, both included and both usable even when blocked; empty when there is no path.
    /// Valid until the next search.
    std::span<const GridPosition> FindPath(GridPosition start, GridPosition goal);

private:
    std::size_t IndexOf(GridPosition cell) const { return static_cast<std::size_t>(cell.Row * _columns + cell.Column); }
    GridPosition CellAt(std::size_t index) const;
    void Reach(GridPosition cell, int cost, std::size_t from, GridPosition goal);
    void Expand(std::size_t index, GridPosition goal);
    void TracePath(GridPosition start, GridPosition goal);

    int _columns;
    int _rows;
    int _searchLimit;
    std::vector<std::uint8_t> _open;
    std::vector<std::uint8_t> _expanded;
    std::vector<int> _costs;
    std::vector<std::size_t> _parents;
    /// A min-heap of the estimated total cost in the high half and the cell index in the low half.
    std::vector<std::uint64_t> _frontier;
    std::vector<GridPosition> _path;
};

} // namespace Corvel::Lockstep
