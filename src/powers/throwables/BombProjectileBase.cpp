/*
 * Carries a thrown bomb from its landing to its despawn. `Setup` makes an instance ready with both
 * kill colliders off, `OnImpact` arms the contact collider and starts the routine of the concrete
 * bomb, and `BeginBlast` swaps the ground part for the explosion. A contact kill, a defusal and a
 * plain despawn all go through `Despawn`, which cancels the routine before the bomb is handed
 * back.
 */
#include "powers/throwables/BombProjectileBase.h"

#include "engine/physics/CircleCollider.h"
#include "engine/scene/Node.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "powers/core/PowerKillerCollider.h"

namespace Corvel {

namespace {

constexpr float ShrinkSeconds = 0.2f;

} // namespace

// The other methods use these parts without checking them, so they must be bound before `Setup`
// runs.
void BombProjectileBase::BindBomb(BombParts parts) {
    _chargeIndicator = std::move(parts.ChargeIndicator);
    _groundKillCollider = std::move(parts.GroundKillCollider);
    _explosionGroup = std::move(parts.ExplosionGroup);
    _explosionVfx = std::move(parts.ExplosionVfx);
    _bombTransform = std::move(parts.BombTransform);
    _killerCollider = std::move(parts.KillerCollider);
    _circleCollider = std::move(parts.CircleCollider);
}

void BombProjectileBase::Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration) {
    PowerObjectThrowableView::Setup(player, startPosition, throwDuration);
    // `BeginBlast` turns this group on and `Despawn` leaves it on, so a bomb that is used again
    // would otherwise fly with its last blast showing.
    _explosionGroup->SetActive(false);
    _groundKillCollider->SetEnabled(false);
    _killerCollider->SetEnabled(false);
    _groundGroup->SetLocalScale(1.f);
    _groundKillCollider->Setup(player, GetDeathReason(), /*collideOnTrails=*/false,
                               /*checkOverlapBeforeTakingZone=*/false, CanKillOwner(), /*isTakingTerritory=*/false,
                               /*safeZoneOnKill=*/false, /*connectorOnKill=*/false, nullptr);
    // Paired with the `Unsubscribe` in `Despawn`, so a bomb that is set up again does not gather a
    // second subscription.
    _groundKillCollider->OnPlayerKilled.Subscribe(this, &BombProjectileBase::OnGroundKill);
}

void BombProjectileBase::SetExplosionDelay(float delay) {
    _explosionDelay = delay;
}

void BombProjectileBase::SetExplosionRadius(float radius) {
    // Reads the owner, so `Setup` must come first. The blast can kill the owner whatever
    // `CanKillOwner` says; that choice governs the contact collider alone.
    _killerCollider->Setup(OwnerPlayer(), GetDeathReason(), /*collideOnTrails=*/false,
                           /*checkOverlapBeforeTakingZone=*/false, /*killOwner=*/true, /*isTakingTerritory=*/false,
                           /*safeZoneOnKill=*/false, /*connectorOnKill=*/false, nullptr);
    _circleCollider->SetRadius(radius);
    // The custom trigger keeps a radius of its own, which must match the physics collider's.
    if (const Handle<CustomCircleTrigger> custom = _circleCollider->Owner().Get<CustomCircleTrigger>()) {
        custom->Radius = radius;
    }
    // The radius serves directly as a scale, so a radius of 3 draws both effects at three times
    // their built size.
    _chargeIndicator->SetLocalScale(radius);
    _explosionVfx->SetLocalScale(radius);
}

void BombProjectileBase::BeginBlast() {
    _bombTransform->SetActive(true);
    // `Despawn` reads this state too: with the ground group off there is nothing left to shrink,
    // and the bomb goes at once.
    _groundGroup->SetActive(false);
    _groundKillCollider->SetEnabled(false);
    _explosionGroup->SetActive(true);
    _killerCollider->SetEnabled(true);
}

void BombProjectileBase::OnImpact() {
    PowerObjectThrowableView::OnImpact();
    _groundKillCollider->SetEnabled(true);
    // The token comes from the watcher that `StopExplosion` clears, which ties the routine to
    // `Despawn` and `OnRelease`.
    const CancellationToken token = _explosionWatcher.InitTokenSource();
    _explosion = ExplodeRoutine(token);
}

void BombProjectileBase::OnGroundKill(const Handle<IPlayer>& /*victim*/) {
    Despawn();
}

void BombProjectileBase::StopExplosion() {
    _explosionWatcher.ClearTokenSource();
}

void BombProjectileBase::Despawn() {
    _groundKillCollider->OnPlayerKilled.Unsubscribe(this, &BombProjectileBase::OnGroundKill);
    _groundKillCollider->SetEnabled(false);
    _killerCollider->SetEnabled(false);
    StopExplosion();
    // A bomb still in flight, or one already blasting, has no active ground group and despawns at
    // once. One that lies on the ground shrinks for 0.2 seconds first, and its despawn event comes
    // only after that.
    if (!_groundGroup->ActiveSelf()) {
        PowerObjectThrowableView::Despawn();
        return;
    }
    // A second `Despawn` during the shrink replaces the running tween, so the base despawn is not
    // run by both.
    _shrink.Kill();
    _shrink = Tween::Scale(*_groundGroup, 0.f, ShrinkSeconds).Ease(Ease::InBack).OnComplete(this, [this] {
        PowerObjectThrowableView::Despawn();
    });
}

void BombProjectileBase::OnRelease() {
    StopExplosion();
    // Otherwise the tween's completion could still raise the despawn event for a bomb that has
    // been released.
    _shrink.Kill();
    PowerObjectThrowableView::OnRelease();
}

void BombProjectileBase::Defuse() {
    Despawn();
}

} // namespace Corvel
