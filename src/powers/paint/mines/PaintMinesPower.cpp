/*
 * Runs the paint mine power from throw to clean-up. Activation throws a ring of mines and gives
 * each the power's duration, the paint radius and a collection callback. A collected mine comes
 * back through that callback, which makes a safe zone and a paint zone at its node. When the
 * thrower reports that its mines are all gone, the power switches itself off.
 */
#include "powers/paint/mines/PaintMinesPower.h"

#include "characters/CharacterController.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/core/PowersController.h"
#include "powers/effects/PowerPreviewEffectView.h"
#include "powers/paint/effects/PaintEffectView.h"
#include "powers/paint/mines/PaintMineProjectile.h"
#include "powers/throwables/PowerObjectThrowableImpactPreview.h"
#include "powers/throwables/PowerObjectThrower.h"

namespace Corvel {

PaintMinesPowerViewConfig::PaintMinesPowerViewConfig() {
    powerObjectThrowerViewConfig.projectilePrefab = PaintMineProjectile::Build;
    powerObjectThrowerViewConfig.impactPreview = PowerObjectThrowableImpactPreview::Build;
    powerPaintCreatorViewConfig.shapeType = CustomShapeType::PaintCircle;
    powerPaintCreatorViewConfig.previewEffectViewPrefab = PowerPreviewEffectView::Build;
    powerPaintCreatorViewConfig.EffectViewPrefab = PaintCircleEffectView::Build;
}

// The fallback is static because the caller gets a reference, which has to outlive this call.
const PaintMinesPowerViewConfig& PaintMinesPower::View() const {
    static const PaintMinesPowerViewConfig none;
    return ViewConfig() ? *ViewConfig() : none;
}

// Needs a character, which is dereferenced for the paint creator without a check.
void PaintMinesPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const PaintMinesPowerViewConfig& view = View();
    _mineThrower = MakeRef<PowerObjectThrower>();
    _mineThrower->Setup(Owner(), view.powerObjectThrowerViewConfig, view.powerObjectThrowerViewConfig.poolSize);
    _mineThrower->OnAllProjectileDespawned.Subscribe(this, &PaintMinesPower::OnAllMinesDespawned);
    _paintCreator.Setup(*Character(), DeathReason::paint_mines_power, Settings().PaintRadius, view.PaintWaveDuration,
                        view.powerPaintCreatorViewConfig, nullptr);
}

void PaintMinesPower::OnChargeComplete() {
    _paintCreator.OnChargeComplete();
}

void PaintMinesPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (!_mineThrower) {
        return;
    }
    // Switching off takes the remaining mines away, whatever ended the power.
    if (!isActive) {
        _mineThrower->DespawnAll();
        return;
    }
    const Handle<CharacterController> character = Character();
    // Read once per activation, so all mines of one throw share the same lifespan. Without a
    // character or its controller it is 0.
    const float lifespan =
        character && character->PowerController() ? character->PowerController()->ActivePowerDuration() : 0.f;
    const float radius = Settings().PaintRadius;
    _mineThrower->ThrowAroundOwner(View().AmountToSpawn, [this, lifespan, radius](PowerObjectThrowableView& thrown) {
        // The thrower deals in the base type, and a configured prefab may be something else, which
        // then gets no mine set-up.
        auto* mine = dynamic_cast<PaintMineProjectile*>(&thrown);
        if (!mine) {
            return;
        }
        mine->SetLifespan(lifespan);
        mine->SetRadius(radius);
        mine->OnCollected.Subscribe(this, &PaintMinesPower::OnMineCollected);
    });
}

// The thrower gets its time from here.
void PaintMinesPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    if (_mineThrower) {
        _mineThrower->OnPowerUpdate(deltaTime);
    }
}

void PaintMinesPower::OnMineCollected(const Handle<PaintMineProjectile>& mine) {
    // Undoes the subscription made at the throw, so that this life of the mine reports to the
    // power once.
    mine->OnCollected.Unsubscribe(this, &PaintMinesPower::OnMineCollected);
    CreateSafeZone(&mine->Owner());
    // The mine's node marks where the paint goes, so the mine is not despawned here but in the
    // callback. That callback holds a handle and checks it, since the mine may be gone by then.
    _paintCreator.CreatePaintZone(mine->Owner(), {}, View().PaintWaveDuration, /*forceIgnoreTrailSolidification=*/true,
                                  [mine] {
                                      if (mine) {
                                          mine->Despawn();
                                      }
                                  });
}

void PaintMinesPower::OnAllMinesDespawned() {
    // Switching off also despawns mines, so this event can arrive for a power that is already off,
    // and the check avoids a second switch.
    if (IsActive()) {
        Activate(false);
    }
}

void PaintMinesPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_mineThrower) {
        // Unsubscribing before Dispose keeps mines that go away during disposal from calling back
        // into a power being destroyed. The null then makes the checks in the other methods skip
        // the thrower.
        _mineThrower->OnAllProjectileDespawned.Unsubscribe(this, &PaintMinesPower::OnAllMinesDespawned);
        _mineThrower->Dispose();
        _mineThrower = nullptr;
    }
    _paintCreator.Dispose();
}

} // namespace Corvel
