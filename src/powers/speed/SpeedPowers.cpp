/*
 * Connects each speed power type with its class, and the effect templates with the functions that
 * build them.
 */
#include "powers/speed/SpeedPowers.h"

#include "engine/assets/Assets.h"
#include "powers/core/PowerConfig.h"
#include "powers/speed/ExplorerPower.h"
#include "powers/speed/FasterInNeutralTerritoryPower.h"
#include "powers/speed/FasterInPaintedTerritoryPower.h"
#include "powers/speed/InstantDashPower.h"
#include "powers/speed/SpeedEffects.h"
#include "powers/speed/SprinterPower.h"
#include "powers/speed/TerritorySpeedEffectView.h"

namespace Corvel {

void SpeedPowers::Register() {
    RegisterPowerType<SprinterPower>(PowerType::Sprinter);
    RegisterPowerType<InstantDashPower>(PowerType::InstantDash);
    RegisterPowerType<FasterInPaintedTerritoryPower>(PowerType::FasterInPaintedTerritory);
    RegisterPowerType<FasterInNeutralTerritoryPower>(PowerType::FasterInNeutralTerritory);
    RegisterPowerType<ExplorerPower>(PowerType::Explorer);
    // These names are the keys that InstantiatePowerTemplate looks up, so a prefab name in a view
    // config has to match one exactly. Registration must come before a power initialises, or the
    // lookup logs an error and the power runs without its effect.
    Assets::RegisterTemplate("Powers/SprinterTrail", SpeedEffects::BuildSprinterTrail);
    Assets::RegisterTemplate("Powers/DashBurst", SpeedEffects::BuildDashBurst);
    Assets::RegisterTemplate("Powers/TerritorySpeed", TerritorySpeedEffectView::Build);
}

} // namespace Corvel
