/*
 * Judges from squared distances, tick by tick, whether a waypoint counts as reached: by touch, by
 * closeness when it is soft, by lingering, or by lack of progress.
 */
#include "gameplay/bots/brains/tree/WaypointTracker.h"

namespace Corvel {
namespace {

constexpr float NoProgressTimeout = 1.f;
constexpr float MinProgressDeltaSqr = 0.1f;
constexpr float LingerSeconds = 1.5f;

} // namespace

bool WaypointTracker::IsWaypointMet(float distanceSqr, bool isHard, float deltaTime, float touchDistance) {
    const bool isNear = distanceSqr <= SoftWaypointDistance * SoftWaypointDistance;
    const bool isTouched = distanceSqr <= touchDistance * touchDistance;
    _softThresholdCounter = isNear ? _softThresholdCounter + deltaTime : 0.f;

    // IsStalled stands last, so its timer advances only on ticks when the other tests fail; a pass
    // wipes all state anyway.
    const bool isMet =
        isTouched || (isNear && !isHard) || _softThresholdCounter >= LingerSeconds || IsStalled(distanceSqr, deltaTime);
    if (isMet) {
        *this = {};
    }
    return isMet;
}

bool WaypointTracker::IsStalled(float distanceSqr, float deltaTime) {
    // Against the best so far: compared with the last tick, half of every circle would be progress.
    if (distanceSqr < _bestDistanceSqr - MinProgressDeltaSqr) {
        // From a best of 9, a reading of 8.95 is no progress, while 8.8 is.
        _bestDistanceSqr = distanceSqr;
        _noProgressTimer = 0.f;
        return false;
    }
    _noProgressTimer += deltaTime;
    return _noProgressTimer >= NoProgressTimeout;
}

} // namespace Corvel
