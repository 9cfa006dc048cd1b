/*
 * Answers with a null handle when no local player with a speed model can be found, so callers must
 * test the result.
 */
#include "qa/overlays/PlayerSpeedDebugUtils.h"

#include "core/services/ServiceController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"

namespace Corvel {

Handle<PlayerSpeedModel> PlayerSpeedDebugUtils::TryGetLocalSpeedModel() {
    if (const Handle<GameplayController> match = ServiceController::TryGet<GameplayController>()) {
        // A match without a local player, or whose player has no speed model, doesn't end the
        // search: control falls through to the team battle.
        if (const Handle<IPlayer> player = match->LocalPlayer(); player && player->SpeedModel()) {
            return player->SpeedModel();
        }
    }
    // The team battle's controller is consulted only while its zone manager is registered.
    if (!ServiceController::IsRegistered<TeamBattleZoneManager>()) {
        return nullptr;
    }
    const Handle<TeamBattleController> battle = ServiceController::TryGet<TeamBattleController>();
    const Handle<IPlayer> player = battle ? battle->LocalPlayer() : nullptr;
    return player ? player->SpeedModel() : nullptr;
}

} // namespace Corvel
