#pragma once

#include "engine/math/Extent.h"
#include "gameplay/territory/collision/grid/Grid.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace Corvel {

/// A straight piece of somebody's trail, or of the border.
struct Edge {
    int OwnerId = 0;
    Vector2 Start{};
    Vector2 End{};
};

struct CircleEdgeOverlap {
    Edge OtherEdge;
    /// The point of the edge that is nearest to the shape of the query.
    Vector2 ContactPoint{};
};

/// Edges in a uniform grid. A query reports each edge once: by column, then by row, then by age.
class EdgeGridWorld {
public:
    /// A segment shorter than the root of this is a point.
    static constexpr float MinEdgeLengthSq = 1e-10f;

    static bool IsPoint(Vector2 a, Vector2 b) { return SqrDistance(a, b) < MinEdgeLengthSq; }

    EdgeGridWorld(const IntAABB& cells, float cellSize);

    /// Answers the edge's id. Ids are not reused until `Reset`.
    int AddEdge(const Edge& edge);
    void RemoveEdgesByOwner(int ownerId);
    /// Whether the owner has had an edge since the last `Reset`.
    bool ContainsOwner(int ownerId) const { return _edgesPerOwner.contains(ownerId); }
    std::span<const int> EdgesOfOwner(int ownerId) const;
    const Edge& GetEdge(int id) const { return _edges[id].Value; }
    void Reset(const IntAABB& cells);

    /// Each of these clears `results`, and answers whether it found anything.
    bool FindCircleEdgeOverlap(Vector2 center, float radius, std::vector<CircleEdgeOverlap>& results,
                               std::span<const int> excludedOwners = {});
    bool FindCapsuleEdgeOverlap(Vector2 start, Vector2 end, float radius, std::vector<CircleEdgeOverlap>& results,
                                std::span<const int> excludedOwners = {});

    Vector2Int GetCellCoords(Vector2 point) const;
    IntAABB GetAABB(Vector2 a, Vector2 b) const;

private:
    struct StoredEdge {
        Edge Value;
        /// The last query that tested this edge, which may lie in many of its cells.
        std::uint64_t CheckedBy = 0;
    };

    struct Owner {
        std::vector<int> EdgeIds;
        bool WarnedOutOfBounds = false;
    };

    void RemoveFromCells(int id);

    Grid _cells;
    float _invCellSize;
    std::vector<StoredEdge> _edges;
    std::map<int, Owner> _edgesPerOwner;
    std::uint64_t _query = 0;
};

} // namespace Corvel
