#include "app/catalogue/AssetCatalogue.h"

namespace Corvel {

void AssetCatalogue::RegisterAll() {
    RegisterSkins();
    RegisterShaders();
}

} // namespace Corvel
