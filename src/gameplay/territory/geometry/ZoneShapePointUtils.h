#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace Corvel::ZoneShapePointUtils {

/// The outline of a starting zone: counter-clockwise, with a point about every half unit.
std::vector<Vector2> GetStartCircle(Vector2 center, float radius);

} // namespace Corvel::ZoneShapePointUtils
