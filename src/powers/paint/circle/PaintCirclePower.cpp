/*
 * Paints a disc where the owner stands at activation, leaving the shape, the preview and the delay
 * to the paint creator. Initialisation gives the creator its radius, duration and view, and so
 * must come before charging and activation; destruction disposes of it.
 */
#include "powers/paint/circle/PaintCirclePower.h"

#include "characters/CharacterController.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/effects/PowerPreviewEffectView.h"
#include "powers/paint/effects/PaintEffectView.h"

namespace Corvel {

PaintCirclePowerViewConfig::PaintCirclePowerViewConfig() {
    powerPaintCreatorViewConfig.shapeType = CustomShapeType::PaintCircle;
    powerPaintCreatorViewConfig.EffectViewPrefab = PaintCircleEffectView::Build;
    powerPaintCreatorViewConfig.previewEffectViewPrefab = PowerPreviewEffectView::Build;
}

void PaintCirclePower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    // A copy, so that a default can stand in when no config is set; it lasts only for this call.
    const PaintCirclePowerViewConfig view = ViewConfig() ? *ViewConfig() : PaintCirclePowerViewConfig{};
    _powerPaintCreator.Setup(*Character(), DeathReason::paint_circle_power, Settings().PaintRadius, Settings().Duration,
                             view.powerPaintCreatorViewConfig, nullptr);
}

void PaintCirclePower::OnChargeComplete() {
    _powerPaintCreator.OnChargeComplete();
}

void PaintCirclePower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    const Handle<IPlayer> owner = Owner();
    // Deactivation goes to the base class alone: it starts no painting and doesn't touch one
    // already begun.
    if (isActive && owner) {
        _powerPaintCreator.CreatePaintZone(owner->Transform());
    }
}

void PaintCirclePower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    _powerPaintCreator.Dispose();
}

} // namespace Corvel
