#pragma once

#include "online/lockstep/core/DeterministicHashSet.h"
#include "online/simulation/paths/EdgeGrid.h"

namespace Corvel::Simulation {

/// The points of every trail, or of every zone, with their edges indexed by cell.
class PathsGrid {
public:
    explicit PathsGrid(bool arePathsClosed) : _arePathsClosed(arePathsClosed) {}

    bool ArePathsClosed() const { return _arePathsClosed; }
    const EdgeGrid& Edges() const { return _edges; }
    bool ContainsPath(Entity owner) const {
        return owner && owner.Index < _paths.size() && _paths[owner.Index].Owner == owner;
    }
    /// Empty for an owner without a path. Valid until that path changes.
    PointSpan GetPoints(Entity owner) const { return ContainsPath(owner) ? _paths[owner.Index].Points : PointSpan(); }
    PointList CopyPoints(Entity owner) const { return ContainsPath(owner) ? _paths[owner.Index].Points : PointList(); }
    /// Whether the owner's path runs from start to end already.
    bool ContainsEdge(Entity owner, FixedVector2 start, FixedVector2 end) const;

    void AddPath(Entity owner);
    /// Extends an open path, and answers the edge that this adds.
    std::optional<Edge> AddPoint(Entity owner, FixedVector2 point);
    /// Replaces the path's points, touching only the edges that change when most stay.
    void AddPoints(Entity owner, PointList points);
    /// The owner keeps its path, empty.
    void ClearPath(Entity owner);
    bool TryRemovePath(Entity owner);

    void Write(Lockstep::ByteWriter& writer) const;
    void Read(Lockstep::ByteReader& reader);

private:
    using EdgeSet = Lockstep::DeterministicHashSet<EdgeId>;

    struct OwnedPath {
        Entity Owner;
        PointList Points;
        EdgeSet EdgeIds;
    };

    OwnedPath& PathOf(Entity owner);
    EdgeSet DeriveEdges(Entity owner, PointSpan points) const;
    static bool ArePathsTooDifferent(const OwnedPath& path, PointSpan points);
    bool AddEdge(OwnedPath& path, const EdgeId& id);
    void ReadPath(Lockstep::ByteReader& reader);

    bool _arePathsClosed;
    /// By the index of the owner.
    std::vector<OwnedPath> _paths;
    EdgeGrid _edges;
};

} // namespace Corvel::Simulation
