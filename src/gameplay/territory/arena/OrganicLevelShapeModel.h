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

    static float ComputeArea(PointSpan points);
    /// The average of the points, which is not the centre of the area.
    static Vector2 ComputeVertexCentroid(PointSpan points);

private:
    std::vector<Vector2> _points;
};

} // namespace Corvel
