/*
 * Binds the electric PowerType values to their classes through one Register call, which also
 * registers the templates that field powers open by key.
 */
#include "powers/electric/ElectricPowers.h"

#include "powers/core/PowerConfig.h"
#include "powers/electric/DisruptorPower.h"
#include "powers/electric/ElectricFieldPower.h"
#include "powers/electric/ElectricTerrainPower.h"
#include "powers/electric/TeslaTowerPower.h"
#include "powers/fields/PowerFieldLooks.h"

namespace Corvel {

void ElectricPowers::Register() {
    RegisterPowerType<ElectricTerrainPower>(PowerType::ElectricTerrain);
    RegisterPowerType<ElectricFieldPower>(PowerType::ElectricField);
    RegisterPowerType<StaticElectricFieldPower>(PowerType::StaticElectricField);
    RegisterPowerType<DisruptorPower>(PowerType::Disruptor);
    RegisterPowerType<TeslaTowerPower>(PowerType::TeslaTower);
    // TeslaTowerPower opens its field by the key "Powers/TeslaTower", which this call makes known.
    PowerFieldLooks::Register();
}

} // namespace Corvel
