#pragma once

#include "engine/math/Scalar.h"

namespace Corvel {

/// Decides when a bot has reached a waypoint. One that it cannot get nearer to counts as reached, so it never stalls.
class WaypointTracker {
public:
    static constexpr float HardWaypointDistance = 2.f;
    static constexpr float SoftWaypointDistance = 5.f;

    /// Once a tick. A hard waypoint must be come within `touchDistance` of, or be lingered near. Tracking starts over
    /// once it is met.
    bool IsWaypointMet(float distanceSqr, bool isHard, float deltaTime, float touchDistance = HardWaypointDistance);

private:
    bool IsStalled(float distanceSqr, float deltaTime);

    float _bestDistanceSqr = Math::MaxFloat;
    float _noProgressTimer = 0.f;
    float _softThresholdCounter = 0.f;
};

} // namespace Corvel
