#pragma once

#include "engine/math/Vector.h"

#include <optional>

namespace Corvel {

/// Lets a follower overshoot when its target brakes hard, and brings it back.
class DampingSpring {
public:
    struct Settings {
        /// Per second.
        float velocitySmoothingRate = 11.16f;
        /// The drop of speed between two samples that counts as braking.
        float decelerationThreshold = 0.75f;
        /// The push for each unit of that drop.
        float decelerationSensitivity = 0.2f;
        float springReturnTime = 0.25f;
        /// Also the jump that counts as a teleport.
        float maxSpringOffset = 2.f;
    };

    void Sample(Vector3 targetPosition, float deltaTime, const Settings& settings);
    void Step(float deltaTime, const Settings& settings);
    void Reset() { *this = {}; }

    Vector3 Offset() const { return _springOffset; }

private:
    std::optional<Vector3> _lastTargetPosition;
    Vector3 _filteredTargetVelocity{};
    float _filteredSpeed = 0.f;
    Vector3 _springOffset{};
    Vector3 _springOffsetVelocity{};
    Vector3 _pendingImpulse{};
};

} // namespace Corvel
