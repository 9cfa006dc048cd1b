#include "gameplay/territory/arena/OrganicLevelShapeModel.h"

#include "gameplay/territory/geometry/MathUtils.h"

#include <algorithm>
#include <numeric>

namespace Corvel {

OrganicLevelShapeModel::OrganicLevelShapeModel(PointSpan organicShapePoints, float targetArea) {
    const Vector2 centroid = ComputeVertexCentroid(organicShapePoints);
    const float area = ComputeArea(organicShapePoints);
    const float scale = area > 0.f ? std::sqrt(targetArea / area) : 1.f;
    for (const Vector2 point : organicShapePoints) {
        _points.push_back((point - centroid) * scale);
    }
    if (PolygonSignedArea(_points) < 0.0) {
        std::ranges::reverse(_points);
    }
}

float OrganicLevelShapeModel::ComputeArea(PointSpan points) {
    return MathUtils::GetPolygonSurface(points);
}

Vector2 OrganicLevelShapeModel::ComputeVertexCentroid(PointSpan points) {
    const Vector2 sum = std::accumulate(points.begin(), points.end(), Vector2{});
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

} // namespace Corvel
