/*
 * Drives the shock wave and its optional preview. Initialization creates the wave in the owner's
 * container and the preview on the owner itself; a completed charge shows the preview, and
 * activation releases the wave at the owner's position. After that the wave runs without this
 * power, which next touches it on a new activation or to destroy it.
 */
#include "powers/shock/ShockWavePower.h"

#include "characters/CharacterController.h"
#include "characters/CharactersUtils.h"
#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "powers/effects/PowerPreviewEffectView.h"
#include "powers/shock/ShockWaveView.h"
#include "powers/speed/PowerTemplate.h"

namespace Corvel {

std::string ShockWavePowerSettings::UpgradableParameterValue() const {
    return OneDecimal(Radius);
}

bool ShockWavePowerViewConfig::PreviewEnabled() const {
    // All three must hold: the configured switch, a template name to instantiate, and the areas of
    // effect being enabled in general.
    return previewEnabled && !previewEffectPrefab.empty() && CharactersUtils::IsAreaOfEffectEnabled();
}

float ShockWavePower::PlayerScaledRadius() const {
    const Handle<IPlayer> owner = Owner();
    // An owner that is missing, or is not a Player, counts as scale 1, which leaves radii
    // unchanged when divided by it.
    return owner && dynamic_cast<const Player*>(owner.Get()) ? owner->CurrentScale() : 1.f;
}

void ShockWavePower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    const ShockWavePowerViewConfig* view = ViewConfig();
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    // The view configuration is required here, since it names the template and supplies the wave's
    // options.
    if (!owner || !view || !containers) {
        return;
    }
    Node& container = containers->GetContainer(ContainerEnum::Player, owner->ID());
    if (Node* node = InstantiatePowerTemplate(view->shockWaveView, container)) {
        _shockWaveView = node->Get<ShockWaveView>();
    }
    if (_shockWaveView) {
        // The radius goes in as configured, without the owner's scale: the wave is not the owner's
        // child, so a radius of 5 stays 5 however large the owner has grown.
        _shockWaveView->Setup(owner, Settings().Radius, Settings().Duration, view->killByTrail, GetDeathReason(),
                              view->adaptSimulationSpeed);
    }
    if (view->PreviewEnabled() && Character()) {
        // As a child of the owner, the preview inherits its scale, which OnChargeComplete has to
        // cancel out.
        if (Node* node = InstantiatePowerTemplate(view->previewEffectPrefab, owner->Transform())) {
            _previewEffectView = node->Get<PowerPreviewEffectView>();
            if (_previewEffectView) {
                _previewEffectView->Setup(*Character(), Handle<PowerBase>(*this));
            }
        }
    }
}

void ShockWavePower::OnChargeComplete() {
    TypedPowerBase::OnChargeComplete();
    if (_previewEffectView && ViewConfig() && ViewConfig()->PreviewEnabled()) {
        // With a radius of 5 and an owner at scale 2 the preview gets 2.5, which the owner's scale
        // brings back to 5.
        _previewEffectView->Activate(Settings().Radius / PlayerScaledRadius());
    }
}

void ShockWavePower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    const Handle<IPlayer> owner = Owner();
    // Deactivation does nothing to the wave, so one that has started still finishes. The position
    // is read once, and the ring does not follow an owner who moves on.
    if (isActive && _shockWaveView && owner) {
        _shockWaveView->Activate(owner->Transform().Position());
    }
}

void ShockWavePower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_shockWaveView) {
        Destroy(_shockWaveView->Owner());
    }
    if (_previewEffectView) {
        Destroy(_previewEffectView->Owner());
    }
}

} // namespace Corvel
