#pragma once

#include "engine/math/Polygon.h"

#include <cmath>

/// Areas and nearest points in the form that gameplay code wants them.
namespace Corvel::MathUtils {

inline float GetPolygonSurface(PointSpan path) {
    return static_cast<float>(std::abs(PolygonSignedArea(path)));
}

inline Vector3 GetClosestPointOnPolyline(PointSpan points, Vector3 from, Vector3 fallback) {
    const auto nearest = NearestOnPolyline(points, Vector2(from));
    return nearest ? Vector3(nearest->Point, 0.f) : fallback;
}

} // namespace Corvel::MathUtils
