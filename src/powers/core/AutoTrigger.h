#pragma once

#include "powers/core/IPowersTrigger.h"

namespace Corvel {

struct CharactersConfiguration;
class IPlayer;
class PowersController;

/// Fires a bot's powers by chance when others are near, or once it has been charged for long; fires the local
/// player's as soon as they are charged.
class AutoTrigger final : public Object, public IPowersTrigger {
public:
    static constexpr float ProximityRollInterval = 0.25f;

    PowersTriggerType TriggerType() const override { return PowersTriggerType::Auto; }
    void Initialize(CharacterController& character) override;
    bool IsActivated() override;
    void Dispose() override;

private:
    void OnPowerChargeUpdated(float charge);
    bool CanActivatePower();
    bool ProximityDiceRoll(bool forceSuccess) const;

    Handle<IPlayer> _player;
    Handle<PowersController> _powersController;
    const CharactersConfiguration* _charactersConfiguration = nullptr;
    /// Game time at which the charge became full; 0 while not charged.
    float _timeSinceCharged = 0.f;
    float _lastDiceRollTime = 0.f;
    float _lastProximityDiceRollEvalTime = -1.f;
    bool _cachedProximityDiceRollResult = false;
};

} // namespace Corvel
