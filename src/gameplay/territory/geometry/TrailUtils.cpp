/*
 * Shapes the point lists that make up a trail: it lengthens a line at both ends, mirrors points,
 * rounds ends towards a middle line and joins two sides into a loop. `CombinePoints` appends the
 * second side in reverse, which yields the order in which `ExtendMergeTrailEndpoints` looks for
 * its caps: one halfway through the list, the other from the last point back to the first. The
 * other functions edit their list in place, but that one writes to a separate output.
 */
#include "gameplay/territory/geometry/TrailUtils.h"

#include "utils/geometry/FastInverseSqrUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvel::TrailUtils {
namespace {

constexpr float MinDirectionLengthSq = 1e-8f;
constexpr float ExtrapolationDistance = 0.5f;
constexpr float CapExtension = 0.15f;
constexpr std::size_t MinPointsToExtend = 8;
constexpr std::size_t RoundedPointCount = 5;
constexpr float RoundingAngleStep = 0.39269909f;

Vector2 Beyond(Vector2 end, Vector2 inner) {
    return end + ExtrapolationDistance * FastInverseSqrUtils::FastNormalized(end - inner, MinDirectionLengthSq);
}

void Round(std::span<Vector2> trail, PointSpan midTrail, std::size_t index, std::size_t stepsFromEnd) {
    if (index >= trail.size() || index >= midTrail.size()) {
        return;
    }
    // The weights for steps 0 to 4 are about 0, 0.38, 0.71, 0.92 and 1. The outermost point thus
    // lands on the middle line, the fifth stays where it is, and those between follow a curve.
    const float weight = std::clamp(std::sin(static_cast<float>(stepsFromEnd) * RoundingAngleStep), 0.f, 1.f);
    trail[index] = midTrail[index] + weight * (trail[index] - midTrail[index]);
}

/// The cap runs from point `first` to the next one.
void ExtendCap(PointSpan trail, std::size_t first, std::span<Vector2> output) {
    const std::size_t second = (first + 1) % trail.size();
    // Runs from the middle of the pair of points before the cap to the middle of the cap itself,
    // and so points out of the trail. It needs a neighbour on each side of the cap.
    const Vector2 outward = (trail[first] + trail[second]) * 0.5f - (trail[first - 1] + trail[second + 1]) * 0.5f;
    if (SqrMagnitude(outward) <= MinDirectionLengthSq) {
        return;
    }
    const Vector2 push = CapExtension * FastInverseSqrUtils::FastNormalized(outward, MinDirectionLengthSq);
    output[first] += push;
    output[second] += push;
}

} // namespace

void Extrapolate(std::vector<Vector2>& points) {
    if (points.size() < 2) {
        return;
    }
    // The points (0, 0), (2, 0) become about (-0.5, 0), (0, 0), (2, 0), (2.5, 0). The insertion at
    // the front leaves the last two points in place for the next line.
    points.insert(points.begin(), Beyond(points[0], points[1]));
    points.push_back(Beyond(points.back(), points[points.size() - 2]));
}

void OffsetPoints(std::span<Vector2> points, PointSpan returnPoints) {
    for (std::size_t i = 0; i < std::min(points.size(), returnPoints.size()); ++i) {
        // Mirrors the return point across the current one: 3 with a return point of 1 becomes 5.
        // Points beyond the shorter list are left alone.
        points[i] = 2.f * points[i] - returnPoints[i];
    }
}

void RoundTrailStart(std::span<Vector2> trail, PointSpan midTrail) {
    for (std::size_t i = 0; i < RoundedPointCount; ++i) {
        Round(trail, midTrail, i, i);
    }
}

void RoundTrailEnd(std::span<Vector2> trail, PointSpan midTrail) {
    for (std::size_t i = 0; i < std::min({RoundedPointCount, midTrail.size(), trail.size()}); ++i) {
        // The index is counted from the end of `trail` but used in both lists, so they must match
        // point for point. `Round` skips an index that `midTrail` does not have.
        Round(trail, midTrail, trail.size() - 1 - i, i);
    }
}

void CombinePoints(std::vector<Vector2>& points, PointSpan returnPoints) {
    points.insert(points.end(), returnPoints.rbegin(), returnPoints.rend());
}

void ExtendMergeTrailEndpoints(PointSpan trail, std::vector<Vector2>& output) {
    // `trail` must not view `output` itself, since this overwrites it and the caps are still
    // measured on the unmoved points.
    output.assign(trail.begin(), trail.end());
    if (trail.size() < MinPointsToExtend) {
        return;
    }
    // With 10 points the caps are 9 to 0 and 4 to 5.
    ExtendCap(trail, trail.size() - 1, output);
    ExtendCap(trail, (trail.size() - 1) / 2, output);
}

} // namespace Corvel::TrailUtils
