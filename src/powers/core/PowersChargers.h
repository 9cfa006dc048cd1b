#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class CharacterController;

enum class PowersChargerType { Time = 0, Territory = 1, OutsideTerritory = 2 };

/// Fills the charge of a player's powers.
// TODO(powers/core): the charging, and a file for each charger
class IPowersCharger {
public:
    virtual void Initialize(CharacterController&) {}

protected:
    ~IPowersCharger() = default;
};

class TimePowersCharger final : public Object, public IPowersCharger {};
class TerritoryPowersCharger final : public Object, public IPowersCharger {};
class OutsideTerritoryPowersCharger final : public Object, public IPowersCharger {};

} // namespace Corvel
