/*
 * Ties each power type of the fire family to the class that runs it, and registers the two looks
 * that are found by name.
 */
#include "powers/fire/FirePowers.h"

#include "engine/assets/Assets.h"
#include "powers/core/PowerConfig.h"
#include "powers/fire/FireMeteoriteRainPower.h"
#include "powers/fire/FireTailPower.h"
#include "powers/fire/FireWavePower.h"
#include "powers/fire/FirecrackersPower.h"
#include "powers/fire/FlameThrowerPower.h"
#include "powers/fire/InfernoPower.h"
#include "powers/fire/LavaSplatterPower.h"
#include "powers/shock/ShockWaveView.h"
#include "powers/tail/Tail.h"

namespace Corvel {

void FirePowers::Register() {
    RegisterPowerType<FireTailPower>(PowerType::FireTail);
    RegisterPowerType<FlameThrowerPower>(PowerType::FlameThrower);
    RegisterPowerType<FirecrackersPower>(PowerType::Firecracker);
    RegisterPowerType<FireWavePower>(PowerType::FireWave);
    RegisterPowerType<InfernoPower>(PowerType::Inferno);
    RegisterPowerType<LavaSplatterPower>(PowerType::LavaSplatter);
    RegisterPowerType<FireMeteoriteRainPower>(PowerType::FireMeteoriteRain);
    // These keys must match the default names in the tail's and the wave's view configurations;
    // the meteorite, firecracker and flamethrower configurations hold their builders directly
    // instead.
    Assets::RegisterTemplate("Powers/FireTail", Tail::BuildFireTail);
    Assets::RegisterTemplate("Powers/FireWave", ShockWaveView::BuildBurning);
}

} // namespace Corvel
