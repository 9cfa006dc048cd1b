/*
 * Adds a multiplier to a player's speed model, keeps the id that comes back and later hands it in
 * to take the same multiplier off. An id of -1 means that nothing is held, which makes a second
 * Remove do nothing.
 */
#include "powers/speed/HeldSpeedMultiplier.h"

#include "core/logging/VandorLogger.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/player/PlayerSpeedModel.h"

#include <fmt/format.h>

namespace Corvel {

void HeldSpeedMultiplier::Add(IPlayer& owner, float linear, float angular, float smoothDuration, Ease easing) {
    const Handle<PlayerSpeedModel> speed = owner.SpeedModel();
    if (IsHeld() || !speed) {
        return;
    }
    _id = speed->AddMultiplier(linear, angular, smoothDuration, easing);
}

void HeldSpeedMultiplier::Remove(IPlayer* owner, float smoothDuration, std::string_view powerName, Ease easing) {
    if (!IsHeld()) {
        return;
    }
    const Handle<PlayerSpeedModel> speed = owner ? owner->SpeedModel() : Handle<PlayerSpeedModel>{};
    if (speed) {
        speed->RemoveMultiplier(_id, smoothDuration, easing);
    } else {
        VandorLogger::LogError(
            fmt::format("{}.RemoveMulti: player/SpeedModel already destroyed, multiplier id:{} left unremoved.",
                        powerName, _id),
            LogCategory::Powers);
    }
    // Forgotten on the failed path too; otherwise IsHeld would stay true and block the next Add.
    _id = -1;
}

} // namespace Corvel
