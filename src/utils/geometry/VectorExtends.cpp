/*
 * Computes the points of circles, thick segments, cones and re-centred shapes. The size functions
 * answer how many points a shape takes, and the filling functions divide an angle evenly over that
 * number through Share and OnCircle. A cone is filled from a total and its outer share, so both
 * must come from the same qualities.
 */
#include "utils/geometry/VectorExtends.h"

#include "core/logging/VandorLogger.h"
#include "engine/math/Random.h"
#include "utils/geometry/FastInverseSqrUtils.h"

#include <numeric>

namespace Corvel::VectorExtends {
namespace {

constexpr float RadiusPerCirclePoint = 0.12f;
constexpr int FewestCirclePoints = 15;
constexpr float ConeStep = 5.f;
constexpr int PointsPerConeStep = 96;
constexpr float FullTurn = 360.f;

int CeilOrZero(float value) {
    // Converting an infinity or NaN to int is undefined, so such a size counts as zero.
    return std::isfinite(value) ? Math::CeilToInt(value) : 0;
}

int ConeArcPoints(float radius, int quality) {
    // A radius of 12 gives 12 / 5 = 2.4, rounded up to 3 steps, or 288 points.
    return quality > 0 ? quality : CeilOrZero(radius / ConeStep) * PointsPerConeStep;
}

Vector2 OnCircle(Vector2 centre, float radius, float radians) {
    return centre + radius * Vector2(std::cos(radians), std::sin(radians));
}

float Share(int step, int steps) {
    return static_cast<float>(step) / static_cast<float>(steps);
}

} // namespace

int ArraySizeForCirclePoints(float radius, int quality) {
    // A radius of 1 yields 10 points and is raised to 15; 3.1 yields 27. A positive quality is
    // taken as it is, even below 15.
    return quality > 0 ? quality : std::max(CeilOrZero(radius / RadiusPerCirclePoint + 1.f), FewestCirclePoints);
}

std::vector<Vector2> GetCirclePoints(Vector2 position, float radius, int quality, bool reverse) {
    std::vector<Vector2> points(static_cast<std::size_t>(ArraySizeForCirclePoints(radius, quality)));
    GetCirclePointsNonAlloc(points, position, radius, reverse);
    return points;
}

void GetCirclePointsNonAlloc(std::span<Vector2> points, Vector2 position, float radius, bool reverse) {
    // With no slots the loop below takes no step, so Share never divides by zero.
    if (points.empty()) {
        VandorLogger::LogWarning("Asked to generate circle of 0 point - abort");
    }
    const auto count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) {
        // The share stays below 1, so the first point is not repeated. With four points, the
        // second lies at three quarters of a turn, or at one quarter when reversed.
        points[i] = OnCircle(position, radius, Math::Tau * (reverse ? Share(i, count) : 1.f - Share(i, count)));
    }
}

void GetCirclePointsNonAlloc(std::vector<Vector2>& points, int count, Vector2 position, float radius, bool reverse) {
    // A count of zero or less leaves the list as it was and passes on an empty span, which just
    // logs the warning.
    if (count > 0) {
        points.resize(static_cast<std::size_t>(count));
    }
    GetCirclePointsNonAlloc(count > 0 ? std::span(points) : std::span<Vector2>(), position, radius, reverse);
}

std::vector<Vector2> GetSegmentRectangle(Vector2 start, Vector2 end, float halfWidth) {
    // A zero length has no direction to normalise.
    if (halfWidth <= 0.f || SqrDistance(start, end) <= std::numeric_limits<float>::denorm_min()) {
        return {};
    }
    const Vector2 left = Perpendicular(FastInverseSqrUtils::FastNormalized(end - start)) * halfWidth;
    // Out along one side and back along the other, so that the edges do not cross.
    return {start + left, end + left, end - left, start - left};
}

int GetArraySizeForConePoints(float innerOffset, float outerRadius, int innerQuality, int outerQuality) {
    return ConeArcPoints(innerOffset, innerQuality) + ConeArcPoints(outerRadius, outerQuality);
}

void GetConePointsNonAlloc(std::vector<Vector2>& points, int count, int outerQuality, Vector2 position,
                           Vector2 direction, float angleDegrees, float innerOffset, float outerRadius) {
    const Vector2 forward = Normalized(direction);
    const float heading = std::atan2(forward.y, forward.x);
    const float half = angleDegrees * Math::Deg2Rad / 2.f;
    // The outer arc is measured from here, hence its radius of innerOffset + outerRadius. With 2
    // and 6, the apex lies 2 behind the position and the arc of radius 8 peaks 6 ahead of it.
    const Vector2 apex = position - forward * innerOffset;
    // At least one step, as Share divides by it.
    const int outerSteps = std::max(outerQuality, 1);
    for (int i = 0; i <= outerSteps; ++i) {
        const float radians = Math::Lerp(heading + half, heading - half, Share(i, outerSteps));
        points.push_back(OnCircle(apex, innerOffset + outerRadius, radians));
    }

    const int innerSteps = count - outerSteps;
    if (innerSteps == 1) {
        points.push_back(apex);
    }
    const float behind = heading + Math::Pi;
    // This arc circles the position and runs back from the right side to the left. Both of its
    // ends are left out: a count of 12 with 8 outer steps gives 9 outer and 3 inner points, the
    // middle one on the apex.
    for (int i = 1; i < innerSteps; ++i) {
        points.push_back(
            OnCircle(position, innerOffset, Math::Lerp(behind + half, behind - half, Share(i, innerSteps))));
    }
}

int TransformShapePointsNonAlloc(std::span<const Vector2> source, Vector2 center, float size,
                                 std::vector<Vector2>& result) {
    // The source must not view this list, which is emptied before the source is read.
    result.clear();
    const float degrees = Random::Range(0.f, FullTurn);
    if (source.empty()) {
        return 0;
    }
    result.reserve(source.size());
    // Subtracting the mean first makes the shape scale and turn about its own middle. At size 3
    // and no turn, (0, 0) and (2, 0) land 3 to either side of the center.
    const Vector2 mean = std::accumulate(source.begin(), source.end(), Vector2{}) / static_cast<float>(source.size());
    for (const Vector2 point : source) {
        result.push_back(center + Rotated((point - mean) * size, degrees));
    }
    return static_cast<int>(source.size());
}

} // namespace Corvel::VectorExtends
