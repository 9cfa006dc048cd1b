/*
 * Runs one pickup's flight towards a node, from detection through movement to rest. OnEnable reads
 * whether magnetization is on and registers with the service, whose ticks then start and advance
 * the flight; OnSpawn relies on that flag to choose the pick-up range. The spawn position doubles
 * as the resting place and the start of the flight.
 */
#include "gameplay/match/pickups/AttractableSpawnable.h"

#include "core/logging/VandorLogger.h"
#include "engine/physics/CircleCollider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/match/pickups/AttractableSpawnableService.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/collision/CustomTrigger.h"

namespace Corvel {

float AttractableSpawnable::EaseMagnetism(float t) {
    // The fourth power makes a slow start and a fast finish: halfway in time, 0.5 gives 0.0625 of
    // the way. With the bonus game enabled the flight is linear.
    return FeatureManager::Configuration().BonusGameHole.IsEnabled() ? t : t * t * t * t;
}

void AttractableSpawnable::OnEnable() {
    // Remembered, so that OnDisable unsubscribes only what was subscribed here.
    _usesCustomTrigger = _customTrigger && CustomCollisionController::GetInstance();
    if (_usesCustomTrigger) {
        _customTrigger->Entered.Subscribe(this, &AttractableSpawnable::OnCustomTriggerEntered);
    }
    _magnetizationOn = FeatureManager::Configuration().PickupMagnetization.IsEnabled();
    if (!_magnetizationOn) {
        return;
    }
    if (_manager.TryGet()) {
        _manager->Register(*this);
    } else {
        VandorLogger::LogError(
            "[AttractableSpawnable] Magnetization enabled but AttractableSpawnableService is missing in scene. " +
            Owner().Name());
    }
}

void AttractableSpawnable::OnDisable() {
    if (std::exchange(_usesCustomTrigger, false) && _customTrigger) {
        _customTrigger->Entered.Unsubscribe(this, &AttractableSpawnable::OnCustomTriggerEntered);
    }
    if (_isAttracted) {
        TerminateAttraction();
    }
    Unregister();
}

void AttractableSpawnable::OnCustomTriggerEntered(const TriggerContact& contact) {
    if (contact.Kind == CollisionCategory::Head) {
        OnHeadEntered(contact.Player);
    }
}

void AttractableSpawnable::OnSpawn(Vector3 position) {
    _collected = false;
    _spawnPosition = position;
    Owner().SetPosition(position);
    SetPickUpRange(_magnetizationOn ? ReducedPickUpRange : DefaultPickUpRange);
    _attractor.Reset();
    _isAttracted = false;
    _t = 0.f;
}

void AttractableSpawnable::AttractTo(Node& center, float moveDuration) {
    if (!_magnetizationOn) {
        return;
    }
    _t = 0.f;
    _moveDuration = moveDuration;
    _attractor = center;
    _isAttracted = true;
    OnMagnetizationStarted();
}

void AttractableSpawnable::TerminateAttraction() {
    if (!_magnetizationOn) {
        return;
    }
    OnMagnetizationStopped();
    // The place where the flight broke off becomes the new resting place: later range checks and
    // the next flight start from it.
    _spawnPosition = Owner().Position();
    _attractor.Reset();
    _isAttracted = false;
}

void AttractableSpawnable::SetPickUpRange(float radius) {
    if (_collider) {
        _collider->SetRadius(radius);
    }
    if (_customTrigger) {
        _customTrigger->Radius = radius;
    }
}

void AttractableSpawnable::AddPickUpTriggers(Node& root) {
    _collider = root.Add<CircleCollider>();
    _collider->SetTrigger(true);
    _collider->SetRadius(DefaultPickUpRange);
    _customTrigger = root.Add<CustomCircleTrigger>();
    _customTrigger->Radius = DefaultPickUpRange;
}

void AttractableSpawnable::DetachFromGameplay() {
    // A collected pickup is neither detected nor moved, even if a tick still reaches it.
    _collected = true;
    Unregister();
}

void AttractableSpawnable::Unregister() {
    if (_manager.IsValid()) {
        _manager->Unregister(*this);
    }
}

bool AttractableSpawnable::IsRestingWithin(const Node& player, float rangeSqr) const {
    // Both sides are squared, which saves a root: a range of 3 is passed as 9.
    return !_isAttracted && !_collected && SqrDistance(_spawnPosition, player.Position()) <= rangeSqr;
}

bool AttractableSpawnable::TickMagnetDetection(Node& player, float rangeSqr) {
    // The custom range replaces the service's here only; the grace detection uses the range it is
    // given.
    if (!IsRestingWithin(player, customRange ? *customRange * *customRange : rangeSqr)) {
        return false;
    }
    AttractTo(player);
    return true;
}

void AttractableSpawnable::TickGraceDetection(Node& player, float rangeSqr, float moveDuration) {
    if (IsRestingWithin(player, rangeSqr)) {
        AttractTo(player, moveDuration);
    }
}

void AttractableSpawnable::TickMagnetMovement(float configDuration) {
    if (!_isAttracted || _collected) {
        return;
    }
    // The attractor can vanish during the flight; the pickup then stops where it is.
    if (!_attractor) {
        TerminateAttraction();
        return;
    }
    // A flight of 0.5 seconds at a step of 0.02 adds 0.04 each time and arrives after 25 steps.
    // The cap keeps it from overshooting.
    _t = std::min(1.f, _t + Time::FixedStep() / (_moveDuration > 0.f ? _moveDuration : configDuration));
    const Vector3 target = _attractor->Position() + _attractor->Forward() * attractorForwardOffset;
    // The start stays fixed while the target is read anew each step, so the pickup still meets a
    // player who moves.
    Owner().SetPosition(Lerp(_spawnPosition, target, EaseMagnetism(_t)));
}

} // namespace Corvel
