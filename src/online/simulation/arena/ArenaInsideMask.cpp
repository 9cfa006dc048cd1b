/*
 * Rasterises an outline into one bit per grid cell by testing cell centres row by row. Each row
 * first gathers the edges that reach its height, and the cells of that row then count crossings
 * against those edges alone. Invalid points or a cell size of zero or less leave the mask empty,
 * and Contains then answers false for any cell.
 */
#include "online/simulation/arena/ArenaInsideMask.h"

#include "online/simulation/geometry/ZoneGeometry.h"

namespace Corvel::Simulation {
namespace {

/// The edges that reach this height: all that decide which points at that height lie inside.
std::vector<std::size_t> EdgesAtHeight(PointSpan points, Fixed y) {
    std::vector<std::size_t> edges;
    for (std::size_t edge = 0; edge < points.size(); ++edge) {
        const auto box = FixedBounds2::Spanning(points[edge], ZoneUtils::PointAfter(points, edge));
        // Both ends are inclusive, so a horizontal edge at this height stays in the list for the
        // on-segment test.
        if (box.Min.Y <= y && y <= box.Max.Y) {
            edges.push_back(edge);
        }
    }
    return edges;
}

// Each edge crossed to the right flips the answer, so an odd count means inside. A point on the
// outline counts as inside whatever the count.
bool IsInside(PointSpan points, std::span<const std::size_t> edges, FixedVector2 point) {
    bool isInside = false;
    for (const std::size_t edge : edges) {
        const FixedVector2 a = points[edge];
        const FixedVector2 b = ZoneUtils::PointAfter(points, edge);
        if (ZoneUtils::IsPointOnSegment(point, a, b)) {
            return true;
        }
        isInside ^= ZoneUtils::CrossesRightOf(point, a, b);
    }
    return isInside;
}

} // namespace

ArenaInsideMask::ArenaInsideMask(PointSpan points, Fixed cellSize) {
    if (!ZoneUtils::AreZonePointsValid(points) || cellSize <= 0) {
        return;
    }
    const GridLayout world{{}, {cellSize, cellSize}, {}};
    const FixedBounds2 bounds = ZoneUtils::CalculatePolygonBounds(points).Grown(cellSize);
    _cells = {world.CellOf(bounds.Min), world.CellOf(bounds.Max)};
    _bits.resize(_cells.CellCount());
    for (int y = _cells.Min.Y; y <= _cells.Max.Y; ++y) {
        // Centres in a row share one Y, so column 0 can stand for them all.
        const auto edges = EdgesAtHeight(points, world.CenterOf({0, y}).Y);
        for (int x = _cells.Min.X; x <= _cells.Max.X; ++x) {
            _bits[_cells.GetCellIndex({x, y})] = IsInside(points, edges, world.CenterOf({x, y}));
        }
    }
}

} // namespace Corvel::Simulation
