/*
 * Records the match time at which each completion threshold is first passed, separately for each
 * game mode, and hands out the times not yet extracted. The state lasts until shutdown, not just
 * for one match.
 */
#include "sdk/analytics/GameCompletionTracker.h"

#include "engine/data/Numbers.h"
#include "engine/runtime/UntilShutdown.h"

#include <fmt/ranges.h>

namespace Corvel {

namespace {

// Must stay in ascending order, because the check stops at the first threshold not yet reached.
constexpr std::array Thresholds{2.f, 5.f, 10.f, 25.f, 50.f, 75.f};

struct CompletionProgress {
    std::size_t ReachedCount = 0;
    std::vector<std::string> NewTimes;
};

CompletionProgress& ProgressOf(GameMode mode) {
    return Engine::UntilShutdown<std::map<GameMode, CompletionProgress>>()[mode];
}

} // namespace

void GameCompletionTracker::CheckCompletionReached(GameMode gameMode, float completionPercentage, float matchDuration) {
    CompletionProgress& progress = ProgressOf(gameMode);
    // One jump can pass several thresholds: going from 0 to 12 passes 2, 5 and 10, and adds the
    // same time three times.
    while (progress.ReachedCount < Thresholds.size() && Thresholds[progress.ReachedCount] <= completionPercentage) {
        ++progress.ReachedCount;
        progress.NewTimes.push_back(Numbers::Format(matchDuration, "F2"));
    }
}

std::string GameCompletionTracker::ExtractNewCompletionAsString(GameMode gameMode) {
    // Empties the times but keeps ReachedCount, so thresholds already passed are not timed again.
    const std::vector<std::string> times = std::exchange(ProgressOf(gameMode).NewTimes, {});
    return fmt::format("{}", fmt::join(times, ", "));
}

} // namespace Corvel
