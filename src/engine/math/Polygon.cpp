#include "engine/math/Polygon.h"

#include <bit>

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

namespace {

std::uint64_t Mixed(std::uint64_t value) {
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
    return value ^ (value >> 31);
}

std::uint64_t KeyOf(Vector2 point) {
    return std::uint64_t{std::bit_cast<std::uint32_t>(point.x)} << 32 | std::bit_cast<std::uint32_t>(point.y);
}

} // namespace

OutlineFootprint FootprintOver(PointSpan polygon, const Extent& box) {
    OutlineFootprint footprint;
    if (polygon.empty()) {
        return footprint;
    }
    const Vector2 corner = box.Min;
    Vector2 previous = polygon.back();
    for (const Vector2 vertex : polygon) {
        if (RayCrossesEdge(corner, previous, vertex)) {
            footprint.CornerWinding += vertex.y > previous.y ? 1 : -1;
        }
        if (box.Overlaps(Extent::Between(previous, vertex))) {
            // Directed: an edge run the other way winds the other way.
            const std::uint64_t edge = Mixed(KeyOf(previous) ^ std::rotl(Mixed(KeyOf(vertex)), 23));
            footprint.EdgeSum += edge;
            footprint.EdgeMix += Mixed(edge);
            ++footprint.EdgeCount;
        }
        previous = vertex;
    }
    return footprint;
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
