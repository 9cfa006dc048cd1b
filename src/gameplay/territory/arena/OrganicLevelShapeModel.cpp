/*
 * Turns a raw outline into arena points in three steps: scaling to the wanted area, shifting to
 * the origin, then fixing the winding. The vertex average found while scaling is passed on to the
 * shift, and the last two steps edit the stored points in place.
 */
#include "gameplay/territory/arena/OrganicLevelShapeModel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Corvel {

OrganicLevelShapeModel::OrganicLevelShapeModel(PointSpan organicShapePoints, float targetArea) {
    Vector2 centroid;
    // Scaling about the centroid leaves it where it was, so the value handed back still fits the
    // scaled points.
    _points = ScaleToMatchArea(organicShapePoints, targetArea, centroid);
    EnsureCcw(Recenter(_points, centroid));
}

float OrganicLevelShapeModel::ComputeArea(PointSpan points) {
    if (points.size() < 3) {
        return 0.f;
    }
    double twiceArea = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % points.size()];
        twiceArea += a.x * b.y - a.y * b.x;
    }
    return static_cast<float>(std::abs(twiceArea) / 2.0);
}

Vector2 OrganicLevelShapeModel::ComputeVertexCentroid(PointSpan points) {
    const Vector2 sum = std::accumulate(points.begin(), points.end(), Vector2{});
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

std::vector<Vector2> OrganicLevelShapeModel::ScaleToMatchArea(PointSpan source, float targetArea, Vector2& centroid) {
    std::vector<Vector2> points(source.begin(), source.end());
    centroid = ComputeVertexCentroid(points);
    const float area = ComputeArea(points);
    if (area <= 0.f) {
        return points;
    }
    // Area grows with the square of the scale: from 4 to 16 the factor is 2, not 4.
    const float scale = std::sqrt(targetArea / area);
    for (Vector2& point : points) {
        point = centroid + (point - centroid) * scale;
    }
    return points;
}

std::vector<Vector2>& OrganicLevelShapeModel::Recenter(std::vector<Vector2>& points, Vector2 centroid) {
    for (Vector2& point : points) {
        point -= centroid;
    }
    return points;
}

bool OrganicLevelShapeModel::IsClockwise(PointSpan points) {
    float sum = 0.f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % points.size()];
        sum += (b.x - a.x) * (a.y + b.y);
    }
    // The sum is twice the signed area: the square (0,0), (0,1), (1,1), (1,0) gives 2 and is
    // clockwise. An outline without area gives 0 and keeps its order.
    return sum > 0.f;
}

std::vector<Vector2>& OrganicLevelShapeModel::EnsureCcw(std::vector<Vector2>& points) {
    if (IsClockwise(points)) {
        std::ranges::reverse(points);
    }
    return points;
}

} // namespace Corvel
