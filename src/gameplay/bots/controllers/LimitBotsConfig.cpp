/*
 * Derives player counts from the configured values: one grows with the games played up to a cap,
 * the other is looked up by fill percent.
 */
#include "gameplay/bots/controllers/LimitBotsConfig.h"

#include <algorithm>

namespace Corvel {

int LimitBotsConfig::CountForGames(int gamesPlayed) const {
    const int added = LimitBots_LevelsPerAddedBot > 0 ? gamesPlayed / LimitBots_LevelsPerAddedBot : 0;
    return std::min(LimitBots_Min + added, LimitBots_Max);
}

int LimitBotsConfig::OpponentsForFill(int percent) const {
    if (Opponents.empty()) {
        return 0;
    }
    const auto nextStep = std::ranges::find_if(PercentageSteps, [percent](int step) { return percent < step; });
    if (nextStep == PercentageSteps.end()) {
        return Opponents.back();
    }
    // With the default lists 25 percent finds step 40 at index 2, goes back to index 1 and gives
    // 3.
    return Opponents[std::clamp<std::ptrdiff_t>(nextStep - PercentageSteps.begin() - 1, 0, std::ssize(Opponents) - 1)];
}

} // namespace Corvel
