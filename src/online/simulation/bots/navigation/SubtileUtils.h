#pragma once

#include "online/simulation/paths/EdgeGrid.h"

/// The path search's cells are the subtiles of the paths grid's cells: unit squares, 4 x 4 to a cell.
namespace Corvel::Simulation::SubtileUtils {

inline constexpr int PerSide = 4;
inline constexpr int PerCell = PerSide * PerSide;
inline constexpr GridLayout FineCells{
    {}, {Fixed(EdgeGrid::CellSize) / PerSide, Fixed(EdgeGrid::CellSize) / PerSide}, {}};

/// The fine cell of a cell's subtile; subtiles are numbered row by row.
constexpr GridCellId FineCellOf(GridCellId cell, int subtile) {
    return {cell.X * PerSide + subtile % PerSide, cell.Y * PerSide + subtile / PerSide};
}

} // namespace Corvel::Simulation::SubtileUtils
