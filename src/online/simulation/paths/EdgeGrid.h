#pragma once

#include "online/simulation/geometry/IntBounds.h"
#include "online/simulation/paths/Edge.h"

namespace Corvel::Simulation {

/// Which owners' edges a query sees. None means no restriction.
struct OwnerFilter {
    Entity Excluded{};
    Entity Included{};

    bool Admits(Entity owner) const { return owner != Excluded && (!Included || owner == Included); }
};

/// Lists each edge in every cell of its box. The order within a cell decides which edge a collision meets first, so it
/// is part of the match's state: copies and snapshots keep it.
class EdgeGrid {
public:
    static constexpr int CellSize = 4;
    static constexpr int WorldExtents = 128;

    EdgeGrid();
    EdgeGrid(const EdgeGrid&) = default;
    /// Touches only the cells that hold edges in either grid.
    EdgeGrid& operator=(const EdgeGrid& other);

    static GridCellId GetCellCoords(FixedVector2 point);
    /// The cells of the edge's box.
    static IntBounds FindCells(const Edge& edge);

    void AddEdge(const EdgeId& id);
    void RemoveEdge(const EdgeId& id);
    /// Empty outside the grid.
    std::span<const EdgeId> EdgesIn(GridCellId cell) const;

    // Both queries replace the results, report each edge once, and answer whether they found any.
    bool FindCircleOverlaps(const Circle& circle, std::vector<CircleEdgeOverlap>& results,
                            OwnerFilter owners = {}) const;
    bool FindEdgeIntersects(const Edge& edge, std::vector<EdgeIntersect>& results, OwnerFilter owners = {}) const;

    void Write(Lockstep::ByteWriter& writer) const;
    /// Puts the edges that the grid holds already into the order that was written. Throws when they are other edges.
    void Read(Lockstep::ByteReader& reader);

private:
    template <class Function>
    void ForEachCandidate(const FixedBounds2& box, OwnerFilter owners, Function visit) const;

    std::vector<std::vector<EdgeId>> _cells;
    /// The indices of the cells that hold an edge, rising.
    std::vector<std::size_t> _occupied;
};

} // namespace Corvel::Simulation
