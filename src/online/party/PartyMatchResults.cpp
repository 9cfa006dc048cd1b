/*
 * Turns the leaderboard singleton of a simulation frame into plain result rows, so that the rows
 * own their strings and need nothing from the frame afterwards. The place comes from the
 * leaderboard's own order, with no sorting here. IsOnlineGame then works on the finished rows
 * alone and relies on how the builder filled IsRealPlayer.
 */
#include "online/party/PartyMatchResults.h"

#include "online/simulation/Frame.h"
#include "online/simulation/model/BotComponents.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/model/MatchComponents.h"
#include "online/simulation/model/PlayerComponents.h"

#include <algorithm>

namespace Corvel {

std::vector<GameResultEntry> PartyMatchResults::BuildFreeForAllResults(const Simulation::Frame& frame,
                                                                       int& localPlace) {
    localPlace = 0;
    std::vector<GameResultEntry> rows;
    const auto* board = frame.TryGetSingleton<Simulation::Leaderboard>();
    if (!board) {
        return rows;
    }
    for (std::size_t index = 0; index < board->Entries.size(); ++index) {
        const auto& entry = board->Entries[index];
        const Simulation::Entity player = entry.PlayerEntity;
        GameResultEntry row;
        row.Name = std::string(entry.Name.View());
        row.SkinId = std::string(entry.SkinId.View());
        row.OutfitId = std::string(entry.OutfitId.View());
        row.Score = entry.Area.AsFloat();
        row.KillCount = entry.Kills;
        row.DeathCount = entry.Deaths;
        row.IsDisconnected = !player;
        row.IsLocalPlayer = player && Simulation::EntityHelpers::IsLocalPlayer(frame, player);
        // An entry whose entity is gone can't be checked for a Bot component, so it counts as a
        // person, and the row is also marked disconnected.
        row.IsRealPlayer = !player || !frame.Has<Simulation::Bot>(player);
        if (row.IsLocalPlayer) {
            localPlace = static_cast<int>(index) + 1;
        } else {
            row.UseAlternativeVisuals = player && frame.Has<Simulation::DuplicatedSkin>(player);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool PartyMatchResults::IsOnlineGame(const std::vector<GameResultEntry>& results) {
    // A local player, one entry without an entity and four bots give a count of 2, so this is
    // true.
    return std::ranges::count_if(results, &GameResultEntry::IsRealPlayer) > 1;
}

} // namespace Corvel
