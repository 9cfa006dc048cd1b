/*
 * Answers where the wall is, which way is inward and where a walk along it leads, for a ring fixed
 * at construction. Queries project a position on to the segments, take the nearest and use the
 * ring's winding sign to turn its normal inward. The held segment lives with the caller, so
 * queries change nothing in the wall itself. Without a usable ring, edge lookups give nothing and
 * normals come from the rectangle, but WalkWall needs a ring and a valid segment.
 */
#include "gameplay/arena/edge/ArenaWall.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr float MinSqrMagnitude = 1e-6f;
constexpr float SegmentHysteresisMarginSq = 0.09f;
/// Segments up to this much further away than the nearest have a part in a banded normal.
constexpr float BandWidth = 1.f;

} // namespace

ArenaWall::ArenaWall(PointSpan ring, const Rect& bounds) : _wallRect(bounds) {
    if (ring.size() > 2) {
        _wallPoints.assign(ring.begin(), ring.end());
        _wallWindingSign = PolygonSignedArea(ring) > 0.0 ? 1.f : -1.f;
    }
}

bool ArenaWall::IsDegenerate(int segment) const {
    return SqrDistance(Start(segment), End(segment)) < MinSqrMagnitude;
}

Vector2 ArenaWall::Tangent(int segment) const {
    return IsDegenerate(segment) ? ToVector2(Axis::Right) : Normalized(End(segment) - Start(segment));
}

Vector2 ArenaWall::InwardNormal(int segment) const {
    return Perpendicular(Tangent(segment)) * _wallWindingSign;
}

NearestPoint ArenaWall::Project(Vector2 position, int segment) const {
    return NearestOnSegment(position, Start(segment), End(segment));
}

int ArenaWall::NearestSegment(Vector2 position) const {
    int nearest = 0;
    float nearestSq = Math::MaxFloat;
    for (int segment = 0; segment < Count(); ++segment) {
        const float distanceSq = Project(position, segment).DistanceSq;
        // Zero-length segments are passed over, as they have no direction of their own. A tie goes
        // to the lower index.
        if (distanceSq < nearestSq && !IsDegenerate(segment)) {
            nearest = segment;
            nearestSq = distanceSq;
        }
    }
    return nearest;
}

std::optional<EdgeQuery> ArenaWall::TryResolveEdge(Vector2 position, int& heldSegmentIndex) const {
    if (_wallPoints.empty()) {
        return std::nullopt;
    }
    const int nearest = NearestSegment(position);
    const int held = heldSegmentIndex;
    // The margin is added to squared distances, so it narrows away from the wall: with the nearest
    // segment at 0 the held one lasts until it is 0.3 away, but with the nearest at 1 only until
    // about 1.044. An index out of range, such as -1, gives way to the nearest.
    const bool keepsHeld =
        held >= 0 && held < Count() && !IsDegenerate(held) &&
        Project(position, held).DistanceSq <= Project(position, nearest).DistanceSq + SegmentHysteresisMarginSq;
    heldSegmentIndex = keepsHeld ? held : nearest;

    const Vector2 normal = InwardNormal(heldSegmentIndex);
    const Vector2 fromWall = position - Project(position, heldSegmentIndex).Point;
    return EdgeQuery{normal, Tangent(heldSegmentIndex), Dot(fromWall, normal)};
}

WallWalk ArenaWall::WalkWall(Vector2 position, int segmentIndex, int winding, float distance) const {
    const Vector2 start = Project(position, segmentIndex).Point;
    Vector2 reached = start;
    int segment = segmentIndex;
    for (int walked = 0; walked < Count(); ++walked) {
        segment = Wrap(segmentIndex + walked * winding);
        const Vector2 corner = winding < 1 ? Start(segment) : End(segment);
        const float toCorner = Distance(reached, corner);
        // A walk of 5 with 2 left to the corner spends the other 3 on the next segment. A start on
        // the corner itself moves on to that segment, even for a distance of 0.
        if (toCorner > 0.f && distance <= toCorner) {
            reached = MoveTowards(reached, corner, distance);
            break;
        }
        distance -= toCorner;
        reached = corner;
    }
    // The heading is the straight line from start to end, which cuts across any corner passed.
    // Below 0.001 of movement that line is too short to trust, so the segment's own direction
    // stands in.
    const bool hasMoved = SqrDistance(start, reached) > MinSqrMagnitude;
    return {hasMoved ? Normalized(reached - start) : Tangent(segment) * static_cast<float>(winding),
            InwardNormal(segment)};
}

Vector2 ArenaWall::ResolveInwardEdgeNormal(Vector2 position, bool isBanded) const {
    if (_wallPoints.empty()) {
        return ResolveAxisAlignedInwardNormal(position);
    }
    const int nearest = NearestSegment(position);
    const Vector2 sum = isBanded ? SumBandedNormals(position, nearest) : Vector2();
    // The sum is zero when no band is asked for, and opposing normals can cancel to nearly zero.
    // Both cases take the nearest segment's normal.
    return SqrMagnitude(sum) >= MinSqrMagnitude ? Normalized(sum) : InwardNormal(nearest);
}

Vector2 ArenaWall::SumBandedNormals(Vector2 position, int nearest) const {
    const float least = std::sqrt(Project(position, nearest).DistanceSq);
    Vector2 sum = InwardNormal(nearest);
    const auto addSide = [&](int direction, int steps) {
        for (int step = 1; step <= steps; ++step) {
            const int segment = Wrap(nearest + direction * step);
            if (IsDegenerate(segment)) {
                continue;
            }
            const float further = std::sqrt(Project(position, segment).DistanceSq) - least;
            if (further >= BandWidth) {
                return;
            }
            // A segment as near as the nearest has full weight, one 0.5 further has half, and at 1
            // the weight reaches zero, so segments enter and leave the blend without a jump.
            sum += InwardNormal(segment) * Math::SmoothStep(1.f, 0.f, further / BandWidth);
        }
    };
    // Together the two sides can reach each other segment once: of four segments they take 2 and
    // 1, of five 2 and 2.
    addSide(1, Count() / 2);
    addSide(-1, (Count() - 1) / 2);
    return sum;
}

Vector2 ArenaWall::ResolveAxisAlignedInwardNormal(Vector2 position) const {
    const Vector2 fromMin = position - _wallRect.Min();
    const Vector2 toMax = _wallRect.Max() - position;
    // A point 2 from the top and 5 from the right gets (0, -1). If both axes are equally near, x
    // wins.
    if (std::min(fromMin.y, toMax.y) < std::min(fromMin.x, toMax.x)) {
        return {0.f, toMax.y < fromMin.y ? -1.f : 1.f};
    }
    return {toMax.x < fromMin.x ? -1.f : 1.f, 0.f};
}

} // namespace Corvel
