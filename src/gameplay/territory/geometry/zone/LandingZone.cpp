/*
 * Turns a circle inside a zone into one outline that reaches out of that zone. The corridor
 * follows the trail if some of it lies outside, and otherwise runs straight from an exit point to
 * the centre; both ways end in TryBuildTrailRibbon. The ribbon is then united with the circle,
 * repaired, and accepted only if part of the result sticks out of the enclosing zone.
 */
#include "gameplay/territory/geometry/zone/LandingZone.h"

#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/zone/ContourRepair.h"
#include "utils/geometry/FastInverseSqrUtils.h"

#include <array>
#include <cmath>

namespace Corvel::ZoneUtils {
namespace {

// Compared with squared lengths, so points up to 0.0001 apart have no direction.
constexpr float MinDirectionLengthSq = 1e-8f;
constexpr float ExitSearchStep = 0.35f;
constexpr float MaxExitDistance = 80.f;
constexpr float ExitOffset = 0.75f;

std::optional<Vector2> Direction(Vector2 from, Vector2 to) {
    if (SqrDistance(to, from) <= MinDirectionLengthSq) {
        return std::nullopt;
    }
    return FastInverseSqrUtils::FastNormalized(to - from, MinDirectionLengthSq);
}

// Walks back from the end of the trail to the last point still outside, then jumps straight to the
// final point. With six points of which the last three are inside, points 0, 1, 2 and 5 remain.
// Both edges are cut at the same index, because the ribbon needs lists of equal length.
bool TryBuildHopTrailEntryCorridor(PointSpan trail, PointSpan returnPoints, PointSpan enclosing,
                                   std::vector<Vector2>& corridor) {
    if (trail.size() < 2 || trail.size() != returnPoints.size()) {
        return false;
    }
    std::size_t approachLength = trail.size();
    while (approachLength > 0 && PolygonContains(enclosing, trail[approachLength - 1])) {
        --approachLength;
    }
    // The whole trail is inside and shows no way out, so the caller falls back on the straight
    // corridor.
    if (approachLength == 0) {
        return false;
    }
    auto left = GameplayBuffers::Vector2ListPool.Fetch(trail.first(approachLength));
    auto right = GameplayBuffers::Vector2ListPool.Fetch(returnPoints.first(approachLength));
    if (approachLength < trail.size()) {
        left.push_back(trail.back());
        right.push_back(returnPoints.back());
    }
    return TryBuildTrailRibbon(left, right, corridor);
}

bool TryBuildSyntheticEntryCorridor(Vector2 center, float thickness, PointSpan enclosing,
                                    std::vector<Vector2>& corridor) {
    const auto exit = TryGetCorridorExitPoint(center, enclosing);
    const auto inward = exit ? Direction(*exit, center) : std::nullopt;
    if (!inward) {
        return false;
    }
    // Perpendicular to the corridor, which lies wholly on one side of the line from exit to
    // centre. An inward direction of (0, -1) puts the return edge at -thickness in x.
    const Vector2 side = Vector2(inward->y, -inward->x) * thickness;
    auto left = GameplayBuffers::Vector2ListPool.Fetch(std::array{*exit, center});
    auto right = GameplayBuffers::Vector2ListPool.Fetch(std::array{*exit + side, center + side});
    return TryBuildTrailRibbon(left, right, corridor);
}

} // namespace

bool TryBuildEnclosedLandingZone(Vector2 center, PointSpan circle, PointSpan enclosingZonePoints, PointSpan trailPoints,
                                 PointSpan trailReturnPoints, float trailThickness, std::vector<Vector2>& restored) {
    if (enclosingZonePoints.size() < 3) {
        return false;
    }
    // Cleared before the spans are used, so none of them may view this list.
    restored.clear();
    auto corridor = GameplayBuffers::Vector2ListPool.Fetch();
    if (!TryBuildHopTrailEntryCorridor(trailPoints, trailReturnPoints, enclosingZonePoints, corridor) &&
        !TryBuildSyntheticEntryCorridor(center, trailThickness, enclosingZonePoints, corridor)) {
        return false;
    }
    if (VandorClipper::UnionNonAlloc(corridor, circle, restored, ReturnType::LargestArea) < 3) {
        return false;
    }
    NormalizeZoneContour(restored);
    // A false here still leaves points in the output, so callers must go by the result.
    return !IsShapeEntirelyInside(restored, enclosingZonePoints);
}

std::optional<Vector2> TryGetCorridorExitPoint(Vector2 center, PointSpan enclosing) {
    const auto nearest = NearestOnOutline(enclosing, center);
    if (!nearest) {
        return std::nullopt;
    }
    // On the outline itself the nearest point gives no direction, so the first vertex is aimed at.
    const auto outward =
        Direction(center, nearest->DistanceSq > MinDirectionLengthSq ? nearest->Point : enclosing.front());
    if (!outward) {
        return std::nullopt;
    }
    // No edge is closer than the nearest point, so the search can start there. From a distance of
    // 10 it probes 10, 10.35 and so on; if 10.35 is the first outside, the exit is at 11.1.
    for (float distance = std::sqrt(nearest->DistanceSq); distance <= MaxExitDistance; distance += ExitSearchStep) {
        const Vector2 probe = center + *outward * distance;
        if (!PolygonContains(enclosing, probe)) {
            return probe + *outward * ExitOffset;
        }
    }
    return std::nullopt;
}

bool TryBuildTrailRibbon(std::vector<Vector2>& left, std::vector<Vector2>& right, std::vector<Vector2>& corridor) {
    if (left.size() < 2 || left.size() != right.size()) {
        return false;
    }
    TrailUtils::Extrapolate(left);
    TrailUtils::Extrapolate(right);
    TrailUtils::OffsetPoints(left, right);
    TrailUtils::CombinePoints(left, right);
    TrailUtils::ExtendMergeTrailEndpoints(left, corridor);
    return corridor.size() > 2;
}

bool IsShapeEntirelyInside(PointSpan shape, PointSpan zonePoints) {
    auto outside = GameplayBuffers::Vector2ListPool.Fetch();
    return zonePoints.size() >= 3 &&
           VandorClipper::DifferenceNonAlloc(shape, zonePoints, outside, ReturnType::LargestArea) < 3;
}

} // namespace Corvel::ZoneUtils
