/*
 * Keeps edges in a uniform grid and finds those within a radius of a circle or capsule. An edge's
 * id is its index in _edges, listed in each grid cell its bounding box covers. Removal takes ids
 * out of the cells and the owner's list but leaves the stored edge, so other ids stay valid.
 * Queries stamp edges with a shared counter, so they are not const and must not run at the same
 * time.
 */
#include "gameplay/territory/collision/grid/EdgeGridWorld.h"

#include "core/logging/VandorLogger.h"
#include "engine/math/Segment.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace Corvel {

EdgeGridWorld::EdgeGridWorld(const IntAABB& cells, float cellSize) : _invCellSize(1.f / cellSize) {
    if (cellSize <= 0.f) {
        throw std::out_of_range("Cell size must be > 0.");
    }
    _cells.Reset(cells);
}

int EdgeGridWorld::AddEdge(const Edge& edge) {
    const int id = static_cast<int>(_edges.size());
    _edges.push_back({edge});
    Owner& owner = _edgesPerOwner[edge.OwnerId];
    owner.EdgeIds.push_back(id);

    const IntAABB range = GetAABB(edge.Start, edge.End);
    _cells.ForEachCell(range, [id](GridCell& cell) { cell.push_back(id); });
    // Cells outside the grid are skipped, so an edge that lies wholly outside is stored but never
    // found. The flag is raised only by the first such edge.
    if (!_cells.GetBounds().Contains(range) && !std::exchange(owner.WarnedOutOfBounds, true)) {
        VandorLogger::LogError(
            fmt::format("Edge {} (owner {}, ({}, {}) -> ({}, {})) extends outside the grid cell bounds; further "
                        "out-of-bounds edges for this owner are suppressed until the next world reset.",
                        id, edge.OwnerId, edge.Start.x, edge.Start.y, edge.End.x, edge.End.y),
            LogCategory::CollisionSystem);
    }
    return id;
}

void EdgeGridWorld::RemoveEdgesByOwner(int ownerId) {
    const auto owner = _edgesPerOwner.find(ownerId);
    if (owner == _edgesPerOwner.end()) {
        return;
    }
    for (const int id : owner->second.EdgeIds) {
        RemoveFromCells(id);
    }
    // The owner's entry stays, so ContainsOwner remains true and a warning already given is not
    // repeated until Reset.
    owner->second.EdgeIds.clear();
}

std::span<const int> EdgeGridWorld::EdgesOfOwner(int ownerId) const {
    const auto owner = _edgesPerOwner.find(ownerId);
    return owner == _edgesPerOwner.end() ? std::span<const int>() : owner->second.EdgeIds;
}

void EdgeGridWorld::Reset(const IntAABB& cells) {
    _cells.Reset(cells);
    _edges.clear();
    _edgesPerOwner.clear();
}

bool EdgeGridWorld::FindCircleEdgeOverlap(Vector2 center, float radius, std::vector<CircleEdgeOverlap>& results,
                                          std::span<const int> excludedOwners) {
    return FindCapsuleEdgeOverlap(center, center, radius, results, excludedOwners);
}

bool EdgeGridWorld::FindCapsuleEdgeOverlap(Vector2 start, Vector2 end, float radius,
                                           std::vector<CircleEdgeOverlap>& results,
                                           std::span<const int> excludedOwners) {
    results.clear();
    ++_query;
    const Extent reach = Extent::Between(start, end).Grown(radius);
    _cells.ForEachCell(GetAABB(reach.Min, reach.Max), [&](const GridCell& cell) {
        for (const int id : cell) {
            const Edge& edge = _edges[id].Value;
            // The exchange stamps the edge and yields the old stamp, so an edge met again in a
            // second cell is skipped. Stamps start at 0 and the first query is 1, so a new edge is
            // never taken for a checked one.
            if (std::exchange(_edges[id].CheckedBy, _query) == _query ||
                std::ranges::find(excludedOwners, edge.OwnerId) != excludedOwners.end()) {
                continue;
            }
            const NearestPoint nearest = NearestBetweenSegments(start, end, edge.Start, edge.End);
            if (nearest.DistanceSq <= radius * radius) {
                results.push_back({edge, nearest.Point});
            }
        }
    });
    return !results.empty();
}

Vector2Int EdgeGridWorld::GetCellCoords(Vector2 point) const {
    // Far beyond any arena, yet safe to convert.
    constexpr float FarthestCell = 1e9f;
    return Vector2Int(glm::clamp(glm::floor(point * _invCellSize), -FarthestCell, FarthestCell));
}

// With cells of size 2, (-1, 3) to (5, 1) covers columns -1 to 2 and rows 0 to 1: eight cells,
// including some the segment itself misses.
IntAABB EdgeGridWorld::GetAABB(Vector2 a, Vector2 b) const {
    return {GetCellCoords(glm::min(a, b)), GetCellCoords(glm::max(a, b))};
}

void EdgeGridWorld::RemoveFromCells(int id) {
    const Edge& edge = GetEdge(id);
    _cells.ForEachCell(GetAABB(edge.Start, edge.End), [id](GridCell& cell) { std::erase(cell, id); });
}

} // namespace Corvel
