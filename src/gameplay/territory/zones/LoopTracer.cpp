/*
 * Works out which points of a zone's outline the two edges of a trail start and finish at, and
 * builds the area between an edge and the outline. Each end of an edge gets an anchor, an index
 * into the zone's points, so the outline must not change between anchoring and tracing. An end
 * that finds no anchor borrows that of the centre line. From there one path picks the largest of
 * four possible areas, while the other, for trails that may cross themselves, joins both edges'
 * areas and tries the short ways round first. The search may move or bend the edges it is given.
 */
#include "gameplay/territory/zones/LoopTracer.h"

#include "core/logging/VandorLogger.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "utils/geometry/FastInverseSqrUtils.h"

#include <algorithm>

namespace Corvel {

namespace {

/// Only the ends of a trail with more points than this are pushed outward.
constexpr std::size_t CrossingProjectionThreshold = 10;
// The first attempt leaves the tip in place, so eight attempts at steps of 0.25 reach from 0 to
// 1.75 outward.
constexpr int CrossingProjectionAttempts = 8;
constexpr float CrossingProjectionDelta = 0.25f;
/// A zone point this near the arena's edge lies on it.
constexpr float MaxDistanceToPlaygroundBorder = 0.05f;
// Squared, so the search reaches 5 units.
constexpr float FallbackSearchMaxDistanceSqr = 25.f;
constexpr float MinDirectionSqr = 1e-8f;

} // namespace

void LoopTracer::GetZoneCreatedPoints(std::vector<Vector2>& left, std::vector<Vector2>& right,
                                      std::vector<Vector2>& created) const {
    // Anchoring may alter the edges, so both are finished before any area is measured.
    Anchors edges[] = {FindAnchors(left, /*mayCrossItself=*/false), FindAnchors(right, /*mayCrossItself=*/false)};
    AnchorMissedEndsAtMidTrail(edges);
    TraceLargestArea(edges, created);
}

/// Both edges that miss the outline at one end share one answer, taken from the centre line.
void LoopTracer::AnchorMissedEndsAtMidTrail(std::span<Anchors> edges) const {
    for (const End end : {End::Start, End::Finish}) {
        const auto missed = [end](Anchors& edge) { return edge.At(end) < 0; };
        if (std::ranges::none_of(edges, missed)) {
            continue;
        }
        // Looked up once per end, so a miss by both edges logs one warning at most.
        const int index = FindAnchorOfMidTrail(end);
        for (Anchors& edge : edges) {
            if (missed(edge)) {
                edge.At(end) = index;
            }
        }
    }
}

/// The area that the edge and the way round the outline, of both edges and both ways, with the largest surface
/// enclose.
void LoopTracer::TraceLargestArea(std::span<const Anchors> edges, std::vector<Vector2>& created) const {
    const Anchors* best = &edges[0];
    bool isBestClockwise = true;
    // Below any real surface, so even an area of 0 is taken. On a tie the earlier candidate stays,
    // with the left edge before the right and clockwise before counterclockwise.
    float bestSurface = -1.f;
    for (const Anchors& edge : edges) {
        for (const bool clockwise : {true, false}) {
            const auto measure =
                clockwise ? ZoneUtils::ComputeZoneClockwiseSurface : ZoneUtils::ComputeZoneCounterClockwiseSurface;
            // Only surfaces are compared here, and the polygon is built once, for the winner. If
            // the left edge gives 12 and 30 and the right 14 and 28, the left edge
            // counterclockwise wins.
            const float surface = measure(_zone.ZonePoints(), edge.Edge, edge.Start, edge.Finish);
            if (surface > bestSurface) {
                best = &edge;
                isBestClockwise = clockwise;
                bestSurface = surface;
            }
        }
    }
    GetCreatedArea(*best, isBestClockwise, created);
}

void LoopTracer::BuildZoneLoopShortArcCandidate(std::vector<Vector2>& left, std::vector<Vector2>& right,
                                                std::vector<Vector2>& created, std::vector<Vector2>& added) const {
    const Anchors leftAnchors = Anchor(left, /*mayCrossItself=*/true);
    const Anchors rightAnchors = Anchor(right, /*mayCrossItself=*/true);
    const auto trace = [this](const Anchors& anchors, bool shortArc, std::vector<Vector2>& loop) {
        const auto pointCount = static_cast<int>(_zone.ZonePoints().size());
        // Equality turns the wish for a short or long arc into a direction: clockwise if it is the
        // shorter way and short is wanted, or if it is the longer way and long is wanted.
        GetCreatedArea(anchors, IsZoneLoopClockwiseShorter(anchors.Start, anchors.Finish, pointCount) == shortArc,
                       loop);
    };

    auto rightLoop = GameplayBuffers::Vector2ListPool.Fetch();
    // The order is both short, left long, right long, both long. The first pair that adds enough
    // ground outside the zone wins, even if a later one would add more.
    for (const bool isRightShort : {true, false}) {
        trace(rightAnchors, isRightShort, rightLoop);
        for (const bool isLeftShort : {true, false}) {
            trace(leftAnchors, isLeftShort, created);
            // The union goes into `created`, which each trace starts afresh, so `rightLoop` stays
            // whole for the second left arc.
            VandorClipper::UnionNonAlloc(created, rightLoop, created, ReturnType::LargestArea);
            VandorClipper::DifferenceNonAlloc(created, _zone.ZonePoints(), added, ReturnType::LargestArea);
            if (MathUtils::GetPolygonSurface(added) >= MinJoinArea) {
                return;
            }
        }
    }
    // Clears what the last failed pair left behind, so that the caller does not take it for a
    // result.
    created.clear();
    added.clear();
}

bool LoopTracer::IsZoneLoopClockwiseShorter(int start, int end, int pointCount) {
    // Also keeps the remainder below from dividing by zero.
    if (pointCount < 1) {
        return true;
    }
    // Counts outline points, not length. From 8 to 1 among 10 points is 3 steps forward and 7
    // back, so clockwise is shorter; a tie goes clockwise too.
    const int forward = (end - start + pointCount) % pointCount;
    return forward <= pointCount - forward;
}

void LoopTracer::GetCreatedArea(const Anchors& anchors, bool clockwise, std::vector<Vector2>& area) const {
    const auto trace = clockwise ? ZoneUtils::GetCreatedAreaClockwise : ZoneUtils::GetCreatedAreaCounterClockwise;
    area.clear();
    trace(_zone.ZonePoints(), anchors.Edge, anchors.Start, anchors.Finish, area);
}

LoopTracer::Anchors LoopTracer::Anchor(std::vector<Vector2>& edge, bool mayCrossItself) const {
    Anchors anchors = FindAnchors(edge, mayCrossItself);
    for (const End end : {End::Start, End::Finish}) {
        if (int& index = anchors.At(end); index < 0) {
            // Each edge asks for itself here, unlike AnchorMissedEndsAtMidTrail, but the centre
            // line gives both the same index.
            index = FindAnchorOfMidTrail(end);
        }
    }
    return anchors;
}

LoopTracer::Anchors LoopTracer::FindAnchors(std::vector<Vector2>& edge, bool mayCrossItself) const {
    const int start = FindAnchor(edge, End::Start, mayCrossItself);
    const int finish = FindAnchor(edge, End::Finish, mayCrossItself);
    // The edge is handed over last, after both searches have had their chance to change it.
    return {edge, start, finish};
}

int LoopTracer::FindAnchor(std::vector<Vector2>& edge, End end, bool mayCrossItself) const {
    // Goes from the most specific match to the least: an outline point on the arena's edge, then a
    // crossing further along the trail if it may cross itself, then the tip's own segment pushed
    // outward.
    int index = FindBorderAlignedFallbackIndex(edge[IndexFrom(end, edge, 0)]);
    if (index < 0 && mayCrossItself) {
        index = FindCrossingInHalf(edge, end);
    }
    if (index < 0) {
        index = ProjectOntoOutline(edge, end);
    }
    if (index >= 0) {
        return index;
    }
    // This edge passes the zone by, so bend it onto the centre line, which the caller matches instead.
    (end == End::Start ? TrailUtils::RoundTrailStart : TrailUtils::RoundTrailEnd)(edge, _mid);
    return -1;
}

int LoopTracer::FindBorderAlignedFallbackIndex(Vector2 target) const {
    // Without an arena, or with a tip away from its edge, the later searches decide.
    if (!_arena || !_arena->IsPointNearPlaygroundBorder(target, _borderReach)) {
        return -1;
    }
    const PointSpan points = _zone.ZonePoints();
    int nearest = -1;
    float nearestSqr = Math::Infinity;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float distanceSqr = SqrDistance(points[i], target);
        // The outline point must itself lie on the arena's edge, so a nearer one further inside is
        // passed over.
        if (distanceSqr <= FallbackSearchMaxDistanceSqr && distanceSqr < nearestSqr &&
            _arena->IsPointNearPlaygroundBorder(points[i], MaxDistanceToPlaygroundBorder)) {
            nearest = static_cast<int>(i);
            nearestSqr = distanceSqr;
        }
    }
    return nearest;
}

int LoopTracer::FindCrossingInHalf(PointSpan edge, End end) const {
    // The two halves share out the segments without overlap: 5 points give 2 and 2, and 4 points
    // give 2 to the start and 1 to the finish. Neither end can then claim a crossing that belongs
    // to the other.
    const std::size_t segments = (end == End::Start ? edge.size() : edge.size() - 1) / 2;
    for (std::size_t step = 0; step < segments; ++step) {
        const int index =
            _zone.FindCrossingZonePointIndex(edge[IndexFrom(end, edge, step)], edge[IndexFrom(end, edge, step + 1)]);
        if (index >= 0) {
            return index;
        }
    }
    return -1;
}

int LoopTracer::ProjectOntoOutline(std::vector<Vector2>& edge, End end) const {
    // A reference, so on success the edge keeps the moved tip and really reaches the outline.
    Vector2& tip = edge[IndexFrom(end, edge, 0)];
    const Vector2 origin = tip;
    const Vector2 inner = edge[IndexFrom(end, edge, 1)];
    // Points from the second point out through the tip. For a tip at (0, 0) and an inner point at
    // (1, 0), the fourth attempt tests from about (-0.75, 0).
    const Vector2 direction = FastInverseSqrUtils::FastNormalized(origin - inner, MinDirectionSqr);
    // A short trail gets one attempt, with the tip where it is.
    const int attempts = _mid.size() > CrossingProjectionThreshold ? CrossingProjectionAttempts : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        tip = origin + direction * (CrossingProjectionDelta * static_cast<float>(attempt));
        if (const int index = _zone.FindCrossingZonePointIndex(tip, inner); index >= 0) {
            return index;
        }
    }
    return -1;
}

int LoopTracer::FindAnchorOfMidTrail(End end) const {
    const Vector2 tip = _mid[IndexFrom(end, _mid, 0)];
    if (const int index = _zone.FindCrossingZonePointIndex(tip, _mid[IndexFrom(end, _mid, 1)]); index >= 0) {
        return index;
    }
    VandorLogger::LogWarning(end == End::Start ? "Cannot find start Zone point index."
                                               : "Cannot find end Zone point index.",
                             LogCategory::Zone);
    // The last resort: the trail is still closed, at the outline point nearest to the tip.
    return _zone.FindNearestZonePointIndex(tip);
}

std::size_t LoopTracer::IndexFrom(End end, PointSpan line, std::size_t steps) {
    // Counts inward from the chosen end: one step into 5 points is index 1 from the start and 3
    // from the finish. Steps must stay below the line's size, or the unsigned subtraction wraps
    // round.
    return end == End::Start ? steps : line.size() - 1 - steps;
}

} // namespace Corvel
