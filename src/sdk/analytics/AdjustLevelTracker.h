#pragma once

namespace Corvel {

/// Reports games played and countries conquered for attribution, at the counts that have a token.
class AdjustLevelTracker {
public:
    static void TrackGamesPlayedEvent(int gamesPlayedCount);
    static void TrackLevelCompletedEvent(int levelNumber);
    /// Counts the game too.
    static void TrackGamesFinishedEvent();
};

} // namespace Corvel
