#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class CharacterController;

enum class PowersTriggerType { Release = 0, DoubleTap = 1, Auto = 2 };

/// Decides when charged powers go off.
// TODO(powers/core): the triggering, and a file for each trigger
class IPowersTrigger {
public:
    virtual void Initialize(CharacterController&) {}

protected:
    ~IPowersTrigger() = default;
};

class ReleaseTrigger final : public Object, public IPowersTrigger {};
class DoubleTapTrigger final : public Object, public IPowersTrigger {};
class AutoTrigger final : public Object, public IPowersTrigger {};

} // namespace Corvel
