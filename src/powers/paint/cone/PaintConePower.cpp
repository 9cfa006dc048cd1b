/*
 * Paints a cone from the owner and shows a spray for as long as the painting takes. Initialisation
 * sets up the paint creator and builds one hidden spray that follows the owner. Each activation
 * shows that same spray and starts a painting, whose callback hides it again, so nothing is built
 * anew between uses.
 */
#include "powers/paint/cone/PaintConePower.h"

#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "powers/effects/PowerPreviewEffectView.h"
#include "powers/paint/cone/PaintConeSprayEffect.h"
#include "powers/paint/effects/PaintEffectView.h"

namespace Corvel {

PaintConePowerViewConfig::PaintConePowerViewConfig() {
    powerPaintCreatorViewConfig.shapeType = CustomShapeType::PaintCone;
    powerPaintCreatorViewConfig.EffectViewPrefab = PaintConeEffectView::Build;
    powerPaintCreatorViewConfig.previewEffectViewPrefab = PowerPreviewEffectView::Build;
    PlayerVfx = PaintConeSprayEffect::Build;
}

void PaintConePower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const PaintConePowerViewConfig view = ViewConfig() ? *ViewConfig() : PaintConePowerViewConfig{};
    _powerPaintCreator.Setup(*Character(), DeathReason::paint_cone_power, Settings().PaintRadius,
                             Settings().PaintConeDuration, view.powerPaintCreatorViewConfig, nullptr);
    const Handle<IPlayer> owner = Owner();
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    // The spray is optional: without a container or a template the handle stays null, and the
    // power still paints.
    if (owner && containers && view.PlayerVfx) {
        _playerVfxInstance = view.PlayerVfx(containers->GetContainer(ContainerEnum::Player, owner->ID()));
        _playerVfxInstance->Owner().SetActive(false);
        _playerVfxInstance->SetTarget(owner->Transform());
    }
}

void PaintConePower::OnChargeComplete() {
    _powerPaintCreator.OnChargeComplete();
}

void PaintConePower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    const Handle<IPlayer> owner = Owner();
    if (!isActive || !owner) {
        return;
    }
    if (_playerVfxInstance) {
        _playerVfxInstance->Owner().SetActive(true);
        // The owner may have moved far while the spray was hidden, so it is set in place at once
        // instead of catching up in view.
        _playerVfxInstance->SetInstantly();
    }
    // The callback holds a copy of the handle and not the power itself, so it doesn't rely on the
    // power still being there when it runs. It tests the handle again because the spray may have
    // been destroyed in the meantime.
    _powerPaintCreator.CreatePaintZone(owner->Transform(), {}, -1.f, false, [effect = _playerVfxInstance] {
        if (effect) {
            effect->Owner().SetActive(false);
        }
    });
}

void PaintConePower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    // The creator is disposed of first, while the spray that its callback refers to still exists.
    _powerPaintCreator.Dispose();
    if (_playerVfxInstance) {
        Destroy(_playerVfxInstance->Owner());
    }
}

} // namespace Corvel
