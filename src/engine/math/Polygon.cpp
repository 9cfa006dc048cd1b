#include "engine/math/Polygon.h"

namespace Corvel {

double PolygonSignedArea(PointSpan polygon) {
    double twiceArea = 0.0;
    for (std::size_t i = 2; i < polygon.size(); ++i) {
        twiceArea += Orientation(polygon[0], polygon[i - 1], polygon[i]);
    }
    return twiceArea * 0.5;
}

bool PolygonContains(PointSpan polygon, Vector2 point) {
    if (polygon.size() < 3) {
        return false;
    }
    bool inside = false;
    Vector2 previous = polygon.back();
    for (const Vector2 vertex : polygon) {
        inside ^= RayCrossesEdge(point, vertex, previous);
        previous = vertex;
    }
    return inside;
}

float PolylineLength(PointSpan line) {
    float length = 0.f;
    for (std::size_t i = 1; i < line.size(); ++i) {
        length += Distance(line[i - 1], line[i]);
    }
    return length;
}

std::optional<NearestPoint> NearestOnPolyline(PointSpan line, Vector2 point) {
    std::optional<NearestPoint> nearest;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const NearestPoint candidate = NearestOnSegment(point, line[i - 1], line[i]);
        if (!nearest || candidate.DistanceSq < nearest->DistanceSq) {
            nearest = candidate;
        }
    }
    return nearest;
}

std::optional<NearestPoint> NearestOnOutline(PointSpan polygon, Vector2 point) {
    const auto onOpenLine = NearestOnPolyline(polygon, point);
    if (!onOpenLine) {
        return std::nullopt;
    }
    const NearestPoint onClosingEdge = NearestOnSegment(point, polygon.back(), polygon.front());
    return onOpenLine->DistanceSq < onClosingEdge.DistanceSq ? *onOpenLine : onClosingEdge;
}

} // namespace Corvel
