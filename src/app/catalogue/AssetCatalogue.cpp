#include "app/catalogue/AssetCatalogue.h"

#include "gameplay/hud/HudVariants.h"
#include "gameplay/vfx/unique/UniqueCharacterEffects.h"
#include "meta/missions/weekly/MissionModel.h"
#include "meta/missions/xproad/XPRoadModel.h"

namespace Corvel {

void AssetCatalogue::RegisterAll() {
    RegisterSkins();
    RegisterPowers();
    UniqueCharacterEffects::Register();
    RegisterMechanics();
    RegisterShaders();
    HudVariants::RegisterTemplates();
    XPRoadModel::RegisterAsset();
    MissionAssetReferenceModel::RegisterAsset();
}

} // namespace Corvel
