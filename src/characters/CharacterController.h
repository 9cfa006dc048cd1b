#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class ICharacterModel;
class IPlayer;

/// Hosts the powers of one player's character.
// TODO(powers): everything but what the player calls
class CharacterController final : public Component {
public:
    void Initialize(IPlayer&, Ref<ICharacterModel>) {}
    /// For the power gauge.
    void SubscribeToSkinVisibilityChange(IPlayer&) {}
    void SyncJumpPowerPresentation() {}
    void SetPowerGaugeVisible(bool) {}
    void SetChargedAnimationSuppressed(bool) {}
    bool IsLocalPlayer() const { return false; }
    void MultiplyPowersCharge(float) {}
    void ChargePowersInstantly() {}
    void UseAutoRunProximityTrigger() {}
    bool VisiblePowersUiCta() const { return false; }
    bool WasPowerRecentlyUsed() const { return false; }
    void Dispose() {}
};

} // namespace Corvel
