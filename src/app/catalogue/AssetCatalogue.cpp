#include "app/catalogue/AssetCatalogue.h"

#include "gameplay/vfx/unique/UniqueCharacterEffects.h"

namespace Corvel {

void AssetCatalogue::RegisterAll() {
    RegisterSkins();
    UniqueCharacterEffects::Register();
    RegisterMechanics();
    RegisterShaders();
}

} // namespace Corvel
