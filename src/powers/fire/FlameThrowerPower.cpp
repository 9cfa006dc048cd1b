/*
 * Gives the owner a flamethrower for as long as the power is active. The view is created once at
 * initialization and merely switched on and off afterwards; when it reports a kill, a pooled
 * effect plays where the victim stood and is released after a fixed time.
 */
#include "powers/fire/FlameThrowerPower.h"

#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "powers/fire/FlameThrowerView.h"

namespace Corvel {

std::string FlameThrowerPowerSettings::UpgradableParameterValue() const {
    return OneDecimal(length);
}

FlameThrowerPowerViewConfig::FlameThrowerPowerViewConfig() {
    flamethrowerPrefab = FlameThrowerView::Build;
    flamethrowerImpactPrefab = PlayerEffects::Death;
}

void FlameThrowerPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    const FlameThrowerPowerViewConfig view = ViewConfig() ? *ViewConfig() : FlameThrowerPowerViewConfig{};
    // Returning here leaves the view null and the pool unfilled, which the later methods check
    // for.
    if (!owner || !containers || !view.flamethrowerPrefab) {
        return;
    }
    // The view lives in the owner's player container, so the power has to destroy it itself at the
    // end.
    _view = view.flamethrowerPrefab(containers->GetContainer(ContainerEnum::Player, owner->ID()));
    _view->Setup(owner, Settings().length, view.smoothRotation, view.collideOnTrails);
    _view->OnPlayerKilled.Subscribe(this, &FlameThrowerPower::ViewOnOnPlayerKilled);
    if (view.flamethrowerImpactPrefab) {
        _impactPool.Init(view.flamethrowerImpactPrefab, 2, "FlamethrowerKillVfx", owner->ID());
    }
}

void FlameThrowerPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (_view) {
        _view->SetActive(isActive);
    }
}

void FlameThrowerPower::ViewOnOnPlayerKilled(const Handle<IPlayer>& killed) {
    if (!killed || _impactPool.Count() == 0) {
        return;
    }
    const Ref<PlayerVfxInstanceView> impact = _impactPool.Get();
    impact->Owner().SetPosition(killed->Transform().Position());
    // Placed before it is shown, so the effect never appears at its previous spot.
    impact->Owner().SetActive(true);
    impact->Play();
    // Counted in real time, so slowed game time does not hold the effect back from the pool.
    Tween::DelayedCall(
        this, ImpactSeconds, [this, kept = Handle<PlayerVfxInstanceView>(impact)] { _impactPool.Release(kept); },
        /*ignoreTimeScale=*/true);
}

void FlameThrowerPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_view) {
        // Unsubscribed before the view is destroyed, so no kill can be reported to a power that is
        // shutting down.
        _view->OnPlayerKilled.UnsubscribeAll(this);
        Destroy(_view->Owner());
    }
    _impactPool.Dispose();
}

} // namespace Corvel
