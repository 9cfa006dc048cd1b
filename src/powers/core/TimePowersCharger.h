#pragma once

#include "powers/core/IPowersCharger.h"

namespace Corvel {

/// Fills the charge with the time played, while the powers are neither on nor full.
class TimePowersCharger final : public Object, public IPowersCharger {
public:
    float Multiplier() const override { return _multiplier; }
    void SetMultiplier(float multiplier) override { _multiplier = multiplier; }
    void Initialize(CharacterController& character) override;
    void Update() override;
    void Reset() override;
    void Pause(bool isPaused) override { _isPaused = isPaused; }

private:
    Handle<CharacterController> _character;
    float _elapsedChargeTime = 0.f;
    float _chargeRequirement = 0.f;
    float _multiplier = 1.f;
    bool _isPaused = false;
};

} // namespace Corvel
