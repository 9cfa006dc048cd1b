#pragma once

namespace Corvel {

/// Reports milestones of play for attribution.
// TODO(sdk/analytics): everything but what the match calls
class AdjustLevelTracker {
public:
    static void TrackGamesPlayedEvent(int /*gamesPlayedCount*/) {}
    static void TrackGamesFinishedEvent() {}
};

} // namespace Corvel
