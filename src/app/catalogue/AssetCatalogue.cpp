#include "app/catalogue/AssetCatalogue.h"

namespace Corvel {

void AssetCatalogue::RegisterAll() {
    RegisterCore();
}

} // namespace Corvel
