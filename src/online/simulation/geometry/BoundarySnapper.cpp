/*
 * Finds outline points near a given point without testing each edge. The constructor lists every
 * edge in all grid cells that its box, widened by Threshold, touches, so a lookup reads a single
 * cell. Snap and TryGetClosest search there for the nearest point, and SplitEdgesAtContactPoints
 * uses the same lists to find vertices that lie on another polygon's edges.
 */
#include "online/simulation/geometry/BoundarySnapper.h"

#include "online/simulation/geometry/ZoneGeometry.h"

#include <set>

namespace Corvel::Simulation {
namespace {

constexpr int CellsPerSide = 32;
constexpr Fixed ThresholdSquared = Square(BoundarySnapper::Threshold);

} // namespace

BoundarySnapper::BoundarySnapper(PointSpan boundary) : _boundary(boundary) {
    const FixedBounds2 bounds = ZoneUtils::CalculatePolygonBounds(boundary).Grown(Threshold);
    // Cells are square and sized by the longer side, so a narrow outline fills only part of the
    // grid.
    const Fixed cellSize = Max(bounds.Size().X, bounds.Size().Y) / CellsPerSide;
    _layout = {bounds.Min, {cellSize, cellSize}, {{}, {CellsPerSide - 1, CellsPerSide - 1}}};
    _cellEdges.resize(_layout.Cells.CellCount());
    for (std::size_t edge = 0; edge < boundary.size(); ++edge) {
        // The margin lets a point see an edge that runs just across the border of its cell.
        // Without it Snap would have to search the neighbouring cells too.
        const auto reach =
            FixedBounds2::Spanning(boundary[edge], ZoneUtils::PointAfter(boundary, edge)).Grown(Threshold);
        _layout.CellsOf(reach).ForEach(
            [&](GridCellId cell) { _cellEdges[_layout.Cells.GetCellIndex(cell)].push_back(edge); });
    }
}

FixedVector2 BoundarySnapper::Snap(FixedVector2 point) const {
    return TryGetClosest(point, ThresholdSquared).value_or(point);
}

std::optional<FixedVector2> BoundarySnapper::TryGetClosest(FixedVector2 point, Fixed limitSquared) const {
    std::optional<FixedVector2> best;
    // The clamp keeps the index valid for a point off the grid. The margin covers distances up to
    // Threshold; with a larger limit, a nearer edge listed only in another cell goes unseen.
    for (const std::size_t edge : _cellEdges[_layout.Cells.GetCellIndex(_layout.Cells.Clamp(_layout.CellOf(point)))]) {
        const FixedVector2 closest =
            ZoneUtils::ClosestPointOnEdge(point, _boundary[edge], ZoneUtils::PointAfter(_boundary, edge));
        if (const Fixed distance = DistanceSquared(point, closest); distance < limitSquared) {
            limitSquared = distance;
            best = closest;
        }
    }
    return best;
}

PointList BoundarySnapper::SplitEdgesAtContactPoints(PointSpan polygon) const {
    PointList result;
    for (std::size_t index = 0; index < polygon.size(); ++index) {
        result.push_back(polygon[index]);
        AppendContactPoints(polygon[index], ZoneUtils::PointAfter(polygon, index), result);
    }
    return result;
}

void BoundarySnapper::AppendContactPoints(FixedVector2 a, FixedVector2 b, PointList& result) const {
    // Ordered along the edge; a vertex that several cells list goes in once.
    std::set<std::pair<Fixed, std::size_t>> contacts;
    _layout.CellsOf(FixedBounds2::Spanning(a, b)).ForEach([&](GridCellId cell) {
        // An edge's number is also that of its first vertex, so the edge lists serve as vertex
        // lists here.
        for (const std::size_t vertex : _cellEdges[_layout.Cells.GetCellIndex(cell)]) {
            // How far along the edge the vertex projects: from (0, 0) to (10, 0), a vertex at (4,
            // 1) gives 40 / 100 = 0.4. Values at either end are left out, as the polygon has its
            // own corners there.
            const Fixed t = Dot(_boundary[vertex] - a, b - a) / DistanceSquared(a, b);
            if (t > Tiny && t < 1 - Tiny && DistanceSquared(_boundary[vertex], a + (b - a) * t) < ThresholdSquared) {
                contacts.emplace(t, vertex);
            }
        }
    });
    for (const auto& [t, vertex] : contacts) {
        // Inserts the outline's own vertex and not its projection, so that both polygons share
        // exactly the same point.
        result.push_back(_boundary[vertex]);
    }
}

} // namespace Corvel::Simulation
