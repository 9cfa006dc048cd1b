#pragma once

#include "powers/core/IPowersCharger.h"

#include <string_view>

namespace Corvel {

/// What the chargers that fill with time share: the time counted, the character's requirement and the multiplier.
class TimedPowersCharger : public Object, public IPowersCharger {
public:
    float Multiplier() const final { return _multiplier; }
    void SetMultiplier(float multiplier) final { _multiplier = multiplier; }
    void Initialize(CharacterController& character) final;
    void Reset() final;

protected:
    /// `name` is the charger's own, for the requirement's messages.
    explicit TimedPowersCharger(std::string_view name) : _name(name) {}

    const Handle<CharacterController>& Character() const { return _character; }
    /// While it may not, the time counted starts again from 0.
    bool CanCharge();
    /// Adds this frame's time to the charge.
    void Charge();

private:
    std::string_view _name;
    Handle<CharacterController> _character;
    float _elapsedChargeTime = 0.f;
    float _chargeRequirement = 0.f;
    float _multiplier = 1.f;
};

} // namespace Corvel
