#pragma once

#include "online/simulation/arena/ArenaGeometry.h"
#include "online/simulation/geometry/IntBounds.h"

#include <optional>

namespace Corvel::Simulation {

/// Knows for each cell over a polygon arena whether it lies inside, and which few edges can matter there.
class ArenaAccelerationGrid {
public:
    ArenaAccelerationGrid(PointList points, Fixed cornerSmoothing);

    bool Contains(FixedVector2 point) const;
    /// True only when the wall is certainly farther away.
    bool IsFartherThan(FixedVector2 point, Fixed threshold) const;
    /// True only when the box and a cell around it are certainly inside.
    bool IsRegionInterior(const FixedBounds2& region) const;
    WallPoint ClosestBoundaryPoint(FixedVector2 point) const;
    std::optional<std::size_t> TryFindNearestBoundaryVertex(FixedVector2 point) const;
    /// The normals of the nearby walls, blended so that corners feel round; nothing where they give no direction.
    std::optional<FixedVector2> SmoothInwardNormal(FixedVector2 point) const;

private:
    enum class CellState : std::uint8_t { Outside, Inside, Boundary };

    struct WallCell {
        CellState State = CellState::Outside;
        Fixed WallDistLowerBound;
        std::vector<std::size_t> Edges;
    };

    void BuildLayout();
    void BuildStates();
    void BuildCandidateEdges();
    WallCell& CellAt(GridCellId cell) { return _cells[_layout.Cells.GetCellIndex(cell)]; }
    /// An outside cell without edges for a point beyond the grid.
    const WallCell& CellOf(FixedVector2 point) const;
    FixedVector2 ClosestOnEdge(std::size_t edge, FixedVector2 point) const;

    PointList _points;
    Fixed _smoothing;
    GridLayout _layout;
    std::vector<WallCell> _cells;
    PointList _edgeInwardNormal;
};

} // namespace Corvel::Simulation
