/*
 * Registers four vision powers, each under its PowerType value, and three node templates, each
 * under a path-like name.
 */
#include "powers/vision/VisionPowers.h"

#include "engine/assets/Assets.h"
#include "powers/core/PowerConfig.h"
#include "powers/speed/SpeedEffects.h"
#include "powers/vision/BetterVisionPower.h"
#include "powers/vision/BetterVisionScreenView.h"
#include "powers/vision/MiniMapRadarPower.h"
#include "powers/vision/MiniMapRadarPowerView.h"
#include "powers/vision/TowerRadarPower.h"

namespace Corvel {

void VisionPowers::Register() {
    RegisterPowerType<BetterVisionPower>(PowerType::BetterVision);
    RegisterPowerType<MiniMapRadarPower>(PowerType::MiniMapRadar);
    RegisterPowerType<TowerRadarPower>(PowerType::TowerRadar);
    RegisterPowerType<ObjectMagnetPower>(PowerType::ObjectMagnet);
    // The templates are handed over as functions, so no aura, screen or radar node is built here.
    // The aura comes from SpeedEffects, the other two from their own view classes.
    Assets::RegisterTemplate("Powers/VisionAura", SpeedEffects::BuildVisionAura);
    Assets::RegisterTemplate("Powers/VisionScreen", BetterVisionScreenView::Build);
    Assets::RegisterTemplate("Powers/MiniMapRadar", MiniMapRadarPowerView::Build);
}

} // namespace Corvel
