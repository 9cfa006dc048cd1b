/*
 * Measures, clips and queries point lists, read either as open lines or as closed polygons. The
 * clipping and containment loops start with the last point as the previous one, so the closing
 * edge needs no case of its own. Clipping cuts by one side of the box at a time, each later pass
 * reading what the one before it wrote.
 */
#include "engine/math/Polygon.h"

namespace Corvel {

double PolygonSignedArea(PointSpan polygon) {
    double twiceArea = 0.0;
    // Sums a fan of triangles from the first point; where a concave polygon makes them overlap,
    // opposite signs cancel.
    for (std::size_t i = 2; i < polygon.size(); ++i) {
        twiceArea += Orientation(polygon[0], polygon[i - 1], polygon[i]);
    }
    return twiceArea * 0.5;
}

namespace {

/// Keeps the side of the line `point[axis] == limit` where `point[axis] * sign >= limit * sign`, one edge at a time.
void ClipToHalfPlane(PointSpan polygon, int axis, float limit, float sign, std::vector<Vector2>& kept) {
    // Cleared before the input is read, so `kept` must not be the storage behind `polygon`.
    kept.clear();
    if (polygon.empty()) {
        return;
    }
    const auto isInside = [&](Vector2 point) { return point[axis] * sign >= limit * sign; };
    const auto crossing = [&](Vector2 from, Vector2 to) {
        // Called only for ends on opposite sides of the limit, so the divisor is not zero. From
        // (-1, 0) to (3, 4) with x limited to 0, `along` is 0.25 and the point is (0, 1).
        const float along = (limit - from[axis]) / (to[axis] - from[axis]);
        Vector2 point = from + (to - from) * along;
        point[axis] = limit;
        return point;
    };
    Vector2 previous = polygon.back();
    bool wasInside = isInside(previous);
    for (const Vector2 vertex : polygon) {
        const bool inside = isInside(vertex);
        if (inside != wasInside) {
            kept.push_back(crossing(previous, vertex));
        }
        if (inside) {
            kept.push_back(vertex);
        }
        previous = vertex;
        wasInside = inside;
    }
}

} // namespace

void ClipPolygonToBox(PointSpan polygon, const Extent& box, std::vector<Vector2>& clipped) {
    thread_local std::vector<Vector2> other;
    // `IsEmpty` looks at x alone, so y is tested here.
    if (box.IsEmpty() || box.Min.y > box.Max.y) {
        clipped.clear();
        return;
    }
    // This pass is done with `polygon` before `clipped` is written, which lets the two share
    // storage. An even number of passes leaves the result in `clipped`.
    ClipToHalfPlane(polygon, 0, box.Min.x, 1.f, other);
    ClipToHalfPlane(other, 0, box.Max.x, -1.f, clipped);
    ClipToHalfPlane(clipped, 1, box.Min.y, 1.f, other);
    ClipToHalfPlane(other, 1, box.Max.y, -1.f, clipped);
}

bool PolygonContains(PointSpan polygon, Vector2 point) {
    if (polygon.size() < 3) {
        return false;
    }
    bool inside = false;
    Vector2 previous = polygon.back();
    for (const Vector2 vertex : polygon) {
        // The later point goes first, as in OutlineIndex, so both round the crossing alike.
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
    // Leaving here also keeps `back` and `front` from being called on an empty polygon.
    if (!onOpenLine) {
        return std::nullopt;
    }
    const NearestPoint onClosingEdge = NearestOnSegment(point, polygon.back(), polygon.front());
    return onOpenLine->DistanceSq < onClosingEdge.DistanceSq ? *onOpenLine : onClosingEdge;
}

} // namespace Corvel
