/*
 * Throws firecrackers round the owner and runs each from landing to bang. Landing starts a timer,
 * the update counts it up to the delay, the explosion switches the killer on, and a delayed call
 * despawns the projectile. The power only sets up the thrower and hands each projectile its delay,
 * radius and duration.
 */
#include "powers/fire/FirecrackersPower.h"

#include "engine/data/Numbers.h"
#include "engine/physics/CircleCollider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/throwables/PowerObjectThrowableImpactPreview.h"

namespace Corvel {

std::string FirecrackersPowerSettings::UpgradableParameterValue() const {
    return Numbers::Format(Amount, "#");
}

FirecrackersPowerViewConfig::FirecrackersPowerViewConfig() {
    throwerViewConfig.projectilePrefab = FirecrackersProjectile::Build;
    throwerViewConfig.impactPreview = PowerObjectThrowableImpactPreview::Build;
}

void FirecrackersProjectile::Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration) {
    PowerObjectThrowableView::Setup(player, startPosition, throwDuration);
    // A despawn still pending from an earlier flight would otherwise cut this one short.
    _end.Kill();
    _explosionGroup->SetActive(false);
    _killerCollider->SetEnabled(false);
    _canUpdate = false;
}

// Also arms the killer for the owning player, so it has to run after Setup has been given that
// player.
void FirecrackersProjectile::SetExplosionRadius(float radius) {
    _killerCollider->Setup(OwnerPlayer(), DeathReason::firecrackers_power, /*collideOnTrails=*/true,
                           /*checkOverlapBeforeTakingZone=*/false, /*killOwner=*/false, /*isTakingTerritory=*/false,
                           /*safeZoneOnKill=*/false, /*connectorOnKill=*/false, nullptr);
    _circleCollider->SetRadius(radius);
    if (const Handle<CustomCircleTrigger> custom = _circleCollider->Owner().Get<CustomCircleTrigger>()) {
        custom->Radius = radius;
    }
    // The bang's look is a unit across.
    for (const Ref<Node>& child : _explosionGroup->Children()) {
        // The killer's node is left unscaled because its collider already has the full radius:
        // scaling by 5 as well would make a radius of 5 reach 25.
        if (child.Get() != &_killerCollider->Owner()) {
            child->SetLocalScale(Vector3(radius));
        }
    }
}

bool FirecrackersProjectile::IsExploding() const {
    return _explosionGroup->ActiveSelf();
}

void FirecrackersProjectile::OnImpact() {
    PowerObjectThrowableView::OnImpact();
    _timer = 0.f;
    _canUpdate = true;
}

void FirecrackersProjectile::OnUpdate() {
    if (!_canUpdate) {
        return;
    }
    _timer += Time::Delta();
    // The bang comes on the first frame past the delay: with 0.3 and frames of 0.125 seconds, on
    // the third, at 0.375.
    if (_timer > _explosionDelay) {
        // Cleared first, so one landing explodes once.
        _canUpdate = false;
        Explode();
    }
}

void FirecrackersProjectile::Explode() {
    _explosionGroup->SetActive(true);
    _groundGroup->SetActive(false);
    _killerCollider->SetEnabled(true);
    // Runs in real time, so slowing the game does not lengthen the bang.
    _end = Tween::DelayedCall(this, _explosionDuration, [this] { Despawn(); }, /*ignoreTimeScale=*/true);
}

void FirecrackersProjectile::Despawn() {
    // Despawning early must also cancel the delayed call, or it would despawn the projectile a
    // second time.
    _end.Kill();
    PowerObjectThrowableView::Despawn();
    _killerCollider->SetEnabled(false);
    _canUpdate = false;
}

const FirecrackersPowerViewConfig& FirecrackersPower::View() const {
    static const FirecrackersPowerViewConfig none;
    return ViewConfig() ? *ViewConfig() : none;
}

float FirecrackersPower::TrackingDelay() const {
    // Delay plus bang, 0.3 + 1 = 1.3 seconds by default; the flight is not counted.
    return View().explosionDelay + View().explosionDuration;
}

void FirecrackersPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    _objectThrower = MakeRef<PowerObjectThrower>();
    _objectThrower->Setup(Owner(), View().throwerViewConfig, Settings().Amount);
}

void FirecrackersPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (!isActive || !_objectThrower) {
        return;
    }
    const FirecrackersPowerViewConfig& view = View();
    _objectThrower->ThrowAroundOwner(Settings().Amount, [&view](PowerObjectThrowableView& thrown) {
        // The prefab is configurable, so a thrown object of another class is left as it is.
        if (auto* cracker = dynamic_cast<FirecrackersProjectile*>(&thrown)) {
            cracker->SetExplosionDelay(view.explosionDelay);
            cracker->SetExplosionRadius(view.explosionRadius);
            cracker->SetExplosionDuration(view.explosionDuration);
        }
    });
}

void FirecrackersPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_objectThrower) {
        _objectThrower->Dispose();
    }
}

} // namespace Corvel
