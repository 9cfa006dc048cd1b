/*
 * Takes the shipped skin catalogue and hands it whole to the code that registers its assets.
 */
#include "app/catalogue/AssetCatalogue.h"
#include "engine/assets/Assets.h"
#include "skins/catalogue/SkinAssets.h"
#include "skins/catalogue/SkinCatalogue.h"

namespace Corvel {

void AssetCatalogue::RegisterSkins() {
    SkinAssets::Register(SkinCatalogue::Shipped());
}

} // namespace Corvel
