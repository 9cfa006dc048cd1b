/*
 * Computes the trophies of a party match by interpolating between the rewards of the first and the
 * last place. The match variants take these two rewards from the configuration of the game mode
 * and may add the online bonus on top.
 */
#include "social/partyleaderboards/PartyTrophiesFormula.h"

#include "engine/math/Scalar.h"
#include "features/FeatureManager.h"
#include "online/party/GameModeConfig.h"
#include "online/party/GameModeUtils.h"
#include "social/PartyLeaderboardsConfig.h"

#include <algorithm>

namespace Corvel {

// With 4 players, 30 for the first and 0 for the last, place 2 gives t = 1/3 and 20 trophies.
int PartyTrophiesFormula::Compute(int place, int totalPlayers, int first, int last) {
    // A single player has no last place to measure against, and the division below would be by
    // zero.
    if (totalPlayers < 2) {
        return first;
    }
    // An out-of-range place takes the nearest end: 0 counts as 1, and 9 of 4 players as 4. The
    // check above keeps the upper bound from falling below the lower one.
    place = std::clamp(place, 1, totalPlayers);
    // In single precision, so that the halves land where they always have: 7.5 gives 8 and 4.5 gives 4.
    const float t = Math::Clamp01(static_cast<float>(place - 1) / static_cast<float>(totalPlayers - 1));
    const float value = (static_cast<float>(last) - static_cast<float>(first)) * t + static_cast<float>(first);
    return Math::RoundToInt(static_cast<double>(value));
}

int PartyTrophiesFormula::ComputeForMatch(int place, int totalPlayers, MultiplayerGameMode mode) {
    const GameModeConfig& config = GameModeUtils::GetConfig(mode);
    return Compute(place, totalPlayers, config.TrophiesFirst, config.TrophiesLast);
}

int PartyTrophiesFormula::ConfiguredBonus() {
    return FeatureManager::Exists() ? FeatureManager::Configuration().PartyLeaderboards.Config().TrophyBonusAmount : 0;
}

int PartyTrophiesFormula::ComputeForMatchWithBonus(int place, int totalPlayers, bool isOnlineGame,
                                                   MultiplayerGameMode mode, int& bonusTrophies) {
    const int configured = ConfiguredBonus();
    // A negative configured bonus counts as none. The out parameter is written on each call: a
    // bonus of 5 on a base of 20 returns 25 with 5 here online, and 20 with 0 offline.
    bonusTrophies = isOnlineGame && configured > 0 ? configured : 0;
    return ComputeForMatch(place, totalPlayers, mode) + bonusTrophies;
}

} // namespace Corvel
