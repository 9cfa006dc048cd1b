#include "app/catalogue/AssetCatalogue.h"

#include "gameplay/hud/HudVariants.h"
#include "gameplay/vfx/unique/UniqueCharacterEffects.h"

namespace Corvel {

void AssetCatalogue::RegisterAll() {
    RegisterSkins();
    RegisterPowers();
    UniqueCharacterEffects::Register();
    RegisterMechanics();
    RegisterShaders();
    HudVariants::RegisterTemplates();
}

} // namespace Corvel
