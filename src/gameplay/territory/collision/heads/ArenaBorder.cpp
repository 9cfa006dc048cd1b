/*
 * Holds the outline twice: as vertices for inside tests and nearest points, and as grid edges for
 * quick contact tests. Clamp repeats up to four times, since leaving one edge can bring a body too
 * near another in a corner. Its grid query fills _overlapScratch, which PushOffDeepestEdge then
 * reads, so no other query may come between them.
 */
#include "gameplay/territory/collision/heads/ArenaBorder.h"

#include <numeric>

namespace Corvel {
namespace {

constexpr int MaxPushOutIterations = 4;
constexpr float PushOutEpsilon = 1e-4f;
constexpr float ContactEpsilon = 0.01f;
constexpr float MaxEscapeTravelPerTick = 4.f;

} // namespace

void ArenaBorder::SetPolyline(PointSpan points, float edgeRadius) {
    ClearPolyline();
    _edgeRadius = edgeRadius;
    if (points.size() < 3) {
        return;
    }
    _verts.assign(points.begin(), points.end());
    _extent = Extent::Of(points);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 next = points[(i + 1) % points.size()];
        // The modulo closes the loop. A repeated point gives no edge but stays in _verts.
        if (!EdgeGridWorld::IsPoint(points[i], next)) {
            _grid.AddEdge({BorderOwnerId, points[i], next});
        }
    }
}

void ArenaBorder::ClearPolyline() {
    _grid.RemoveEdgesByOwner(BorderOwnerId);
    _verts.clear();
}

void ArenaBorder::Reset(const IntAABB& cells) {
    _grid.Reset(cells);
    _verts.clear();
}

bool ArenaBorder::Clamp(Vector2& position, float bodyRadius, float edgeBand) {
    bool atBorder = false;
    for (int i = 0; i < MaxPushOutIterations && HasBorder(); ++i) {
        // Far from every edge, the bounds tell inside from outside well enough, and cost nothing.
        const bool nearEdge =
            _grid.FindCircleEdgeOverlap(position, bodyRadius + MaxEscapeTravelPerTick, _overlapScratch);
        if (nearEdge ? IsOutside(position) : !_extent.Contains(position)) {
            // A centre outside is put back in one go, bodyRadius in from the nearest outline
            // point; the next round checks that spot against the other edges.
            const Vector2 closest = ClosestBorderPoint(position);
            position = closest + InwardNormal(position, closest) * bodyRadius;
            atBorder = true;
        } else if (!PushOffDeepestEdge(position, bodyRadius, std::max(edgeBand, ContactEpsilon), atBorder)) {
            break;
        }
    }
    return atBorder;
}

bool ArenaBorder::Touches(Vector2 a, Vector2 b, float radius) {
    // Testing one end is enough: a capsule that meets no edge lies entirely on one side.
    return HasBorder() && (_grid.FindCapsuleEdgeOverlap(a, b, _edgeRadius + radius, _overlapScratch) || IsOutside(a));
}

bool ArenaBorder::IsOutside(Vector2 position) const {
    return !PolygonContains(_verts, position);
}

bool ArenaBorder::PushOffDeepestEdge(Vector2& position, float bodyRadius, float edgeBand, bool& atBorder) const {
    const CircleEdgeOverlap* deepest = nullptr;
    float deepestPenetration = PushOutEpsilon;
    for (const CircleEdgeOverlap& overlap : _overlapScratch) {
        const float penetration = bodyRadius - Distance(position, overlap.ContactPoint);
        // With radius 1, an edge 1.3 away has penetration -0.3: within a band of 0.5, so the body
        // counts as at the border, yet it is not pushed.
        atBorder = atBorder || penetration > -edgeBand;
        if (penetration > deepestPenetration) {
            deepest = &overlap;
            deepestPenetration = penetration;
        }
    }
    if (!deepest) {
        return false;
    }
    // This recovers the distance to the contact point. Near zero it gives no usable direction, so
    // InwardNormal supplies one.
    const float distance = bodyRadius - deepestPenetration;
    const Vector2 inward = distance > PushOutEpsilon ? (position - deepest->ContactPoint) / distance
                                                     : InwardNormal(position, ClosestBorderPoint(position));
    position += inward * deepestPenetration;
    return true;
}

Vector2 ArenaBorder::ClosestBorderPoint(Vector2 point) const {
    return NearestOnOutline(_verts, point)->Point;
}

Vector2 ArenaBorder::InwardNormal(Vector2 point, Vector2 closest) const {
    Vector2 inward = IsOutside(point) ? closest - point : point - closest;
    // A point on the outline has no direction of its own, so it heads for the mean of the
    // vertices, or along +x if that coincides too.
    if (Magnitude(inward) <= PushOutEpsilon) {
        inward = PolylineCentroid() - closest;
    }
    return Magnitude(inward) > PushOutEpsilon ? glm::normalize(inward) : Vector2(1.f, 0.f);
}

Vector2 ArenaBorder::PolylineCentroid() const {
    return std::accumulate(_verts.begin(), _verts.end(), Vector2(0.f)) / static_cast<float>(_verts.size());
}

} // namespace Corvel
