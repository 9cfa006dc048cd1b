/*
 * Ties the ShieldedArea power type to the class that carries it out.
 */
#include "powers/shield/ShieldPowers.h"

#include "powers/core/PowerConfig.h"
#include "powers/shield/ShieldedAreaPower.h"

namespace Corvel {

void ShieldPowers::Register() {
    RegisterPowerType<ShieldedAreaPower>(PowerType::ShieldedArea);
}

} // namespace Corvel
