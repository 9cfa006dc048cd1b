#include "app/catalogue/AssetCatalogue.h"
#include "characters/config/CharactersViewConfiguration.h"
#include "engine/assets/Assets.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/core/PowersConfiguration.h"
#include "powers/paint/PaintPowers.h"
#include "powers/shield/ShieldPowers.h"
#include "powers/zone/ZonePowers.h"

namespace Corvel {

// Each family of powers registers its types here, before the configuration that reads them is loaded.
void AssetCatalogue::RegisterPowers() {
    ShieldPowers::Register();
    PaintPowers::Register();
    ZonePowers::Register();
    Assets::Register(PowersConfiguration::AssetKey, [] { return PowersConfiguration::LoadShipped(); });
    Assets::RegisterTemplate(SharedVFXConfig{}.TriggerVFX.RuntimeKey,
                             [](Node& parent) -> Ref<Object> { return PlayerEffects::PowerTrigger(parent); });
}

} // namespace Corvel
