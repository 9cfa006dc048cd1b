#pragma once

#include "engine/math/Polygon.h"
#include "engine/math/Rect.h"

#include <optional>
#include <vector>

namespace Corvel {
class IZone;
}

/// Areas, distances and centres of zone outlines.
namespace Corvel::ZoneUtils {

/// Points closer than this are the same point.
constexpr float CoincidenceDistance = 0.001f;
constexpr float CoincidenceDistanceSq = 1e-6f;

inline bool AreCoincident(Vector2 a, Vector2 b) {
    return SqrDistance(a, b) <= CoincidenceDistanceSq;
}

float GetSignedArea(PointSpan path);
/// The area of the pieces of a clip, less that of its holes.
float GetNetSignedArea(std::span<const std::vector<Vector2>> paths);

inline std::optional<NearestPoint> TryGetNearestBoundaryPoint(PointSpan polygon, Vector2 point) {
    return NearestOnOutline(polygon, point);
}

/// The largest float for a polygon of fewer than two points.
float GetSqrDistanceToBoundary(PointSpan polygon, Vector2 point);
bool IsPointNearBoundary(PointSpan polygon, Vector2 point, float sqrThreshold);

Rect CalculateBounds(PointSpan points);
Vector2 CalculateCenter(PointSpan points);
/// A random point well inside a zone, which for a concave one need not be the middle of its bounds.
std::optional<Vector2> TryFindZoneCenter(const IZone& zone, PointSpan points);

} // namespace Corvel::ZoneUtils
