#pragma once

#include "online/simulation/model/Types.h"

namespace Corvel::Simulation {

/// What a player contributes to a frame: 0 to keep its heading, or one plus a heading in tenths of a degree.
struct Input {
    static constexpr int StepsPerDegree = 10;
    static constexpr int TotalSteps = 3600;
    static constexpr int MaxCount = 20;
    static constexpr FixedVector2 ForwardDirection = FixedVector2::Right();

    std::uint16_t EncodedDirection = 0;

    /// A code past the last heading can only come from a faulty peer, and counts as none.
    constexpr bool HasInput() const { return EncodedDirection != 0 && EncodedDirection <= TotalSteps; }
    constexpr Fixed AngleRad() const { return Fixed(EncodedDirection - 1) / StepsPerDegree * DegToRad; }
    FixedVector2 GetDirection() const { return FixedVector2::FromAngle(AngleRad()); }

    void SetDirection(FixedVector2 direction) {
        if (direction.IsZero()) {
            EncodedDirection = 0;
        } else {
            SetDegrees(direction.Angle() * RadToDeg);
        }
    }

    constexpr void SetDegrees(Fixed degrees) {
        const int tenths = FloorToInt(Repeat(degrees, TotalSteps / StepsPerDegree) * StepsPerDegree);
        EncodedDirection = static_cast<std::uint16_t>(tenths + 1);
    }
};

} // namespace Corvel::Simulation
