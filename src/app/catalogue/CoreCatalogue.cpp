/*
 * Defines a catalogue step with an empty body, which registers nothing.
 */
#include "app/catalogue/AssetCatalogue.h"
#include "engine/assets/Assets.h"

namespace Corvel {

void AssetCatalogue::RegisterCore() {}

} // namespace Corvel
