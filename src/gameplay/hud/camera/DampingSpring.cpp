/*
 * Turns hard braking of a target into an offset that springs back to zero. Samples smooth the
 * target's speed and collect pushes; steps spend them, and may run at another rate.
 */
#include "gameplay/hud/camera/DampingSpring.h"

#include "engine/math/Scalar.h"

#include <cmath>

namespace Corvel {

void DampingSpring::Sample(Vector3 targetPosition, float deltaTime, const Settings& settings) {
    if (deltaTime <= 0.f) {
        return;
    }
    // The first sample and a teleport only set a new starting point, so a jump is not read as
    // speed.
    if (!_lastTargetPosition || Distance(targetPosition, *_lastTargetPosition) > settings.maxSpringOffset) {
        Reset();
        _lastTargetPosition = targetPosition;
        return;
    }

    const Vector3 velocity = (targetPosition - *_lastTargetPosition) / deltaTime;
    // Independent of the step's length; at the default rate, 0.02 seconds gives about 0.2.
    const float blend = Math::Clamp01(1.f - std::exp(-settings.velocitySmoothingRate * deltaTime));
    const float speed = Math::Lerp(_filteredSpeed, Magnitude(velocity), blend);
    const float drop = _filteredSpeed - speed;
    if (drop > settings.decelerationThreshold) {
        // A target stopping from 10 filters to 8: the drop of 2 pushes 0.4 along the old course.
        _pendingImpulse += Normalized(_filteredTargetVelocity) * (drop * settings.decelerationSensitivity);
    }

    _lastTargetPosition = targetPosition;
    _filteredTargetVelocity = Lerp(_filteredTargetVelocity, velocity, blend);
    _filteredSpeed = speed;
}

void DampingSpring::Step(float deltaTime, const Settings& settings) {
    _springOffset = ClampMagnitude(_springOffset + _pendingImpulse, settings.maxSpringOffset);
    // Each push is spent once.
    _pendingImpulse = {};
    if (deltaTime > 0.f) {
        _springOffset =
            SmoothDamp(_springOffset, Vector3{}, _springOffsetVelocity, settings.springReturnTime, deltaTime);
    }
}

} // namespace Corvel
