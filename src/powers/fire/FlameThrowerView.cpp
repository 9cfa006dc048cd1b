/*
 * Runs a flame cone that follows its owner, forwards its kills and splashes where it meets a
 * shield. SetActive records whether the power is running, while SetConeActive only shows or hides
 * the flame. The owner's hide, respawn and death events go through the second alone, so the flame
 * can come back after a respawn without the power starting again. Setup has to run before the cone
 * is opened, since it gives the killer collider its owner and its rules.
 */
#include "powers/fire/FlameThrowerView.h"

#include "core/services/ServiceController.h"
#include "engine/math/Scalar.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/shield/ShieldedAreaHelpers.h"
#include "powers/throwables/ThrownLooks.h"

#include <cmath>
#include <numbers>

namespace Corvel {

void FlameThrowerView::Setup(const Handle<IPlayer>& owner, float level, bool smoothRotation, bool collideOnTrails) {
    SetConeActive(false);
    _ownerDefaultPlayer = owner.As<Player>();
    // The art and the killer shapes are one unit long, so the scale is the length: a level of 4
    // reaches 4 units.
    graphics->SetLocalScale(Vector3(level));
    _targetRadius = level;
    killerCollider->Setup(owner, DeathReason::flame_thrower_power, collideOnTrails,
                          /*checkOverlapBeforeTakingZone=*/true, /*killOwner=*/false, /*isTakingTerritory=*/true,
                          /*safeZoneOnKill=*/false, /*connectorOnKill=*/false, nullptr);
    killerCollider->OnPlayerKilled.Subscribe(this, &FlameThrowerView::OnKill);
    if (owner) {
        followTarget->SetTarget(owner->Transform());
    }
    followTarget->smoothRotation = smoothRotation;
    // SetConeActive(false) above has switched the end effect on, so it is turned off again here
    // and setup leaves both effects dark.
    flameLoopEffect->SetActive(false);
    flameEndEffect->SetActive(false);
    if (const auto containers = ServiceController::TryGet<GameplayContainerController>()) {
        // The splash hangs from the shared container, not from the cone, so it takes neither the
        // cone's scale nor its turn. That is also why OnDestroy has to remove it separately.
        Node& spark = ThrownLooks::BuildBlast(containers->GetContainer(ContainerEnum::PooledItems), "FlameShieldHit",
                                              ThrownLooks::Flame);
        spark.SetLocalScale(Vector3(0.6f));
        spark.SetActive(false);
        _shieldEffect = spark;
    }
    _owner = owner;
    if (_owner) {
        _owner->Hidden.Subscribe(this, &FlameThrowerView::OwnerOnHidden);
        _owner->Respawned.Subscribe(this, &FlameThrowerView::OwnerOnRespawned);
    }
    if (_ownerDefaultPlayer) {
        _ownerDefaultPlayer->Died.Subscribe(this, &FlameThrowerView::OwnerOnDied);
    }
}

void FlameThrowerView::SetActive(bool isActive) {
    _isActive = isActive;
    SetConeActive(isActive);
}

bool FlameThrowerView::IsConeShown() const {
    return visual->ActiveInHierarchy() && flameLoopEffect->ActiveSelf();
}

void FlameThrowerView::SetConeActive(bool isActive) {
    // A close may still be waiting to run. Left alive, it would hide the visual of a cone reopened
    // within EndSeconds.
    _tween.Kill();
    if (isActive) {
        const bool shielded = _sortingLayerController && _sortingLayerController->SetSortingLayer(Owner().Position());
        // Decided once, on opening: an owner that starts out shielded gets no splash until the
        // cone is opened again.
        _canInteractWithShield = !shielded;
        visual->SetActive(true);
        flameLoopEffect->SetActive(true);
        flameEndEffect->SetActive(false);
        killerCollider->SetEnabled(true);
        return;
    }
    flameLoopEffect->SetActive(false);
    flameEndEffect->SetActive(true);
    // Killing stops at once, while the visual stays for another half second so that the end effect
    // can play out.
    killerCollider->SetEnabled(false);
    _canInteractWithShield = false;
    if (_shieldEffect) {
        _shieldEffect->SetActive(false);
    }
    _tween = DelayCall(EndSeconds, [this] {
        flameEndEffect->SetActive(false);
        visual->SetActive(false);
    });
}

void FlameThrowerView::OnUpdate() {
    if (!_isActive || !visual->ActiveInHierarchy() || !_canInteractWithShield || !_shieldEffect) {
        return;
    }
    const Vector3 position = Owner().Position();
    const Vector3 up = graphics->Up();
    const auto [hit, normal] =
        ShieldedAreaHelpers::GetCollisionPoints({position.x, position.y}, {up.x, up.y}, _targetRadius);
    // The zero vector stands for no crossing with a shield.
    if (hit == Vector2{0.f, 0.f}) {
        _shieldEffect->SetActive(false);
        return;
    }
    _shieldEffect->SetActive(true);
    _shieldEffect->SetPosition({hit.x, hit.y, position.z});
    // Turns the splash to face along the rim's normal: a normal of (0, 1) gives 90 degrees, and
    // (-1, 0) gives 180.
    const float degrees = std::atan2(normal.y, normal.x) * 180.f / std::numbers::pi_v<float>;
    _shieldEffect->SetLocalEulerAngles({0.f, 0.f, degrees});
}

void FlameThrowerView::OnKill(const Handle<IPlayer>& victim) {
    OnPlayerKilled.Raise(victim);
}

void FlameThrowerView::OwnerOnHidden(bool isHidden) {
    // Without the _isActive test, a respawn after the power has ended would light the cone again.
    if (_owner && !_owner->IsFinished() && _isActive) {
        SetConeActive(!isHidden);
    }
}

void FlameThrowerView::OwnerOnRespawned() {
    OwnerOnHidden(false);
}

void FlameThrowerView::OwnerOnDied(const Handle<Player>& killed, const Handle<Player>& /*killer*/) {
    if (killed && _owner && killed->ID() == _owner->ID()) {
        OwnerOnHidden(true);
    }
}

void FlameThrowerView::Unsubscribe() {
    if (_owner) {
        _owner->Hidden.UnsubscribeAll(this);
        _owner->Respawned.UnsubscribeAll(this);
    }
    if (_ownerDefaultPlayer) {
        _ownerDefaultPlayer->Died.UnsubscribeAll(this);
    }
    if (killerCollider) {
        killerCollider->OnPlayerKilled.UnsubscribeAll(this);
    }
}

void FlameThrowerView::OnDestroy() {
    Unsubscribe();
    if (_shieldEffect) {
        Corvel::Destroy(*_shieldEffect);
    }
}

} // namespace Corvel
