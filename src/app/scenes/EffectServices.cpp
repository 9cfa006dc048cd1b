/*
 * Gives the main scene its visual effects in two steps, both called from BuildMain.
 * AddEffectServices hands the effect controllers and managers to the scene's host; BuildMain then
 * adds its MainPoolsManager, and AddEffectPools fills that with the pools of player, paint and
 * coin effects. The pools' variant names come from PlayerParticlesManager, PaintParticlesPool and
 * CoinFxManager, so a renamed variant is changed there and not here.
 */
#include "app/scenes/EffectServices.h"

#include "app/scenes/ServiceHost.h"
#include "gameplay/vfx/characters/ReplaceCharacterMaterialController.h"
#include "gameplay/vfx/coins/CoinFxManager.h"
#include "gameplay/vfx/coins/CoinFxPool.h"
#include "gameplay/vfx/paint/AbsorptionParticlesController.h"
#include "gameplay/vfx/paint/PaintParticlesPool.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "gameplay/vfx/player/PlayerParticlesManager.h"
#include "gameplay/vfx/player/PlayerVfxPool.h"
#include "gameplay/vfx/shadows/RealGameplayShadowsController.h"
#include "gameplay/vfx/shadows/ShadowsExtendedController.h"
#include "gameplay/vfx/trails/RetractingTrailController.h"
#include "gameplay/vfx/zones/ZoneCornerGapsController.h"
#include "gameplay/vfx/zones/ZoneCreationController.h"
#include "gameplay/vfx/zones/ZoneDestructionVfxController.h"
#include "gameplay/vfx/zones/ZoneTransitionVfxController.h"
#include "utils/pooling/ObjectPoolsManager.h"

namespace Corvel {
namespace {

VariantPoolConfig Variant(std::string_view name, Template<Object> build, int size) {
    // One number serves as both starting size and cap: Variant(name, build, 4) gives InitialSize 4
    // and PoolCap 4. To let a pool start small and grow, the two have to be separated first. The
    // name is copied into a string of its own, so the config doesn't depend on the caller's text.
    return {.Variant = std::string(name),
            .DefaultTemplate = std::move(build),
            .InitialSize = size,
            .InitialPackSize = 2,
            .PoolCap = size};
}

} // namespace

void AddEffectServices(ServiceHost& services) {
    services.Assign(MakeRef<ReplaceCharacterMaterialController>());
    services.Assign(MakeRef<RealGameplayShadowsController>());
    services.Assign(MakeRef<ShadowsExtendedController>());
    services.Assign(MakeRef<ZoneCornerGapsController>());
    // Its settings come from the controller's own TunedSettings, so they are tuned in that class.
    services.Assign(MakeRef<ZoneCreationController>(ZoneCreationController::TunedSettings()));
    services.Assign(MakeRef<AbsorptionParticlesController>());
    services.Assign(MakeRef<RetractingTrailController>());
    services.Add<ZoneTransitionVfxController>();
    services.Add<ZoneDestructionVfxController>();
    services.Add<PlayerParticlesManager>();
    services.Add<CoinFxManager>();
}

// Needs a pools manager that already exists, which is why it is separate from AddEffectServices:
// BuildMain makes the manager between the two calls.
void AddEffectPools(ObjectPoolsManager& pools) {
    pools.AddPool<PlayerVfxPool>({Variant(PlayerParticlesManager::DeathVariant, PlayerEffects::Death, 4),
                                  Variant(PlayerParticlesManager::CutTrailVariant, PlayerEffects::CutTrail, 4)});
    // Absorption gets 8 against the default variant's 4.
    pools.AddPool<PaintParticlesPool>(
        {Variant(PaintParticlesPool::DefaultVariant, PaintParticlesPool::BuildDefault, 4),
         Variant(PaintParticlesPool::AbsorptionVariant, PaintParticlesPool::BuildAbsorption, 8)});
    pools.AddPool<CoinFxPool>({Variant(CoinFxManager::CoinVariant, CoinFX::BuildCoin, 6),
                               Variant(CoinFxManager::XpVariant, CoinFX::BuildXp, 4)});
}

} // namespace Corvel
