/*
 * Turns a centre line and the points of its right edge into one closed outline. Both lines are
 * extrapolated, offset into edges, given their ends, and then joined. Each edge has its ends
 * treated on its own, so one may be rounded while the other stays square to keep touching a zone.
 * The steps work in place on the caller's vector and on pooled copies, and their order matters.
 */
#include "gameplay/match/player/parts/TrailRibbon.h"

#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "utils/geometry/FastDistanceUtils.h"

namespace Corvel::TrailRibbon {
namespace {

// How many segments, counted from the tip, are tested against the zone. An edge of three points
// has only two, and both are tested.
constexpr std::ptrdiff_t RoundedSegments = 5;
constexpr std::array ReachDistances{0.25f, 0.5f};

// An empty zone is never crossed, so a caller that names no zone gets its ends rounded whenever it
// asks for that.
bool Crosses(PointSpan zone, Vector2 from, Vector2 to) {
    return zone.size() > 1 && ZoneUtils::FindNearestZonePointIndexByCrossing(zone, from, to) >= 0;
}

/// Whether the end of an edge that `tip` points at may be rounded. One that reaches into the zone stays square, since
/// rounding could open a gap, and one that nearly does is stretched until it does.
template <class Iterator>
bool PrepareTip(Iterator tip, std::ptrdiff_t count, PointSpan zone) {
    if (count < 2) {
        return false;
    }
    for (std::ptrdiff_t i = 0; i < std::min(count - 1, RoundedSegments); ++i) {
        if (Crosses(zone, tip[i], tip[i + 1])) {
            return false;
        }
    }
    // Points away from the trail, from the second point through the tip.
    const Vector2 outward = FastInverseSqrUtils::FastNormalized(tip[0] - tip[1]);
    // The shorter reach is tried first, so the tip moves no further than it must. A zone 0.3
    // beyond the tip is missed at 0.25 and met at 0.5. If neither reaches, the tip stays where it
    // was.
    for (const float distance : ReachDistances) {
        const Vector2 stretched = tip[0] + outward * distance;
        if (Crosses(zone, stretched, tip[1])) {
            tip[0] = stretched;
            return false;
        }
    }
    return true;
}

// Tests the point before the last, since that one becomes the end once RoundEnds drops the last.
bool EndsInSafetyCircle(PointSpan edge, const TrailRoundingOptions& options) {
    return edge.size() >= 2 && options.EndSafetyCircleRadius > 0.f &&
           FastDistanceUtils::IsDistanceLessThan(edge[edge.size() - 2], options.EndSafetyCircleCenter,
                                                 options.EndSafetyCircleRadius);
}

// The start goes first and may change the edge, so iterators and size for the end are taken afresh
// afterwards.
void RoundEnds(std::vector<Vector2>& edge, PointSpan midTrail, const TrailRoundingOptions& options) {
    if (options.RoundStart && PrepareTip(edge.begin(), std::ssize(edge), options.StartZone)) {
        TrailUtils::RoundTrailStart(edge, midTrail);
    }
    if (!options.RoundEnd) {
        return;
    }
    // The circle covers this end, so it is cut back by a point and neither stretched nor rounded.
    if (EndsInSafetyCircle(edge, options)) {
        edge.pop_back();
    } else if (PrepareTip(edge.rbegin(), std::ssize(edge), options.EndZone)) {
        // Reverse iterators make the last point the tip, so PrepareTip serves both ends.
        TrailUtils::RoundTrailEnd(edge, midTrail);
    }
}

} // namespace

void PrepareTrailForDrawing(std::vector<Vector2>& points, PointSpan returnPoints, const TrailRoundingOptions& options) {
    if (points.empty()) {
        return;
    }
    auto rightEdge = GameplayBuffers::Vector2ListPool.Fetch(returnPoints);
    TrailUtils::Extrapolate(points);
    TrailUtils::Extrapolate(rightEdge);
    // Must be taken here: after extrapolation, so that it reaches as far as the edges, and before
    // the offset, which moves the points off the centre line.
    const auto midTrail = GameplayBuffers::Vector2ListPool.Fetch(points);
    TrailUtils::OffsetPoints(points, rightEdge);
    RoundEnds(points, midTrail, options);
    RoundEnds(rightEdge, midTrail, options);
    TrailUtils::CombinePoints(points, rightEdge);
}

} // namespace Corvel::TrailRibbon
