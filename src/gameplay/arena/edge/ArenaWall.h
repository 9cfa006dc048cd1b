#pragma once

#include "engine/math/Polygon.h"
#include "engine/math/Rect.h"
#include "engine/math/Segment.h"

#include <optional>
#include <vector>

namespace Corvel {

/// The wall, at its nearest to some point.
struct EdgeQuery {
    Vector2 InwardNormal{};
    Vector2 ForwardTangent{};
    /// Positive inside the arena.
    float SignedInsideDistance = 0.f;
};

/// The outcome of a walk along the wall.
struct WallWalk {
    /// The way from its start to its end, as a unit vector.
    Vector2 Heading{};
    Vector2 InwardNormal{};
};

/// A snapshot of the arena's wall, and what a rider asks of it. Segment i ends at point i. The ring may run either way.
class ArenaWall {
public:
    /// With fewer than three points there is nothing to ride, and normals come from `bounds`.
    ArenaWall(PointSpan ring, const Rect& bounds);

    /// Keeps to the held segment while it is nearly as near as any, so that a corner does not flicker.
    std::optional<EdgeQuery> TryResolveEdge(Vector2 position, int& heldSegmentIndex) const;
    /// A winding of 1 goes the way of the points, and -1 against it.
    WallWalk WalkWall(Vector2 position, int segmentIndex, int winding, float distance) const;
    /// A banded normal blends those of the segments nearby, and so turns smoothly round a corner.
    Vector2 ResolveInwardEdgeNormal(Vector2 position, bool isBanded) const;

private:
    int Count() const { return static_cast<int>(_wallPoints.size()); }
    int Wrap(int index) const { return (index + Count()) % Count(); }
    Vector2 Start(int segment) const { return _wallPoints[segment == 0 ? Count() - 1 : segment - 1]; }
    Vector2 End(int segment) const { return _wallPoints[segment]; }
    bool IsDegenerate(int segment) const;
    Vector2 Tangent(int segment) const;
    Vector2 InwardNormal(int segment) const;
    NearestPoint Project(Vector2 position, int segment) const;
    int NearestSegment(Vector2 position) const;

    Vector2 SumBandedNormals(Vector2 position, int nearest) const;
    Vector2 ResolveAxisAlignedInwardNormal(Vector2 position) const;

    std::vector<Vector2> _wallPoints;
    Rect _wallRect;
    /// 1 for a counter-clockwise ring.
    float _wallWindingSign = 1.f;
};

} // namespace Corvel
