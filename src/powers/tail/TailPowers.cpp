/*
 * Registers the rock tail's power class under its power type, and its node template under the name
 * "Powers/RockTail".
 */
#include "powers/tail/TailPowers.h"

#include "engine/assets/Assets.h"
#include "powers/core/PowerConfig.h"
#include "powers/tail/RockTailPower.h"
#include "powers/tail/Tail.h"

namespace Corvel {

void TailPowers::Register() {
    RegisterPowerType<RockTailPower>(PowerType::RockTail);
    Assets::RegisterTemplate("Powers/RockTail", Tail::BuildRockTail);
}

} // namespace Corvel
