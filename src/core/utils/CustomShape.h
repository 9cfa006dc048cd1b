#pragma once

#include "engine/data/Fields.h"
#include "engine/math/Vector.h"
#include "utils/geometry/VectorExtends.h"

#include <span>
#include <string>
#include <vector>

namespace Corvel {

/// An authored outline, such as an arena's.
struct CustomShape {
    std::string Id;
    std::vector<Vector2> Points;
    CORVEL_FIELDS(Id, Points)
};

/// Places such outlines.
class CustomShapeUtils {
public:
    /// Fills `output` with the points scaled about their average, turned at random and moved to `center`.
    static int ScaleAndRotatePointsNonAlloc(std::span<const Vector2> points, float scale, Vector2 center,
                                            std::vector<Vector2>& output) {
        return VectorExtends::TransformShapePointsNonAlloc(points, center, scale, output);
    }
};

} // namespace Corvel
