/*
 * Builds a circle from points whose number grows with the radius, so that their spacing along the
 * arc stays the same.
 */
#include "gameplay/territory/geometry/ZoneShapePointUtils.h"

#include <cmath>
#include <numbers>

namespace Corvel::ZoneShapePointUtils {

std::vector<Vector2> GetStartCircle(Vector2 center, float radius) {
    constexpr float TurnsPerPointAtUnitRadius = 0.08f;
    if (radius <= 0.f) {
        return {};
    }
    const float turnsPerPoint = TurnsPerPointAtUnitRadius / radius;
    const float step = turnsPerPoint * (2.f * std::numbers::pi_v<float>);
    // Radius 3 gives 0.0267 turns a point and 37.5 + 1, cut to 38 points. The last lies 1.013
    // turns round, just short of the first, which is one step from angle zero.
    std::vector<Vector2> points(static_cast<std::size_t>(1.f / turnsPerPoint + 1.f));
    float angle = 0.f;
    for (Vector2& point : points) {
        angle += step;
        point = center + Vector2(std::cos(angle), std::sin(angle)) * radius;
    }
    return points;
}

} // namespace Corvel::ZoneShapePointUtils
