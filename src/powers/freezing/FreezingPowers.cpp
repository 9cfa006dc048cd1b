/*
 * Registers three power types, each under its own class, though the two derived classes add
 * nothing to the first.
 */
#include "powers/freezing/FreezingPowers.h"

#include "powers/core/PowerConfig.h"
#include "powers/freezing/FreezingFieldPower.h"

namespace Corvel {

void FreezingPowers::Register() {
    RegisterPowerType<FreezingFieldPower>(PowerType::FreezingField);
    RegisterPowerType<FreezingStaticFieldPower>(PowerType::FreezingStaticField);
    RegisterPowerType<FrozenWavePower>(PowerType::FrozenWave);
}

} // namespace Corvel
