#pragma once

#include "powers/core/IPowersCharger.h"

namespace Corvel {

/// Fills the charge with the time that the player spends out of its own zone.
class OutsideTerritoryPowersCharger final : public Object, public IPowersCharger {
public:
    float Multiplier() const override { return _multiplier; }
    void SetMultiplier(float multiplier) override { _multiplier = multiplier; }
    void Initialize(CharacterController& character) override;
    void Update() override;
    void Reset() override;
    /// A paused game has no frame time to add.
    void Pause(bool /*isPaused*/) override {}

private:
    Handle<CharacterController> _character;
    float _elapsedChargeTime = 0.f;
    float _chargeRequirement = 0.f;
    float _multiplier = 1.f;
};

} // namespace Corvel
