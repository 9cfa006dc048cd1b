#include "app/catalogue/AssetCatalogue.h"
#include "engine/assets/Assets.h"
#include "powers/core/PowersConfiguration.h"
#include "powers/shield/ShieldPowers.h"
#include "powers/shock/ShockPowers.h"
#include "powers/speed/SpeedPowers.h"
#include "powers/tail/TailPowers.h"
#include "powers/vision/VisionPowers.h"

namespace Corvel {

// Each family of powers registers its types here, before the configuration that reads them is loaded.
void AssetCatalogue::RegisterPowers() {
    ShieldPowers::Register();
    SpeedPowers::Register();
    ShockPowers::Register();
    TailPowers::Register();
    VisionPowers::Register();
    Assets::Register(PowersConfiguration::AssetKey, [] { return PowersConfiguration::LoadShipped(); });
}

} // namespace Corvel
