#pragma once

#include "engine/object/Object.h"

#include <cstdint>

namespace Corvel {

class CharacterController;

enum class PowersChargerType : std::uint8_t { Time = 0, Territory = 1, OutsideTerritory = 2 };

/// Fills the charge of a character's powers.
class IPowersCharger {
public:
    virtual float Multiplier() const = 0;
    virtual void SetMultiplier(float multiplier) = 0;
    virtual void Initialize(CharacterController& character) = 0;
    virtual void Update() = 0;
    /// Empties the charge, after an activation.
    virtual void Reset() = 0;
    virtual void Pause(bool isPaused) = 0;
    virtual void Dispose() {}

protected:
    ~IPowersCharger() = default;
};

} // namespace Corvel
