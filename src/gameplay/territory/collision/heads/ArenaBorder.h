#pragma once

#include "engine/math/Polygon.h"
#include "gameplay/territory/collision/grid/EdgeGridWorld.h"

#include <limits>
#include <vector>

namespace Corvel {

/// The arena's outline, which keeps heads in and is sensed by triggers.
class ArenaBorder {
public:
    static constexpr int BorderOwnerId = std::numeric_limits<int>::min();

    ArenaBorder(const IntAABB& cells, float cellSize) : _grid(cells, cellSize) {}

    bool HasBorder() const { return !_verts.empty(); }
    /// Fewer than three points are no border.
    void SetPolyline(PointSpan points, float edgeRadius);
    void ClearPolyline();
    void Reset(const IntAABB& cells);

    /// Moves a body to `bodyRadius` inside the outline, and answers whether it is within `edgeBand` of touching.
    bool Clamp(Vector2& position, float bodyRadius, float edgeBand);
    /// Whether a capsule touches the outline or lies beyond it.
    bool Touches(Vector2 a, Vector2 b, float radius);

private:
    bool IsOutside(Vector2 position) const;
    /// False when no edge in reach needed a push.
    bool PushOffDeepestEdge(Vector2& position, float bodyRadius, float edgeBand, bool& atBorder) const;
    Vector2 ClosestBorderPoint(Vector2 point) const;
    Vector2 InwardNormal(Vector2 point, Vector2 closest) const;
    Vector2 PolylineCentroid() const;

    EdgeGridWorld _grid;
    std::vector<Vector2> _verts;
    std::vector<CircleEdgeOverlap> _overlapScratch;
    float _edgeRadius = 0.f;
    Extent _extent;
};

} // namespace Corvel
