/*
 * Measures outlines for the piece selection and spawning code. Areas keep their sign, so holes
 * count against pieces when the paths of a clip are summed, and distances stay squared throughout.
 * The two centre functions both rest on the middle of a bounding box.
 */
#include "gameplay/territory/geometry/zone/ZoneMeasures.h"

#include "engine/math/Random.h"
#include "gameplay/territory/zones/IZone.h"

#include <limits>

namespace Corvel::ZoneUtils {

float GetSignedArea(PointSpan path) {
    return static_cast<float>(PolygonSignedArea(path));
}

// The sum runs in double and is narrowed once at the end. A piece of 10 with a hole of -3 gives 7.
float GetNetSignedArea(std::span<const std::vector<Vector2>> paths) {
    double area = 0.0;
    for (const PointSpan path : paths) {
        area += PolygonSignedArea(path);
    }
    return static_cast<float>(area);
}

float GetSqrDistanceToBoundary(PointSpan polygon, Vector2 point) {
    const auto nearest = TryGetNearestBoundaryPoint(polygon, point);
    return nearest ? nearest->DistanceSq : std::numeric_limits<float>::max();
}

// The threshold is a squared distance: pass 4 to ask for within 2 units.
bool IsPointNearBoundary(PointSpan polygon, Vector2 point, float sqrThreshold) {
    return GetSqrDistanceToBoundary(polygon, point) <= sqrThreshold;
}

Rect CalculateBounds(PointSpan points) {
    return Rect::Around(points);
}

Vector2 CalculateCenter(PointSpan points) {
    return CalculateBounds(points).Center();
}

// Each try takes the middle of the box around four randomly drawn outline points, which may
// repeat, and keeps it only if the zone holds it. An empty outline, or 100 misses, gives no
// centre.
std::optional<Vector2> TryFindZoneCenter(const IZone& zone, PointSpan points) {
    constexpr int Attempts = 100;
    for (int attempt = 0; attempt < Attempts && !points.empty(); ++attempt) {
        Vector2 samples[4];
        for (Vector2& sample : samples) {
            sample = points[Random::Range(0, static_cast<int>(points.size()))];
        }
        const Vector2 center = CalculateCenter(samples);
        if (zone.IsPointInside(center)) {
            return center;
        }
    }
    return std::nullopt;
}

} // namespace Corvel::ZoneUtils
