/*
 * Turns counts into milestone names and passes each one to AttributionTokens::SendMilestone. Names
 * without a token are ignored there, so nothing here checks which counts matter.
 */
#include "sdk/analytics/AdjustLevelTracker.h"

#include "core/storage/VandorStorage.h"
#include "sdk/analytics/AttributionTokens.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr std::string_view GameFinishedCountKey = "adjust_game_finished_count";
constexpr int RepeatingMilestone = 100;

} // namespace

void AdjustLevelTracker::TrackGamesPlayedEvent(int gamesPlayedCount) {
    AttributionTokens::SendMilestone(fmt::format("{}_games_played", gamesPlayedCount));
}

void AdjustLevelTracker::TrackLevelCompletedEvent(int levelNumber) {
    // Level 200 sends both "100_levels_completed" and "level_200_completed".
    if (levelNumber % RepeatingMilestone == 0) {
        AttributionTokens::SendMilestone("100_levels_completed");
    }
    AttributionTokens::SendMilestone(fmt::format("level_{}_completed", levelNumber));
}

void AdjustLevelTracker::TrackGamesFinishedEvent() {
    // The count is stored before anything is sent. A stored 99 becomes 100, which sends
    // "every_100_games_finished" and then "100_games_finished".
    const int count = VandorStorage::GetInt(GameFinishedCountKey) + 1;
    VandorStorage::SetInt(GameFinishedCountKey, count);
    if (count % RepeatingMilestone == 0) {
        AttributionTokens::SendMilestone("every_100_games_finished");
    }
    AttributionTokens::SendMilestone(fmt::format("{}_games_finished", count));
}

} // namespace Corvel
