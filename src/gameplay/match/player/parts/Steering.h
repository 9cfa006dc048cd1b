#pragma once

#include "engine/math/Quaternion.h"

/// Headings of players, in degrees about z, where zero faces +y.
namespace Corvel::Steering {

inline float HeadingOf(Vector2 direction) {
    return std::atan2(direction.y, direction.x) * Math::Rad2Deg - 90.f;
}

/// To the nearest half degree, which keeps automated runs alike.
inline float Snapped(float degrees) {
    return Math::Round(2.f * degrees) / 2.f;
}

inline Quaternion ToRotation(float heading) {
    return AngleAxis(heading, Axis::Forward);
}

} // namespace Corvel::Steering
