/*
 * Keeps tuned values inside the limits held by the same module, and turns the player's percent of
 * the arena into a spawn interval.
 */
#include "gameplay/bots/tuning/document/DifficultyTuningPayload.h"

#include "engine/math/Scalar.h"

#include <algorithm>

namespace Corvel {

float DtsProgressionModule::ClampLevelSize(float size) const {
    return Math::Clamp(size, LevelSizeMin, LevelSizeMax);
}

int DtsProgressionModule::SpawnIntervalSeconds(float fillPercent) const {
    std::pair low{std::clamp(SpawnAlgorithmThreshold1Percent, 0.f, 100.f), SpawnAlgorithmThreshold1IntervalSeconds};
    std::pair high{std::clamp(SpawnAlgorithmThreshold2Percent, 0.f, 100.f), SpawnAlgorithmThreshold2IntervalSeconds};
    // Whole pairs are swapped, so each interval stays with its percent when the thresholds come in
    // reverse. With the defaults, 89 % gives 5 seconds, 90 % gives 10 and 95 % gives 20.
    if (high.first < low.first) {
        std::swap(low, high);
    }
    if (fillPercent < low.first) {
        return std::max(1, SpawnAlgorithmBaseIntervalSeconds);
    }
    return std::max(1, fillPercent < high.first ? low.second : high.second);
}

float DtsAdaptiveModule::ClampBotSumSize(float modifier) const {
    return Math::Clamp(AdaptiveBotSumSize + modifier, AdaptiveBotSumSizeMin, AdaptiveBotSumSizeMax);
}

} // namespace Corvel
