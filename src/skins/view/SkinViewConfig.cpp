/*
 * Answers the rework material only if one is set and the rework is active, otherwise the plain
 * one.
 */
#include "skins/view/SkinViewConfig.h"

#include "gameplay/territory/arena/ZonesTexturesReworkController.h"

namespace Corvel {

const Ref<Material>& SkinViewConfig::GetZoneMaterial() const {
    const bool isReworked = ZoneReworkMaterial && ZonesTexturesReworkController::IsActiveInDefaultGameMode();
    return isReworked ? ZoneReworkMaterial : ZoneMaterial;
}

} // namespace Corvel
