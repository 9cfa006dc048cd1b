/*
 * Answers wall queries for a polygon arena from a grid computed once in the constructor. The
 * layout comes first, then the state of the cells, then the edges that can matter in each; the
 * queries only read. A query finds the cell of its point and works on that cell's short edge list,
 * falling back to the whole outline only where needed. Edge i runs from point i to the next, and
 * the normals use the same index.
 */
#include "online/simulation/arena/ArenaAccelerationGrid.h"

#include "online/simulation/geometry/ZoneGeometry.h"

namespace Corvel::Simulation {
namespace {

constexpr int Resolution = 64;
constexpr Fixed MinDistance = Fixed::FromRaw(1);
/// In cell diagonals: no point of a cell is farther from its centre than the first, nor two apart by the second.
constexpr Fixed ReachFactor = 0.55_fx;
constexpr Fixed CandidatePadFactor = 1.1_fx;

} // namespace

// A negative smoothing counts as zero, which turns SmoothInwardNormal off. With fewer than two
// points the cells stay outside and without edges.
ArenaAccelerationGrid::ArenaAccelerationGrid(PointList points, Fixed cornerSmoothing)
    : _points(std::move(points)), _smoothing(Max(cornerSmoothing, 0)) {
    BuildLayout();
    if (_points.size() < 2) {
        return;
    }
    BuildStates();
    BuildCandidateEdges();
    for (std::size_t edge = 0; edge < _points.size(); ++edge) {
        _edgeInwardNormal.push_back(ArenaGeometry::InwardNormalOfEdge(_points, edge));
    }
}

void ArenaAccelerationGrid::BuildLayout() {
    const FixedBounds2 tight = ZoneUtils::CalculatePolygonBounds(_points);
    const FixedBounds2 padded = tight.Grown(Max(tight.Size().X, tight.Size().Y) / 100 + Tiny);
    const FixedVector2 span = padded.Size();
    // Aims at square cells and about 64 * 64 of them whatever the proportions: a span of 200 by 50
    // gives a side of 100 / 64 = 1.5625, hence 128 columns and 32 rows.
    const Fixed side = Sqrt(span.X * span.Y) / Resolution;
    // An outline too small to share out has one cell.
    const bool isDivisible = side > MinDistance;
    const int columns = isDivisible ? std::max(CeilToInt(span.X / side), 1) : 1;
    const int rows = isDivisible ? std::max(CeilToInt(span.Y / side), 1) : 1;
    // The counts were rounded up, so the cell size is derived again from them to fill the span
    // exactly.
    _layout = {padded.Min, {span.X / columns, span.Y / rows}, {{}, {columns - 1, rows - 1}}};
    _cells.resize(_layout.Cells.CellCount());
}

void ArenaAccelerationGrid::BuildStates() {
    for (std::size_t edge = 0; edge < _points.size(); ++edge) {
        // The box of a slanted edge also covers cells the edge never crosses. That costs them only
        // the exact test in Contains.
        const auto box = FixedBounds2::Spanning(_points[edge], ZoneUtils::PointAfter(_points, edge));
        _layout.CellsOf(box).ForEach([&](GridCellId cell) { CellAt(cell).State = CellState::Boundary; });
    }
    _layout.Cells.ForEach([&](GridCellId cell) {
        // No edge passes through an unmarked cell, so the answer for its centre holds for the
        // whole cell.
        if (CellAt(cell).State != CellState::Boundary && ZoneUtils::ContainsPoint(_points, _layout.CenterOf(cell))) {
            CellAt(cell).State = CellState::Inside;
        }
    });
}

void ArenaAccelerationGrid::BuildCandidateEdges() {
    const Fixed reach = _layout.CellSize.Magnitude() + Tiny;
    std::vector<Fixed> distancesSquared(_points.size());
    _layout.Cells.ForEach([&](GridCellId cell) {
        const FixedVector2 center = _layout.CenterOf(cell);
        for (std::size_t edge = 0; edge < _points.size(); ++edge) {
            distancesSquared[edge] = DistanceSquared(center, ClosestOnEdge(edge, center));
        }
        const Fixed nearest = Sqrt(std::ranges::min(distancesSquared));
        // The pad covers half a diagonal twice: a point may be that much farther from the nearest
        // wall than the centre is, and that much closer to another edge. With smoothing 2, nearest
        // 5 and reach 1, edges up to 8.1 away are kept and the lower bound is 4.45. Next to a wall
        // the bound can be negative.
        const Fixed limitSquared = Square(_smoothing + nearest + CandidatePadFactor * reach);
        CellAt(cell).WallDistLowerBound = nearest - ReachFactor * reach;
        for (std::size_t edge = 0; edge < _points.size(); ++edge) {
            if (distancesSquared[edge] <= limitSquared) {
                CellAt(cell).Edges.push_back(edge);
            }
        }
    });
}

const ArenaAccelerationGrid::WallCell& ArenaAccelerationGrid::CellOf(FixedVector2 point) const {
    static const WallCell beyond;
    const GridCellId cell = _layout.CellOf(point);
    return _layout.Cells.Contains(cell) ? _cells[_layout.Cells.GetCellIndex(cell)] : beyond;
}

FixedVector2 ArenaAccelerationGrid::ClosestOnEdge(std::size_t edge, FixedVector2 point) const {
    return ZoneUtils::ClosestPointOnEdge(point, _points[edge], ZoneUtils::PointAfter(_points, edge));
}

bool ArenaAccelerationGrid::Contains(FixedVector2 point) const {
    const CellState state = CellOf(point).State;
    return state == CellState::Boundary ? ZoneUtils::ContainsPoint(_points, point) : state == CellState::Inside;
}

bool ArenaAccelerationGrid::IsFartherThan(FixedVector2 point, Fixed threshold) const {
    return CellOf(point).WallDistLowerBound > threshold;
}

bool ArenaAccelerationGrid::IsRegionInterior(const FixedBounds2& region) const {
    // Widened by one cell on each side. Both corners must lie in the grid before cells are
    // indexed.
    const IntBounds cells{_layout.CellOf(region.Min - _layout.CellSize), _layout.CellOf(region.Max + _layout.CellSize)};
    if (!_layout.Cells.Contains(cells.Min) || !_layout.Cells.Contains(cells.Max)) {
        return false;
    }
    bool isInterior = true;
    cells.ForEach(
        [&](GridCellId cell) { isInterior &= _cells[_layout.Cells.GetCellIndex(cell)].State == CellState::Inside; });
    return isInterior;
}

WallPoint ArenaAccelerationGrid::ClosestBoundaryPoint(FixedVector2 point) const {
    const auto& edges = CellOf(point).Edges;
    // Empty beyond the grid, where the whole outline is searched instead.
    if (edges.empty()) {
        return ArenaGeometry::ClosestBoundaryPoint(_points, point);
    }
    WallPoint best;
    Fixed bestDistance = Fixed::MaxValue();
    for (const std::size_t edge : edges) {
        const FixedVector2 closest = ClosestOnEdge(edge, point);
        // The strict comparison gives a tie to the edge with the lower index, as the lists are
        // filled in ascending order.
        if (const Fixed distance = DistanceSquared(point, closest); distance < bestDistance) {
            bestDistance = distance;
            best = {closest, _edgeInwardNormal[edge]};
        }
    }
    return best;
}

// Compares both ends of the cell's candidate edges; the last edge wraps round to vertex 0. Without
// candidates there is no result and no wider search.
std::optional<std::size_t> ArenaAccelerationGrid::TryFindNearestBoundaryVertex(FixedVector2 point) const {
    std::optional<std::size_t> best;
    for (const std::size_t edge : CellOf(point).Edges) {
        for (const std::size_t vertex : {edge, (edge + 1) % _points.size()}) {
            if (!best || DistanceSquared(point, _points[vertex]) < DistanceSquared(point, _points[*best])) {
                best = vertex;
            }
        }
    }
    return best;
}

std::optional<FixedVector2> ArenaAccelerationGrid::SmoothInwardNormal(FixedVector2 point) const {
    // Also keeps the division below from dividing by zero.
    if (_smoothing == 0) {
        return std::nullopt;
    }
    const Fixed nearest = Distance(point, ClosestBoundaryPoint(point).Point);
    FixedVector2 sum;
    for (const std::size_t edge : CellOf(point).Edges) {
        const Fixed t = Clamp01((Distance(point, ClosestOnEdge(edge, point)) - nearest) / _smoothing);
        // The weight falls smoothly from 1 at the nearest wall to 0 at the smoothing distance
        // beyond it. With smoothing 2 and the nearest wall at 3, an edge at 4 has t = 0.5 and
        // weight 0.5, and one at 5 adds nothing, so edges enter and leave the blend without a
        // jump.
        sum += _edgeInwardNormal[edge] * (1 - (3 - 2 * t) * Square(t));
    }
    // Opposite walls at equal distance cancel out, and a zero sum cannot be normalized.
    return sum.SqrMagnitude() > 0 ? std::optional(sum.Normalized()) : std::nullopt;
}

} // namespace Corvel::Simulation
