/*
 * Runs a routine while enabled that waits a random time, shakes and punches the node, and waits
 * again. Disabling stops the routine before it finishes the tweens, so no new shake can follow.
 */
#include "ui/animations/ShakeComponent.h"

#include "engine/async/Waits.h"
#include "engine/math/Random.h"
#include "engine/scene/Node.h"

namespace Corvel {

namespace {

float Draw(Vector2 range) {
    return Random::Cosmetic().Range(range.x, range.y);
}

void EaseIfSet(const Tween& tween, std::optional<Ease> ease) {
    if (ease) {
        tween.Ease(*ease);
    }
}

} // namespace

void ShakeComponent::OnEnable() {
    // Completes the tweens instead of just killing them, so that a shake cut short does not leave
    // a tilt for the next to start from.
    Tween::KillAll(Owner(), /*complete=*/true);
    StartRoutine(ShakeForever()).Forget();
}

void ShakeComponent::OnDisable() {
    StopAllRoutines();
    Tween::KillAll(Owner(), /*complete=*/true);
}

Task<> ShakeComponent::ShakeForever() {
    co_await Wait::Seconds(Draw(StartWait));
    while (true) {
        ShakeOnce();
        co_await Wait::Seconds(Draw(RepeatWait));
    }
}

void ShakeComponent::ShakeOnce() const {
    if (EnableShake) {
        EaseIfSet(Tween::ShakeRotation(Owner(), {0.f, 0.f, ShakeStrength}, ShakeDuration, Shake), ShakeEase);
    }
    if (EnablePunch) {
        // One draw serves all three axes, so they are punched equally.
        const Vector3 punch(Draw(PunchSize));
        EaseIfSet(Tween::PunchScale(Owner(), punch, PunchDuration, PunchVibration, PunchElasticity), PunchEase);
    }
}

} // namespace Corvel
