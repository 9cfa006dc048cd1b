/*
 * Waits out RespawnState on verified frames, finds a place and hands it on through
 * OnPlayerRespawn, where PlayerSpawnSystem puts the player down.
 */
#include "online/simulation/spawn/PlayerRespawnSystem.h"

#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"

namespace Corvel::Simulation {

void PlayerRespawnSystem::OnInit(Frame& frame) {
    _field = RespawnSearch::BuildField(frame.Arena(), frame.Settings().InitialZoneRadius);
}

void PlayerRespawnSystem::Update(Frame& frame) {
    const auto* timer = frame.TryGetSingleton<MatchTimer>();
    if (frame.IsPredicted() || !timer) {
        return;
    }
    for (const Entity player : frame.Filter<RespawnState>()) {
        if (frame.Get<RespawnState>(player).FinishTick > timer->ElapsedTicks) {
            continue;
        }
        const auto home = TeamUtils::TryPickTeamTerritoryCenter(frame, player);
        if (const auto point = home ? home : RespawnSearch::TryPickRespawnPoint(frame, _field)) {
            frame.Remove<RespawnState>(player);
            frame.Raise(&System::OnPlayerRespawn, player, *point);
        } else {
            // With no place found, the player keeps a RespawnState with a later tick, so another
            // player who is due can have a turn meanwhile.
            frame.Set(player,
                      RespawnState{EntityHelpers::MatchTickAfter(frame, frame.Settings().RespawnRetryInterval)});
        }
        // A failed search uses up the frame's turn as well.
        return;
    }
}

} // namespace Corvel::Simulation
