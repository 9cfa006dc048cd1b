#pragma once

#include "engine/math/Polygon.h"

#include <vector>

namespace Corvel {

/// An organic outline made fit to be an arena: of a given area, counter-clockwise, and centred on the origin.
class OrganicLevelShapeModel {
public:
    OrganicLevelShapeModel(PointSpan organicShapePoints, float targetArea);
    /// As large as the country.
    OrganicLevelShapeModel(PointSpan organicShapePoints, PointSpan countryPoints)
        : OrganicLevelShapeModel(organicShapePoints, ComputeArea(countryPoints)) {}

    const std::vector<Vector2>& Points() const { return _points; }

    /// 0 for fewer than three points.
    static float ComputeArea(PointSpan points);
    /// The average of the points, which is not the centre of the area.
    static Vector2 ComputeVertexCentroid(PointSpan points);
    /// A copy grown or shrunk about `centroid`, the points' average, to that area. One without area stays as it is.
    static std::vector<Vector2> ScaleToMatchArea(PointSpan source, float targetArea, Vector2& centroid);
    static std::vector<Vector2>& Recenter(std::vector<Vector2>& points, Vector2 centroid);
    /// In a plane whose y points up.
    static bool IsClockwise(PointSpan points);
    static std::vector<Vector2>& EnsureCcw(std::vector<Vector2>& points);

private:
    std::vector<Vector2> _points;
};

} // namespace Corvel
