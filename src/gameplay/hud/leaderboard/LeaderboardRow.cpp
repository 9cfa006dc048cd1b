/*
 * Keeps the player and the last share of a row, and holds the rules for splitting a share and for
 * when it counts as won.
 */
#include "gameplay/hud/leaderboard/LeaderboardRow.h"

#include "engine/math/Scalar.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameplayStatsTracker.h"
#include "gameplay/match/config/VictoryConfig.h"
#include "gameplay/match/player/Player.h"

namespace Corvel {

bool LeaderboardRow::IsLocalPlayerRow() const {
    return _currentPlayer && _currentPlayer->IsLocalPlayer();
}

bool LeaderboardRow::IsVictory(float percent) {
    return percent > FeatureManager::Configuration().Victory.Config().VictoryPercentage;
}

// Rounding comes before the split, so it carries over: 9.999 becomes 1000 hundredths and then 10
// and 0, never 9 and 100.
std::pair<int, int> LeaderboardRow::SplitPercent(float percent) {
    const int hundredths = Math::RoundToInt(static_cast<double>(percent) * 100.);
    return {hundredths / 100, hundredths % 100};
}

// The player is replaced even when nothing is returned. The last share starts at -1, so a first
// share of 0 still counts as new.
std::optional<float> LeaderboardRow::TakePlayer(const Handle<Player>& player) {
    _currentPlayer = player;
    const float percent = GameplayStatsTracker::RecordedBestScore(*player);
    if (Math::Approximately(percent, _lastValue)) {
        return std::nullopt;
    }
    _lastValue = percent;
    return percent;
}

} // namespace Corvel
