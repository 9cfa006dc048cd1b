#pragma once

#include "online/simulation/Frame.h"

namespace Corvel::Simulation::SpeedUtils {

/// The baseline of configurations that name no speed.
inline constexpr Fixed LegacySpeed = 11;

constexpr bool IsSet(Fixed speed) {
    return speed > Tiny;
}

inline Fixed BaselineSpeed(const Frame& frame) {
    return IsSet(frame.Config().PlayerMoveSpeed) ? frame.Config().PlayerMoveSpeed : LegacySpeed;
}

/// With what kills have added, but without the wall's boost.
inline Fixed SustainedSpeed(const Frame& frame, Entity player) {
    const Fixed speed = frame.GetOrDefault<Speed>(player).Value;
    return IsSet(speed) ? speed : BaselineSpeed(frame);
}

/// With the wall's boost.
inline Fixed CurrentVelocity(const Frame& frame, Entity player) {
    const FixedVector2 direction = frame.GetOrDefault<Direction>(player).Value;
    return SustainedSpeed(frame, player) * (direction.SqrMagnitude() > Tiny ? direction.Magnitude() : Fixed(1));
}

} // namespace Corvel::Simulation::SpeedUtils
