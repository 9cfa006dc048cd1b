/*
 * Keeps each owner's path as a list of points and a set of edges, and mirrors the edges of all
 * paths in one EdgeGrid. A flag for the whole object decides whether paths are open lines or
 * closed rings. Additions and removals touch the set and the grid together, because the two must
 * hold the same ids. AddPath has to come before the calls that add points, and a snapshot restores
 * the paths first and the order within the cells last.
 */
#include "online/simulation/paths/PathsGrid.h"

#include "online/lockstep/core/Serialization.h"

#include <ranges>

namespace Corvel::Simulation {
namespace {

// Points are clamped to this before they become ids, since EdgeId keeps only 32 bits of each
// coordinate.
constexpr FixedBounds2 WorldBounds = FixedBounds2{}.Grown(EdgeGrid::WorldExtents);

} // namespace

PathsGrid::OwnedPath& PathsGrid::PathOf(Entity owner) {
    Require(ContainsPath(owner), "Path does not exist for entity.");
    return _paths[owner.Index];
}

bool PathsGrid::ContainsEdge(Entity owner, FixedVector2 start, FixedVector2 end) const {
    return ContainsPath(owner) &&
           _paths[owner.Index].EdgeIds.Contains(EdgeId::Of({owner, WorldBounds.Clamp(start), WorldBounds.Clamp(end)}));
}

void PathsGrid::AddPath(Entity owner) {
    Require(owner && owner.Index < Lockstep::MaxEntities, "A path needs an owner.");
    if (owner.Index >= _paths.size()) {
        _paths.resize(owner.Index + 1);
    }
    // Slots go by entity index, so an old path must be removed before a new entity with the same
    // index can have one.
    Require(!_paths[owner.Index].Owner, "Path already exists.");
    _paths[owner.Index].Owner = owner;
}

std::optional<Edge> PathsGrid::AddPoint(Entity owner, FixedVector2 point) {
    OwnedPath& path = PathOf(owner);
    const FixedVector2 clamped = WorldBounds.Clamp(point);
    if (clamped != point) {
        SimulationLog::Warning("Original point {} was out of bounds. Clamped to: {}. Please fix world extents.", point,
                               clamped);
    }
    if (path.Points.empty()) {
        path.Points.push_back(clamped);
        return std::nullopt;
    }
    const Edge edge{owner, path.Points.back(), clamped};
    if (edge.Start == edge.End) {
        return std::nullopt;
    }
    // The rejected point is dropped as well, so the next edge starts from the last accepted one.
    if (!AddEdge(path, EdgeId::Of(edge))) {
        SimulationLog::Warning("Duplicate edge rejected for path {}: {}.", owner, edge);
        return std::nullopt;
    }
    path.Points.push_back(clamped);
    return edge;
}

void PathsGrid::AddPoints(Entity owner, PointList points) {
    OwnedPath& path = PathOf(owner);
    Require(points.size() >= (_arePathsClosed ? 3u : 1u), "Invalid points for path.");
    for (FixedVector2& point : points) {
        point = WorldBounds.Clamp(point);
    }
    if (ArePathsTooDifferent(path, points)) {
        ClearPath(owner);
    }

    const EdgeSet wanted = DeriveEdges(owner, points);
    // A copy, because Remove changes the set during the walk.
    const std::vector<EdgeId> current(path.EdgeIds.Items().begin(), path.EdgeIds.Items().end());
    for (const EdgeId& id : current) {
        if (!wanted.Contains(id)) {
            path.EdgeIds.Remove(id);
            _edges.RemoveEdge(id);
        }
    }
    // Edges that the path kept are refused by AddEdge, so only the new ones reach the grid.
    for (const EdgeId& id : wanted.Items()) {
        AddEdge(path, id);
    }
    path.Points = std::move(points);
}

void PathsGrid::ClearPath(Entity owner) {
    OwnedPath& path = PathOf(owner);
    // RemoveEdge searches from the back, so going newest first tends to find each edge soonest.
    for (const EdgeId& id : path.EdgeIds.Items() | std::views::reverse) {
        _edges.RemoveEdge(id);
    }
    path.EdgeIds.Clear();
    path.Points.clear();
}

bool PathsGrid::TryRemovePath(Entity owner) {
    if (!ContainsPath(owner)) {
        return false;
    }
    ClearPath(owner);
    _paths[owner.Index].Owner = {};
    return true;
}

PathsGrid::EdgeSet PathsGrid::DeriveEdges(Entity owner, PointSpan points) const {
    EdgeSet edges;
    // Four points give four edges when closed, the last from point 3 to point 0, and three when
    // open. Adding 1 on the left avoids subtracting from an unsigned size of zero.
    for (std::size_t index = 0; index + (_arePathsClosed ? 0 : 1) < points.size(); ++index) {
        const Edge edge{owner, points[index], points[(index + 1) % points.size()]};
        if (edge.Start != edge.End && !edges.Add(EdgeId::Of(edge))) {
            SimulationLog::Warning("Duplicate edge found for path {}: {}.", owner, edge);
        }
    }
    return edges;
}

bool PathsGrid::ArePathsTooDifferent(const OwnedPath& path, PointSpan points) {
    constexpr std::size_t MaxSamples = 10;
    constexpr std::size_t ToleratedPercent = 60;
    const std::size_t samples = std::min(MaxSamples, points.size());
    std::size_t missing = 0;
    for (std::size_t index = 0; index < points.size(); index += points.size() / samples) {
        if (!path.EdgeIds.Contains(EdgeId::Of({path.Owner, points[index], points[(index + 1) % points.size()]}))) {
            ++missing;
        }
    }
    // With 100 points every tenth edge is looked up; seven missing ones (700 > 600) call for a
    // rebuild, six do not. Whole numbers give the same answer on every machine.
    return missing * 100 > samples * ToleratedPercent;
}

bool PathsGrid::AddEdge(OwnedPath& path, const EdgeId& id) {
    if (!path.EdgeIds.Add(id)) {
        return false;
    }
    _edges.AddEdge(id);
    return true;
}

void PathsGrid::Write(Lockstep::ByteWriter& writer) const {
    const auto isOwned = [](const OwnedPath& path) { return static_cast<bool>(path.Owner); };
    writer.WriteUnsigned(static_cast<std::size_t>(std::ranges::count_if(_paths, isOwned)));
    for (const OwnedPath& path : _paths | std::views::filter(isOwned)) {
        Serialize(writer, path.Owner);
        Serialize(writer, path.Points);
        writer.WriteUnsigned(path.EdgeIds.Count());
        // The ids follow from the points, but the order in which they were added does not, and
        // later removals go by that order.
        Serialize(writer, path.EdgeIds.Items());
    }
    _edges.Write(writer);
}

void PathsGrid::Read(Lockstep::ByteReader& reader) {
    *this = PathsGrid(_arePathsClosed);
    for (std::size_t remaining = reader.ReadCount(); remaining > 0; --remaining) {
        ReadPath(reader);
    }
    // This only reorders edges that the grid holds, so the paths must be in place by now.
    _edges.Read(reader);
}

void PathsGrid::ReadPath(Lockstep::ByteReader& reader) {
    const auto owner = Lockstep::Deserialized<Entity>(reader);
    AddPath(owner);
    OwnedPath& path = PathOf(owner);
    Deserialize(reader, path.Points);
    const auto isInWorld = [](FixedVector2 point) { return WorldBounds.Contains(point); };
    Require(std::ranges::all_of(path.Points, isInWorld), "Invalid points for path.");

    const EdgeSet derived = DeriveEdges(owner, path.Points);
    for (const EdgeId& id : Lockstep::Deserialized<std::vector<EdgeId>>(reader)) {
        // Each id must come from the points and appear once. Together with the equal counts below,
        // that makes the two sets the same.
        Require(derived.Contains(id) && AddEdge(path, id), "Edges and Points are out of sync.");
    }
    Require(path.EdgeIds.Count() == derived.Count(), "Edges and Points are out of sync.");
}

} // namespace Corvel::Simulation
