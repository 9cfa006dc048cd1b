#pragma once

#include "engine/object/Object.h"

#include <cstdint>

namespace Corvel {

class CharacterController;

enum class PowersTriggerType : std::uint8_t { Release = 0, DoubleTap = 1, Auto = 2 };

/// Decides when charged powers go off. The host asks only while the powers are charged and the player is not
/// jumping.
class IPowersTrigger {
public:
    virtual PowersTriggerType TriggerType() const = 0;
    virtual void Initialize(CharacterController& character) = 0;
    virtual bool IsActivated() = 0;
    virtual void Dispose() {}

protected:
    ~IPowersTrigger() = default;
};

} // namespace Corvel
