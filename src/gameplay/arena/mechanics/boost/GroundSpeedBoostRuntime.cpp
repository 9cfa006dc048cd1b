/*
 * Keeps the speed pad settings that each player's BoostState reads, and prepares the aura, the
 * bursts and the sounds up front, before a state asks for them. CreateState makes the state for a
 * player, and SuppressForJump reaches into an existing one to put its aura and pose away.
 */
#include "gameplay/arena/mechanics/boost/GroundSpeedBoostRuntime.h"

#include "core/logging/VandorLogger.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/render/Material.h"
#include "gameplay/arena/mechanics/GameplayMechanicsFeedback.h"
#include "gameplay/arena/mechanics/boost/BoostState.h"

#include <algorithm>

namespace Corvel {

GroundSpeedBoostRuntime::GroundSpeedBoostRuntime(GroundSpeedBoostDataModel data,
                                                 const GameplayMechanicsLoadedVisuals& visuals,
                                                 const Ref<GameplayMechanicsVfxPool>& vfxPool)
    : MechanicRuntime(visuals, vfxPool), _data(std::move(data)) {
    const auto& bursts = visuals.SpeedBoostBursts;
    // all_of also holds for an empty list, so having no bursts at all warns too. A partly filled
    // list does not, as a null tier borrows from a lower one.
    if (!visuals.SpeedBoostPlayerVfx || std::ranges::all_of(bursts, std::logical_not())) {
        VandorLogger::LogWarning("Ground speed boost VFX are unassigned on GameplayMechanicsController; boosts remain "
                                 "functional without them.",
                                 LogCategory::Features);
    }
    vfxPool->Prewarm(visuals.SpeedBoostPlayerVfx, GameplayMechanicsVfxPool::PlayerFollowPrewarm);
    for (const Ref<TemplateAsset>& burst : bursts) {
        vfxPool->Prewarm(burst, GameplayMechanicsVfxPool::WorldBurstPrewarm);
    }
    // Read from the member, since the parameter has been moved from.
    std::ranges::for_each(_data.ActivationSfxByTier, GameplayMechanicsFeedback::PreloadSfx);
}

Ref<MechanicState> GroundSpeedBoostRuntime::CreateState(Player& player) {
    return MakeRef<BoostState>(*this, player);
}

void GroundSpeedBoostRuntime::SuppressForJump(const Player& player) const {
    // A player without a BoostState has nothing to put away, and the call does nothing.
    if (const Handle<BoostState> state = FindState(player).As<BoostState>()) {
        state->SuppressForJump();
    }
}

} // namespace Corvel
