/*
 * Lets each family of powers register its types, then registers the powers' configuration as an
 * asset and the effect of a triggered power as a template. The configuration reads those types, so
 * a new family has to be registered here too before anything loads it.
 */
#include "app/catalogue/AssetCatalogue.h"
#include "characters/config/CharactersViewConfiguration.h"
#include "engine/assets/Assets.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/bombs/BombPowers.h"
#include "powers/core/PowersConfiguration.h"
#include "powers/electric/ElectricPowers.h"
#include "powers/fire/FirePowers.h"
#include "powers/freezing/FreezingPowers.h"
#include "powers/paint/PaintPowers.h"
#include "powers/shield/ShieldPowers.h"
#include "powers/shock/ShockPowers.h"
#include "powers/speed/SpeedPowers.h"
#include "powers/tail/TailPowers.h"
#include "powers/vision/VisionPowers.h"
#include "powers/zone/ZonePowers.h"

namespace Corvel {

// Each family of powers registers its types here, before the configuration that reads them is loaded.
void AssetCatalogue::RegisterPowers() {
    ShieldPowers::Register();
    PaintPowers::Register();
    ZonePowers::Register();
    SpeedPowers::Register();
    ShockPowers::Register();
    TailPowers::Register();
    VisionPowers::Register();
    ElectricPowers::Register();
    FreezingPowers::Register();
    BombPowers::Register();
    FirePowers::Register();
    // The lambda puts off LoadShipped until the asset is asked for; calling it here would read the
    // configuration during registration.
    Assets::Register(PowersConfiguration::AssetKey, [] { return PowersConfiguration::LoadShipped(); });
    // The key comes from a default-made SharedVFXConfig, so it follows that type's default. A
    // config that names another key does not reach this template.
    Assets::RegisterTemplate(SharedVFXConfig{}.TriggerVFX.RuntimeKey,
                             [](Node& parent) -> Ref<Object> { return PlayerEffects::PowerTrigger(parent); });
}

} // namespace Corvel
