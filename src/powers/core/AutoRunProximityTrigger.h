#pragma once

#include "powers/core/IPowersTrigger.h"

namespace Corvel {

struct CharactersConfiguration;
class IPlayer;
class PowersController;

/// The automated runs' trigger: fires whenever another player is near, or once charged for long.
class AutoRunProximityTrigger final : public Object, public IPowersTrigger {
public:
    PowersTriggerType TriggerType() const override { return PowersTriggerType::Auto; }
    void Initialize(CharacterController& character) override;
    bool IsActivated() override;
    void Dispose() override;

private:
    void OnPowerChargeUpdated(float charge);

    Handle<IPlayer> _player;
    Handle<PowersController> _powersController;
    const CharactersConfiguration* _charactersConfiguration = nullptr;
    float _timeSinceCharged = 0.f;
    bool _isInitialized = false;
};

} // namespace Corvel
