#include "app/catalogue/AssetCatalogue.h"

#include "gameplay/hud/HudVariants.h"
#include "gameplay/vfx/unique/UniqueCharacterEffects.h"
#include "meta/events/EventAssets.h"

namespace Corvel {

void AssetCatalogue::RegisterAll() {
    RegisterSkins();
    UniqueCharacterEffects::Register();
    RegisterMechanics();
    RegisterShaders();
    HudVariants::RegisterTemplates();
    EventAssets::Register();
}

} // namespace Corvel
