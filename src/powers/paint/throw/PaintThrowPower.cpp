/*
 * Throws a blob of paint and controls how long it can kill. Setup arms the killer collider at the
 * throw, OnImpact shows the splash and starts a short real-time delay, and Despawn disarms it. The
 * power itself only owns the thrower and asks it for one throw per activation.
 */
#include "powers/paint/throw/PaintThrowPower.h"

#include "engine/scene/Node.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/throwables/PowerObjectThrowableImpactPreview.h"

namespace Corvel {

PaintThrowerViewConfig::PaintThrowerViewConfig() {
    powerObjectThrowerViewConfig.projectilePrefab = PaintThrowerProjectile::Build;
    powerObjectThrowerViewConfig.impactPreview = PowerObjectThrowableImpactPreview::Build;
    powerObjectThrowerViewConfig.poolSize = 2;
}

void PaintThrowerProjectile::Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration) {
    PowerObjectThrowableView::Setup(player, startPosition, throwDuration);
    // A delayed despawn left from an earlier throw would otherwise end this flight early.
    _despawn.Kill();
    _powerKillerCollider->Setup(player, DeathReason::paint_throw_power, 1.f);
    _powerKillerCollider->Owner().SetActive(true);
    _powerKillerCollider->SetEnabled(true);
    _instanceView->SetActive(false);
}

// The killer is left on, so the splash still kills until the delay runs out.
void PaintThrowerProjectile::OnImpact() {
    PowerObjectThrowableView::OnImpact();
    _instanceView->SetActive(true);
    _despawn = Tween::DelayedCall(this, LingerSeconds, [this] { Despawn(); }, /*ignoreTimeScale=*/true);
}

void PaintThrowerProjectile::Despawn() {
    // Despawn can also come before the delay has ended, and the pending call must not follow it.
    _despawn.Kill();
    _instanceView->SetActive(false);
    _powerKillerCollider->Owner().SetActive(false);
    PowerObjectThrowableView::Despawn();
}

void PaintThrowPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const PaintThrowerViewConfig view = ViewConfig() ? *ViewConfig() : PaintThrowerViewConfig{};
    _objectThrower = MakeRef<PowerObjectThrower>();
    _objectThrower->Setup(Owner(), view.powerObjectThrowerViewConfig);
}

void PaintThrowPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    // Switching off does not recall a blob from here; it ends through its own delay.
    if (isActive && _objectThrower) {
        _objectThrower->ThrowInFrontOfOwner(ThrowDistance);
    }
}

void PaintThrowPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_objectThrower) {
        _objectThrower->Dispose();
    }
}

} // namespace Corvel
